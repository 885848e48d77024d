#include "app/TabControl.h"

#include <QButtonGroup>
#include <QChildEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

namespace {
constexpr int kMargin = 4;        // around the buttons and the display area
constexpr int kSpacing = 3;       // between buttons, across and down
constexpr int kTextPadding = 10;  // each side of a caption
constexpr int kButtonHeight = 22; // two rows end where the pages begin
constexpr int kGapBelowRows = 4;  // between the last row and the display area
constexpr int kDisplayTop = 55;   // the pages' top when the buttons fit in two rows
constexpr int kMinDisplayHeight = 40;
} // namespace

TabControl::TabControl(QWidget* parent) : QWidget(parent), m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, &TabControl::onClicked);
}

TabControl::~TabControl() = default;

QStringList TabControl::tabs() const
{
    QStringList captions;
    for (const QPushButton* button : m_buttons)
        captions << button->text();
    return captions;
}

void TabControl::setTabs(const QStringList& captions)
{
    for (QPushButton* button : m_buttons)
        delete button;
    m_buttons.clear();
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QPushButton(captions[i], this);
        button->setCheckable(true);
        // In a dialog an auto-default button takes Enter while it has the focus; Enter must
        // stay with the dialog's own default button.
        button->setAutoDefault(false);
        m_group->addButton(button, i);
        m_buttons.push_back(button);
        button->show();
    }
    m_current = -1;
    setCurrentIndex(0);
    layoutAll();
    updateGeometry();
}

void TabControl::setCurrentIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    m_current = index;
    m_buttons[static_cast<std::size_t>(index)]->setChecked(true);
}

QAbstractButton* TabControl::tabButton(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_buttons[static_cast<std::size_t>(index)];
}

void TabControl::onClicked(int id)
{
    // A click on the tab already selected changes nothing.
    if (id == m_current)
        return;
    m_current = id;
    emit changed();
}

QWidget* TabControl::asPage(QObject* child) const
{
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || widget->isWindow())
        return nullptr;
    const bool isTab = std::find(m_buttons.begin(), m_buttons.end(), widget) != m_buttons.end();
    return isTab ? nullptr : widget;
}

int TabControl::layoutButtons(int width, bool apply) const
{
    const QFontMetrics metrics(font());
    const int height = std::max(kButtonHeight, metrics.height() + 6);
    const int right = width - kMargin;
    int x = kMargin;
    int y = kMargin;
    int bottom = kMargin;
    for (QPushButton* button : m_buttons) {
        const int w = metrics.horizontalAdvance(button->text()) + 2 * kTextPadding;
        // A button that does not fit starts the next row, unless it is the first of its row.
        if (x > kMargin && x + w > right) {
            x = kMargin;
            y += height + kSpacing;
        }
        if (apply)
            button->setGeometry(x, y, w, height);
        bottom = y + height;
        x += w + kSpacing;
    }
    return bottom;
}

QRect TabControl::displayRect() const
{
    const int top = std::max(kDisplayTop, layoutButtons(width(), false) + kGapBelowRows);
    return QRect(kMargin, top, std::max(0, width() - 2 * kMargin), std::max(0, height() - top - kMargin));
}

void TabControl::layoutAll()
{
    layoutButtons(width(), true);
    const QRect area = displayRect();
    for (QObject* child : children()) {
        if (QWidget* page = asPage(child))
            page->setGeometry(area);
    }
}

QSize TabControl::sizeHint() const
{
    // Every tab in one row.
    const QFontMetrics metrics(font());
    int width = 2 * kMargin;
    for (const QPushButton* button : m_buttons)
        width += metrics.horizontalAdvance(button->text()) + 2 * kTextPadding + kSpacing;
    return {width, kDisplayTop + kMinDisplayHeight + kMargin};
}

QSize TabControl::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QPushButton* button : m_buttons)
        widest = std::max(widest, metrics.horizontalAdvance(button->text()) + 2 * kTextPadding);
    return {widest + 2 * kMargin, kDisplayTop + kMinDisplayHeight + kMargin};
}

void TabControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutAll();
}

void TabControl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        layoutAll();
        updateGeometry();
    }
}

void TabControl::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    // A page added after the last resize still goes over the display area.
    if (event->type() == QEvent::ChildPolished) {
        if (QWidget* page = asPage(event->child()))
            page->setGeometry(displayRect());
    }
}
