#pragma once

// What the program's windows share in their look: the dialogs' fixed frame without title-bar
// buttons, a window centred on its screen, labels in a colour of their own.

#include "app/pane/Paper.h"

#include <QColor>
#include <QSize>

#include <functional>

class QDialog;
class QLabel;
class QObject;
class QWidget;

// A dialog's frame with a title and nothing else: no close box, system menu, minimise or
// maximise button (the Motif hints window managers read say so). Under Wayland, where Qt's
// own title bar would bring all three buttons, no frame at all.
void setTitleOnlyFrame(QDialog& dialog);

// A fixed dialog frame of this client size with no close box or system menu.
void setFixedDialogFrame(QDialog& dialog, QSize client);

// Moves the window, frame included, to the middle of its screen; again once the window
// manager's frame around it is known, if it is not yet.
void centreOnScreen(QWidget& window);

// Calls fit once the window manager's frame around the shown window is known: at once if it
// is, otherwise when Qt learns it, a moment after the window is mapped. Without a window
// manager there is no frame and fit is never called. For a moment after, fit is called again
// whenever fitted() (by default: the window is centred) no longer holds, as a window manager
// may still place or size the window its own way. Gives the object that waits, a child of the
// window that goes once its time is up.
QObject* whenFrameKnown(QWidget& window, std::function<void()> fit, std::function<bool()> fitted = {});

void setTextColour(QLabel& label, const QColor& colour);

// The red of a dialog's warnings and hints: pure red stands under the 4.5:1 that small text
// needs even on a light grey face, so the labels take the deeper red the pane shows.
QColor labelRed();

// A dialog whose labels carry colours of their own (red, blue) keeps the desktop's face where
// that is light enough for them and for the theme's text; on a dark theme it takes a light
// face of its own, paper with dark ink, buttons and fields to match, as the pane does.
void setLabelFace(QDialog& dialog);

// The pane as paper (app/pane/Paper.h); the rest of the window follows the theme.
void setPaperLook(QWidget& pane);
