#include "app/Application.h"

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/Unit4.h"
#include "app/Unit5.h"
#include "app/core/Error.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMessageBox>

namespace {
Application* g_instance = nullptr;
}

void installFontSubstitutes()
{
    const QStringList families = QFontDatabase::families();
    if (!families.contains(QStringLiteral("Comic Sans MS")) &&
        families.contains(QStringLiteral("Comic Neue")))
        QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
    if (!families.contains(QStringLiteral("MS Sans Serif")))
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"),
                                  QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
}

Application::Application() : m_title(QStringLiteral("Vellmarch")), m_helpFile(QStringLiteral("vellmarch.hlp"))
{
    g_instance = this;
    QApplication::setApplicationName(m_title);
    installFontSubstitutes();
}

Application::~Application()
{
    // Dialogs first: the main window's handlers reach them through this object.
    m_close.reset();
    m_confirm.reset();
    m_config.reset();
    m_about.reset();
    m_form1.reset();
    g_instance = nullptr;
}

Application& Application::instance()
{
    Q_ASSERT(g_instance);
    return *g_instance;
}

void Application::createForms()
{
    m_form1 = std::make_unique<TForm1>();
    m_about = std::make_unique<TfrmAbout>();
    m_config = std::make_unique<TfrmConfig>();
    m_confirm = std::make_unique<TfrmConfirm>();
    m_close = std::make_unique<TfrmClose>();
}

int Application::run()
{
    m_form1->show();
    return QApplication::exec();
}

void Application::showError(std::string_view message) const
{
    QMessageBox box(QMessageBox::Critical, m_title, QString::fromStdString(core::reportText(message)),
                    QMessageBox::Ok);
    box.exec();
}
