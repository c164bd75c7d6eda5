/*
 * Records every prompt as an entry of its kind, text and title in one ordered list, and answers
 * the calls that need a reply from two first-in, first-out queues: booleans for the yes/no and
 * OK/cancel questions, and paths for the three file choices. Tests fill the queues with
 * QueueAnswers and QueuePaths, run the code, then read the texts back. A drained queue falls back
 * to DefaultAnswer or to an empty path, which callers of Prompter take as a cancelled choice.
 */
#include "util/prompter.h"

namespace ye {

void RecordingPrompter::Information(const QString& text) {
    entries_.push_back({PromptKind::Information, text, QString()});
}
void RecordingPrompter::Warning(const QString& text) {
    entries_.push_back({PromptKind::Warning, text, QString()});
}
void RecordingPrompter::Error(const QString& text) {
    entries_.push_back({PromptKind::Error, text, QString()});
}

bool RecordingPrompter::AskYesNo(const QString& text) {
    entries_.push_back({PromptKind::YesNo, text, QString()});
    return NextAnswer();
}

bool RecordingPrompter::AskOkCancel(const QString& text, const QString& title) {
    // Only OK/cancel prompts keep a title; every other kind stores an empty one.
    entries_.push_back({PromptKind::OkCancel, text, title});
    return NextAnswer();
}

// Start path and filter are not recorded; the caption becomes the entry's text.
QString RecordingPrompter::ChooseOpenFile(const QString& caption, const QString&, const QString&) {
    entries_.push_back({PromptKind::OpenFile, caption, QString()});
    return NextPath();
}

QString RecordingPrompter::ChooseSaveFile(const QString& caption, const QString&, const QString&) {
    entries_.push_back({PromptKind::SaveFile, caption, QString()});
    return NextPath();
}

QString RecordingPrompter::ChooseFolder(const QString& caption, const QString&) {
    entries_.push_back({PromptKind::Folder, caption, QString()});
    return NextPath();
}

void RecordingPrompter::QueueAnswers(std::initializer_list<bool> answers) {
    answers_.insert(answers_.end(), answers.begin(), answers.end());
}

void RecordingPrompter::QueuePaths(std::initializer_list<QString> paths) {
    paths_.insert(paths_.end(), paths.begin(), paths.end());
}

QStringList RecordingPrompter::Texts() const {
    QStringList out;
    for (const auto& e : entries_) out << e.Text;
    return out;
}

QStringList RecordingPrompter::Texts(PromptKind kind) const {
    QStringList out;
    for (const auto& e : entries_)
        if (e.Kind == kind) out << e.Text;
    return out;
}

bool RecordingPrompter::NextAnswer() {
    if (answers_.empty()) return DefaultAnswer;
    const bool a = answers_.front();
    answers_.pop_front();
    return a;
}

QString RecordingPrompter::NextPath() {
    if (paths_.empty()) return {};
    QString p = paths_.front();
    paths_.pop_front();
    return p;
}

}  // namespace ye
