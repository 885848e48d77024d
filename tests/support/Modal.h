#pragma once

// Answering modal windows in the window tests. A modal dialog runs an event loop of its own
// until it closes, so the test answers it from a timer that loop serves, as a user would.

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

// Closes every dialog still open, so that a test that failed goes on rather than hangs.
inline void rejectOpenDialogs()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* open = qobject_cast<QDialog*>(window); open && open->isVisible())
            open->reject();
}

// Answers the modal window that comes up next, as soon as it is up. Where none of the kind is
// up then, the test fails, and the dialogs open are closed so that it goes on.
template <typename Window = QDialog>
void answerModal(std::type_identity_t<std::function<void(Window&)>> answer)
{
    QTimer::singleShot(0, [answer] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window) {
            ADD_FAILURE() << "no modal " << Window::staticMetaObject.className() << " is open";
            rejectOpenDialogs();
            return;
        }
        answer(*window);
    });
}

// Opens the dialog modally and lets `answer` work it, once it is active, as a user would. A
// dialog still open afterwards is a failure, and it is closed so that the test goes on.
inline int openModally(QDialog& dialog, const std::function<void()>& answer)
{
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        EXPECT_EQ(modal, &dialog);
        if (modal == &dialog && QTest::qWaitForWindowActive(&dialog))
            answer();
        else
            ADD_FAILURE() << "the dialog did not come up active";
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog.done(-1);
        }
    });
    return dialog.exec();
}

// Answers, once, the first modal window of the kind that comes up and is ready for it,
// looking now and then: for a window opened by keys or a menu, which may take its time, or
// that comes up while another runs its loop.
template <typename Window = QDialog> class ModalAnswer {
public:
    explicit ModalAnswer(
        std::function<void(Window&)> answer,
        std::function<bool(Window&)> ready = [](Window&) { return true; }, int interval = 50)
        : m_answer(std::move(answer)), m_ready(std::move(ready))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(interval);
    }

    bool answered() const { return m_answered; }

private:
    void look()
    {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (m_answered || !window || !m_ready(*window))
            return;
        m_answered = true;
        m_timer.stop();
        m_answer(*window);
    }

    std::function<void(Window&)> m_answer;
    std::function<bool(Window&)> m_ready;
    QTimer m_timer;
    bool m_answered = false;
};
