/*
 * Stands in for the Exchange MAPI layer and the Notes automation layer in the mail tests, and
 * records each call as a text entry in Calls. RecordingMapi hands out handles from one counter and
 * tracks which sessions, stores and messages are open. It fills in each message's record as calls
 * arrive, copies it into Submitted on SaveAndSubmit, and lists checks that did not hold in Misuse.
 * RecordingNotes builds one current document from CreateDocument onward and copies it into Sent on
 * each Send.
 */
#pragma once
// MS Exchange and Lotus Notes as the tests see them: every call is recorded in order, the
// messages and documents sent keep what they carried (attachments read when attached, since
// the run's files are gone afterwards), and any named call can be made to fail.

#include "mail/exchange.h"
#include "mail/lotus_notes.h"

#include <QFile>
#include <QFileInfo>
#include <map>
#include <set>
#include <stdexcept>

namespace ye::test {

// Name is the name the attachment goes out under: AttachFile's fileName, or the bare file name of
// an embedded source. Data holds the file's bytes as read at that moment.
struct RecordedAttachment {
    QString Name;
    QByteArray Data;
};

// One message as the MAPI calls built it. A repeated ResolveRecipients or SetSubjectAndBody
// overwrites To, Subject and Body, while Attachments grow in AttachFile order.
struct SubmittedMessage {
    QString MessageClass;
    QStringList To;
    QString Subject, Body;
    std::vector<RecordedAttachment> Attachments;
};

// Every call that can fail passes through Fail before it changes anything, so a failed or throwing
// call leaves handles and records as they were. Uninitialize, Logoff, ReleaseStore and
// ReleaseMessage skip Fail: they are recorded but can never be made to fail.
class RecordingMapi : public mail::ExchangeMapi {
public:
    // The call fails with the code (times: how many calls fail, -1 all of them).
    void FailAt(const QString& call, mail::MapiCode code, int times = -1) {
        // A later FailAt or ThrowAt for the same call replaces this entry. For example,
        // FailAt("Logon", code, 2) makes two Logon calls return code, and the third succeeds once
        // Fail has counted Times down to 0.
        failures_[call] = {code, times, false};
    }
    // The call throws, as a mail system that breaks down.
    void ThrowAt(const QString& call) { failures_[call] = {0, -1, true}; }

    // Only this one code has a name; any other code, including 0, gives an empty string.
    QString ErrorText(mail::MapiCode code) const override {
        return code == 0x80040107 ? QStringLiteral("MAPI_E_NOT_FOUND") : QString();
    }

    mail::MapiCode Initialize() override {
        if (auto f = Fail("Initialize")) return f;
        // Counted only on success, so a failed Initialize leaves Initialized() unchanged.
        ++initialized_;
        return 0;
    }
    void Uninitialize() override {
        Calls << "Uninitialize";
        // The count goes down without any check, so an Uninitialize without a successful
        // Initialize takes Initialized() below zero.
        --initialized_;
    }
    mail::MapiCode Logon(mail::MapiHandle* session) override {
        *session = 0;
        // The handle was set to 0 just above, so a failed Logon leaves the caller holding 0.
        // OpenStore and CreateMessage do the same.
        if (auto f = Fail("Logon")) return f;
        *session = ++next_;
        sessions_.insert(*session);
        // Fail has just appended "Logon", so this entry becomes, for example, "Logon -> 1".
        Calls.last() += QStringLiteral(" -> %1").arg(*session);
        return 0;
    }
    void Logoff(mail::MapiHandle session) override {
        Calls << QStringLiteral("Logoff(%1)").arg(session);
        sessions_.erase(session);
    }
    mail::MapiCode FindDefaultStore(mail::MapiHandle session, QByteArray* entry) override {
        if (auto f = Fail("FindDefaultStore")) return f;
        // The failure check runs first, so a scripted failure adds no Misuse entry even when there
        // is no session.
        Expect(sessions_.count(session), "FindDefaultStore without a session");
        *entry = "default-store";
        return 0;
    }
    mail::MapiCode OpenStore(mail::MapiHandle session, const QByteArray& entry,
                             mail::MapiHandle* store) override {
        *store = 0;
        if (auto f = Fail("OpenStore")) return f;
        // Only the entry that FindDefaultStore hands out passes this check.
        Expect(sessions_.count(session) && entry == "default-store", "OpenStore of no store");
        *store = ++next_;
        stores_.insert(*store);
        return 0;
    }
    void ReleaseStore(mail::MapiHandle store) override {
        Calls << "ReleaseStore";
        stores_.erase(store);
    }
    mail::MapiCode CreateMessage(mail::MapiHandle session, const QString& messageClass,
                                 mail::MapiHandle* message) override {
        *message = 0;
        if (auto f = Fail("CreateMessage")) return f;
        Expect(sessions_.count(session), "CreateMessage without a session");
        *message = ++next_;
        open_[*message] = SubmittedMessage{messageClass, {}, {}, {}, {}};
        return 0;
    }
    mail::MapiCode ResolveRecipients(mail::MapiHandle message, const QStringList& to) override {
        if (auto f = Fail("ResolveRecipients")) return f;
        // Extends the entry Fail just added, for example "ResolveRecipients(a@x;b@x)".
        Calls.last() += "(" + to.join(";") + ")";
        Of(message).To = to;
        return 0;
    }
    mail::MapiCode AttachFile(mail::MapiHandle message, const QString& path,
                              const QString& fileName) override {
        if (auto f = Fail("AttachFile")) return f;
        // Records the attachment name, not the path, so Calls do not depend on where the run's
        // files live.
        Calls.last() += "(" + fileName + ")";
        QFile file(path);
        // An unreadable file is only listed in Misuse; the attachment is still kept, with whatever
        // readAll returned.
        Expect(file.open(QIODevice::ReadOnly), "AttachFile of a file that cannot be read");
        Of(message).Attachments.push_back({fileName, file.readAll()});
        return 0;
    }
    mail::MapiCode SetSubjectAndBody(mail::MapiHandle message, const QString& subject,
                                     const QString& body) override {
        if (auto f = Fail("SetSubjectAndBody")) return f;
        Of(message).Subject = subject;
        Of(message).Body = body;
        return 0;
    }
    mail::MapiCode SaveAndSubmit(mail::MapiHandle message) override {
        if (auto f = Fail("SaveAndSubmit")) return f;
        // Copies the record as it stands; it stays in open_, and in OpenMessages, until
        // ReleaseMessage.
        Submitted.push_back(Of(message));
        return 0;
    }
    void ReleaseMessage(mail::MapiHandle message) override {
        Calls << "ReleaseMessage";
        open_.erase(message);
    }

    // What is still open: sessions, stores, messages, and MAPI initialised.
    int OpenSessions() const { return static_cast<int>(sessions_.size()); }
    int OpenStores() const { return static_cast<int>(stores_.size()); }
    int OpenMessages() const { return static_cast<int>(open_.size()); }
    int Initialized() const { return initialized_; }

    // One entry per call, in call order, some with a suffix added afterwards: " -> handle",
    // "(arguments)" or " failed".
    QStringList Calls;
    std::vector<SubmittedMessage> Submitted;
    // An empty list means every check made through Expect held.
    QStringList Misuse;  // calls made out of order

private:
    // Times holds the failures still to come: -1 means no limit, and 0 means used up.
    struct Failure {
        mail::MapiCode Code;
        int Times;
        bool Throw;
    };
    mail::MapiCode Fail(const QString& call) {
        Calls << call;
        auto it = failures_.find(call);
        // An entry that is used up stays in the map but behaves as if absent.
        if (it == failures_.end() || it->second.Times == 0) return 0;
        if (it->second.Times > 0) --it->second.Times;
        if (it->second.Throw) throw std::runtime_error("mail system failure");
        // Only returned failures are marked; a throw leaves the plain call name as the last entry.
        Calls.last() += QStringLiteral(" failed");
        return it->second.Code;
    }
    SubmittedMessage& Of(mail::MapiHandle message) {
        Expect(open_.count(message), "a call on a message not created");
        // For an unknown handle, Expect lists the misuse and operator[] then inserts an empty
        // record, which OpenMessages counts from then on.
        return open_[message];
    }
    void Expect(bool ok, const char* what) {
        // Never stops the call; tests read Misuse afterwards.
        if (!ok) Misuse << what;
    }
    std::map<QString, Failure> failures_;
    std::set<mail::MapiHandle> sessions_, stores_;
    std::map<mail::MapiHandle, SubmittedMessage> open_;
    mail::MapiHandle next_ = 0;
    int initialized_ = 0;
};

struct SentNotesDocument {
    // Keeps one value per item name, so appending to the same name twice keeps only the last
    // value.
    std::map<QString, QString> Items;
    QStringList Body;  // AppendText texts
    std::vector<RecordedAttachment> Embedded;
};

// Every call except Release goes through Call, which records the call with its arguments and
// throws NotesError when the scripted failure is reached. Because Call runs first, a failing call
// changes no document and sends nothing.
class RecordingNotes : public mail::NotesAutomation {
public:
    // The call throws (the first time it is made, or the nth time).
    void FailAt(const QString& call, int nth = 1) {
        // Matching uses the recorded text before "(", so SetNotesFont must be named "NotesFont".
        // With FailAt("AppendText", 2), the first AppendText passes, the second throws, and later
        // ones pass again.
        failCall_ = call;
        failNth_ = nth;
    }

    void OpenSession() override { Call("OpenSession"); }
    void Initialize(const QString& password) override { Call("Initialize(" + password + ")"); }
    void InitializeUsingNotesUserName(const QString& user, const QString& password) override {
        Call("InitializeUsingNotesUserName(" + user + ", " + password + ")");
    }
    void GetDbDirectory(const QString& server) override { Call("GetDbDirectory(" + server + ")"); }
    void OpenDatabase(const QString& file, bool failover) override {
        Call("OpenDatabase(" + file + ", " + Bool(failover) + ")");
    }
    void CreateDocument() override {
        Call("CreateDocument");
        // Starts a fresh document, so items from an earlier document do not carry over.
        current_ = SentNotesDocument{};
    }
    void AppendItemValue(const QString& item, const QString& value) override {
        Call("AppendItemValue(" + item + ", " + value + ")");
        current_.Items[item] = value;
    }
    void CreateRichTextItem(const QString& name) override {
        Call("CreateRichTextItem(" + name + ")");
    }
    void CreateRichTextStyle() override { Call("CreateRichTextStyle"); }
    void SetNotesFont(int font) override { Call(QStringLiteral("NotesFont(%1)").arg(font)); }
    void AppendStyle() override { Call("AppendStyle"); }
    void AppendText(const QString& text) override {
        Call("AppendText(" + text + ")");
        current_.Body << text;
    }
    void AddNewLine(int count, bool newParagraph) override {
        Call(QStringLiteral("AddNewLine(%1, %2)").arg(count).arg(Bool(newParagraph)));
    }
    void EmbedObject(int type, const QString& className, const QString& source,
                     const QString& name) override {
        // Only the file name goes into Calls and the record, keeping the temporary path out of
        // both.
        const QString file = QFileInfo(source).fileName();
        Call(
            QStringLiteral("EmbedObject(%1, \"%2\", %3, %4)").arg(type).arg(className, file, name));
        QFile f(source);
        // Thrown after the call is recorded, as a Notes failure would be.
        if (!f.open(QIODevice::ReadOnly))
            throw mail::NotesError("cannot read " + file.toStdString());
        current_.Embedded.push_back({file, f.readAll()});
    }
    void Save(bool force, bool makeResponse) override {
        Call("Save(" + Bool(force) + ", " + Bool(makeResponse) + ")");
    }
    void Send(bool attachForm) override {
        Call("Send(" + Bool(attachForm) + ")");
        // current_ is not cleared, so a second Send without CreateDocument adds the same document
        // again.
        Sent.push_back(current_);
    }
    // Skips Call, so Release can never be scripted to fail.
    void Release() override { Calls << "Release"; }

    QStringList Calls;
    std::vector<SentNotesDocument> Sent;

private:
    static QString Bool(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
    void Call(const QString& call) {
        Calls << call;
        const QString name = call.section('(', 0, 0);
        // Thanks to &&, only calls with a matching name count down. After the throw the counter
        // goes below zero and never reaches 0 again, so only one call fails.
        if (!failCall_.isEmpty() && name == failCall_ && --failNth_ == 0) {
            Calls.last() += " failed";
            throw mail::NotesError("Notes error in " + name.toStdString());
        }
    }
    QString failCall_;
    // With failCall_ empty, no failure is scripted.
    int failNth_ = 0;
    SentNotesDocument current_;
};

}  // namespace ye::test
