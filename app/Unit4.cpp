#include "app/Unit4.h"
#include "ui_Unit4.h"

TfrmConfig::TfrmConfig(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmConfig>())
{
    ui->setupUi(this);
}

TfrmConfig::~TfrmConfig() = default;
