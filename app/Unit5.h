#pragma once

// The question asked before the list is cleared. OK clears it; Cancel, Escape or Enter while
// Cancel has the focus keeps it. Cancel has the first focus, so a hasty Enter loses nothing.
// Created once and only hidden between openings, the dialog keeps the focus where it was left.

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmConfirm;
}

class TfrmConfirm : public QDialog {
    Q_OBJECT

public:
    explicit TfrmConfirm(QWidget* parent = nullptr);
    ~TfrmConfirm() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfrmConfirm> ui;
};
