#pragma once
// How core reaches the user: message boxes, questions and file choices. The desktop answers
// with message boxes and file dialogs, the command line prints the texts and answers from
// its flags, and tests record the texts and script the answers.

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

namespace ye {

enum class PromptKind { Information, Warning, Error, YesNo, OkCancel, OpenFile, SaveFile, Folder };

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void Information(const QString& text) = 0;
    virtual void Warning(const QString& text) = 0;
    virtual void Error(const QString& text) = 0;
    // true for Yes.
    virtual bool AskYesNo(const QString& text) = 0;
    // true for OK. title is the box's caption ("" for the program's default).
    virtual bool AskOkCancel(const QString& text, const QString& title = QString()) = 0;
    // The chosen path, or "" when the user cancelled.
    virtual QString ChooseOpenFile(const QString& caption, const QString& startPath,
                                   const QString& filter) = 0;
    virtual QString ChooseSaveFile(const QString& caption, const QString& startPath,
                                   const QString& filter) = 0;
    virtual QString ChooseFolder(const QString& caption, const QString& startFolder) = 0;
};

// Records every prompt with its kind; answers questions and choices from a script, then
// from the defaults.
class RecordingPrompter : public Prompter {
public:
    struct Entry {
        PromptKind Kind;
        QString Text;
        QString Title;
    };

    void Information(const QString& text) override;
    void Warning(const QString& text) override;
    void Error(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    bool AskOkCancel(const QString& text, const QString& title = QString()) override;
    QString ChooseOpenFile(const QString& caption, const QString& startPath,
                           const QString& filter) override;
    QString ChooseSaveFile(const QString& caption, const QString& startPath,
                           const QString& filter) override;
    QString ChooseFolder(const QString& caption, const QString& startFolder) override;

    // Answers for the next questions, in order; when they run out DefaultAnswer is used.
    void QueueAnswers(std::initializer_list<bool> answers);
    void QueuePaths(std::initializer_list<QString> paths);
    bool DefaultAnswer = true;

    const std::vector<Entry>& Entries() const { return entries_; }
    // The texts of all prompts, in order.
    QStringList Texts() const;
    QStringList Texts(PromptKind kind) const;
    void Clear() { entries_.clear(); }

private:
    bool NextAnswer();
    QString NextPath();
    std::vector<Entry> entries_;
    std::deque<bool> answers_;
    std::deque<QString> paths_;
};

}  // namespace ye
