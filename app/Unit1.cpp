#include "app/Unit1.h"
#include "ui_Unit1.h"

#include "app/FormLook.h"
#include "app/Application.h"
#include "app/HelpViewer.h"
#include "app/PrintList.h"
#include "app/SaveList.h"
#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/Unit4.h"
#include "app/Unit5.h"
#include "app/core/Dice.h"
#include "pickpocket/PickpocketRun.h"
#include "streetscene/StreetSceneRun.h"

#include <QApplication>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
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
    connect(ui->Button10, &QPushButton::clicked, this, &TForm1::Button10Click);
    connect(ui->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(ui->Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(ui->Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(ui->Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(ui->Button9, &QPushButton::clicked, this, &TForm1::Button9Click);

    FormCreate();
}

TForm1::~TForm1() = default;

QPrintDialog* TForm1::PrintDialog1()
{
    if (!m_printDialog) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printDialog = new QPrintDialog(m_printer.get(), this);
        m_printDialog->setObjectName(QStringLiteral("PrintDialog1"));
    }
    return m_printDialog;
}

QFileDialog* TForm1::SaveDialog1()
{
    if (!m_saveDialog) {
        m_saveDialog = new QFileDialog(this);
        m_saveDialog->setObjectName(QStringLiteral("SaveDialog1"));
        m_saveDialog->setAcceptMode(QFileDialog::AcceptSave);
        m_saveDialog->setFileMode(QFileDialog::AnyFile);
        m_saveDialog->setNameFilter(QStringLiteral("Rich Text Files (*.rtf)"));
        m_saveDialog->setOption(QFileDialog::DontConfirmOverwrite); // saving over a list asks nothing
    }
    return m_saveDialog;
}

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
    centreOnScreen(*this);
    // Under a window manager the frame, not the client, is 696 x 510; it is known only once
    // the window is mapped and framed.
    whenFrameKnown(*this, [this] {
        resize(kOuterSize.shrunkBy(windowHandle()->frameMargins()));
        centreOnScreen(*this);
    });
}

core::Settings TForm1::settings() const
{
    return Application::instance().settings();
}

template <typename Body> void TForm1::guarded(Body body)
{
    try {
        body();
    } catch (const std::exception& error) {
        m_document->flush();
        Application::instance().showError(error.what());
    }
}

template <typename Run> void TForm1::generate(Run run)
{
    guarded([&] { run(*m_document, settings(), core::processDice()); });
    m_document->flush();
}

void TForm1::Button9Click()
{
    if (Application::instance().frmClose()->exec() == QDialog::Accepted)
        QApplication::quit();
}

void TForm1::Button7Click()
{
    Application::instance().frmAbout()->exec();
}

void TForm1::Button1Click()
{
    generate(pickpocket::run);
}

void TForm1::Button4Click()
{
    guarded([&] { printList(*PrintDialog1(), *ui->RichEdit1->document()); });
}

void TForm1::Button10Click()
{
    Application::instance().frmConfig()->exec();
}

void TForm1::Button5Click()
{
    QFileDialog* dialog = SaveDialog1();
    dialog->selectFile(m_lastSaveName);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    m_lastSaveName = dialog->selectedFiles().constFirst();
    guarded([&] { saveRtf(*ui->RichEdit1->document(), completedRtfName(m_lastSaveName)); });
}

void TForm1::Button6Click()
{
    if (Application::instance().frmConfirm()->exec() != QDialog::Accepted)
        return;
    m_document->clear();
    m_document->flush();
}

void TForm1::Button2Click()
{
    generate(streetscene::run);
}

void TForm1::Button3Click()
{
    showHelp(this, Application::instance().helpFile(), 10);
}
