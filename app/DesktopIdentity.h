#pragma once

// How the desktop knows the program: one id names its desktop entry, its icon, its
// software-centre metadata and the class of its windows, so that a desktop matches a running
// window to its menu entry and shows the program's icon on it.

#include <QIcon>
#include <QString>

// The id, in reverse-DNS form.
QString desktopId();

// The program's icon, rendered from its drawing at the sizes the desktop asks for most.
QIcon programIcon();

// Gives the application its desktop file name and, once its first window is painted, its
// window icon, and, under X11, names the class of every top-level window after the id before
// the window is first mapped.
void setDesktopIdentity();
