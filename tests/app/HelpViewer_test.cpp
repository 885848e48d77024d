#include "app/HelpViewer.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

const QString kHelpFile = QStringLiteral("vellmarch.hlp");

// The program's help file as the build installs it beside the program, from the source tree.
QString helpFolder()
{
    return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../../help"));
}

// Where each named anchor of the shown document stands, in document coordinates.
std::map<QString, qreal> anchorTops(const QTextBrowser& browser)
{
    std::map<QString, qreal> tops;
    const QTextDocument* document = browser.document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const qreal blockTop = document->documentLayout()->blockBoundingRect(block).top();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextLine line =
                block.layout()->lineForTextPosition(fragment.position() - block.position());
            for (const QString& name : fragment.charFormat().anchorNames())
                tops.emplace(name, blockTop + (line.isValid() ? line.y() : 0));
        }
    }
    return tops;
}

// The link targets of the shown document.
QStringList links(const QTextBrowser& browser)
{
    QStringList targets;
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QTextCharFormat format = it.fragment().charFormat(); format.isAnchor())
                if (const QString href = format.anchorHref(); !href.isEmpty() && !targets.contains(href))
                    targets << href;
    return targets;
}

// How far below the top of the view a point of the document stands.
qreal belowViewTop(const QTextBrowser& browser, qreal top)
{
    return top - browser.verticalScrollBar()->value();
}

TEST(HelpViewer, OpensTheProgramsHelpFileAtTheContentsInAWindowOfTheOwner)
{
    ASSERT_TRUE(QFile::exists(QDir(helpFolder()).filePath(kHelpFile))) << helpFolder().toStdString();
    QWidget owner;

    HelpViewer* viewer = showHelp(&owner, kHelpFile, 10, helpFolder());

    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->parent(), &owner);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_FALSE(viewer->isModal());
    EXPECT_EQ(viewer->windowTitle(), "Vellmarch Help");
    const QTextBrowser& browser = *viewer->browser();
    EXPECT_EQ(browser.source().fragment(), "10");
    EXPECT_EQ(QFileInfo(browser.source().toLocalFile()).canonicalFilePath(),
              QFileInfo(QDir(helpFolder()).filePath(kHelpFile)).canonicalFilePath());
    const auto tops = anchorTops(browser);
    ASSERT_TRUE(tops.count(QStringLiteral("10")));
    EXPECT_NEAR(belowViewTop(browser, tops.at(QStringLiteral("10"))), 0, 2);
    EXPECT_TRUE(browser.toPlainText().startsWith(QStringLiteral("Vellmarch Events Generator")));
}

TEST(HelpViewer, EveryTopicOpensAtItsAnchorAndEveryLinkLeadsToATopic)
{
    QWidget owner;
    HelpViewer* viewer = showHelp(&owner, kHelpFile, 10, helpFolder());
    const QTextBrowser& browser = *viewer->browser();
    const auto tops = anchorTops(browser);
    ASSERT_GT(tops.size(), 10u);

    for (const QString& link : links(browser)) {
        EXPECT_TRUE(link.startsWith('#')) << "a link out of the help: " << link.toStdString();
        EXPECT_TRUE(tops.count(link.mid(1))) << "a link to no topic: " << link.toStdString();
    }

    int scrolled = 0;
    for (const auto& [name, top] : tops) {
        bool number = false;
        const int context = name.toInt(&number);
        ASSERT_TRUE(number) << "a topic not named by a number: " << name.toStdString();
        // Once in a window of its own, opened at that topic the first time, and once again in
        // the window that is already showing.
        QWidget fresh;
        for (HelpViewer* shown : {showHelp(&fresh, kHelpFile, context, helpFolder()),
                                  showHelp(&owner, kHelpFile, context, helpFolder())}) {
            const QTextBrowser& view = *shown->browser();
            const QScrollBar& bar = *view.verticalScrollBar();
            const qreal below = belowViewTop(view, top);
            if (bar.value() < bar.maximum())
                EXPECT_NEAR(below, 0, 2) << "topic " << context;
            else // the topic is near the end: it is in view, lower down
                EXPECT_TRUE(below >= 0 && below < view.viewport()->height()) << "topic " << context;
            scrolled += bar.value() > 0;
        }
    }
    EXPECT_GT(scrolled, 0) << "no topic lay below the first screen, so none tested the scrolling";
}

TEST(HelpViewer, AMissingFileIsReportedInTheOneViewerWhichThenRecovers)
{
    // The program gives the bare name; the file is looked for beside the program, where the
    // tests have none.
    const QString besideProgram = QDir(QCoreApplication::applicationDirPath()).filePath(kHelpFile);
    ASSERT_FALSE(QFile::exists(besideProgram));
    QWidget owner;

    HelpViewer* viewer = showHelp(&owner, kHelpFile, 10);

    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->browser()->toPlainText().contains(besideProgram))
        << viewer->browser()->toPlainText().toStdString();

    // The same window serves the next request, closed or not, and shows the file once found.
    viewer->close();
    EXPECT_EQ(showHelp(&owner, kHelpFile, 10, helpFolder()), viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_FALSE(viewer->browser()->toPlainText().contains(besideProgram));
    EXPECT_TRUE(viewer->browser()->toPlainText().startsWith(QStringLiteral("Vellmarch Events Generator")));
    EXPECT_EQ(owner.findChildren<HelpViewer*>().size(), 1);
}

TEST(HelpViewer, TheHelpFileIsFoundBesideTheProgramThenUnderShareVellmarch)
{
    // A tree laid out as an install: the program in bin/, its help under share/vellmarch/.
    const struct {
        const char* name;
        bool beside, shared;
        const char* found;
    } cases[] = {
        {"beside the program only", true, false, "bin/vellmarch.hlp"},
        {"under share/vellmarch only", false, true, "share/vellmarch/vellmarch.hlp"},
        {"in both: beside the program first", true, true, "bin/vellmarch.hlp"},
        {"in neither: the place beside the program is named", false, false, "bin/vellmarch.hlp"},
    };
    for (const auto& c : cases) {
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QDir tree(root.path());
        ASSERT_TRUE(tree.mkpath(QStringLiteral("bin")) && tree.mkpath(QStringLiteral("share/vellmarch")));
        const QString source = QDir(helpFolder()).filePath(kHelpFile);
        if (c.beside) {
            ASSERT_TRUE(QFile::copy(source, tree.filePath(QStringLiteral("bin/vellmarch.hlp"))));
        }
        if (c.shared) {
            ASSERT_TRUE(QFile::copy(source, tree.filePath(QStringLiteral("share/vellmarch/vellmarch.hlp"))));
        }

        EXPECT_EQ(locateHelpFile(kHelpFile, tree.filePath(QStringLiteral("bin"))), tree.filePath(c.found))
            << c.name;
    }
}

} // namespace

namespace {

// The help's text of one topic: from its heading to the next heading of a topic.
QString topic(const QString& text, const QString& anchor)
{
    const qsizetype start = text.indexOf(QStringLiteral("name=\"%1\"").arg(anchor));
    const qsizetype end = text.indexOf(QStringLiteral("<h2>"), start);
    return text.mid(start, end < 0 ? -1 : end - start).simplified();
}

TEST(HelpText, SaysThatAReplacedOrClearedListIsKeptForTheSessionAndTheStatusBarNotes)
{
    QFile file(QDir(helpFolder()).filePath(kHelpFile));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // A run or Clear replaces the list, which the lists of the session keep.
    for (const char* stale : {"throws away the list", "it cannot be undone", "replace the pane anyway."})
        EXPECT_FALSE(text.simplified().contains(QLatin1String(stale))) << stale;
    for (const char* anchor : {"20", "90"})
        EXPECT_TRUE(
            topic(text, QLatin1String(anchor)).contains(QStringLiteral("<b>Previous List</b> (Alt+Left)")))
            << "topic " << anchor;
    EXPECT_TRUE(topic(text, QStringLiteral("60")).contains(QStringLiteral("status bar")));
    EXPECT_TRUE(topic(text, QStringLiteral("40")).contains(QStringLiteral("status bar"))) << "tables loaded";
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("titled <i>Save Players' Copy</i>")));
}

} // namespace
