#include "app/Unit3.h"
#include "ui_Unit3.h"

TfrmClose::TfrmClose(QWidget* parent) : ConfirmationDialog(parent), ui(std::make_unique<Ui::TfrmClose>())
{
    // The glyphs are resources of a static library, which the linker keeps only when asked.
    Q_INIT_RESOURCE(about);
    ui->setupUi(this);
    askWith(*ui->BitBtn1, *ui->BitBtn2, {ui->Label2, ui->Label3}, *ui->BitBtn1); // the first tab stop
}

TfrmClose::~TfrmClose() = default;
