#include "app/ProgramDialog.h"

#include "app/FormLook.h"

#include <QLabel>
#include <QPushButton>

void ProgramDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centreOnScreen(*this);
}

void ConfirmationDialog::askWith(QPushButton& ok, QPushButton& cancel,
                                 std::initializer_list<QLabel*> warnings, QPushButton& firstFocus)
{
    setFixedDialogFrame(*this, size());
    setLabelFace(*this);
    for (QLabel* warning : warnings)
        setTextColour(*warning, labelRed());
    connect(&ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(&cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Left to itself, QDialog would give the first focus to the default button, OK.
    firstFocus.setFocus();
}
