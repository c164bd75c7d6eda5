#pragma once
// "Voran Software : Mail E - IRAS": the employees with documents of the year, marked in the
// order the user marks them, and the runs that mail them their protected documents or their
// passwords by SMTP, MS Exchange or Lotus Notes (the profile's transport); the MS Exchange
// session; the mail profile, the preview and the password commands.

#include "gui/app/window_registry.h"
#include "mail/mail_run.h"
#include "mail/private_files.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace ye::gui {
class TReportPreview;
}

namespace ye::gui {

// Starts the program that shows previews with the file as its one argument (never through a
// shell). False when it could not be started.
class PdfViewer {
public:
    virtual ~PdfViewer() = default;
    virtual bool Open(const QString& program, const QString& file) = 0;
};
class DetachedPdfViewer : public PdfViewer {
public:
    bool Open(const QString& program, const QString& file) override;
};

struct MailWindowServices {
    mail::MailSender& Sender;
    mail::PdfEncryptor& Encryptor;
    mail::ZipWriter& Zip;
    PdfViewer& Viewer;
    QString SettingsPath;
    // MS Exchange and Lotus Notes; unset: as this computer offers them.
    mail::ExchangeMapi* Mapi = nullptr;
    mail::NotesAutomation* Notes = nullptr;
    // Shows the checking report's preview; unset: maximised and modal.
    std::function<void(TReportPreview&)> ShowPreview = {};
};

class TFormMailEIras : public QDialog {
    Q_OBJECT
public:
    TFormMailEIras(WindowContext& w, const MailWindowServices& services);
    ~TFormMailEIras() override;

    // The list, in its order; the marks, in the order made.
    QStringList ListedEmployees() const;
    QStringList Marks() const { return marks_; }
    // A click on a row (shift: the range from the last clicked row).
    void ClickRow(int row, bool shift = false);
    void SelectAllListed();
    void UnselectAll();
    void SelectAll();     // "Select &All": by the chosen saved selection
    void RefreshQuery();  // "Refresh Query"
    void SortByColumn(int column);

    mail::MailRunResult SendIras();       // "IRAS By SMTP"
    mail::MailRunResult SendPasswords();  // "Password By SMTP"
    // "IRAS By Exchange Server", "Password By Exchange Server"
    mail::MailRunResult SendByExchange(mail::MailKind kind);
    // "IRAS By Lotus Note", "Password By Lotus Notes"
    mail::MailRunResult SendByLotusNotes(mail::MailKind kind);
    void LoginExchange();   // "Login to MS Exchange"
    void LogOffExchange();  // "Log off MS Exchange Server"
    bool ExchangeOpen() const;
    void Preview();            // "Preview IRAS Report"
    void EditPasswords();      // "View/Edit Password"
    void GeneratePasswords();  // "Generate password for all employees"
    void UserProfile();        // "User Profile"
    void FieldEditor();        // the grid's field-editor button

    QString StatusText() const;
    QString ServerText() const;
    QString ExchangeText() const;  // the fourth status panel
    QTabWidget* Pages() const { return pages_; }
    QTableWidget* Grid() const { return grid_; }
    QComboBox* QueryChoice() const { return query_; }
    QPlainTextEdit* Memo() const { return memo_; }  // the stored message text
    QAction* Action(const QString& caption) const;
    QPushButton* Button(const QString& name) const;
    mail::MailWindowSettings& Settings() { return settings_; }

    void done(int result) override;

private:
    void ApplyProtocol();
    void Reload(const QString& orderColumn);
    void PaintMarks();
    mail::MailRunServices RunServices();
    void EndRun();
    bool CheckMarks();
    void ShowCheckingReport(const reports::Document& doc);

    WindowContext& w_;
    MailWindowServices services_;
    mail::MailWindowSettings settings_;
    std::vector<mail::MailListRow> list_;
    QStringList marks_;
    int lastClicked_ = -1;
    SqlClause formula_;
    QString order_ = QStringLiteral("EMP_NO");
    std::unique_ptr<mail::RunFolder> previewFolder_;
    std::unique_ptr<mail::ExchangeConnection> exchangeConnection_;

    QMenuBar* menu_;
    QList<QAction*> actions_;
    QList<QPushButton*> buttons_;
    QComboBox* query_;
    QTableWidget* grid_;
    QTabWidget* pages_;
    QWidget* smtpPage_;
    QWidget* exchangePage_;
    QWidget* lotusPage_;
    QLabel* status_;
    QProgressBar* bar_;
    QLabel* server_;
    QLabel* exchange_;
    QPlainTextEdit* memo_;
};

// The window on the desktop, with the system's mail transport, PDF protection and viewer.
void OpenMailEIras(WindowContext& w);

// "Change Password": the listed employees' mail passwords, editable.
void OpenChangePassword(WindowContext& w, const QStringList& employees);

}  // namespace ye::gui
