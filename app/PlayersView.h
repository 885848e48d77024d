#pragma once

// The players' view: a window of its own that shows the players, at reading distance, the
// players' copy of what the game master has revealed of the list in the pane (see
// app/pane/PlayersPage.h and app/pane/Reveal.h), live. It follows the pane: whatever list the
// pane shows, the view shows, and nothing else. Made when first asked for; closing it leaves the
// main window as it is, and it goes with the main window.

#include <QWidget>

#include <memory>

class PlayersPage;
class QAction;
class QTextEdit;

class PlayersView final : public QWidget {
    Q_OBJECT

public:
    explicit PlayersView(QTextEdit& pane);
    ~PlayersView() override;

    // The list's sizes times this at the view's own zoom, so that the players read it from
    // across the table.
    static constexpr qreal kLargeType = 2.0;

    QTextEdit& text() const { return *m_text; }
    PlayersPage& page() const { return *m_page; }

    // Shows the window, raised: the first time on a second screen where there is one, full
    // screen there.
    void present();

    // Zoom In (Ctrl++), Zoom Out (Ctrl+-) and Actual Size (Ctrl+0) change what the view shows
    // only; Full Screen (F11, Esc to leave) the same.
    void zoomIn();
    void zoomOut();
    void actualSize();
    void toggleFullScreen();
    qreal zoom() const { return m_zoom; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setZoom(qreal zoom);
    void followPane();
    void bringInSight(int block);
    QAction* addCommand(const QString& text, const char* name, const QList<QKeySequence>& keys,
                        void (PlayersView::*handler)());

    QTextEdit& m_pane;
    std::unique_ptr<PlayersPage> m_page;
    QTextEdit* m_text = nullptr;
    QAction* m_leaveFullScreen = nullptr;
    qreal m_zoom = 1;
    bool m_presented = false;
};
