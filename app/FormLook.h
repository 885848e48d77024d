#pragma once

// What the program's windows share in their look: the dialogs' fixed frame without title-bar
// buttons, a window centred on its screen, labels in a colour of their own.

#include <QColor>
#include <QSize>

class QDialog;
class QLabel;
class QWidget;

// A fixed dialog frame of this client size with no close box or system menu.
void setFixedDialogFrame(QDialog& dialog, QSize client);

// Moves the window, frame included, to the middle of its screen.
void centreOnScreen(QWidget& window);

void setTextColour(QLabel& label, const QColor& colour);
