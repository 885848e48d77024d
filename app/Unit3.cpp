#include "app/Unit3.h"
#include "ui_Unit3.h"

#include <QPalette>
#include <QScreen>

TfrmClose::TfrmClose(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmClose>())
{
    // The glyphs are resources of a static library, which the linker keeps only when asked.
    Q_INIT_RESOURCE(about);
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());

    for (QLabel* warning : {ui->Label2, ui->Label3}) {
        QPalette palette = warning->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        warning->setPalette(palette);
    }

    connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    ui->BitBtn1->setFocus(); // the first tab stop
}

TfrmClose::~TfrmClose() = default;

void TfrmClose::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* screen = this->screen()) {
        QRect outer = frameGeometry();
        outer.moveCenter(screen->availableGeometry().center());
        move(outer.topLeft());
    }
}
