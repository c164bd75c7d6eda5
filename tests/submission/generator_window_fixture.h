#pragma once
// The IRAS generator windows offscreen: the small submission company with HOME in a temporary
// folder (the windows create their default folders under it), a folder for the chosen files, a
// recording prompter and the clock of the run.

#include "tests/submission/submission_fixture.h"

namespace ye::test {

class GeneratorWindowCompany : public SubmissionCompany {
protected:
    void SetUp() override {
        SubmissionCompany::SetUp();
        if (IsSkipped() || HasFailure()) return;
        oldHome = qgetenv("HOME");
        qputenv("HOME", home.Path().toLocal8Bit());
    }
    void TearDown() override {
        qputenv("HOME", oldHome);
        SubmissionCompany::TearDown();
    }
    TempDir home;
    TempDir out;
    QByteArray oldHome;
    RecordingPrompter prompter;
    FixedClock clock{QDateTime(QDate(2015, 2, 10), QTime(9, 0))};
};

}  // namespace ye::test
