/*
 * Prints documents through the print dialog, straight to Qt's PDF printer and through print
 * queues, and checks what comes out. The PDFs are read back with poppler's command-line tools for
 * their page count, text, word positions and colours. Tests that need those tools or a queue skip
 * themselves where they are missing. A job that cannot be started must surface as a core::Error.
 * Since a queue writes its PDF some time after the print call returns, its tests note the files
 * already in the folder, print, then poll for a new one they recognise.
 */
#include "app/PrintList.h"

#include "app/pane/PaneDocument.h"
#include "app/PaneView.h"
#include "app/pane/PlayersCopy.h"
#include "app/core/Error.h"
#include "app/core/MemoryDocument.h"
#include "streetscene/StreetSceneRun.h"

#include "Modal.h"
#include "SecretScenes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>

namespace {

const QString kQueue = QStringLiteral("VellmarchPDF");

// Standard output of a tool, or nothing when it is missing or fails.
std::optional<QString> run(const QString& program, const QStringList& arguments)
{
    // A missing program, a run over 30 seconds, a crash and a non-zero exit code all give nullopt,
    // which keeps a failure apart from a tool that printed nothing.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// findExecutable gives an empty path for a program that is not on the search path.
bool havePoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

// Gives nullopt when pdfinfo cannot read the file, which waitForPdf takes as a sign that it is
// still being written.
std::optional<int> pageCount(const QString& pdf)
{
    const auto info = run(QStringLiteral("pdfinfo"), {pdf});
    if (!info)
        return std::nullopt;
    // The multiline option lets ^ match at the start of each line, as Pages is one line among
    // many: "Pages:   3" gives 3.
    const auto match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(*info);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

// The dash sends the text to standard output. A failed run gives an empty text, the same as a PDF
// without any words.
QString pdfText(const QString& pdf, const QStringList& options = {})
{
    return run(QStringLiteral("pdftotext"), options + QStringList{pdf, QStringLiteral("-")})
        .value_or(QString());
}

// The text lines of a PDF, pages run together, blank lines left out.
QStringList textLines(const QString& pdf)
{
    // pdftotext ends a page with a form feed, which would otherwise stick to the next page's first
    // line: "a\n\fb\n" splits into a, an empty text, b and an empty text, and leaves a and b.
    QStringList lines = pdfText(pdf).split(QRegularExpression(QStringLiteral("[\\n\\f]")));
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    return lines;
}

struct Box {
    double xMin, yMin, xMax, yMax;
};

// Where pdftotext finds a word on the first page, in points from the top left corner.
std::optional<Box> wordBox(const QString& pdf, const QString& word)
{
    // With -bbox the tool writes each word as an element with its corners; -f and -l set to 1 keep
    // it to the first page.
    const QString html = pdfText(pdf, {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                       QStringLiteral("-l"), QStringLiteral("1")});
    // The word is escaped so that it matches literally, and has to be the element's full text. If
    // it stands on the page more than once, the first match counts.
    const QRegularExpression pattern(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([-\\d.]+)\" "
                                                    "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">%1</word>")
                                         .arg(QRegularExpression::escape(word)));
    const auto match = pattern.match(html);
    if (!match.hasMatch())
        return std::nullopt;
    return Box{match.captured(1).toDouble(), match.captured(2).toDouble(), match.captured(3).toDouble(),
               match.captured(4).toDouble()};
}

// Expects the cursor at the end of the document. A line given no colour gets no foreground
// property, so it is drawn in the default ink.
void appendLine(QTextCursor& cursor, const QString& text, int pointSize, const QColor& colour = {})
{
    QTextCharFormat format;
    format.setFontPointSize(pointSize);
    if (colour.isValid())
        format.setForeground(colour);
    // The first line goes into the block that an empty document already has, and later ones open a
    // block of their own, so no empty paragraph is left at either end.
    if (!cursor.atStart())
        cursor.insertBlock(QTextBlockFormat(), format);
    cursor.insertText(text, format);
}

// A document as the pane holds one: the pane's font, lines of their own sizes and colours.
void setUpPane(QTextDocument& pane)
{
    QFont font(QStringLiteral("Comic Sans MS"));
    font.setPointSize(10);
    pane.setDefaultFont(font);
}

// Sets one colour of the application's palette for the scope's lifetime.
class PaletteScope {
public:
    // The whole palette is saved, not just the one role, and the destructor puts it back however
    // the scope is left.
    PaletteScope(QPalette::ColorRole role, const QColor& colour) : m_saved(QApplication::palette())
    {
        QPalette changed = m_saved;
        changed.setColor(role, colour);
        QApplication::setPalette(changed);
    }
    ~PaletteScope() { QApplication::setPalette(m_saved); }
    // A copy would restore the saved palette a second time, at the end of its own life.
    PaletteScope(const PaletteScope&) = delete;
    PaletteScope& operator=(const PaletteScope&) = delete;

private:
    QPalette m_saved;
};

// The print dialog's controls, as Qt's own dialog names them.
template <typename T> T* dialogControl(QWidget* dialog, const char* name)
{
    // Searches all levels below the dialog and gives null when no child has both this type and
    // this name, so callers check the result first.
    return dialog->findChild<T*>(QString::fromLatin1(name));
}

TEST(PrintDialog, OffersPrinterAndCopiesOnlyAndCancelPrintsNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString output = folder.filePath(QStringLiteral("list.pdf"));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The printer is set to write a file, so that a job printed in spite of Cancel would leave a
    // trace to look for.
    printer.setOutputFileName(output);
    QPrintDialog dialog(&printer);
    QTextDocument pane;
    pane.setPlainText(QStringLiteral("A list that must not be printed"));

    bool seen = false;
    // The answer is arranged before printList is called, because that call does not return until
    // the dialog is closed.
    answerModal<QDialog>([&](QDialog& shown) {
        seen = true;
        EXPECT_EQ(&shown, &dialog);
        // Every printer entry is a real printer: no "print to file" among them.
        const auto* printers = dialogControl<QComboBox>(&shown, "printers");
        ASSERT_NE(printers, nullptr);
        QStringList entries;
        for (int i = 0; i < printers->count(); ++i)
            entries << printers->itemText(i);
        EXPECT_EQ(entries, QPrinterInfo::availablePrinterNames());
        // No page range, selection or current page can be chosen; all pages stays chosen.
        for (const char* name : {"printRange", "pagesRadioButton", "printSelection", "printCurrentPage"}) {
            const auto* choice = dialogControl<QAbstractButton>(&shown, name);
            ASSERT_NE(choice, nullptr) << name;
            // Either way of withholding a choice will do: hidden or greyed out.
            EXPECT_TRUE(choice->isHidden() || !choice->isEnabled()) << name;
        }
        const auto* all = dialogControl<QAbstractButton>(&shown, "printAll");
        ASSERT_NE(all, nullptr);
        EXPECT_TRUE(all->isChecked());
        // The number of copies stays.
        const auto* copies = dialogControl<QWidget>(&shown, "copies");
        ASSERT_NE(copies, nullptr);
        // isHidden() tells of the widget itself and not of its parents, so the group around the
        // field is asked as well.
        EXPECT_TRUE(copies->isEnabled() && !copies->isHidden() && !copies->parentWidget()->isHidden());
        shown.reject();
    });

    EXPECT_FALSE(printList(dialog, pane));
    // Without this, a dialog that was not shown at all would pass, as the checks inside the lambda
    // would not have run.
    EXPECT_TRUE(seen);
    EXPECT_FALSE(QFile::exists(output));
}

// Printing on a PDF printer of Qt's own, read back with poppler's tools.
class PrintToPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test's body from running.
        if (!havePoppler())
            GTEST_SKIP() << "pdfinfo, pdftotext and pdftoppm are missing: install the Debian package "
                            "poppler-utils";
        ASSERT_TRUE(m_folder.isValid());
        m_output = m_folder.filePath(QStringLiteral("list.pdf"));
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(m_output);
        setUpPane(m_pane);
    }

    // Declared first and so destroyed last: the folder is still there when the printer goes.
    QTemporaryDir m_folder;
    QString m_output;
    QPrinter m_printer{QPrinter::HighResolution};
    QTextDocument m_pane;
};

TEST_F(PrintToPdf, FillsThePageFromTheTopLeftInTheLinesSizesAndColoursWithNoTitle)
{
    // What the printer was last used with must not leak into this job.
    m_printer.setDocName(QStringLiteral("Yesterday's list"));
    // Margins of 25 mm are about 71 points; had they stayed, the first word could not lie within
    // 1.5 points of the corner as checked below.
    m_printer.setPageMargins(QMarginsF(25, 25, 25, 25), QPageLayout::Millimeter);
    m_pane.setDocumentMargin(30); // a screen margin, not one for paper
    QTextCursor cursor(&m_pane);
    appendLine(cursor, QStringLiteral("Plain"), 10);
    appendLine(cursor, QStringLiteral("Heading"), 20, QColor(255, 0, 0));
    appendLine(cursor, QStringLiteral("Deserted"), 10, QColor(0, 0, 255));
    {
        // Text of no colour of its own is black on paper, whatever the screen's colours.
        const PaletteScope dark(QPalette::Text, Qt::white);
        printDocument(m_pane, m_printer);
    }

    const auto info = run(QStringLiteral("pdfinfo"), {m_output});
    ASSERT_TRUE(info);
    // A Title line with nothing after it is allowed. The pattern skips blanks and tabs but not
    // line ends, so it cannot run on and take the next line's text for a title.
    EXPECT_FALSE(info->contains(
        QRegularExpression(QStringLiteral("^Title:[ \\t]*\\S"), QRegularExpression::MultilineOption)))
        << info->toStdString();
    EXPECT_EQ(pageCount(m_output), 1);

    const auto plain = wordBox(m_output, QStringLiteral("Plain"));
    const auto heading = wordBox(m_output, QStringLiteral("Heading"));
    const auto deserted = wordBox(m_output, QStringLiteral("Deserted"));
    ASSERT_TRUE(plain && heading && deserted);
    // A PDF page is printable to its edges, so the first line starts in the corner.
    EXPECT_LT(plain->xMin, 1.5);
    // The 1.5 points leave room for rounding and for the small gap a letter keeps to its left.
    EXPECT_LT(plain->yMin, 1.5);
    // Each line has to end where the next begins or above it, give or take half a point, which
    // proves their order down the page.
    EXPECT_LT(plain->yMax, heading->yMin + 0.5);
    EXPECT_LT(heading->yMax, deserted->yMin + 0.5);
    const double ratio = (heading->yMax - heading->yMin) / (plain->yMax - plain->yMin);
    // The lines are 10 and 20 points high in type, so their boxes should differ by a factor of
    // about 2.
    EXPECT_NEAR(ratio, 2.0, 0.2);

    // The colours, seen on the page rendered at 72 dots per inch (one dot a point).
    const QString prefix = m_folder.filePath(QStringLiteral("page"));
    // At this resolution a position in points is also a position in pixels, so the word boxes
    // index the image directly. With -singlefile the picture is named after the prefix without a
    // page number.
    ASSERT_TRUE(
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
                                         QStringLiteral("-singlefile"), m_output, prefix}));
    const QImage page(prefix + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    const auto inkOf = [&](const Box& box) {
        // The darkest dot of the word: its ink.
        QColor ink(Qt::white);
        // The box is cut to whole pixels and clipped to the image, since it may reach the page's
        // edge.
        for (int y = int(box.yMin); y <= int(box.yMax) && y < page.height(); ++y)
            for (int x = int(box.xMin); x <= int(box.xMax) && x < page.width(); ++x) {
                const QColor dot = page.pixelColor(x, y);
                // Lightness is the mean of the strongest and weakest channel, so pure red or blue
                // comes to about 127 against white's 255 and is found as ink just as black is.
                if (dot.lightness() < ink.lightness())
                    ink = dot;
            }
        return ink;
    };
    const QColor plainInk = inkOf(*plain), headingInk = inkOf(*heading), desertedInk = inkOf(*deserted);
    // The limits leave room for smoothed edges, where a thin stroke mixes with the white around
    // it.
    EXPECT_TRUE(plainInk.red() < 60 && plainInk.green() < 60 && plainInk.blue() < 60)
        << plainInk.name().toStdString();
    EXPECT_TRUE(headingInk.red() > 200 && headingInk.green() < 80 && headingInk.blue() < 80)
        << headingInk.name().toStdString();
    EXPECT_TRUE(desertedInk.blue() > 200 && desertedInk.red() < 80 && desertedInk.green() < 80)
        << desertedInk.name().toStdString();
}

TEST_F(PrintToPdf, CopiesTheSystemDoesNotMakeArePrintedWholeOneAfterTheOther)
{
    // The test rests on this: as the printer makes no copies itself, printDocument has to lay the
    // pages out twice.
    ASSERT_FALSE(m_printer.supportsMultipleCopies());
    QString text;
    for (int i = 1; i <= 120; ++i)
        text += QStringLiteral("Line %1\n").arg(i);
    m_pane.setPlainText(text);
    m_printer.setCopyCount(2);
    m_printer.setCollateCopies(true);

    printDocument(m_pane, m_printer);

    const auto pages = pageCount(m_output);
    ASSERT_TRUE(pages);
    // Two copies of equal length, each starting on a fresh page, give an even number of pages.
    ASSERT_EQ(*pages % 2, 0);
    // Each copy has to fill at least two pages, because with one page a copy, collated and
    // uncollated output would look alike.
    ASSERT_GE(*pages, 4);
    const QStringList lines = textLines(m_output);
    // 120 lines twice over; the empty paragraph after the last line break is dropped by textLines.
    ASSERT_EQ(lines.size(), 240);
    // The second half equals the first only if one copy is finished before the next begins;
    // uncollated pages would alternate.
    EXPECT_EQ(lines.mid(0, 120), lines.mid(120));
    EXPECT_EQ(lines.front(), "Line 1");
    EXPECT_EQ(lines[119], "Line 120");
}

TEST_F(PrintToPdf, APrinterThatCannotStartTheJobIsAnError)
{
    const QString unreachable = m_folder.filePath(QStringLiteral("no such folder/list.pdf"));
    m_printer.setOutputFileName(unreachable);
    m_pane.setPlainText(QStringLiteral("Kept as it was"));

    try {
        printDocument(m_pane, m_printer);
        FAIL() << "printing into a missing folder succeeded";
    } catch (const core::Error& error) {
        // The message has to name the file, so the user can tell which output failed.
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(unreachable)) << error.what();
    }
    EXPECT_EQ(m_pane.toPlainText(), "Kept as it was");
    EXPECT_FALSE(QFile::exists(unreachable));
}

// Printing through the printing system to the PDF queue that scripts/cups-queue.sh sets up.
class PrintThroughCups : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QPrinterInfo::printerInfo(kQueue).isNull())
            GTEST_SKIP() << "no print queue " << kQueue.toStdString()
                         << ": install the Debian packages cups cups-client printer-driver-cups-pdf and run "
                            "scripts/cups-queue.sh";
        if (!havePoppler())
            GTEST_SKIP() << "pdfinfo and pdftotext are missing: install the Debian package poppler-utils";
        m_folder = outputFolder();
        if (!QDir(m_folder).exists())
            GTEST_SKIP() << "the queue's PDF folder " << m_folder.toStdString()
                         << " is missing: run scripts/cups-queue.sh";
        // Taken before anything is printed, so that PDFs from earlier runs are not mistaken for
        // this test's.
        m_before = pdfsInFolder();
        m_printer.setPrinterName(kQueue);
        // QPrinter keeps its former printer when given a name it does not know, so the name is
        // read back.
        ASSERT_EQ(m_printer.printerName(), kQueue);
        // The native format sends the job to the printing system; with the PDF format Qt would
        // write a file by itself and pass the queue by.
        ASSERT_EQ(m_printer.outputFormat(), QPrinter::NativeFormat);
        setUpPane(m_pane);
    }

    // Where the queue's PDFs land: as its own cups-pdf settings say, unless overridden.
    static QString outputFolder()
    {
        // The environment variable wins, then the Out line of the queue's settings, then the fixed
        // path, which also serves when the settings cannot be read.
        const QString overridden = qEnvironmentVariable("VELLMARCH_PDF_DIR");
        if (!overridden.isEmpty())
            return overridden;
        QFile settings(QStringLiteral("/etc/cups/cups-pdf-vellmarch.conf"));
        if (settings.open(QIODevice::ReadOnly | QIODevice::Text)) {
            // An Out line of "Out ${HOME}/PDF" gives the home folder with /PDF after it.
            const auto match =
                QRegularExpression(QStringLiteral("^Out\\s+(.+)$"), QRegularExpression::MultilineOption)
                    .match(QString::fromUtf8(settings.readAll()));
            if (match.hasMatch())
                return match.captured(1)
                    .trimmed()
                    .replace(QStringLiteral("${HOME}"), QDir::homePath())
                    .replace(QStringLiteral("${USER}"), qEnvironmentVariable("USER"));
        }
        return QStringLiteral("/var/spool/cups-pdf/vellmarch");
    }

    // A set, so that waitForPdf can subtract the files it already knows.
    QSet<QString> pdfsInFolder() const
    {
        const QStringList names = QDir(m_folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        return QSet<QString>(names.begin(), names.end());
    }

    // Waits, up to 30 seconds, for a new PDF of the queue that passes the test; other tests
    // may print to the same queue meanwhile. Returns its path, or an empty text.
    QString waitForPdf(const std::function<bool(const QString&)>& ours, std::string& seen) const
    {
        using Clock = std::chrono::steady_clock;
        // A steady clock keeps the wait at 30 seconds even if the system's time is set meanwhile.
        const auto end = Clock::now() + std::chrono::seconds(30);
        QSet<QString> rejected;
        while (Clock::now() < end) {
            // Leaves the files that are new since SetUp and have not been turned down already.
            for (const QString& name : pdfsInFolder() - m_before - rejected) {
                const QString path = QDir(m_folder).filePath(name);
                // Such a file is not put among the rejected, so the next round tries it again.
                if (!pageCount(path))
                    continue; // still being written
                if (ours(path))
                    return path;
                // A readable PDF that is not ours is not read again, and its name goes into seen
                // once, for the failure message.
                rejected.insert(name);
                seen += ' ';
                seen += name.toStdString();
            }
            QThread::msleep(200);
        }
        return {};
    }

    QString m_folder;
    QSet<QString> m_before;
    QPrinter m_printer{QPrinter::HighResolution};
    QTextDocument m_pane;
};

// Uses no fixture: it reads no PDF back, so it needs neither poppler nor the output folder.
TEST(PrintThroughCupsRefusing, AQueueThatRefusesJobsIsAnErrorNotALostList)
{
    const QString refusing = QStringLiteral("VellmarchRefusing");
    if (QPrinterInfo::printerInfo(refusing).isNull())
        GTEST_SKIP() << "no print queue " << refusing.toStdString() << ": run scripts/cups-queue.sh";
    QPrinter printer;
    printer.setPrinterName(refusing);
    QTextDocument pane;
    pane.setPlainText(QStringLiteral("Never printed"));
    try {
        printDocument(pane, printer);
        FAIL() << "a queue that refuses jobs took the list without a word";
    } catch (const core::Error& error) {
        // The text is compared in full, so a change to the wording of this error has to be made
        // here too.
        EXPECT_EQ(std::string(error.what()),
                  "Cannot print on \"VellmarchRefusing\": the printer is not accepting jobs");
    }
}

TEST_F(PrintThroughCups, AnEmptyListIsOneEmptyPage)
{
    printDocument(m_pane, m_printer);

    std::string seen;
    // An empty list can carry no mark, so its PDF is known by having no lines of text.
    const QString pdf = waitForPdf([](const QString& path) { return textLines(path).isEmpty(); }, seen);
    ASSERT_FALSE(pdf.isEmpty()) << "no empty PDF arrived in " << m_folder.toStdString()
                                << " within 30 seconds; others:" << seen;
    EXPECT_EQ(pageCount(pdf), 1);
    QFile::remove(pdf);
}

TEST_F(PrintThroughCups, APlayersCopyPrintsEveryLineWithoutItsSecrets)
{
    const core::Settings settings = secretScenes("12");
    QTextEdit edit;
    edit.setFont(QFont(QStringLiteral("Comic Sans MS"), 10));
    PaneView view(edit);
    PaneDocument document(view);
    // Both runs start from the same seed and settings, so they roll the same scenes and differ by
    // what the players' copy leaves out.
    core::SeededDice dice(kSecretScenesSeed);
    streetscene::run(document, settings, dice);
    document.flush();
    core::MemoryDocument players;
    // Set before the run, so that the expected text is generated without secrets instead of being
    // stripped of them afterwards.
    players.setPlayersCopy(true);
    core::SeededDice again(kSecretScenesSeed);
    streetscene::run(players, settings, again);
    QStringList expected;
    // Blank lines are left out and runs of white space become one space, to match what is read
    // from the PDF.
    for (const core::Line& line : players.lines())
        if (!QString::fromStdString(line.text).trimmed().isEmpty())
            expected << QString::fromStdString(line.text).simplified();
    ASSERT_NE(expected.join(u'\n'), edit.document()->toPlainText()) << "the list holds no secret";
    // A mark of this run, so that its PDF is told from any other in the folder.
    const QString mark = QString::number(QCoreApplication::applicationPid()) + QStringLiteral("p") +
                         QString::number(QDateTime::currentMSecsSinceEpoch());
    // A new cursor stands at the document's start, so the mark becomes the first line, and
    // expected gets it at its front.
    QTextCursor(edit.document()).insertText(mark + u'\n');
    expected.prepend(mark);

    // The copy is a temporary that lives until the print call has returned.
    printDocument(*playersCopy(*edit.document()), m_printer);

    std::string seen;
    const QString pdf = waitForPdf([&](const QString& path) { return pdfText(path).contains(mark); }, seen);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF of this list arrived in " << m_folder.toStdString()
                                << " within 30 seconds; others:" << seen;
    // Word for word, in order: pdftotext sets the heading's tabbed columns out its own way.
    EXPECT_EQ(textLines(pdf).join(u' ').simplified().toStdString(),
              expected.join(u' ').simplified().toStdString());
    EXPECT_FALSE(pdfText(pdf).contains(QStringLiteral("Thief level")));
    QFile::remove(pdf);
}

TEST_F(PrintThroughCups, ALongListFromThePrintDialogFillsSeveralPagesLosingNoLine)
{
    // A mark of this run, so that its PDF is told from any other in the folder.
    const QString mark = QString::number(QCoreApplication::applicationPid()) + QStringLiteral("x") +
                         QString::number(QDateTime::currentMSecsSinceEpoch());
    QStringList expected;
    QTextCursor cursor(&m_pane);
    // 250 lines are enough for several pages, and each carries its number, so a lost, repeated or
    // misplaced one shows up in the comparison.
    for (int i = 1; i <= 250; ++i) {
        expected << QStringLiteral("Line %1 of list %2").arg(i).arg(mark);
        appendLine(cursor, expected.back(), i % 25 == 1 ? 14 : 10);
    }
    QPrintDialog dialog(&m_printer);
    answerModal<QDialog>([](QDialog& shown) {
        auto* buttons = shown.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        // Clicks the dialog's own OK button, so the job takes the same way as a user's.
        buttons->button(QDialogButtonBox::Ok)->click();
    });

    ASSERT_TRUE(printList(dialog, m_pane));

    std::string seen;
    const QString pdf = waitForPdf([&](const QString& path) { return pdfText(path).contains(mark); }, seen);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF of this list arrived in " << m_folder.toStdString()
                                << " within 30 seconds; others:" << seen;
    const auto pages = pageCount(pdf);
    ASSERT_TRUE(pages);
    // Three pages mean at least two page ends where a line could be cut or printed twice.
    EXPECT_GE(*pages, 3);
    // Every line once, in order: none cut off or repeated where a page ends.
    EXPECT_EQ(textLines(pdf), expected);
    QFile::remove(pdf);
}

} // namespace
