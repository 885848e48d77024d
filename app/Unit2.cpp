#include "app/Unit2.h"
#include "ui_Unit2.h"

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmAbout>())
{
    ui->setupUi(this);
}

TfrmAbout::~TfrmAbout() = default;
