// The print preview shows the pages the print commands make, and prints from there the same
// job they print: both are checked against the PDF that Print and Print Players' Copy make of
// the same list on the same printer.

#include "app/PrintList.h"

#include "app/pane/PlayersCopy.h"
#include "streetscene/StreetSceneRun.h"
#include "Files.h"
#include "MainWindow.h"
#include "Modal.h"
#include "SecretScenes.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

void streetScenes(core::OutputDocument& document, const core::Settings& settings, core::Dice& dice)
{
    streetscene::run(document, settings, dice);
}

class PrintPreviewTest : public GeneratedListTest {
protected:
    void SetUp() override
    {
        GeneratedListTest::SetUp();
        generate(streetScenes, secretScenes("12"), kSecretScenesSeed);
        printer = form->PrintDialog1()->printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdfName());
    }
    void TearDown() override { rejectOpenDialogs(); }

    QString pdfName() const { return QString::fromStdString((folder / "list.pdf").string()); }

    // The PDF printed last, without the moment it was made; empty where none was.
    QByteArray printed()
    {
        QFile file(pdfName());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray pdf = file.readAll();
        file.close();
        file.remove();
        return QString::fromLatin1(pdf)
            .remove(QRegularExpression(QStringLiteral("/CreationDate \\([^)]*\\)")))
            .toLatin1();
    }
    static int pagesOf(const QByteArray& pdf)
    {
        return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type /Page\\b(?!s)"))));
    }

    // Opens the preview by its action, and there counts its pages and prints from it.
    struct Preview {
        QString title;
        int pages = 0;
    };
    Preview previewAndPrint(QAction* action)
    {
        Preview seen;
        answerModal<QPrintPreviewDialog>([&](QPrintPreviewDialog& dialog) {
            seen.title = dialog.windowTitle();
            auto* pages = dialog.findChild<QPrintPreviewWidget*>();
            ASSERT_NE(pages, nullptr);
            seen.pages = pages->pageCount();
            pages->print(); // what the dialog's print button does once a printer is chosen
            dialog.accept();
        });
        action->trigger();
        return seen;
    }

    Folder folder{"preview"};
    QPrinter* printer = nullptr;
};

TEST_F(PrintPreviewTest, TheListsPreviewShowsAndPrintsThePagesOfPrint)
{
    printDocument(document(), *printer);
    const QByteArray byPrint = printed();
    ASSERT_GT(pagesOf(byPrint), 1) << "a list of one page shows little";

    const Preview preview = previewAndPrint(form->printPreviewAction());
    EXPECT_EQ(preview.title, "Print Preview");
    EXPECT_EQ(preview.pages, pagesOf(byPrint));
    EXPECT_EQ(printed(), byPrint);
}

TEST_F(PrintPreviewTest, ThePlayersCopysPreviewShowsAndPrintsThePagesOfPrintPlayersCopy)
{
    printDocument(*playersCopy(document()), *printer);
    const QByteArray byPrint = printed();
    printDocument(document(), *printer);
    ASSERT_NE(printed(), byPrint) << "the list holds no secret";

    const Preview preview = previewAndPrint(form->previewPlayersAction());
    EXPECT_EQ(preview.title, "Print Preview of Players' Copy");
    EXPECT_EQ(preview.pages, pagesOf(byPrint));
    EXPECT_EQ(printed(), byPrint);
}

TEST_F(PrintPreviewTest, APrinterThatFailsIsReportedAsPrintReportsIt)
{
    // A PDF that cannot be written: the job cannot start, in the preview's print as in Print.
    printer->setOutputFileName(QString::fromStdString((folder / "no-such-folder" / "list.pdf").string()));
    QString reported;
    answerModal<QPrintPreviewDialog>([&](QPrintPreviewDialog& dialog) {
        answerModal([&](QDialog& box) {
            reported = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
            box.accept();
        });
        dialog.findChild<QPrintPreviewWidget*>()->print();
        dialog.accept();
    });
    form->printPreviewAction()->trigger();
    EXPECT_TRUE(reported.startsWith("Cannot print on")) << reported.toStdString();
}

} // namespace
