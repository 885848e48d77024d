#include "app/FormLook.h"

#include <QDialog>
#include <QLabel>
#include <QPalette>
#include <QScreen>

void setFixedDialogFrame(QDialog& dialog, QSize client)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setFixedSize(client);
}

void centreOnScreen(QWidget& window)
{
    if (const QScreen* screen = window.screen()) {
        QRect outer = window.frameGeometry();
        outer.moveCenter(screen->availableGeometry().center());
        window.move(outer.topLeft());
    }
}

void setTextColour(QLabel& label, const QColor& colour)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}
