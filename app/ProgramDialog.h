#pragma once

// The program's own dialogs: About, Configure and the two questions. Each is centred on the
// screen every time it is shown (the main window may have moved in between).

#include <QDialog>

#include <initializer_list>

class QLabel;
class QPushButton;

class ProgramDialog : public QDialog {
    Q_OBJECT

public:
    using QDialog::QDialog;

protected:
    void showEvent(QShowEvent* event) override;
};

// A question the program asks before it does what cannot be taken back at once: leaving
// (TfrmClose) or clearing the list (TfrmConfirm). The same dialog with another form: OK
// accepts, Cancel, Escape or Enter while Cancel has the focus rejects, the warnings are red,
// and a chosen button has the first focus. Created once and only hidden between openings, it
// keeps the focus where it was left.
class ConfirmationDialog : public ProgramDialog {
    Q_OBJECT

public:
    using ProgramDialog::ProgramDialog;

protected:
    // Once the form is set up: the fixed frame of the form's size, the warnings in red, the
    // two buttons wired, the first focus on firstFocus.
    void askWith(QPushButton& ok, QPushButton& cancel, std::initializer_list<QLabel*> warnings,
                 QPushButton& firstFocus);
};
