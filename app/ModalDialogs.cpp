#include "app/ModalDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>

namespace {

// The modal dialog when it is minimised, else null.
QWidget* minimisedModalDialog()
{
    QWidget* dialog = QApplication::activeModalWidget();
    return dialog && (dialog->windowState() & Qt::WindowMinimized) ? dialog : nullptr;
}

} // namespace

ModalDialogKeeper::ModalDialogKeeper()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    QCoreApplication::instance()->installNativeEventFilter(this);
    QCoreApplication::instance()->installEventFilter(this);
    m_installed = true;
}

ModalDialogKeeper::~ModalDialogKeeper()
{
    if (m_installed && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

bool ModalDialogKeeper::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const QWidget* dialog = QApplication::activeModalWidget();
    const auto isDialog = [dialog](xcb_window_t window) {
        return dialog && dialog->internalWinId() == window;
    };
    switch (event->response_type & ~0x80) {
    case XCB_FOCUS_IN: {
        const xcb_window_t window = reinterpret_cast<const xcb_focus_in_event_t*>(event)->event;
        m_focused = dialog && !isDialog(window) ? window : 0;
        if (m_focused)
            bringBackSoon();
        break;
    }
    case XCB_FOCUS_OUT:
        if (reinterpret_cast<const xcb_focus_out_event_t*>(event)->event == m_focused)
            m_focused = 0;
        break;
    case XCB_BUTTON_PRESS:
        if (dialog && !isDialog(reinterpret_cast<const xcb_button_press_event_t*>(event)->event))
            bringBackSoon();
        break;
    default:
        break;
    }
    return false; // every event goes on as it would have
}

bool ModalDialogKeeper::eventFilter(QObject* watched, QEvent* event)
{
    // The window manager may move the focus to the main window before Qt learns that the
    // dialog is minimised.
    if (event->type() == QEvent::WindowStateChange && m_focused && watched == minimisedModalDialog())
        bringBackSoon();
    return false;
}

void ModalDialogKeeper::bringBackSoon()
{
    // Once the event in hand is done with, and only if it is still needed then.
    QTimer::singleShot(0, this, [] { bringBackMinimisedDialog(); });
}

bool ModalDialogKeeper::bringBackMinimisedDialog()
{
    QWidget* dialog = minimisedModalDialog();
    if (!dialog)
        return false;
    dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return true;
}

namespace {

// Remembers where a dialog's frame first stood beside its parent's, and puts it there again.
class DialogPlace final : public QObject {
public:
    explicit DialogPlace(QDialog& dialog) : QObject(&dialog), m_dialog(dialog)
    {
        dialog.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (!event->spontaneous() && m_known)
                placeAgain();
            break;
        case QEvent::WindowActivate: // placed by now, and not yet moved by the user
        case QEvent::Hide:
            if (!m_known && framed())
                remember();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget* parentWindow() const
    {
        return m_dialog.parentWidget() ? m_dialog.parentWidget()->window() : nullptr;
    }

    bool framed() const { return m_dialog.frameGeometry() != m_dialog.geometry() && parentWindow(); }

    void remember()
    {
        m_offset = m_dialog.frameGeometry().topLeft() - parentWindow()->frameGeometry().topLeft();
        m_known = true;
    }

    void placeAgain()
    {
        // Shown before, the dialog knows its frame: the client goes where that frame puts it,
        // given by the client's own position, which Qt and the window manager take as it is.
        QRect outer = m_dialog.frameGeometry();
        outer.moveTopLeft(parentWindow()->frameGeometry().topLeft() + m_offset);
        if (const QScreen* screen = parentWindow()->screen()) {
            // Within the screen, as Qt keeps it, should the parent have gone near an edge.
            const QRect room = screen->availableGeometry();
            outer.moveLeft(std::max(room.left(), std::min(outer.left(), room.right() - outer.width() + 1)));
            outer.moveTop(std::max(room.top(), std::min(outer.top(), room.bottom() - outer.height() + 1)));
        }
        const QPoint frame = m_dialog.geometry().topLeft() - m_dialog.frameGeometry().topLeft();
        m_dialog.setGeometry(QRect(outer.topLeft() + frame, m_dialog.size()));
    }

    QDialog& m_dialog;
    QPoint m_offset;
    bool m_known = false;
};

} // namespace

void keepPlace(QDialog& dialog)
{
    new DialogPlace(dialog);
}

namespace {

class CompletionsInTheDialog final : public QObject {
public:
    CompletionsInTheDialog(QDialog& dialog, QWidget& list) : QObject(&dialog), m_dialog(dialog), m_list(list)
    {
        dialog.installEventFilter(this);
        list.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched == &m_dialog)
            m_list.hide();
        else if (event->type() == QEvent::Show && watched == &m_list && !m_dialog.isVisible())
            m_list.hide(); // come up late, once the dialog had closed
        return false;
    }

private:
    QDialog& m_dialog;
    QWidget& m_list;
};

} // namespace

void keepCompletionsInTheDialog(QFileDialog& dialog)
{
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QCompleter* completer = name ? name->completer() : nullptr;
    if (!completer || !completer->popup())
        return; // the desktop's own dialog, which keeps its completions itself
    new CompletionsInTheDialog(dialog, *completer->popup());
}

QStringList chosenFiles(const QFileDialog& dialog)
{
    // Qt's dialog answers with the files selected in its view when there are any, in place of
    // the names in its name box; the view lists no FIFO or device, nor a file gone meanwhile,
    // so such a name was lost without a word, and a good one could go with it. Each name in
    // the box is taken as given instead, to open or be refused by name like the others.
    const auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = box ? box->text() : QString();
    if (typed.trimmed().isEmpty())
        return dialog.selectedFiles(); // the desktop's own dialog, or nothing typed
    QStringList names;
    if (!typed.contains(u'"')) {
        names << typed;
    } else {
        // Several, each in quotes, as the dialog writes them itself for a selection.
        const QStringList parts = typed.split(u'"');
        for (qsizetype i = 1; i < parts.size(); i += 2)
            if (!parts[i].isEmpty())
                names << parts[i];
    }
    const QDir folder = dialog.directory();
    QStringList files;
    for (const QString& name : names) {
        if (name == u'~' || name.startsWith(QStringLiteral("~/")))
            files << QDir::homePath() + name.mid(1);
        else
            files << QDir::cleanPath(folder.absoluteFilePath(name));
    }
    return files;
}

namespace {

// The clear confirmation's form, in code: two raised panels, four centred labels, the two
// buttons with their glyphs.
QLabel* addLabel(QWidget& panel, const char* name, const QRect& place, int points, const QString& text)
{
    auto* label = new QLabel(text, &panel);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    QFont font(QStringLiteral("Comic Sans MS"), points);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

QFrame* addPanel(QWidget& dialog, const char* name, const QRect& place)
{
    auto* panel = new QFrame(&dialog);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(place);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    return panel;
}

QPushButton* addButton(QWidget& panel, const char* name, const QRect& place, const QString& text,
                       const QString& glyph)
{
    auto* button = new QPushButton(QIcon(glyph), text, &panel);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setAutoDefault(true);
    return button;
}

} // namespace

CopyQuestion::CopyQuestion(QWidget* parent, const QString& secondWarning, const QString& whatOkDoes)
    : ConfirmationDialog(parent)
{
    Q_INIT_RESOURCE(about); // the glyphs, resources of a static library
    setWindowTitle(QStringLiteral("Confirmation required"));
    setFont(QFont(QStringLiteral("Comic Sans MS"), 8));
    resize(320, 204);
    QFrame* labels = addPanel(*this, "Panel1", QRect(0, 0, 320, 160));
    QLabel* title = addLabel(*labels, "Label1", QRect(8, 8, 305, 33), 12,
                             QStringLiteral("Confirmation of this action is required"));
    title->setWordWrap(true);
    m_first = addLabel(*labels, "Label2", QRect(8, 48, 305, 25), 10, {});
    QLabel* second = addLabel(*labels, "Label4", QRect(8, 72, 305, 25), 10, secondWarning);
    addLabel(*labels, "Label3", QRect(8, 112, 305, 17), 10, whatOkDoes);
    QFrame* buttons = addPanel(*this, "Panel2", QRect(0, 160, 320, 44));
    QPushButton* ok = addButton(*buttons, "BitBtn1", QRect(8, 10, 75, 25), QStringLiteral("OK"),
                                QStringLiteral(":/glyphs/ok.png"));
    QPushButton* cancel = addButton(*buttons, "BitBtn2", QRect(88, 10, 75, 25), QStringLiteral("Cancel"),
                                    QStringLiteral(":/glyphs/cancel.png"));
    ok->setDefault(true);
    setTabOrder(cancel, ok);
    askWith(*ok, *cancel, {m_first, second}, *cancel);
}

bool CopyQuestion::ask(const QString& firstWarning)
{
    // A long file name gives way in its middle, not the words around it.
    m_first->setText(m_first->fontMetrics().elidedText(firstWarning, Qt::ElideMiddle, m_first->width()));
    m_first->setToolTip(firstWarning);
    return exec() == QDialog::Accepted;
}
