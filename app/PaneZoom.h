#pragma once

// Zooming the pane. What the pane shows is laid out for a screen of a finer or coarser
// resolution than the real one, so that headings and lines grow and shrink alike, in
// proportion to the sizes they carry; the list document itself is never touched, so a zoomed
// pane saves, prints, copies and hands the players the very same list as at 100 %.
// Ctrl+wheel over the pane zooms too.

#include <QImage>
#include <QObject>

class QTextDocument;
class QTextEdit;

class PaneZoom final : public QObject {
    Q_OBJECT

public:
    static constexpr int kSmallest = 50; // per cent
    static constexpr int kLargest = 400;

    explicit PaneZoom(QTextEdit& pane);

    // The zoom of the pane it serves, or none where it has none.
    static PaneZoom* of(const QTextEdit& pane);

    int percent() const { return m_percent; }
    // Kept within kSmallest..kLargest.
    void setPercent(int percent);
    void zoomIn();
    void zoomOut();
    void reset() { setPercent(100); }

    // Lays the document shown out at the zoom, after the pane was given another document.
    void apply();

signals:
    void zoomed(int percent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTextEdit& m_pane;
    int m_percent = 100;
    QImage m_device; // a screen of the zoomed resolution, for the layout to measure with
};
