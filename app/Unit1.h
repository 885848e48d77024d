#pragma once

// The main window. Data flows one way: the settings (held by the configuration dialog) feed
// a generator, the generator writes into the document, the document is the pane, and the
// pane is what gets printed and saved. The generators live in their own libraries and see
// only the document, the settings and the dice; the handlers here read the settings, call a
// run or a command and report an error, nothing more.

#include "app/PaneDocument.h"
#include "app/core/Settings.h"

#include <QMainWindow>

#include <memory>

class QFileDialog;
class QPrintDialog;
class QPrinter;

namespace Ui {
class TForm1;
}

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    PaneDocument& document() { return *m_document; }

    void FormCreate();
    void Button9Click();
    void Button7Click();
    void Button1Click();
    void Button4Click();
    void Button10Click();
    void Button5Click();
    void Button6Click();
    void Button2Click();
    void Button3Click();

    // The standard dialogs, made on first use (building them reaches the printing system and
    // the file system) and kept, with their choices (the printer, the name last given).
    QPrintDialog* PrintDialog1();
    QFileDialog* SaveDialog1();

protected:
    void showEvent(QShowEvent* event) override;

private:
    core::Settings settings() const;

    // Runs a handler's body; an error ends it with the standard error report, and what was
    // written before the error stays in the pane.
    template <typename Body> void guarded(Body body);

    // Runs one generator into the pane.
    template <typename Run> void generate(Run run);

    std::unique_ptr<Ui::TForm1> ui;
    std::unique_ptr<PaneDocument> m_document;
    std::unique_ptr<QPrinter> m_printer;
    QPrintDialog* m_printDialog = nullptr;
    QFileDialog* m_saveDialog = nullptr;
    QString m_lastSaveName; // as the user gave it, before ".rtf" is added
    bool m_shown = false;
};
