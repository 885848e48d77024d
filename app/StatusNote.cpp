#include "app/StatusNote.h"

#include "app/StatusMessages.h"

#include <QStatusBar>
#include <QTimer>

#include <utility>

namespace {

class TimerClock final : public NoteClock {
public:
    TimerClock()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (const std::function<void()> due = std::exchange(m_due, {}))
                due();
        });
    }
    void callAfter(int ms, std::function<void()> due) override
    {
        m_due = std::move(due);
        m_timer.start(ms);
    }

private:
    QTimer m_timer;
    std::function<void()> m_due;
};

} // namespace

StatusNote::StatusNote(QStatusBar& bar) : m_bar(bar), m_clock(std::make_unique<TimerClock>()) {}

StatusNote::~StatusNote() = default;

void StatusNote::show(const QString& note)
{
    m_bar.showMessage(note);
    // Whatever stands over the note by then (a menu's tip) is left: it took the note with it
    // when it came, as it does a note shown with the bar's own timeout.
    m_clock->callAfter(kStatusMessageTime, [this, note] {
        if (m_bar.currentMessage() == note)
            m_bar.clearMessage();
    });
}

void StatusNote::setClock(std::unique_ptr<NoteClock> clock)
{
    m_clock = std::move(clock);
}
