#pragma once

// The main window's pane as the view its lists are shown in: the list document layer hands it
// documents, and it lays them out and keeps the reader's place, which are the widget's.

#include "app/pane/ListView.h"

class QTextEdit;

class PaneView final : public ListView {
public:
    explicit PaneView(QTextEdit& pane) : m_pane(pane) {}

    QTextDocument& shown() const override;
    void show(QTextDocument& document) override;
    QObject& owner() override;
    Place place() const override;
    void setPlace(const Place& place) override;

private:
    QTextEdit& m_pane;
};
