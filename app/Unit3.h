#pragma once

// The question asked before the program ends. OK ends it; Cancel, Escape or Enter while
// Cancel has the focus goes back to it. Created once and only hidden between openings, the
// dialog keeps the focus where it was left.

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmClose;
}

class TfrmClose : public QDialog {
    Q_OBJECT

public:
    explicit TfrmClose(QWidget* parent = nullptr);
    ~TfrmClose() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfrmClose> ui;
};
