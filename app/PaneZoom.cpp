/*
 * Zooms the pane by giving the document's layout a paint device of another resolution, leaving the
 * text and its formats alone. Wheel steps and direct requests meet in setPercent, which stores the
 * zoom, has apply lay the document out again and then emits zoomed. The device is set on the
 * layout of one document, so apply must run again once the pane is given another.
 */
#include "app/PaneZoom.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The steps a document window usually offers; 100 % is one of them, so that zooming in and
// out again comes back to the list as it was.
constexpr std::array kSteps{50, 67, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400};

constexpr double kMetresPerInch = 0.0254;

} // namespace

PaneZoom::PaneZoom(QTextEdit& pane) : QObject(&pane), m_pane(pane), m_device(1, 1, QImage::Format_RGB32)
{
    setObjectName(QStringLiteral("PaneZoom"));
    pane.viewport()->installEventFilter(this);
}

PaneZoom* PaneZoom::of(const QTextEdit& pane)
{
    return pane.findChild<PaneZoom*>(QStringLiteral("PaneZoom"), Qt::FindDirectChildrenOnly);
}

void PaneZoom::setPercent(int percent)
{
    percent = std::clamp(percent, kSmallest, kLargest);
    // Clamped first, so zooming in at 400 ends here, with no new layout and no signal.
    if (percent == m_percent)
        return;
    m_percent = percent;
    apply();
    emit zoomed(m_percent);
}

void PaneZoom::zoomIn()
{
    const auto next = std::upper_bound(kSteps.begin(), kSteps.end(), m_percent);
    setPercent(next == kSteps.end() ? kLargest : *next);
}

void PaneZoom::zoomOut()
{
    // A zoom between steps goes to its neighbours: from 105, out gives 100 and in gives 110.
    const auto below = std::lower_bound(kSteps.begin(), kSteps.end(), m_percent);
    setPercent(below == kSteps.begin() ? kSmallest : *(below - 1));
}

void PaneZoom::apply()
{
    QTextDocument* document = m_pane.document();
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    // Where the reader was, as a share of the list, stays where it was.
    QScrollBar* bar = m_pane.verticalScrollBar();
    // A list that fits the pane has maximum 0, which must not be divided by.
    const double share = bar->maximum() > 0 ? double(bar->value()) / bar->maximum() : 0.0;
    if (m_percent == 100) {
        if (layout->paintDevice() == nullptr)
            return;
        layout->setPaintDevice(nullptr); // the screen's own, as the pane lays out unzoomed
    } else {
        const QWidget* screen = m_pane.viewport();
        const auto dotsPerMetre = [this](int dpi) {
            // At 96 dpi and 150 % this is 5669 dots per metre, about 144 dpi.
            return int(std::lround(dpi * m_percent / 100.0 / kMetresPerInch));
        };
        m_device.setDotsPerMeterX(dotsPerMetre(screen->logicalDpiX()));
        m_device.setDotsPerMeterY(dotsPerMetre(screen->logicalDpiY()));
        layout->setPaintDevice(&m_device);
    }
    // Text already laid out has to be measured again with the new device.
    document->markContentsDirty(0, document->characterCount());
    bar->setValue(int(std::lround(share * bar->maximum())));
    m_pane.viewport()->update();
}

bool PaneZoom::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            const int delta = wheel->angleDelta().y();
            if (delta > 0)
                zoomIn();
            else if (delta < 0)
                zoomOut();
            // Consumed even when the vertical delta is 0, so the pane doesn't act on Ctrl+wheel as
            // well.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
