#include "app/FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace {

class FirstPaint final : public QObject {
public:
    explicit FirstPaint(std::function<void()> work)
        : QObject(QCoreApplication::instance()), m_work(std::move(work))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_seen || event->type() != QEvent::Expose)
            return false;
        const auto* window = qobject_cast<QWindow*>(watched);
        if (!window || !window->isTopLevel() || !window->isExposed())
            return false;
        // A window is painted while its expose is handled: a timer of no delay runs after.
        m_seen = true;
        QCoreApplication::instance()->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            m_work();
            deleteLater();
        });
        return false;
    }

private:
    std::function<void()> m_work;
    bool m_seen = false;
};

} // namespace

void afterFirstPaint(std::function<void()> work)
{
    new FirstPaint(std::move(work));
}
