#pragma once

// Reads the pane back as lines with their size and colour, for the window's and the pane's tests.

#include "PrintLine.h"
#include "app/pane/PaneReader.h"

#include <QTextBlock>
#include <QTextDocument>

#include <vector>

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
