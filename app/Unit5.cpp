#include "app/Unit5.h"
#include "ui_Unit5.h"

TfrmConfirm::TfrmConfirm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmConfirm>())
{
    ui->setupUi(this);
}

TfrmConfirm::~TfrmConfirm() = default;
