#include "app/Unit5.h"
#include "ui_Unit5.h"

TfrmConfirm::TfrmConfirm(QWidget* parent)
    : ConfirmationDialog(parent), ui(std::make_unique<Ui::TfrmConfirm>())
{
    // The glyphs are resources of a static library, which the linker keeps only when asked.
    Q_INIT_RESOURCE(about);
    ui->setupUi(this);
    askWith(*ui->BitBtn1, *ui->BitBtn2, {ui->Label2, ui->Label4}, *ui->BitBtn2); // the first tab stop
}

TfrmConfirm::~TfrmConfirm() = default;
