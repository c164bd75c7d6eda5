/*
 * Implements the Lotus Notes interface on a platform without its automation objects. A single
 * shared instance throws NotesError carrying NotesUnavailableText from every working call.
 * UnavailableReason returns the same text, so a caller can report it before making any call.
 */
#include "mail/lotus_notes.h"

namespace ye::mail {

namespace {

// The Lotus Notes automation objects are Windows components: here every call fails.
class UnavailableNotes : public NotesAutomation {
public:
    QString UnavailableReason() const override { return NotesUnavailableText(); }
    void OpenSession() override { Refuse(); }
    void Initialize(const QString&) override { Refuse(); }
    void InitializeUsingNotesUserName(const QString&, const QString&) override { Refuse(); }
    void GetDbDirectory(const QString&) override { Refuse(); }
    void OpenDatabase(const QString&, bool) override { Refuse(); }
    void CreateDocument() override { Refuse(); }
    void AppendItemValue(const QString&, const QString&) override { Refuse(); }
    void CreateRichTextItem(const QString&) override { Refuse(); }
    void CreateRichTextStyle() override { Refuse(); }
    void SetNotesFont(int) override { Refuse(); }
    void AppendStyle() override { Refuse(); }
    void AppendText(const QString&) override { Refuse(); }
    void AddNewLine(int, bool) override { Refuse(); }
    void EmbedObject(int, const QString&, const QString&, const QString&) override { Refuse(); }
    void Save(bool, bool) override { Refuse(); }
    void Send(bool) override { Refuse(); }
    // Release must never throw, so it is the only call that does not refuse.
    void Release() override {}

private:
    // The exception's text is the same wording as UnavailableReason, so a caller that catches it
    // can show it unchanged.
    [[noreturn]] static void Refuse() { throw NotesError(NotesUnavailableText().toStdString()); }
};

}  // namespace

NotesAutomation& DefaultNotesAutomation() {
    static UnavailableNotes notes;
    return notes;
}

QString NotesUnavailableText() {
    return QStringLiteral(
        "Lotus Notes is not available on this platform: the Lotus Notes automation objects exist "
        "only on Windows. Nothing was sent. Choose SMTP in the user profile to mail from this "
        "computer.");
}

}  // namespace ye::mail
