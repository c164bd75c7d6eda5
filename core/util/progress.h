#pragma once
// The shared progress window of long runs. Loops over employees call StepProgress once per
// employee and end the loop when it returns false (the user pressed Esc and answered Yes to
// "Terminate processing ?").

#include <QString>

namespace ye {

class Progress {
public:
    virtual ~Progress() = default;
    // Bar range 0..max, step 1; shows the window without blocking, with the message line.
    virtual void Show(int max, const QString& message) = 0;
    virtual void Reset() = 0;
    // Lets pending events run, advances the bar; false when the user asked to stop.
    virtual bool Step() = 0;
    virtual void Close() = 0;
    // Replaces the message line without touching the bar.
    virtual void SetMessage(const QString& message) { (void)message; }
};

inline void ShowProgress(Progress& p, int max, const QString& message) {
    p.Show(max, message);
}
inline void ResetProgress(Progress& p) {
    p.Reset();
}
inline bool StepProgress(Progress& p) {
    return p.Step();
}
inline void CloseProgress(Progress& p) {
    p.Close();
}

// Never stops; remembers what it was asked to show.
class SilentProgress : public Progress {
public:
    void Show(int max, const QString& message) override {
        Maximum = max;
        Message = message;
        Position = 0;
        Visible = true;
    }
    void Reset() override { Position = 0; }
    bool Step() override {
        ++Position;
        ++TotalSteps;
        return true;
    }
    void Close() override { Visible = false; }
    void SetMessage(const QString& message) override { Message = message; }

    int Maximum = 0;
    int Position = 0;
    int TotalSteps = 0;
    QString Message;
    bool Visible = false;
};

// Answers false at the StopAt-th step (1-based, counted over the object's life); 0 never stops.
class StoppingProgress : public SilentProgress {
public:
    explicit StoppingProgress(int stopAt) : StopAt(stopAt) {}
    bool Step() override {
        SilentProgress::Step();
        return StopAt == 0 || TotalSteps < StopAt;
    }
    int StopAt;
};

}  // namespace ye
