#include "app/Unit3.h"
#include "ui_Unit3.h"

TfrmClose::TfrmClose(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmClose>())
{
    ui->setupUi(this);
}

TfrmClose::~TfrmClose() = default;
