#include "app/core/RtfWriter.h"

#include "app/core/Decimal.h"
#include "app/core/LineCharacters.h"
#include "app/core/ListKeys.h"
#include "app/core/Utf.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>

namespace core {

namespace {

// The font and the colour table, whose index 0 is left empty: \cf0 is the reader's automatic
// colour, the default colour's, and each other colour is at its place in Colour.
const std::string& header()
{
    static const std::string text = [] {
        std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"
                          "{\\fonttbl{\\f0\\fscript\\fprq2\\fcharset0 ";
        out += kTypeface;
        out += ";}}{\\colortbl ;";
        for (const ColourNames& colour : kColourNames) {
            if (colour.value == Colour::Default)
                continue;
            out += "\\red" + std::to_string(colour.red) + "\\green" + std::to_string(colour.green) +
                   "\\blue" + std::to_string(colour.blue) + ";";
        }
        return out + "}\n\\pard\\plain\\f0\n";
    }();
    return text;
}

constexpr std::string_view kDataVersion = "{\\*\\vellmarchlist1}\n";
static_assert(kListDataVersion == 1, "the version group says 1");

constexpr std::size_t kChunk = 64 * 1024;

int colourIndex(Colour colour)
{
    return static_cast<int>(colour);
}

// Bytes written as they are: printable ASCII other than the three RTF reserves.
constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x7f; ++c)
        plain[std::size_t(c)] = c != '\\' && c != '{' && c != '}';
    return plain;
}();

bool isPlain(unsigned char c)
{
    return kPlain[c];
}

std::size_t utf8Bytes(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

} // namespace

RtfWriter::RtfWriter(Sink sink, bool withData) : m_sink(std::move(sink)), m_withData(withData)
{
    m_buffer.reserve(kChunk + 4096);
    m_buffer += header();
    if (m_withData)
        m_buffer += kDataVersion;
}

RtfWriter::RtfWriter(std::ostream& out, bool withData)
    : RtfWriter([&out](std::string_view bytes) { out.write(bytes.data(), std::streamsize(bytes.size())); },
                withData)
{
}

void RtfWriter::paragraph(const Paragraph& paragraph)
{
    for (const TextRun& run : paragraph.runs)
        text(run.text, run.size, run.colour);
    endParagraph(paragraph.size, paragraph.colour);
}

void RtfWriter::text(std::string_view utf8, int size, Colour colour)
{
    if (utf8.empty())
        return;
    setFormat(size, colour);
    writeText(utf8);
}

void RtfWriter::endParagraph(int size, Colour colour)
{
    if (m_lineWaiting)
        writeLineGroup();
    m_given = 0;
    m_moves.clear();
    // \par takes the format in force, which is the mark's: all a blank line has is its height.
    setFormat(size, colour);
    m_buffer += "\\par\n";
    drainIfFull();
}

int RtfWriter::tableIndex(const std::shared_ptr<const TableSource>& table)
{
    // A list has a handful of tables at most, and its lines come in runs from one of them.
    for (std::size_t i = m_tables.size(); i-- > 0;)
        if (m_tables[i] == table)
            return static_cast<int>(i);
    m_tables.push_back(table);
    const int index = static_cast<int>(m_tables.size() - 1);
    m_buffer += "{\\*\\vmtable";
    writeNumber(index);
    m_buffer += ' ';
    std::string name = table->name;
    std::replace(name.begin(), name.end(), '\n', '?'); // the name ends at the first line break
    writeData(name);
    m_buffer += "\\'0a";
    writeData(table->text);
    m_buffer += "}\n";
    return index;
}

void RtfWriter::writeData(std::string_view bytes)
{
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (isPlain(byte)) {
            m_buffer += c;
        } else if (c == '\\' || c == '{' || c == '}') {
            m_buffer += '\\';
            m_buffer += c;
        } else {
            m_buffer += "\\'";
            m_buffer += kHex[byte >> 4];
            m_buffer += kHex[byte & 0xf];
        }
    }
    drainIfFull();
}

std::size_t RtfWriter::written(std::size_t given) const
{
    if (m_moves.empty())
        return given; // nearly every line
    // A span that begins at a moved character holds it; one that ends there does not.
    const auto after = std::lower_bound(m_moves.begin(), m_moves.end(), given,
                                        [](const Move& move, std::size_t at) { return move.at < at; });
    return after == m_moves.begin() ? given : given + std::prev(after)->grown;
}

void RtfWriter::writeSpans(char tag, const std::vector<Span>& spans)
{
    for (const Span& span : spans) {
        m_buffer += ' ';
        m_buffer += tag;
        writeNumber(static_cast<long>(written(span.begin)));
        m_buffer += '-';
        writeNumber(static_cast<long>(written(span.end)));
    }
}

void RtfWriter::writeLineGroup()
{
    m_lineWaiting = false;
    m_buffer += "{\\*\\vmline ";
    m_buffer += m_lineRole;
    writeSpans('s', m_lineSecrets);
    writeSpans('u', m_lineTyped);
    if (m_lineKept)
        m_buffer += " k";
    if (m_lineRevealed)
        m_buffer += " r";
    m_buffer += '}';
}

void RtfWriter::lineData(const LineData& line)
{
    if (!m_withData)
        return;
    if (!line.origin && line.secrets.empty() && line.typed.empty() && !line.kept && !line.revealed)
        return; // a line of the user's own and nothing more: no group says so
    if (line.origin) {
        const Origin& origin = *line.origin;
        // Each table goes out before the first run that uses it, in the order a run names them.
        const int table = origin.table ? tableIndex(origin.table) : -1;
        const int common = origin.commonTable ? tableIndex(origin.commonTable) : -1;
        const int valuables = origin.valuablesTable ? tableIndex(origin.valuablesTable) : -1;
        const RunContext context{origin.run,    origin.ward, origin.time, origin.season,
                                 origin.addOne, table,       common,      valuables};
        if (context != m_context) {
            m_context = context;
            m_buffer += "{\\*\\vmrun ";
            m_buffer += runKey(origin.run);
            m_buffer += ' ';
            m_buffer += wardKey(origin.ward);
            m_buffer += ' ';
            m_buffer += timeKey(origin.time);
            m_buffer += ' ';
            m_buffer += seasonKey(origin.season);
            m_buffer += origin.addOne ? " 1" : " 0";
            const auto tableWord = [this](std::string_view tag, int index) {
                if (index < 0)
                    return;
                m_buffer += tag;
                writeNumber(index);
            };
            tableWord(" t", table);
            tableWord(" c", common);
            tableWord(" v", valuables);
            m_buffer += "}\n";
        }
    }
    // The line's own group waits for the paragraph's end, where its spans are known in the
    // text as written, which the last pieces of the paragraph may still change.
    m_lineWaiting = true;
    m_lineRole = line.origin ? roleKey(line.origin->role) : std::string_view("-");
    m_lineSecrets.assign(line.secrets.begin(), line.secrets.end());
    m_lineTyped.assign(line.typed.begin(), line.typed.end());
    m_lineKept = line.kept;
    m_lineRevealed = line.revealed;
}

void RtfWriter::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_buffer += "}\n";
    m_sink(m_buffer);
    m_buffer.clear();
}

void RtfWriter::setFormat(int size, Colour colour)
{
    // The format holds from paragraph to paragraph, so only a change is written: most lines
    // of a list are then their text and \par, and the file is little more than the text.
    const bool newSize = !m_formatKnown || size != m_size;
    const bool newColour = !m_formatKnown || colour != m_colour;
    if (!newSize && !newColour)
        return;
    m_formatKnown = true;
    m_size = size;
    m_colour = colour;
    if (newSize) {
        m_buffer += "\\fs"; // half-points, within what readers accept
        writeNumber(std::clamp(size, 1, 1638) * 2);
    }
    if (newColour) {
        m_buffer += "\\cf";
        writeNumber(colourIndex(colour));
    }
    m_buffer += ' ';
}

void RtfWriter::text(std::u16string_view utf16, int size, Colour colour)
{
    if (utf16.empty())
        return;
    setFormat(size, colour);
    writeText(utf16);
}

bool RtfWriter::writeAscii(char32_t c)
{
    switch (c) {
    case '\\':
    case '{':
    case '}':
        m_buffer += '\\';
        m_buffer += static_cast<char>(c);
        return true;
    case '\t':
        m_buffer += "\\tab ";
        return true;
    default:
        return false;
    }
}

void RtfWriter::writeCharacter(char32_t c, std::size_t given)
{
    // What a line may hold, as every reader of the program takes it: a line break within the
    // line where a paragraph would begin, U+FFFD for a NUL. Spans given in the text as it came
    // move by what that changes in bytes.
    const char32_t held = inLine(c);
    if (held == kLineBreak)
        m_buffer += "\\line ";
    else if (held >= 0x80 || !writeAscii(held))
        writeUnicode(held); // control characters have no RTF word, but \uN keeps them
    const std::size_t bytes = utf8Bytes(held);
    if (bytes != given && m_withData)
        m_moves.push_back({m_given, (m_moves.empty() ? 0 : m_moves.back().grown) + bytes - given});
    m_given += given;
}

void RtfWriter::writeText(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t plain = i;
        while (plain < text.size() && isPlain(static_cast<unsigned char>(text[plain])))
            ++plain;
        appendPlain(text.substr(i, plain - i));
        m_given += plain - i;
        i = plain;
        if (i == text.size())
            break;
        drainIfFull(); // a run may be one enormous line
        const std::size_t from = i;
        const char32_t c = decodeUtf8(text, i);
        writeCharacter(c, i - from);
    }
    drainIfFull();
}

void RtfWriter::writeText(std::u16string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t plain = i;
        while (plain < text.size() && text[plain] < 0x80 && isPlain(static_cast<unsigned char>(text[plain])))
            ++plain;
        if (plain > i) {
            // Narrowed straight into the buffer, which a huge run first empties.
            if (m_buffer.size() + (plain - i) > kChunk) {
                m_sink(m_buffer);
                m_buffer.clear();
            }
            const std::size_t at = m_buffer.size();
            m_buffer.resize(at + (plain - i));
            std::copy(text.begin() + std::ptrdiff_t(i), text.begin() + std::ptrdiff_t(plain),
                      m_buffer.begin() + std::ptrdiff_t(at));
            if (m_buffer.size() > kChunk) {
                m_sink(m_buffer);
                m_buffer.clear();
            }
            m_given += plain - i;
            i = plain;
        }
        if (i == text.size())
            break;
        drainIfFull();
        // Spans count UTF-16 text in the bytes of its UTF-8, a lone surrogate as U+FFFD's.
        const char32_t c = decodeUtf16(text, i);
        writeCharacter(c, utf8Bytes(c));
    }
    drainIfFull();
}

void RtfWriter::appendPlain(std::string_view bytes)
{
    if (bytes.empty())
        return;
    if (m_buffer.size() + bytes.size() <= kChunk) {
        m_buffer += bytes;
        return;
    }
    // Too long to gather: hand it on as it is, after what came before it.
    m_sink(m_buffer);
    m_buffer.clear();
    m_sink(bytes);
}

void RtfWriter::writeUnicode(char32_t codePoint)
{
    // \uN takes a signed 16-bit N, so beyond the BMP it is the UTF-16 surrogate pair. The
    // fallback for readers without Unicode is '?', written as \'3f: some readers skip a whole
    // word of plain text after \uN instead of the one character \uc1 announces.
    const auto unit = [this](std::uint16_t value) {
        m_buffer += "\\u";
        writeNumber(static_cast<std::int16_t>(value));
        m_buffer += "\\'3f";
    };
    if (codePoint >= 0x10000) {
        const char32_t offset = codePoint - 0x10000;
        unit(static_cast<std::uint16_t>(0xd800 + (offset >> 10)));
        unit(static_cast<std::uint16_t>(0xdc00 + (offset & 0x3ff)));
    } else {
        unit(static_cast<std::uint16_t>(codePoint));
    }
}

void RtfWriter::writeNumber(long value)
{
    appendDecimal(m_buffer, value);
}

void RtfWriter::drainIfFull()
{
    if (m_buffer.size() < kChunk)
        return;
    m_sink(m_buffer);
    m_buffer.clear();
}

std::string_view rtfHeader()
{
    return header();
}

std::string toRtf(const std::vector<Paragraph>& paragraphs)
{
    std::string rtf;
    RtfWriter writer([&rtf](std::string_view bytes) { rtf += bytes; });
    for (const Paragraph& paragraph : paragraphs)
        writer.paragraph(paragraph);
    writer.finish();
    return rtf;
}

} // namespace core
