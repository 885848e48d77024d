#pragma once

// The program's help: an HTML file in which each topic is an anchor named by its context
// number (<a name="10">), shown in a window of the program's own, owned by the main window.
// One window serves every request; asking again brings it back at the topic asked for.

#include <QDialog>
#include <QString>

class QTextBrowser;

class HelpViewer : public QDialog {
    Q_OBJECT

public:
    explicit HelpViewer(QWidget* owner);

    // Shows the help file at the topic of the context number, or, when the file cannot be
    // read, a message naming it.
    void open(const QString& path, int context);

    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
};

// Where the program's help file is: beside the program if it is there, else under
// ../share/vellmarch relative to it, as installed. When neither has it, the place beside the
// program, for the viewer to name.
QString locateHelpFile(const QString& helpFile, const QString& programFolder);

// Opens the help file at a context number in the owner's help window, creating the window the
// first time. A bare file name is looked for in the folder given, or as locateHelpFile says.
// A missing file is reported in the window; nothing is thrown.
HelpViewer* showHelp(QWidget* owner, const QString& helpFile, int context, const QString& folder = QString());
