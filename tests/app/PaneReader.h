#pragma once

// Reads the pane back as lines with their size and colour, for the window tests.

#include "PrintLine.h"

#include <QTextBlock>
#include <QTextDocument>

#include <vector>

inline core::Colour colourOf(const QTextCharFormat& format)
{
    if (!format.hasProperty(QTextFormat::ForegroundBrush))
        return core::Colour::Default;
    const QColor c = format.foreground().color();
    if (c == QColor(255, 0, 0))
        return core::Colour::Red;
    if (c == QColor(0, 0, 255))
        return core::Colour::Blue;
    return core::Colour::Black;
}

// Every paragraph, in the pane's font unless it has a format of its own, but the empty one the pane always
// ends with.
inline std::vector<core::Line> paneLines(const QTextDocument& document)
{
    std::vector<core::Line> lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!block.next().isValid() && block.text().isEmpty())
            break;
        QTextCharFormat format = block.charFormat();
        if (!block.text().isEmpty())
            format = block.begin().fragment().charFormat();
        const QFont font = format.font().resolve(document.defaultFont());
        lines.push_back({block.text().toStdString(), font.pointSize(), colourOf(format)});
    }
    return lines;
}
