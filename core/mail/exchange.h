#pragma once
// Mailing through MS Exchange: the few Extended MAPI calls the mail window makes, behind an
// interface of our own (initialise, log on with the default profile, find and open the default
// message store, compose and submit a message, log off); the window's connection with its
// status texts and the messages of the initialisation and log-on result codes; the composer
// that turns one employee's mail into a submitted message.

#include "util/prompter.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace ye::mail {

// A MAPI result code (an HRESULT); 0 is success.
using MapiCode = std::uint32_t;
inline constexpr MapiCode MapiOk = 0;
// Handles the interface gives out for sessions, stores and messages; 0 is none.
using MapiHandle = int;

// The MAPI calls of the mail window. Calls return their result code; an implementation may also
// throw (std::exception) when the mail system itself breaks down.
class ExchangeMapi {
public:
    virtual ~ExchangeMapi() = default;
    // Empty when MS Exchange can be reached from this computer; otherwise why it cannot (shown to
    // the user, and nothing is sent).
    virtual QString UnavailableReason() const { return {}; }
    // The error text of a code, as the mail system words it ("" when it has none).
    virtual QString ErrorText(MapiCode code) const;

    virtual MapiCode Initialize() = 0;  // MAPIInitialize
    virtual void Uninitialize() = 0;    // MAPIUninitialize
    // MAPILogonEx with the default profile in a new extended session.
    virtual MapiCode Logon(MapiHandle* session) = 0;
    virtual void Logoff(MapiHandle session) = 0;  // logs off and releases the session
    // The entry of the default message store of the session.
    virtual MapiCode FindDefaultStore(MapiHandle session, QByteArray* entryId) = 0;
    virtual MapiCode OpenStore(MapiHandle session, const QByteArray& entryId,
                               MapiHandle* store) = 0;
    virtual void ReleaseStore(MapiHandle store) = 0;

    // A new plain-text message of the class in the outbox of the session's default store.
    virtual MapiCode CreateMessage(MapiHandle session, const QString& messageClass,
                                   MapiHandle* message) = 0;
    // The To recipients, each resolved through the address book.
    virtual MapiCode ResolveRecipients(MapiHandle message, const QStringList& to) = 0;
    virtual MapiCode AttachFile(MapiHandle message, const QString& path,
                                const QString& fileName) = 0;
    virtual MapiCode SetSubjectAndBody(MapiHandle message, const QString& subject,
                                       const QString& body) = 0;
    virtual MapiCode SaveAndSubmit(MapiHandle message) = 0;
    virtual void ReleaseMessage(MapiHandle message) = 0;
};

// MS Exchange as this system finds it on this computer: Extended MAPI exists only on Windows,
// so every call refuses and UnavailableReason says so.
ExchangeMapi& DefaultExchangeMapi();
QString ExchangeUnavailableText();

// The result codes the mail window names.
namespace mapi_codes {
inline constexpr MapiCode NotEnoughResources = 0x8004010E;
inline constexpr MapiCode LogonFailed = 0x80040111;
inline constexpr MapiCode UserCancel = 0x80040113;
inline constexpr MapiCode NotInitialized = 0x80040605;
inline constexpr MapiCode CallFailed = 0x80004005;
}  // namespace mapi_codes

// The message of a failed MAPIInitialize.
QString MapiInitializeMessage(MapiCode code);
// The message of a failed log-on (before wrapping).
QString MapiLogonMessage(MapiCode code);
// The text broken into lines of at most width characters at blanks and full stops: a full stop
// stays at the end of its line, the blank at a break goes; a word longer than the width stays
// whole on its own line. Lines are joined by "\n"; line breaks already in the text are kept.
QString WrapMessage(const QString& text, int width = 42);
// A failed log-on as the window shows it: the message wrapped at 42 columns, in a plain box for
// a cancelled log-on and in an error box otherwise.
void ShowLogonFailure(Prompter& prompter, MapiCode code);

// Status panel texts of the connection.
inline const char* const kExchangeEstablished = "MS Exchange Connection Established";
inline const char* const kExchangeFailed = "MS Exchange Connection Failed";
inline const char* const kExchangeNotConnected = "MS Exchange Connection not connected.";
inline const char* const kExchangeCheckConfiguration =
    "Please check MS Exchanges server configuration on your PC.";

// The mail window's MS Exchange session: a MAPI session and its opened default message store,
// open from "Login to MS Exchange" (or the first MS Exchange run) until "Log off MS Exchange
// Server" or the window closing.
class ExchangeConnection {
public:
    ExchangeConnection(ExchangeMapi& mapi, std::function<void(const QString&)> status = {});
    ~ExchangeConnection();  // logs off an open session
    ExchangeConnection(const ExchangeConnection&) = delete;
    ExchangeConnection& operator=(const ExchangeConnection&) = delete;

    bool IsOpen() const { return session_ != 0; }
    // The log-on; true when the session and its store are open. Failures are shown (the result
    // code tables, "Can't perform ..."); an exception from the mail system propagates.
    bool LogOn(Prompter& prompter);
    // Releases the store and the session, uninitialises MAPI, "MS Exchange Connection not
    // connected.".
    void LogOff();
    ExchangeMapi& Mapi() { return mapi_; }

private:
    void SetStatus(const QString& text);
    void Close();
    ExchangeMapi& mapi_;
    std::function<void(const QString&)> status_;
    bool initialized_ = false;
    MapiHandle session_ = 0;
    MapiHandle store_ = 0;
};

// "Login to MS Exchange": "MS Exchanges server connection already established." with a session
// open, otherwise the log-on. An exception shows the configuration message.
void LoginToExchange(ExchangeConnection& connection, Prompter& prompter);
// "Log off MS Exchange Server": the log-off with a session open, otherwise the "User not logon"
// message. An exception shows the configuration message.
void LogOffExchange(ExchangeConnection& connection, Prompter& prompter);

// One message as the composer gets it.
struct ExchangeMessage {
    QString To;  // addresses separated by ";"
    QString Subject;
    QString Body;             // the whole text, one plain body
    QStringList Attachments;  // paths; the file name shown is the path's last part
};

// The mail composer of one MS Exchange run: its own MAPI session, opened with the default
// profile at the first message and logged off when the composer goes.
class ExchangeComposer {
public:
    ExchangeComposer(ExchangeMapi& mapi, Prompter& prompter);
    ~ExchangeComposer();
    ExchangeComposer(const ExchangeComposer&) = delete;
    ExchangeComposer& operator=(const ExchangeComposer&) = delete;

    // Sends one message; true when it was submitted. A refused message ("Subject is missing!",
    // "Recipient To is missing!"), a log-on that fails or a failed MAPI call is shown and gives
    // false. Attachments that do not exist are left out.
    bool Send(const ExchangeMessage& message);

private:
    bool Fail(const char* call, MapiCode code);
    ExchangeMapi& mapi_;
    Prompter& prompter_;
    MapiHandle session_ = 0;
};

}  // namespace ye::mail
