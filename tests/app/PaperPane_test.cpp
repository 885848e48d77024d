// The pane reads as paper on a dark desktop: every line of a rolled list, in the default
// colour, black, red or blue, stands out from the page by WCAG's 4.5:1 for small text, in the
// formats and palette the pane draws with and in the pixels it paints; the rest of the window
// keeps the desktop's colours.

#include "app/Application.h"
#include "app/FormLook.h"
#include "app/pane/PaneReader.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/Unit4.h"
#include "app/Unit5.h"
#include "app/core/Dice.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace {

// WCAG 2's relative luminance and contrast ratio.
double luminance(const QColor& colour)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A desktop theme of the dark kind: light text on dark windows and fields.
QPalette darkDesktop()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 45));
    dark.setColor(QPalette::WindowText, QColor(238, 238, 236));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, QColor(40, 40, 40));
    dark.setColor(QPalette::Text, QColor(238, 238, 236));
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, QColor(238, 238, 236));
    dark.setColor(QPalette::Highlight, QColor(21, 83, 158));
    dark.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    return dark;
}

const char* colourName(core::Colour colour)
{
    switch (colour) {
    case core::Colour::Default:
        return "default";
    case core::Colour::Black:
        return "black";
    case core::Colour::Red:
        return "red";
    case core::Colour::Blue:
        return "blue";
    }
    return "?";
}

class PaperPane : public ::testing::Test {
protected:
    PaperPane() : m_desktop(QApplication::palette())
    {
        QApplication::setPalette(darkDesktop());
        application = std::make_unique<Application>();
        application->createForms();
        form = application->Form1();
        pane = form->findChild<QTextEdit*>(QStringLiteral("RichEdit1"));
        form->show();
    }
    ~PaperPane() override
    {
        application.reset();
        QApplication::setPalette(m_desktop);
    }

    // Rolls a long list of street scenes at night, when many come out deserted (blue, with
    // explicit black after), or of pickpocket lists, with their red special items.
    void roll(bool scenes)
    {
        TfrmConfig* config = application->frmConfig();
        config->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("30"));
        config->findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QStringLiteral("30"));
        config->findChild<QRadioButton*>(QStringLiteral("rbSSNight"))->setChecked(true);
        core::processDice().seed(scenes ? 1 : 7);
        form->findChild<QPushButton*>(scenes ? QStringLiteral("Button2") : QStringLiteral("Button1"))
            ->click();
        QApplication::processEvents();
    }

    QColor paper() const { return pane->viewport()->palette().color(pane->viewport()->backgroundRole()); }

    // The colour a fragment is drawn in: its own, or the pane's ink.
    QColor inkOf(const QTextCharFormat& format) const
    {
        return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                                : pane->palette().color(QPalette::Text);
    }

    // The block scrolled into view, the viewport painted: the paper at the line's right end
    // (every line is short) and the pixel of the line that differs from it most.
    std::pair<QColor, QColor> paintedAt(const QTextBlock& block)
    {
        QTextCursor cursor(block);
        pane->setTextCursor(cursor);
        pane->ensureCursorVisible();
        const QImage image = pane->viewport()->grab().toImage();
        const QRectF rect = pane->document()->documentLayout()->blockBoundingRect(block).translated(
            -pane->horizontalScrollBar()->value(), -pane->verticalScrollBar()->value());
        const int top = std::max(0, int(std::ceil(rect.top()))),
                  bottom = std::min(image.height(), int(rect.bottom()));
        const QColor background = image.pixelColor(image.width() - 3, (top + bottom) / 2);
        QColor ink = background;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QColor c = image.pixelColor(x, y);
                    contrast(c, background) > contrast(ink, background))
                    ink = c;
        return {background, ink};
    }

    std::unique_ptr<Application> application;
    TForm1* form = nullptr;
    QTextEdit* pane = nullptr;

private:
    QPalette m_desktop;
};

TEST_F(PaperPane, EveryLineOfARolledListStandsOutFromThePaperOnADarkDesktop)
{
    ASSERT_NE(pane, nullptr);
    EXPECT_GT(luminance(paper()), 0.8) << "a light page";
    std::map<core::Colour, int> seen;
    for (const bool scenes : {false, true}) {
        roll(scenes);
        std::map<core::Colour, QTextBlock> firstOf;
        for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
            EXPECT_FALSE(block.blockFormat().hasProperty(QTextFormat::BackgroundBrush));
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (it.fragment().text().trimmed().isEmpty())
                    continue;
                const core::Colour colour = colourOf(format);
                ++seen[colour];
                firstOf.emplace(colour, block);
                EXPECT_FALSE(format.hasProperty(QTextFormat::BackgroundBrush));
                EXPECT_GE(contrast(inkOf(format), paper()), 4.5)
                    << colourName(colour) << " line \"" << block.text().toStdString() << "\"";
            }
        }
        // What the pane paints agrees: the paper, and ink as dark as its format says.
        for (const auto& [colour, block] : firstOf) {
            const auto [background, ink] = paintedAt(block);
            EXPECT_EQ(background, paperColour()) << colourName(colour);
            EXPECT_GE(contrast(ink, background), 4.5)
                << colourName(colour) << " line \"" << block.text().toStdString() << "\" painted in "
                << ink.name().toStdString();
        }
    }
    for (const core::Colour colour :
         {core::Colour::Default, core::Colour::Black, core::Colour::Red, core::Colour::Blue})
        EXPECT_GT(seen[colour], 0) << "no " << colourName(colour) << " line was rolled";
}

TEST_F(PaperPane, TheRestOfTheWindowKeepsTheDesktopsColours)
{
    const QPalette desktop = darkDesktop();
    EXPECT_EQ(form->palette().color(QPalette::Window), desktop.color(QPalette::Window));
    const auto* button = form->findChild<QPushButton*>(QStringLiteral("Button1"));
    EXPECT_EQ(button->palette().color(QPalette::ButtonText), desktop.color(QPalette::ButtonText));
    EXPECT_EQ(pane->verticalScrollBar()->palette().color(QPalette::Window), desktop.color(QPalette::Window));
    EXPECT_EQ(pane->palette().color(QPalette::Highlight), desktop.color(QPalette::Highlight));
    // Painted: the panel beside the pane is the desktop's dark, the page is paper.
    const QImage window = form->grab().toImage();
    EXPECT_LT(luminance(window.pixelColor(4, window.height() / 2)), 0.1);
    EXPECT_EQ(pane->viewport()->grab().toImage().pixelColor(4, 4), paperColour());
}

// The dialogs whose labels carry colours of their own (About's red and blue, Configure's red
// hints, the questions' red warnings): every label stands out from the face it is drawn on by
// 4.5:1, on a dark desktop (where the dialogs take a light face of their own) and on a light
// one (where they keep the desktop's face).
class DialogFaces : public ::testing::TestWithParam<bool> {
protected:
    DialogFaces() : m_desktop(QApplication::palette())
    {
        if (GetParam())
            QApplication::setPalette(darkDesktop());
        application = std::make_unique<Application>();
        application->createForms();
    }
    ~DialogFaces() override
    {
        application.reset();
        QApplication::setPalette(m_desktop);
    }

    std::vector<std::pair<const char*, QDialog*>> dialogs()
    {
        return {{"About", application->frmAbout()},
                {"Configure", application->frmConfig()},
                {"Close", application->frmClose()},
                {"Confirm", application->frmConfirm()}};
    }

    std::unique_ptr<Application> application;
    QPalette m_desktop;
};

TEST_P(DialogFaces, EveryLabelStandsOutFromItsDialogsFace)
{
    const bool dark = GetParam();
    for (const auto& [name, dialog] : dialogs()) {
        SCOPED_TRACE(name);
        dialog->show();
        QApplication::processEvents();
        const QColor face = dialog->palette().color(QPalette::Window);
        if (dark)
            EXPECT_GT(luminance(face), 0.6) << "a light face of its own: " << face.name().toStdString();
        else
            EXPECT_EQ(face, m_desktop.color(QPalette::Window)) << "the light desktop's own face";
        // Painted: each label's ink against what is behind it (the pixel at its corner, where
        // no letter stands), the colour the palette gives and the pixels that come out.
        const QImage image = dialog->grab().toImage();
        int coloured = 0;
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->text().trimmed().isEmpty() || !label->isVisibleTo(dialog))
                continue;
            const QRect rect(label->mapTo(dialog, QPoint(0, 0)), label->size());
            const QColor behind = image.pixelColor(rect.topLeft());
            const QColor ink = label->palette().color(QPalette::WindowText);
            coloured += ink == labelRed() || ink == QColor(Qt::blue);
            QColor painted = behind;
            for (int y = rect.top(); y <= rect.bottom() && y < image.height(); ++y)
                for (int x = rect.left(); x <= rect.right() && x < image.width(); ++x)
                    if (const QColor c = image.pixelColor(x, y); contrast(c, behind) > contrast(painted, behind))
                        painted = c;
            const std::string what = label->objectName().toStdString() + " \"" + label->text().toStdString() +
                                     "\" in " + ink.name().toStdString() + " on " + behind.name().toStdString();
            EXPECT_GE(contrast(ink, behind), 4.5) << what;
            EXPECT_GE(contrast(painted, behind), 4.5) << what << ", painted " << painted.name().toStdString();
        }
        EXPECT_GT(coloured, 0) << "no label in red or blue";
        // The buttons' text on their own face, too.
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            EXPECT_GE(contrast(button->palette().color(QPalette::ButtonText), button->palette().color(QPalette::Button)), 4.5)
                << button->objectName().toStdString();
        dialog->hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, DialogFaces, ::testing::Values(true, false),
                         [](const auto& test) { return test.param ? "Dark" : "Light"; });

} // namespace
