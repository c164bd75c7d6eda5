/*
 * Supplies today's date and the current time through an interface, so code can take the system
 * clock or a fixed one.
 */
#pragma once
// "Today" as core sees it; tests fix it.

#include <QDate>
#include <QDateTime>

namespace ye {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate Today() const = 0;
    virtual QDateTime Now() const = 0;
};

class SystemClock : public Clock {
public:
    QDate Today() const override { return QDate::currentDate(); }
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
};

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime now) : now_(std::move(now)) {}
    // Today is the date part of the fixed moment, in that moment's own time spec.
    QDate Today() const override { return now_.date(); }
    QDateTime Now() const override { return now_; }

private:
    QDateTime now_;
};

}  // namespace ye
