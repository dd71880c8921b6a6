#pragma once

#include <QDateTime>

// The program's one clock: every date and time it shows or compares comes from here, so
// that a test can set the day.
class Clock {
public:
    static QDateTime now() { return fixed().isValid() ? fixed() : QDateTime::currentDateTime(); }
    static QDate today() { return now().date(); }
    // Fixes the clock at `moment`; an invalid moment lets it run again.
    static void set(const QDateTime& moment) { fixed() = moment; }

private:
    static QDateTime& fixed() {
        static QDateTime moment;
        return moment;
    }
};
