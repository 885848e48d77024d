#include "app/Unit5.h"
#include "ui_Unit5.h"

#include <QPalette>
#include <QScreen>

TfrmConfirm::TfrmConfirm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmConfirm>())
{
    // The glyphs are resources of a static library, which the linker keeps only when asked.
    Q_INIT_RESOURCE(about);
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());

    for (QLabel* warning : {ui->Label2, ui->Label4}) {
        QPalette palette = warning->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        warning->setPalette(palette);
    }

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
    if (const QScreen* screen = this->screen()) {
        QRect outer = frameGeometry();
        outer.moveCenter(screen->availableGeometry().center());
        move(outer.topLeft());
    }
}
