#pragma once

// The main window. Data flows one way: the settings (held by the configuration dialog) feed
// a generator, the generator writes into the document, the document is the pane, and the
// pane is what gets printed and saved. The generators live in their own libraries and see
// only the document, the settings and the dice; the handlers here read the settings, call a
// run and report an error, nothing more.

#include "app/PaneDocument.h"
#include "app/core/Settings.h"

#include <QMainWindow>

#include <memory>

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
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    core::Settings settings() const;

    // Runs one generator into the pane; an error ends it with the standard error report, and
    // what was written before the error stays in the pane.
    template <typename Run> void generate(Run run);

    std::unique_ptr<Ui::TForm1> ui;
    std::unique_ptr<PaneDocument> m_document;
    bool m_shown = false;
};
