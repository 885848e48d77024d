#include "app/Unit1.h"
#include "ui_Unit1.h"

#include "app/Application.h"
#include "app/Unit4.h"
#include "app/core/Dice.h"
#include "pickpocket/PickpocketRun.h"
#include "streetscene/StreetSceneRun.h"

#include <QScreen>
#include <QWindow>

#include <exception>

namespace {
// The window's outer size, frame included.
constexpr QSize kOuterSize(696, 510);
} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    m_document = std::make_unique<PaneDocument>(*ui->RichEdit1);
    ui->RichEdit1->setAcceptRichText(false); // pasted text comes in plain, in the pane's font
    resize(kOuterSize);

    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);

    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    m_document->clear(); // removes the placeholder text the form carries
    m_document->flush();
    core::processDice().seed(core::clockSeed());
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // Where a window manager adds a frame, the outer size still comes to 696 x 510.
    if (const QWindow* window = windowHandle()) {
        const QMargins frame = window->frameMargins();
        resize(kOuterSize.shrunkBy(frame));
    }
    if (const QScreen* screen = this->screen()) {
        QRect outer = frameGeometry();
        outer.moveCenter(screen->availableGeometry().center());
        move(outer.topLeft());
    }
}

core::Settings TForm1::settings() const
{
    return Application::instance().frmConfig()->settings();
}

template <typename Run> void TForm1::generate(Run run)
{
    try {
        run(*m_document, settings(), core::processDice());
    } catch (const std::exception& error) {
        m_document->flush();
        Application::instance().showError(error.what());
        return;
    }
    m_document->flush();
}

void TForm1::Button1Click()
{
    generate(pickpocket::run);
}

void TForm1::Button2Click()
{
    generate(streetscene::run);
}
