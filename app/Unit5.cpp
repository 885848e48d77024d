#include "app/Unit5.h"
#include "ui_Unit5.h"

#include "app/FormLook.h"

TfrmConfirm::TfrmConfirm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmConfirm>())
{
    // The glyphs are resources of a static library, which the linker keeps only when asked.
    Q_INIT_RESOURCE(about);
    ui->setupUi(this);
    setFixedDialogFrame(*this, size());

    for (QLabel* warning : {ui->Label2, ui->Label4})
        setTextColour(*warning, Qt::red);

    connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Left to itself, QDialog would give the first focus to the default button, OK; the first
    // tab stop gets it instead.
    ui->BitBtn2->setFocus();
}

TfrmConfirm::~TfrmConfirm() = default;

void TfrmConfirm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centreOnScreen(*this);
}
