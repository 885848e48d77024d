/*
 * Stores each line's origin and its kept and revealed marks as the user data of its text block,
 * and reads them back singly or over a run of blocks. A LineOrigin is the live record; a
 * MovedOrigin is what stays on the upper block once an origin has moved down. The two are tied by
 * a token that LineOrigin shares and MovedOrigin only watches. The contentsChange handler creates
 * and resolves that pair, and copyBlockData and restoreBlockData carry both kinds across a loss of
 * block data.
 */
#include "app/pane/LineOrigin.h"

#include <QObject>
#include <QTextBlockUserData>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// What the block above keeps of an origin moved down to the line's text: nothing any reader
// sees, only what to give back if the line is joined to this block again, which leaves the
// moved origin's block, and with it the origin, gone.
class MovedOrigin final : public QTextBlockUserData {
public:
    MovedOrigin(const core::Origin& lineOrigin, bool isKept, bool isRevealed, std::weak_ptr<const char> line)
        : origin(lineOrigin), kept(isKept), revealed(isRevealed), to(std::move(line))
    {
    }
    core::Origin origin;
    bool kept;
    bool revealed;
    // Expires once no LineOrigin holds the token any more, which is how the upper block learns
    // that the moved line is gone.
    std::weak_ptr<const char> to;
};

} // namespace

// A block without data and one holding a MovedOrigin both give nullopt.
std::optional<core::Origin> originOf(const QTextBlock& block)
{
    if (const auto* data = dynamic_cast<const LineOrigin*>(block.userData()))
        return data->origin;
    return std::nullopt;
}

void setOrigin(QTextBlock block, const std::optional<core::Origin>& origin)
{
    // The block owns its data and deletes what it held before, so a new origin starts with both
    // marks false.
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

bool isRevealed(const QTextBlock& block)
{
    const auto* data = dynamic_cast<const LineOrigin*>(block.userData());
    return data && data->revealed;
}

void setRevealed(QTextBlock block, bool revealed)
{
    if (auto* data = dynamic_cast<LineOrigin*>(block.userData()))
        data->revealed = revealed;
}

// Stops at the document's end, so the result can be shorter than count: 5 lines from block 8 of a
// 10-block document give 2.
std::vector<LineState> linesOf(const QTextDocument& document, int first, int count)
{
    std::vector<LineState> lines;
    QTextBlock block = document.findBlockByNumber(first);
    for (int i = 0; i < count && block.isValid(); ++i, block = block.next())
        lines.push_back({originOf(block), isKept(block), isRevealed(block)});
    return lines;
}

void setLines(QTextDocument& document, int first, const std::vector<LineState>& lines)
{
    QTextBlock block = document.findBlockByNumber(first);
    for (std::size_t i = 0; i < lines.size() && block.isValid(); ++i, block = block.next())
        block.setUserData(lines[i].origin ? new LineOrigin(*lines[i].origin, lines[i].kept, lines[i].revealed)
                                          : nullptr);
}

std::vector<std::optional<core::Origin>> originsOf(const QTextDocument& document, int first, int count)
{
    std::vector<std::optional<core::Origin>> origins;
    QTextBlock block = document.findBlockByNumber(first);
    for (int i = 0; i < count && block.isValid(); ++i, block = block.next())
        origins.push_back(originOf(block));
    return origins;
}

// Goes through setOrigin, which resets the marks; setLines restores them too.
void setOrigins(QTextDocument& document, int first, const std::vector<std::optional<core::Origin>>& origins)
{
    QTextBlock block = document.findBlockByNumber(first);
    for (std::size_t i = 0; i < origins.size() && block.isValid(); ++i, block = block.next())
        setOrigin(block, origins[i]);
}

std::vector<std::unique_ptr<QTextBlockUserData>> copyBlockData(const QTextDocument& document)
{
    std::vector<std::unique_ptr<QTextBlockUserData>> data;
    data.reserve(std::size_t(document.blockCount()));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockUserData* kept = block.userData();
        if (const auto* line = dynamic_cast<const LineOrigin*>(kept)) {
            auto copy = std::make_unique<LineOrigin>(line->origin, line->kept, line->revealed);
            // Sharing the token keeps it alive when the original is deleted; otherwise the upper
            // block would later take back an origin that the line below still has.
            copy->moved = line->moved;
            data.push_back(std::move(copy));
        } else if (const auto* moved = dynamic_cast<const MovedOrigin*>(kept)) {
            data.push_back(
                std::make_unique<MovedOrigin>(moved->origin, moved->kept, moved->revealed, moved->to));
        } else {
            // The null entry keeps index i matched to block i for restoreBlockData.
            data.push_back(nullptr);
        }
    }
    return data;
}

// Each block takes ownership of its entry; entries beyond the last block are freed with the
// vector.
void restoreBlockData(QTextDocument& document, std::vector<std::unique_ptr<QTextBlockUserData>> data)
{
    QTextBlock block = document.begin();
    for (std::size_t i = 0; i < data.size() && block.isValid(); ++i, block = block.next())
        block.setUserData(data[i].release());
}

void keepOriginsWithTheirText(QTextDocument& document)
{
    // Text typed or pasted at the start of a line, ending in a line break, splits the line
    // before its own text: Qt leaves the line's data with the first part, which is the new
    // text. The origin goes down with the line's text instead.
    QObject::connect(
        &document, &QTextDocument::contentsChange, &document,
        [&document](int position, int removed, int added) {
            if (removed > 0) {
                QTextBlock joined = document.findBlock(position);
                const auto* moved = dynamic_cast<const MovedOrigin*>(joined.userData());
                // While the token lives, the line below still has its origin, and restoring it
                // here would give it to two lines.
                if (moved && moved->to.expired())
                    joined.setUserData(new LineOrigin(moved->origin, moved->kept, moved->revealed));
            }
            if (removed != 0 || added <= 0)
                return;
            const QTextBlock top = document.findBlock(position);
            const QTextBlock below = document.findBlock(position + added);
            // Enter before "Inn" at position 10, reported as added 1, puts top at 10 and below at
            // 11 with length 4, separator included, so the origin moves. A length of 1 is an empty
            // line.
            if (!top.isValid() || !below.isValid() || top == below || top.position() != position ||
                below.position() != position + added || below.length() <= 1)
                return;
            const std::optional<core::Origin> origin = originOf(top);
            if (!origin || origin->role == core::LineRole::Blank || originOf(below))
                return;
            auto* down = new LineOrigin(*origin, isKept(top), isRevealed(top));
            down->moved = std::make_shared<const char>();
            QTextBlock(below).setUserData(down);
            // This deletes top's LineOrigin, so its origin and marks have to be copied into down
            // first.
            QTextBlock(top).setUserData(new MovedOrigin(*origin, down->kept, down->revealed, down->moved));
        });
}
