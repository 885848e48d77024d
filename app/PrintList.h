#pragma once

// Printing the list. The pane's document is printed as it stands, typed changes included,
// in its own fonts, sizes and colours, over the whole printable area of the page: the program
// adds no margin of its own. Each print is one job with an empty title.

#include <functional>

class QPrintDialog;
class QPrintPreviewDialog;
class QPrinter;
class QTextDocument;

// Sets up the print dialog as the program offers it (printer, its properties, copies; no
// page range, selection or printing to a file) and shows it modally. Returns whether the
// user chose to print.
bool runPrintDialog(QPrintDialog& dialog);

// Prints the whole document on the printer, one page after another as the text needs them;
// an empty document gives one empty page. An error of the printing system throws core::Error.
void printDocument(const QTextDocument& pane, QPrinter& printer);

// The print command: the dialog, then, unless it was cancelled, the document on the printer
// the dialog was made for. Returns whether anything was printed; throws as printDocument.
bool printList(QPrintDialog& dialog, const QTextDocument& pane);

// The print preview: the pages printDocument makes of the document on the dialog's printer,
// one after another, shown modally; its print button prints them as the print command does.
// What printDocument throws, in the middle of Qt's painting, is reported through guarded,
// which runs what it is given and shows the error.
void previewDocument(QPrintPreviewDialog& dialog, const QTextDocument& document,
                     const std::function<void(std::function<void()>)>& guarded);
