/*
 * Implements the MS Exchange side of mailing over the ExchangeMapi interface, with an
 * implementation here that refuses every call and reports why. ExchangeConnection runs initialise,
 * log on, find the default store, then open it, and reports its state through the status callback.
 * ExchangeComposer keeps its own session, opened at the first Send and logged off when the
 * composer is destroyed. Result codes become user messages through lookup tables, WrapMessage and
 * ShowLogonFailure. Any failed step undoes the steps before it, so a later log-on starts clean.
 */
#include "mail/exchange.h"

#include <QFileInfo>

namespace ye::mail {

namespace {

struct CodeMessage {
    MapiCode Code;
    const char* Message;
};

// Messages for a failed Initialize, looked up by exact code; any code not listed gets MessageOf's
// fallback text.
const CodeMessage kInitializeMessages[] = {
    {0x80040108, "May fail if system resources are exhausted."},
    {0x8004010E, "Not enough system resources were available to complete the operation."},
    {0x80040110,
     "The version of OLE installed on the workstation is not compatible with this version of "
     "MAPI."},
    {0x80040112,
     "MAPI sets up context specific to the current process.\nFailures may occur on Win16 if the "
     "number of processes exceeds a certain number,\nor on any system if available memory is "
     "exhausted."},
    {0x80040117, "The keys required by MAPI could not be initialized."},
    {0x80040605, "The MAPI profile provider has encountered an error."},
    {0x80070157, "Invalid parameter or flag!"},
};

// Messages for a failed Logon; mapi_codes::UserCancel is listed here, and ShowLogonFailure shows
// it in an information box rather than an error box.
const CodeMessage kLogonMessages[] = {
    {8, "The user had too many sessions open simultaneously. No session handle was returned."},
    {0x80040111,
     "The logon did not succeed, either because one or more of the parameters to Profile were "
     "invalid or because there were too many sessions open already."},
    {0x80040113,
     "The user canceled the operation, typically by choosing the Cancel button in a dialog box."},
    {0x8004011C,
     "A service provider has not been configured, and therefore the operation did not complete."},
    {0x80040401,
     "MAPI serializes all logons through a mutex. This is returned if the another thread held the "
     "mutex."},
};

// A linear search of a small table; the first entry with an equal code wins, otherwise the
// fallback text is returned.
template <size_t N>
QString MessageOf(const CodeMessage (&table)[N], MapiCode code, const char* other) {
    for (const CodeMessage& m : table)
        if (m.Code == code) return QString::fromLatin1(m.Message);
    return QString::fromLatin1(other);
}

// Eight upper-case hex digits, zero-padded: 0x80004005 gives "0x80004005" and 8 gives
// "0x00000008".
QString CodeText(MapiCode code) {
    return QStringLiteral("0x") + QStringLiteral("%1").arg(code, 8, 16, QLatin1Char('0')).toUpper();
}

// Extended MAPI is a Windows library: here every call refuses.
class UnavailableExchangeMapi : public ExchangeMapi {
public:
    // A non-empty reason makes LogOn stop before Initialize, so the other overrides below are only
    // reached when called directly.
    QString UnavailableReason() const override { return ExchangeUnavailableText(); }
    MapiCode Initialize() override { return mapi_codes::NotInitialized; }
    void Uninitialize() override {}
    // Handles are cleared to 0 so that callers checking for a zero handle also treat the call as
    // failed.
    MapiCode Logon(MapiHandle* session) override {
        *session = 0;
        return mapi_codes::LogonFailed;
    }
    void Logoff(MapiHandle) override {}
    MapiCode FindDefaultStore(MapiHandle, QByteArray*) override { return mapi_codes::CallFailed; }
    MapiCode OpenStore(MapiHandle, const QByteArray&, MapiHandle* store) override {
        *store = 0;
        return mapi_codes::CallFailed;
    }
    void ReleaseStore(MapiHandle) override {}
    MapiCode CreateMessage(MapiHandle, const QString&, MapiHandle* message) override {
        *message = 0;
        return mapi_codes::CallFailed;
    }
    MapiCode ResolveRecipients(MapiHandle, const QStringList&) override {
        return mapi_codes::CallFailed;
    }
    MapiCode AttachFile(MapiHandle, const QString&, const QString&) override {
        return mapi_codes::CallFailed;
    }
    MapiCode SetSubjectAndBody(MapiHandle, const QString&, const QString&) override {
        return mapi_codes::CallFailed;
    }
    MapiCode SaveAndSubmit(MapiHandle) override { return mapi_codes::CallFailed; }
    void ReleaseMessage(MapiHandle) override {}
};

}  // namespace

// The base has no wording for any code, so Fail falls back to "MAPI error" followed by the call
// name and the hex code.
QString ExchangeMapi::ErrorText(MapiCode) const {
    return {};
}

// One function-local static shared by every caller, built on first use; it holds no state.
ExchangeMapi& DefaultExchangeMapi() {
    static UnavailableExchangeMapi mapi;
    return mapi;
}

QString ExchangeUnavailableText() {
    return QStringLiteral(
        "MS Exchange is not available on this platform: the Extended MAPI of MS Exchange exists "
        "only on Windows. Nothing was sent. Choose SMTP in the user profile to mail from this "
        "computer.");
}

QString MapiInitializeMessage(MapiCode code) {
    return MessageOf(kInitializeMessages, code, "The MAPI Error!");
}

QString MapiLogonMessage(MapiCode code) {
    return MessageOf(kLogonMessages, code, "The logon did not succeed");
}

// Each "\n" paragraph is wrapped on its own. A trace with width 20: "Nothing was sent. Choose
// SMTP" breaks after the full stop, and the blank that follows is dropped, giving "Nothing was
// sent." and "Choose SMTP".
QString WrapMessage(const QString& text, int width) {
    QStringList out;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString rest = paragraph;
        bool broken = false;
        while (rest.size() > width) {
            // The last break that keeps the line within the width: after a full stop, or at a
            // blank (which goes). Without one, the first break after it.
            int cut = -1;
            // A blank and a full stop that end at the same length (".␠") both set cut; the blank
            // comes later and wins, so the blank is dropped rather than starting the next line.
            bool atBlank = false;
            for (int i = 0; i < rest.size(); ++i) {
                // A blank at index 0 is never a break point, so no empty line is produced.
                const bool blank = rest[i] == QLatin1Char(' ') && i > 0;
                const bool stop = rest[i] == QLatin1Char('.');
                if (!blank && !stop) continue;
                const int length = blank ? i : i + 1;
                // Keeps the last break that fits. If none fits, it takes the first break past the
                // width, so a word longer than the width stays whole on its own line.
                if (length <= width || cut < 0) {
                    cut = length;
                    atBlank = blank;
                }
                // Stops scanning at the first break that overflows, since every later break is
                // longer still.
                if (length > width) break;
            }
            // A cut at the end of rest, as with a trailing full stop, would leave nothing to move
            // on. The remaining text is then kept as one line.
            if (cut < 0 || cut >= rest.size()) break;  // nowhere to break
            out << rest.left(cut);
            broken = true;
            // After a blank, rest skips that blank. After a full stop it starts right at the next
            // character. Any further leading blanks are dropped just below.
            rest = rest.mid(atBlank ? cut + 1 : cut);
            while (rest.startsWith(QLatin1Char(' '))) rest.remove(0, 1);
        }
        // An empty paragraph that was never broken is kept, so blank lines in the text survive. An
        // empty remainder after a break adds no trailing empty line.
        if (!broken || !rest.isEmpty()) out << rest;
    }
    return out.join(QLatin1Char('\n'));
}

void ShowLogonFailure(Prompter& prompter, MapiCode code) {
    const QString text = WrapMessage(MapiLogonMessage(code), 42);
    if (code == mapi_codes::UserCancel)
        prompter.Information(text);
    else
        prompter.Error(text);
}

// ExchangeConnection

ExchangeConnection::ExchangeConnection(ExchangeMapi& mapi,
                                       std::function<void(const QString&)> status)
    : mapi_(mapi), status_(std::move(status)) {}

// Destructors must not throw, so a failure while closing is swallowed here. Close runs even when
// only Initialize succeeded.
ExchangeConnection::~ExchangeConnection() {
    try {
        if (IsOpen() || initialized_) Close();
    } catch (...) {
        // The mail system breaking down while the window closes changes nothing for the user.
    }
}

void ExchangeConnection::SetStatus(const QString& text) {
    if (status_) status_(text);
}

// Releases in reverse order of opening: store, then session, then MAPI. Each handle is zeroed, so
// a second Close does nothing.
void ExchangeConnection::Close() {
    if (store_) mapi_.ReleaseStore(store_);
    store_ = 0;
    if (session_) mapi_.Logoff(session_);
    session_ = 0;
    if (initialized_) mapi_.Uninitialize();
    initialized_ = false;
}

bool ExchangeConnection::LogOn(Prompter& prompter) {
    if (IsOpen()) return true;
    // Only the availability check sets the "not connected" status. An Initialize or Logon failure
    // shows its message but leaves the status as it was.
    const QString unavailable = mapi_.UnavailableReason();
    if (!unavailable.isEmpty()) {
        prompter.Error(unavailable);
        SetStatus(QString::fromLatin1(kExchangeNotConnected));
        return false;
    }
    // On failure initialized_ stays false, so there is nothing to undo.
    const MapiCode init = mapi_.Initialize();
    if (init != MapiOk) {
        prompter.Error(MapiInitializeMessage(init));
        return false;
    }
    // Set before Logon, so every later failure's Close also calls Uninitialize.
    initialized_ = true;
    MapiHandle session = 0;
    const MapiCode logon = mapi_.Logon(&session);
    // A success code that still hands back no session is reported as LogonFailed.
    if (logon != MapiOk || session == 0) {
        ShowLogonFailure(prompter, logon != MapiOk ? logon : mapi_codes::LogonFailed);
        Close();
        return false;
    }
    session_ = session;
    // A store that cannot be found or opened leaves no connection behind, so that the next
    // log-on tries again.
    QByteArray entry;
    if (mapi_.FindDefaultStore(session_, &entry) != MapiOk) {
        prompter.Error(QStringLiteral("Can't perform \"Find Default MsgStore\""));
        Close();
        SetStatus(QString::fromLatin1(kExchangeFailed));
        return false;
    }
    MapiHandle store = 0;
    if (mapi_.OpenStore(session_, entry, &store) != MapiOk || store == 0) {
        prompter.Error(QStringLiteral("Can't perform \"Open Private Store\""));
        // Keeps any handle OpenStore gave out despite failing, so Close releases it.
        store_ = store;
        Close();
        SetStatus(QString::fromLatin1(kExchangeFailed));
        return false;
    }
    store_ = store;
    SetStatus(QString::fromLatin1(kExchangeEstablished));
    return true;
}

void ExchangeConnection::LogOff() {
    Close();
    SetStatus(QString::fromLatin1(kExchangeNotConnected));
}

// Exceptions from the mail system are caught here and shown as the configuration message, unlike
// LogOn itself, which lets them propagate.
void LoginToExchange(ExchangeConnection& connection, Prompter& prompter) {
    try {
        if (connection.IsOpen())
            prompter.Information(
                QStringLiteral("MS Exchanges server connection already established."));
        else
            connection.LogOn(prompter);
    } catch (const std::exception&) {
        prompter.Information(QString::fromLatin1(kExchangeCheckConfiguration));
    }
}

void LogOffExchange(ExchangeConnection& connection, Prompter& prompter) {
    try {
        if (connection.IsOpen())
            connection.LogOff();
        else
            prompter.Information(QStringLiteral(
                "User not logon into MS Exchange Server. MS Exchanges server connection not yet "
                "established."));
    } catch (const std::exception&) {
        prompter.Information(QString::fromLatin1(kExchangeCheckConfiguration));
    }
}

// ExchangeComposer

ExchangeComposer::ExchangeComposer(ExchangeMapi& mapi, Prompter& prompter)
    : mapi_(mapi), prompter_(prompter) {}

ExchangeComposer::~ExchangeComposer() {
    try {
        if (session_) mapi_.Logoff(session_);
    } catch (...) {
        // Released with the run; nothing the user can act on.
    }
}

// Always returns false, so callers can write "return Fail(...)".
bool ExchangeComposer::Fail(const char* call, MapiCode code) {
    const QString text = mapi_.ErrorText(code);
    prompter_.Error((text.isEmpty() ? QStringLiteral("MAPI error") : text) +
                    QStringLiteral(" (%1, %2)").arg(QString::fromLatin1(call), CodeText(code)));
    return false;
}

bool ExchangeComposer::Send(const ExchangeMessage& message) {
    if (message.Subject.isEmpty()) {
        prompter_.Error(QStringLiteral("Subject is missing!"));
        return false;
    }
    QStringList to;
    // Empty and blank-only entries are dropped and the rest trimmed: "a@x; ;b@y" gives "a@x" and
    // "b@y".
    for (const QString& address : message.To.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!address.trimmed().isEmpty()) to << address.trimmed();
    if (to.isEmpty()) {
        prompter_.Error(QStringLiteral("Recipient To is missing!"));
        return false;
    }
    // The session is opened once and reused for later messages; the destructor logs it off.
    if (session_ == 0) {
        MapiHandle session = 0;
        const MapiCode logon = mapi_.Logon(&session);
        if (logon != MapiOk || session == 0) {
            // Without a session nothing can be sent: say so rather than skip in silence.
            ShowLogonFailure(prompter_, logon != MapiOk ? logon : mapi_codes::LogonFailed);
            return false;
        }
        session_ = session;
    }
    MapiHandle m = 0;
    // A zero message handle with a success code is reported as CallFailed.
    MapiCode code = mapi_.CreateMessage(session_, QStringLiteral("IPM.Note"), &m);
    if (code != MapiOk || m == 0)
        return Fail("CreateMessage", code != MapiOk ? code : mapi_codes::CallFailed);
    // Once the message exists, the guard releases it on every return below, whether the send
    // succeeded or failed.
    struct Release {
        ExchangeMapi& mapi;
        MapiHandle message;
        ~Release() {
            try {
                mapi.ReleaseMessage(message);
            } catch (...) {
            }
        }
    } release{mapi_, m};
    if ((code = mapi_.ResolveRecipients(m, to)) != MapiOk) return Fail("ResolveRecipients", code);
    for (const QString& path : message.Attachments) {
        const QFileInfo file(path);
        // Paths that are not existing regular files are skipped without a message.
        if (!file.isFile()) continue;
        if ((code = mapi_.AttachFile(m, path, file.fileName())) != MapiOk)
            return Fail("AttachFile", code);
    }
    if ((code = mapi_.SetSubjectAndBody(m, message.Subject, message.Body)) != MapiOk)
        return Fail("SetSubjectAndBody", code);
    if ((code = mapi_.SaveAndSubmit(m)) != MapiOk) return Fail("SaveAndSubmit", code);
    return true;
}

}  // namespace ye::mail
