#pragma once
// Mailing through Lotus Notes: the automation calls the mail window makes ("Lotus.NotesSession",
// its initialisation, the mail database and one document per employee with a rich-text body and
// embedded files), behind an interface of our own.

#include <QString>
#include <stdexcept>

namespace ye::mail {

// A failed Lotus Notes call.
class NotesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The Lotus Notes calls of one run, on the session, the opened database and the document being
// built. Every call throws NotesError (or another std::exception) when it fails.
class NotesAutomation {
public:
    virtual ~NotesAutomation() = default;
    // Empty when Lotus Notes can be reached from this computer; otherwise why it cannot (shown
    // to the user, and nothing is sent).
    virtual QString UnavailableReason() const { return {}; }

    // Attaches to the running "Lotus.NotesSession", or creates one when none runs.
    virtual void OpenSession() = 0;
    virtual void Initialize(const QString& password) = 0;
    virtual void InitializeUsingNotesUserName(const QString& user, const QString& password) = 0;
    virtual void GetDbDirectory(const QString& server) = 0;
    virtual void OpenDatabase(const QString& file, bool failover) = 0;
    // A new document of the database; the calls below work on it until the next one.
    virtual void CreateDocument() = 0;
    virtual void AppendItemValue(const QString& item, const QString& value) = 0;
    virtual void CreateRichTextItem(const QString& name) = 0;
    // A rich-text style of the session, its font, and the style appended to the rich text.
    virtual void CreateRichTextStyle() = 0;
    virtual void SetNotesFont(int font) = 0;
    virtual void AppendStyle() = 0;
    virtual void AppendText(const QString& text) = 0;
    virtual void AddNewLine(int count, bool newParagraph) = 0;
    virtual void EmbedObject(int type, const QString& className, const QString& source,
                             const QString& name) = 0;
    virtual void Save(bool force, bool makeResponse) = 0;
    virtual void Send(bool attachForm) = 0;
    // Releases the document, the database and the session (never throws).
    virtual void Release() = 0;
};

// EmbedObject's type for a file attachment.
inline constexpr int kNotesEmbedAttachment = 1454;
// The font of the body's style.
inline constexpr int kNotesBodyFont = 4;

// Lotus Notes as this system finds it on this computer: its automation objects exist only on
// Windows, so every call fails and UnavailableReason says so.
NotesAutomation& DefaultNotesAutomation();
QString NotesUnavailableText();

inline const char* const kNotesCheckConfiguration =
    "Please check Lotus Notes configuration on your PC.";

}  // namespace ye::mail
