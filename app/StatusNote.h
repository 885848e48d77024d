#pragma once

// The note the status bar shows for a few seconds (kStatusMessageTime), timed by a clock of
// its own: the window's is a timer; a test hands in a clock it moves by hand, and sees the
// note go without waiting out the seconds.

#include <QString>

#include <functional>
#include <memory>

class QStatusBar;

class NoteClock {
public:
    virtual ~NoteClock() = default;
    // Calls due once, ms milliseconds from now, in place of whatever was to be called before.
    virtual void callAfter(int ms, std::function<void()> due) = 0;

protected:
    NoteClock() = default;
    NoteClock(const NoteClock&) = default;
    NoteClock& operator=(const NoteClock&) = default;
};

class StatusNote {
public:
    explicit StatusNote(QStatusBar& bar);
    ~StatusNote();

    // Shows the note in place of the one shown; it goes when its time is up, unless something
    // else stands in the bar by then.
    void show(const QString& note);

    void setClock(std::unique_ptr<NoteClock> clock);

private:
    QStatusBar& m_bar;
    std::unique_ptr<NoteClock> m_clock;
};
