#include "app/PrintList.h"

#include "app/pane/Logging.h"
#include "app/core/Error.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

#include <cups/cups.h>

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <string>

namespace {

std::string printerText(const QPrinter& printer)
{
    const QString name = printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName();
    return name.isEmpty() ? std::string("the printer") : "\"" + name.toStdString() + "\"";
}

[[noreturn]] void fail(const QPrinter& printer, const std::string& what)
{
    throw core::Error("Cannot print on " + printerText(printer) + ": " + what);
}

// The few calls of the printing system's library that Qt leaves out, looked up on the first
// print rather than linked: the library and the twenty it needs (TLS, Kerberos, DNS-SD) would
// otherwise load and bind before the window shows. Qt's own print plugin loads it anyway
// once printing starts.
struct Cups {
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsGetOption) getOption = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;

    static const Cups& library()
    {
        static const Cups cups = [] {
            Cups found;
            if (void* handle = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL)) {
                found.getNamedDest =
                    reinterpret_cast<decltype(&cupsGetNamedDest)>(::dlsym(handle, "cupsGetNamedDest"));
                found.getOption =
                    reinterpret_cast<decltype(&cupsGetOption)>(::dlsym(handle, "cupsGetOption"));
                found.freeDests =
                    reinterpret_cast<decltype(&cupsFreeDests)>(::dlsym(handle, "cupsFreeDests"));
            }
            if (!found.usable())
                qCInfo(lcVellmarch) << "The printing system's library (libcups.so.2) was not found: a queue"
                                    << "is not asked whether it takes jobs before printing";
            return found;
        }();
        return cups;
    }
    bool usable() const { return getNamedDest && getOption && freeDests; }
};

// Qt hands a job to the printing system without asking whether the queue takes jobs, so a
// queue that refuses them would lose the list while the program reported nothing.
bool refusesJobs(const QPrinter& printer)
{
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
        return false;
    const Cups& cups = Cups::library();
    if (!cups.usable())
        return false; // no printing system to ask: Qt reports what goes wrong with the queue
    cups_dest_t* destination =
        cups.getNamedDest(CUPS_HTTP_DEFAULT, printer.printerName().toUtf8().constData(), nullptr);
    if (!destination)
        return false; // not a queue of the printing system: Qt reports what goes wrong with it
    const char* accepting =
        cups.getOption("printer-is-accepting-jobs", destination->num_options, destination->options);
    const bool refuses = accepting && std::strcmp(accepting, "false") == 0;
    cups.freeDests(1, destination);
    return refuses;
}

} // namespace

bool runPrintDialog(QPrintDialog& dialog)
{
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    // Qt's own dialog on this platform still offers its page range choices with the options
    // off (it shows them again whenever it opens); greyed out, the group leaves "all pages".
    if (auto* range = dialog.findChild<QWidget*>(QStringLiteral("gbPrintRange")))
        range->setEnabled(false);
    return dialog.exec() == QDialog::Accepted;
}

void printDocument(const QTextDocument& pane, QPrinter& printer)
{
    if (!printer.isValid())
        fail(printer, "the printer is not available");
    if (refusesJobs(printer))
        fail(printer, "the printer is not accepting jobs");

    printer.setDocName(QString());
    printer.setPrintRange(QPrinter::AllPages);
    // The printable area is the page less the printer's own unprintable edges; no more.
    printer.setFullPage(false);
    const QPageLayout layout = printer.pageLayout();
    printer.setPageMargins(layout.minimumMargins(), layout.units());

    // A copy laid out for the printer, in pages of its printable area. The pane's own
    // document margin is a screen nicety and would be a margin of ours on paper.
    const std::unique_ptr<QTextDocument> document(pane.clone());
    document->setDocumentMargin(0);
    QAbstractTextDocumentLayout* documentLayout = document->documentLayout();
    documentLayout->setPaintDevice(&printer);
    const QSizeF pageSize = printer.pageRect(QPrinter::DevicePixel).size();
    if (pageSize.isEmpty())
        fail(printer, "the page has no printable area");
    document->setPageSize(pageSize);
    const int pages = std::max(1, document->pageCount());

    // Where the printing system makes the copies itself, the pages go out once.
    const bool systemCopies = printer.supportsMultipleCopies();
    const int copies = systemCopies ? 1 : std::max(1, printer.copyCount());
    const bool collate = printer.collateCopies();

    QPainter painter;
    if (!painter.begin(&printer))
        fail(printer, "the print job could not be started");

    bool first = true;
    const auto printPage = [&](int page) {
        if (!first && !printer.newPage()) {
            painter.end();
            fail(printer, "a new page could not be started");
        }
        first = false;
        const QRectF view(QPointF(0, page * pageSize.height()), pageSize);
        painter.save();
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black); // uncoloured text is black on paper
        documentLayout->draw(&painter, context);
        painter.restore();
    };
    if (collate) {
        for (int n = 0; n < copies; ++n)
            for (int page = 0; page < pages; ++page)
                printPage(page);
    } else {
        for (int page = 0; page < pages; ++page)
            for (int n = 0; n < copies; ++n)
                printPage(page);
    }

    if (!painter.end() || printer.printerState() == QPrinter::Error)
        fail(printer, "the printing system reported an error");
}

bool printList(QPrintDialog& dialog, const QTextDocument& pane)
{
    if (!runPrintDialog(dialog))
        return false;
    printDocument(pane, *dialog.printer());
    return true;
}

void previewDocument(QPrintPreviewDialog& dialog, const QTextDocument& document,
                     const std::function<void(std::function<void()>)>& guarded)
{
    const QMetaObject::Connection pages =
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&](QPrinter* printer) { guarded([&] { printDocument(document, *printer); }); });
    dialog.exec();
    QObject::disconnect(pages); // the document may go before the dialog does
}
