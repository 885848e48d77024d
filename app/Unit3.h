#pragma once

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

private:
    std::unique_ptr<Ui::TfrmClose> ui;
};
