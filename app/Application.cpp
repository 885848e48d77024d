#include "app/Application.h"

#include "app/DesktopIdentity.h"
#include "app/FirstPaint.h"
#include "app/FormLook.h"
#include "app/ModalDialogs.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/Unit4.h"
#include "app/Unit5.h"
#include "app/core/Error.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QThreadPool>
#include <QTimer>

namespace {

Application* g_instance = nullptr;

// The message with a break allowed after every character of a word too long for a line (a
// 300-character count, a deep path), so that it wraps within the screen instead of widening
// the box past it. The break is a zero-width space: nothing shows of it.
QString breakableText(const QString& text)
{
    constexpr qsizetype kLongWord = 24;
    QString out;
    out.reserve(text.size() * 2);
    qsizetype word = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        out += c;
        word = c.isSpace() ? 0 : word + 1;
        const bool midPair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (word >= kLongWord && !midPair && i + 1 < text.size() && !text[i + 1].isSpace())
            out += QChar(0x200b);
    }
    return out;
}

// The error box. What it shows may carry the breaks above; Ctrl+C copies the message as it
// is, for a user to paste into a note or a report.
class ErrorBox final : public QMessageBox {
public:
    ErrorBox(const QString& title, const QString& text)
        : QMessageBox(QMessageBox::Critical, title, text, QMessageBox::Ok), m_text(text)
    {
        setTitleOnlyFrame(*this);
        if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            label->setText(breakableText(text));
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            QGuiApplication::clipboard()->setText(m_text);
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

private:
    QString m_text;
};

} // namespace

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
    setDesktopIdentity();
    installFontSubstitutes();
    m_modalDialogKeeper = std::make_unique<ModalDialogKeeper>();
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
    m_form1 = std::make_unique<TForm1>(*this);
}

namespace {
template <typename Form> Form* made(std::unique_ptr<Form>& form)
{
    if (!form)
        form = std::make_unique<Form>();
    return form.get();
}
} // namespace

TfrmAbout* Application::frmAbout()
{
    return made(m_about); // its pictures are decoded here, on the first About
}

TfrmConfig* Application::frmConfig()
{
    return made(m_config);
}

TfrmConfirm* Application::frmConfirm()
{
    return made(m_confirm);
}

TfrmClose* Application::frmClose()
{
    return made(m_close);
}

core::Settings Application::settings() const
{
    return m_config ? m_config->settings() : core::Settings{};
}

int Application::run(const QStringList& files)
{
    // Qt's painter hands a tall fill or image to the threads of the global pool, a band each.
    // The first paint of the window does that for the group boxes' frames, and starting a
    // thread for each core cost more (some 3 ms) than the bands it saved: one thread until then.
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    afterFirstPaint([pool, threads] { pool->setMaxThreadCount(threads); });
    m_form1->show();
    if (!files.isEmpty()) // after the window has shown, so that an error box has it to stand over
        QTimer::singleShot(0, m_form1.get(), [form = m_form1.get(), files] { form->openFiles(files); });
    return QApplication::exec();
}

void Application::showError(std::string_view message) const
{
    ErrorBox box(m_title, QString::fromStdString(core::reportText(message)));
    box.exec();
}
