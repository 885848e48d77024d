#pragma once

// A tab control whose tabs are push buttons that wrap into further rows when one row cannot
// hold them all (Qt's tab bar only scrolls). It does not own pages: any other child widget is
// laid over the display area below the buttons, and the owner decides which of them shows,
// in its handler of changed().

#include <QRect>
#include <QStringList>
#include <QWidget>

#include <vector>

class QAbstractButton;
class QButtonGroup;
class QPushButton;

class TabControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList tabs READ tabs WRITE setTabs)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex)

public:
    explicit TabControl(QWidget* parent = nullptr);
    ~TabControl() override;

    QStringList tabs() const;
    void setTabs(const QStringList& captions);
    int count() const { return static_cast<int>(m_buttons.size()); }

    // -1 when there are no tabs. Setting it selects the tab without emitting changed().
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);

    QAbstractButton* tabButton(int index) const;

    // Where the pages go: below the last row of buttons, but never higher than the top the
    // form gives its pages, so they stay in place whatever the font.
    QRect displayRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // After the user has selected another tab; not after setCurrentIndex().
    void changed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void onClicked(int id);
    // A child widget other than a tab button, or null.
    QWidget* asPage(QObject* child) const;
    // Places the buttons in rows and returns the bottom of the last row.
    int layoutButtons(int width, bool apply) const;
    void layoutAll();

    QButtonGroup* m_group;
    std::vector<QPushButton*> m_buttons;
    int m_current = -1;
};
