#include "app/PlayersView.h"

#include "app/FormLook.h"
#include "app/pane/PlayersPage.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {
constexpr qreal kZoomStep = 1.25;
constexpr qreal kSmallest = 0.25;
constexpr qreal kLargest = 6.0;
constexpr QSize kWindowedSize(900, 700);

// The page as the players read it: no text cursor, so the keys that would move one scroll it.
// Qt scrolls a read-only page by the arrows and Page Up and Down itself; Home and End, with
// Ctrl or without, go to its top and its end.
class PageText final : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Home || event->key() == Qt::Key_End) {
            QScrollBar* bar = verticalScrollBar();
            bar->setValue(event->key() == Qt::Key_Home ? bar->minimum() : bar->maximum());
            event->accept();
            return;
        }
        QTextEdit::keyPressEvent(event);
    }
};
} // namespace

PlayersView::PlayersView(QTextEdit& pane) : m_pane(pane), m_page(std::make_unique<PlayersPage>())
{
    setObjectName(QStringLiteral("PlayersView"));
    setWindowTitle(QStringLiteral("Vellmarch Events Generator \u2014 Players' View"));
    setAccessibleName(QStringLiteral("Players' View"));
    setAccessibleDescription(
        QStringLiteral("What the players see of the list: its headings and what is revealed"));
    // The main window alone keeps the program running: closing it ends the program, this too.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_text = new PageText(this);
    m_text->setObjectName(QStringLiteral("PlayersText"));
    m_text->setAccessibleName(QStringLiteral("Players' list"));
    m_text->setReadOnly(true);
    // Scrolled from the keyboard (the arrows, Page Up and Down, Home and End) as by the mouse,
    // and read by a screen reader; with no text cursor blinking at the players.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setFocusPolicy(Qt::StrongFocus);
    m_text->setFont(pane.font());
    m_text->setLineWrapMode(QTextEdit::WidgetWidth); // read from afar, never scrolled sideways
    m_text->setDocument(&m_page->page());
    setPaperLook(*m_text);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    resize(kWindowedSize);
    setFocusProxy(m_text);

    m_page->setScale(kLargeType);
    addCommand(QStringLiteral("Zoom In"), "actZoomIn",
               {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)}, &PlayersView::zoomIn);
    addCommand(QStringLiteral("Zoom Out"), "actZoomOut", {QKeySequence::ZoomOut}, &PlayersView::zoomOut);
    addCommand(QStringLiteral("Actual Size"), "actActualSize", {QKeySequence(Qt::CTRL | Qt::Key_0)},
               &PlayersView::actualSize);
    addCommand(QStringLiteral("Full Screen"), "actFullScreen", {QKeySequence(Qt::Key_F11)},
               &PlayersView::toggleFullScreen);
    m_leaveFullScreen = new QAction(QStringLiteral("Leave Full Screen"), this);
    m_leaveFullScreen->setShortcut(QKeySequence(Qt::Key_Escape));
    m_leaveFullScreen->setEnabled(false);
    connect(m_leaveFullScreen, &QAction::triggered, this, &PlayersView::toggleFullScreen);
    addAction(m_leaveFullScreen);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(m_page.get(), &PlayersPage::updated, this, &PlayersView::bringInSight);
    // The pane says its text changed when it is given another list to show, too.
    connect(&pane, &QTextEdit::textChanged, this, &PlayersView::followPane);
    // Closed with the main window, by its close box as by Exit.
    pane.window()->installEventFilter(this);
}

bool PlayersView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pane.window() && event->type() == QEvent::Close)
        close();
    return QWidget::eventFilter(watched, event);
}

PlayersView::~PlayersView()
{
    // The text edit goes before the page it shows.
    delete m_text;
    m_text = nullptr;
}

QAction* PlayersView::addCommand(const QString& text, const char* name, const QList<QKeySequence>& keys,
                                 void (PlayersView::*handler)())
{
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, handler);
    addAction(action);
    return action;
}

void PlayersView::followPane()
{
    // Only while shown: a closed view costs the pane nothing.
    if (isVisible() && m_page->followed() != m_pane.document())
        m_page->follow(m_pane.document());
}

void PlayersView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followPane();
}

void PlayersView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_page->follow(nullptr);
}

void PlayersView::present()
{
    if (!m_presented) {
        m_presented = true;
        // On a machine with a second screen the players' screen is the one the main window
        // is not on.
        const QScreen* gameMaster = m_pane.window()->screen();
        const QList<QScreen*> screens = QGuiApplication::screens();
        const auto other = std::find_if(screens.begin(), screens.end(),
                                        [gameMaster](const QScreen* s) { return s != gameMaster; });
        if (screens.size() > 1 && other != screens.end()) {
            create();
            windowHandle()->setScreen(*other);
            setGeometry((*other)->geometry());
            m_leaveFullScreen->setEnabled(true);
            showFullScreen();
            raise();
            return;
        }
    }
    if (!isVisible())
        show();
    raise();
    activateWindow();
}

void PlayersView::setZoom(qreal zoom)
{
    m_zoom = std::clamp(zoom, kSmallest, kLargest);
    m_page->setScale(kLargeType * m_zoom);
}

void PlayersView::zoomIn()
{
    setZoom(m_zoom * kZoomStep);
}

void PlayersView::zoomOut()
{
    setZoom(m_zoom / kZoomStep);
}

void PlayersView::actualSize()
{
    setZoom(1);
}

void PlayersView::toggleFullScreen()
{
    if (isFullScreen()) {
        showNormal();
        m_leaveFullScreen->setEnabled(false);
    } else {
        showFullScreen();
        m_leaveFullScreen->setEnabled(true);
    }
}

void PlayersView::bringInSight(int block)
{
    if (block < 0)
        return;
    QTextCursor cursor(m_page->page().findBlockByNumber(block));
    cursor.movePosition(QTextCursor::EndOfBlock);
    m_text->setTextCursor(cursor);
    m_text->ensureCursorVisible();
}
