#include "app/Unit3.h"
#include "ui_Unit3.h"

#include "app/FormLook.h"

TfrmClose::TfrmClose(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmClose>())
{
    // The glyphs are resources of a static library, which the linker keeps only when asked.
    Q_INIT_RESOURCE(about);
    ui->setupUi(this);
    setFixedDialogFrame(*this, size());

    for (QLabel* warning : {ui->Label2, ui->Label3})
        setTextColour(*warning, Qt::red);

    connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    ui->BitBtn1->setFocus(); // the first tab stop
}

TfrmClose::~TfrmClose() = default;

void TfrmClose::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centreOnScreen(*this);
}
