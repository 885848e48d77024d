#include "app/FirstPaint.h"

#include <QAbstractEventDispatcher>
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
        if (m_painted || event->type() != QEvent::Expose)
            return false;
        const auto* window = qobject_cast<QWindow*>(watched);
        if (!window || !window->isTopLevel() || !window->isExposed())
            return false;
        // A window is painted while its expose is handled, and the painting goes to the display
        // when the event loop turns next (Qt sends what it holds for the display as the loop
        // is about to wait, or wakes): the work comes after that, on the loop's next round.
        m_painted = true;
        QCoreApplication::instance()->removeEventFilter(this);
        if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance()) {
            m_turn[0] = connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, &FirstPaint::sent);
            m_turn[1] = connect(loop, &QAbstractEventDispatcher::awake, this, &FirstPaint::sent);
        } else {
            sent();
        }
        return false;
    }

private:
    void sent()
    {
        for (const QMetaObject::Connection& turn : m_turn)
            disconnect(turn);
        QTimer::singleShot(0, this, [this] {
            m_work();
            deleteLater();
        });
    }

    std::function<void()> m_work;
    bool m_painted = false;
    QMetaObject::Connection m_turn[2];
};

} // namespace

void afterFirstPaint(std::function<void()> work)
{
    new FirstPaint(std::move(work));
}
