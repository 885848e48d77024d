#include "app/pane/LineOrigin.h"

#include <QObject>
#include <QTextBlock>
#include <QTextDocument>

std::optional<core::Origin> originOf(const QTextBlock& block)
{
    if (const auto* data = dynamic_cast<const LineOrigin*>(block.userData()))
        return data->origin;
    return std::nullopt;
}

void setOrigin(QTextBlock block, const std::optional<core::Origin>& origin)
{
    block.setUserData(origin ? new LineOrigin(*origin) : nullptr);
}

bool isKept(const QTextBlock& block)
{
    const auto* data = dynamic_cast<const LineOrigin*>(block.userData());
    return data && data->kept;
}

void setKept(QTextBlock block, bool kept)
{
    if (auto* data = dynamic_cast<LineOrigin*>(block.userData()))
        data->kept = kept;
}

std::vector<LineState> linesOf(const QTextDocument& document, int first, int count)
{
    std::vector<LineState> lines;
    QTextBlock block = document.findBlockByNumber(first);
    for (int i = 0; i < count && block.isValid(); ++i, block = block.next())
        lines.push_back({originOf(block), isKept(block)});
    return lines;
}

void setLines(QTextDocument& document, int first, const std::vector<LineState>& lines)
{
    QTextBlock block = document.findBlockByNumber(first);
    for (std::size_t i = 0; i < lines.size() && block.isValid(); ++i, block = block.next())
        block.setUserData(lines[i].origin ? new LineOrigin(*lines[i].origin, lines[i].kept) : nullptr);
}

std::vector<std::optional<core::Origin>> originsOf(const QTextDocument& document, int first, int count)
{
    std::vector<std::optional<core::Origin>> origins;
    QTextBlock block = document.findBlockByNumber(first);
    for (int i = 0; i < count && block.isValid(); ++i, block = block.next())
        origins.push_back(originOf(block));
    return origins;
}

void setOrigins(QTextDocument& document, int first, const std::vector<std::optional<core::Origin>>& origins)
{
    QTextBlock block = document.findBlockByNumber(first);
    for (std::size_t i = 0; i < origins.size() && block.isValid(); ++i, block = block.next())
        setOrigin(block, origins[i]);
}

void keepOriginsWithTheirText(QTextDocument& document)
{
    // Text typed or pasted at the start of a line, ending in a line break, splits the line
    // before its own text: Qt leaves the line's data with the first part, which is the new
    // text. The origin goes down with the line's text instead.
    QObject::connect(&document, &QTextDocument::contentsChange, &document,
                     [&document](int position, int removed, int added) {
                         if (removed != 0 || added <= 0)
                             return;
                         const QTextBlock top = document.findBlock(position);
                         const QTextBlock below = document.findBlock(position + added);
                         if (!top.isValid() || !below.isValid() || top == below ||
                             top.position() != position || below.position() != position + added ||
                             below.length() <= 1)
                             return;
                         const std::optional<core::Origin> origin = originOf(top);
                         if (!origin || origin->role == core::LineRole::Blank || originOf(below))
                             return;
                         const bool kept = isKept(top);
                         QTextBlock(below).setUserData(new LineOrigin(*origin, kept));
                         setOrigin(top, std::nullopt);
                     });
}
