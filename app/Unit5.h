#pragma once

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

private:
    std::unique_ptr<Ui::TfrmConfirm> ui;
};
