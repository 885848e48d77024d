#include "app/HelpViewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpViewer::HelpViewer(QWidget* owner) : QDialog(owner), m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Vellmarch Help"));
    setSizeGripEnabled(true);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setOpenExternalLinks(false); // the help has topics only; nothing leaves the program
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(620, 540);
}

void HelpViewer::open(const QString& path, int context)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QFile file(absolute);
    if (!file.open(QIODevice::ReadOnly)) {
        m_browser->setSource(QUrl());
        m_browser->setHtml(QStringLiteral("<h2>The help is not available</h2>"
                                          "<p>Cannot open the help file \"%1\".</p>"
                                          "<p>Close this window to go back to the program.</p>")
                               .arg(absolute.toHtmlEscaped()));
        return;
    }
    file.close();
    QUrl url = QUrl::fromLocalFile(absolute);
    url.setFragment(QString::number(context));
    // The ".hlp" name says nothing of the content, so the kind is given.
    m_browser->setSource(url, QTextDocument::HtmlResource);
}

QString locateHelpFile(const QString& helpFile, const QString& programFolder)
{
    // Beside the program first: the build tree keeps it there, and so does a program copied
    // anywhere with its help. Then where the install puts it, seen from the installed program.
    const QDir folder(programFolder);
    const QString candidates[] = {
        folder.filePath(helpFile),
        QDir::cleanPath(folder.filePath(QStringLiteral(VELLMARCH_HELP_FROM_PROGRAM "/") + helpFile))};
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile())
            return candidate;
    return candidates[0]; // the viewer names the first place looked in
}

HelpViewer* showHelp(QWidget* owner, const QString& helpFile, int context, const QString& folder)
{
    static QPointer<HelpViewer> unowned; // for a request without an owner
    HelpViewer* viewer =
        owner ? owner->findChild<HelpViewer*>(QString(), Qt::FindDirectChildrenOnly) : unowned.data();
    if (!viewer) {
        viewer = new HelpViewer(owner);
        if (!owner) {
            viewer->setAttribute(Qt::WA_DeleteOnClose);
            unowned = viewer;
        }
    }
    viewer->open(folder.isEmpty() ? locateHelpFile(helpFile, QCoreApplication::applicationDirPath())
                                  : QDir(folder).filePath(helpFile),
                 context);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}
