/*
 * Builds the About box from its form, fixes its frame, colours four of its labels and keeps the
 * cancel key from closing it.
 */
#include "app/Unit2.h"
#include "ui_Unit2.h"

#include "app/FormLook.h"

#include <QKeyEvent>

TfrmAbout::TfrmAbout(QWidget* parent) : ProgramDialog(parent), ui(std::make_unique<Ui::TfrmAbout>())
{
    // The pictures are resources of a static library, which the linker keeps only when asked.
    Q_INIT_RESOURCE(about);
    ui->setupUi(this);
    setFixedDialogFrame(*this, size());

    setLabelFace(*this);
    setTextColour(*ui->Label4, labelRed());
    setTextColour(*ui->Label7, labelRed());
    setTextColour(*ui->Label5, Qt::blue);
    setTextColour(*ui->Label8, Qt::blue);

    connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmAbout::~TfrmAbout() = default;

void TfrmAbout::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own handler would reject the dialog on this key, so the event stops here.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
