// Rich Text as the program reads a list back: a real tokenizer (groups, control words and
// symbols, ignorable destinations, \binN, \ucN), of which the body's text, its sizes, colours
// and paragraph marks are kept and the program's own data groups read. Formatting the pane
// cannot carry is dropped; what would lose content silently (a picture, an object, a table, a
// colour the list has no name for, text in a code page the program cannot decode) is refused,
// naming the file.

#include "app/core/ListReaders.h"

#include "app/core/CodePages.h"
#include "app/core/Decimal.h"
#include "app/core/Error.h"
#include "app/core/LineCharacters.h"
#include "app/core/ListKeys.h"
#include "app/core/RtfWriter.h"
#include "app/core/TableText.h"
#include "app/core/Utf.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

namespace core {

namespace {

// RTF's own default when no \fs says otherwise: 12 points.
constexpr int kRtfDefaultSize = 12;
constexpr std::size_t kMaxDepth = 1000;
constexpr int kDefaultCodePage = 1252;

// A run of the program names at most two tables of one's own (its common items and its
// valuables), each written just before it: a third table not yet named by a line is no list
// the program wrote, and one more group of them held would cost memory for nothing.
constexpr std::size_t kMostTablesAwaitingTheirLine = 2;

// Every byte value once, so that a byte a data group spells as an escape can be handed on as
// a view that outlives the escape.
constexpr auto kEveryByte = [] {
    std::array<char, 256> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i);
    return bytes;
}();

// What ends a piece of a data group's bytes taken as they stand.
bool endsDataPiece(char c)
{
    return c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::size_t utf8Bytes(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Takes off plain spaces and nothing else, so a tab or a line end still counts as content.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The next word of a data group's text, taken off its front; empty when none is left.
std::string_view nextWord(std::string_view& text)
{
    std::size_t from = 0;
    while (from < text.size() && text[from] == ' ')
        ++from;
    std::size_t to = from;
    while (to < text.size() && text[to] != ' ')
        ++to;
    const std::string_view word = text.substr(from, to - from);
    text.remove_prefix(to);
    return word;
}

// A field of a data group is a name of lower-case letters and its value straight after:
// "s6-22", "t0", "k". A reader knows the fields of its version by name and passes over any
// other; a word without a name is no field but damage.
struct Field {
    std::string_view name;
    std::string_view value;
};

Field fieldOf(std::string_view word)
{
    std::size_t letters = 0;
    while (letters < word.size() && word[letters] >= 'a' && word[letters] <= 'z')
        ++letters;
    return {word.substr(0, letters), word.substr(letters)};
}

// Accepts a whole unsigned decimal of 1 to 12 digits. A sign, a trailing letter as in "12x", or a
// value too large for size_t gives nullopt instead of a partial number.
std::optional<std::size_t> number(std::string_view text)
{
    if (text.empty() || text.size() > 12)
        return std::nullopt;
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Destinations whose text is not the document's: skipped whole, starred or not.
bool isSkippedDestination(std::string_view word)
{
    static constexpr std::string_view kSkipped[] = {"stylesheet",
                                                    "info",
                                                    "header",
                                                    "headerl",
                                                    "headerr",
                                                    "headerf",
                                                    "footer",
                                                    "footerl",
                                                    "footerr",
                                                    "footerf",
                                                    "footnote",
                                                    "annotation",
                                                    "listtable",
                                                    "listoverridetable",
                                                    "revtbl",
                                                    "rsidtbl",
                                                    "generator",
                                                    "xmlnstbl",
                                                    "fldinst",
                                                    "themedata",
                                                    "colorschememapping",
                                                    "latentstyles",
                                                    "datastore",
                                                    "filetbl",
                                                    "pntext",
                                                    "pntxta",
                                                    "pntxtb",
                                                    "listtext",
                                                    "pgdsctbl",
                                                    "mmathPr",
                                                    "txe",
                                                    "xe",
                                                    "tc",
                                                    "bkmkstart",
                                                    "bkmkend",
                                                    "atnid",
                                                    "atnauthor",
                                                    "template",
                                                    "userprops",
                                                    "docvar",
                                                    "pnseclvl",
                                                    "nonesttables",
                                                    "falt"};
    return std::find(std::begin(kSkipped), std::end(kSkipped), word) != std::end(kSkipped);
}

struct ControlWord {
    std::string_view name; // empty for a control symbol
    char symbol = 0;
    bool hasParameter = false;
    long parameter = 0;
};

// What the pane cannot hold and must not silently lose.
const char* refusedContent(const ControlWord& word)
{
    const std::string_view name = word.name;
    if (name == "pict" || name == "shppict" || name == "nonshppict")
        return "it holds a picture";
    if (name == "object" || name == "objdata")
        return "it holds an embedded object";
    if (name == "shp" || name == "do" || name == "shpgrp")
        return "it holds a drawing";
    if (name == "trowd" || name == "cell" || name == "row" || name == "intbl" || name == "nestcell" ||
        name == "nestrow")
        return "it holds a table";
    // Word processors say "not in a table" (\itap0) on every paragraph; only a level above
    // that is a table's cell.
    if (name == "itap" && (!word.hasParameter || word.parameter > 0))
        return "it holds a table";
    return nullptr;
}

// The words that stand for one character each.
struct CharacterWord {
    std::string_view name;
    char32_t character;
};

constexpr CharacterWord kCharacterWords[] = {
    {"line", kLineBreak}, {"tab", U'\t'},      {"emdash", 0x2014},    {"endash", 0x2013},
    {"lquote", 0x2018},   {"rquote", 0x2019},  {"ldblquote", 0x201c}, {"rdblquote", 0x201d},
    {"bullet", 0x2022},   {"emspace", 0x2003}, {"enspace", 0x2002},
};

struct State {
    int halfPoints = kRtfDefaultSize * 2;
    int colour = 0; // index into the colour table
    int skip = 1;   // \uc: fallback characters after \uN
    long font = -1; // \f in force; -1 for the document's default font
};

// What a colour table entry is, in the list's terms; nullopt for one it has no name for.
struct ColourEntry {
    // An entry with some parts given counts the absent ones as 0: \red255 alone is red. With none
    // given it is the automatic colour, which is not the same as an explicit black.
    int red = -1, green = -1, blue = -1; // -1: not given (the automatic colour)
};

// A font whose bytes are of a code page of its own.
struct FontCodePage {
    long font;
    int codePage; // 0: the document's; below 0: the unknown \fcharset -codePage - 1
    bool operator<(const FontCodePage& other) const { return font < other.font; }
};

// A font table's entry as it is read: its number, and the code page its \fcharset or \cpg says.
struct FontEntry {
    long font = -1;
    int codePage = 0;
    bool given = false;
};

// The code page of a font's \fcharset, as FontCodePage holds it: \fcharset1 is the default
// character set, which is the document's own.
int codePageOfFontCharset(long parameter)
{
    const int charset = static_cast<int>(std::clamp(parameter, 0L, 255L));
    if (charset == 1)
        return 0;
    const int page = codePageOfCharset(charset);
    return page != 0 ? page : -charset - 1;
}

// Where a character of a line's text reads as one of another length (a line feed as the line
// break within the line, a NUL as U+FFFD), and by how many bytes the text has grown up to there.
struct Move {
    std::size_t at;  // in the bytes of the paragraph's text as the file holds it
    long long grown; // the bytes added at and before it
};

class Reader {
public:
    // Both arguments are kept by reference, not copied, and must outlive the reader.
    Reader(std::string_view in, const std::string& name) : m_in(in), m_name(name) {}

    ListFile read();

private:
    [[noreturn]] void fail(const std::string& why) const { throw Error(m_name + ": " + why); }
    [[noreturn]] void failLine(const std::string& why) const
    {
        fail("line " + std::to_string(m_file.paragraphs.size() + 1) + ": " + why);
    }

    ControlWord readControl(); // at the backslash
    void openGroup();
    void closeGroup();
    void groupStart();
    void plainRun();
    void otherByte(char c);
    void controlWord(const ControlWord& word);
    bool characterWord(std::string_view name);
    bool formatWord(const ControlWord& word);
    void controlSymbol(char symbol);
    void hexByte();
    void destination(const ControlWord& word, bool starred);
    void skipGroup(); // the rest of the group just opened, its closing brace included
    void readColourTable();
    void readFontTable();
    void fontWord(const ControlWord& word, FontEntry& entry);
    void endOfRead();

    template <typename Take> void readData(Take take);
    std::string_view readData(); // the rest of a data group, its closing brace included
    void dataGroup(const ControlWord& word);
    void versionGroup(const ControlWord& word);
    void tableGroup(const ControlWord& word);
    void runGroup(std::string_view text);
    void runTable(Field field, RunKind run, std::string_view text);
    void lineGroup(std::string_view text);
    void nameTable(int index);
    std::size_t firstTableWithoutLine();
    void skipBinary(long count);

    void character(char32_t c);
    char32_t fromCodePage(unsigned char byte);
    int codePageNow() const;
    void plain(std::string_view ascii); // printable ASCII, no pending surrogate
    void unit(char16_t u);
    void flushSurrogate();
    void endParagraph();
    void moveSpans(std::vector<Span>& spans) const;
    Colour colourNow() const;
    int sizeNow() const { return std::clamp((m_state.halfPoints + 1) / 2, 1, 1638); }
    void count(std::size_t characters);

    std::string_view m_in;
    std::size_t m_at = 0;
    const std::string& m_name;

    State m_state;
    std::vector<State> m_stack;
    bool m_ended = false;
    int m_fallback = 0;  // fallback characters still to skip after a \uN
    char16_t m_high = 0; // a high surrogate waiting for its low one
    std::vector<ColourEntry> m_colours;

    int m_codePage = kDefaultCodePage; // the document's: \ansicpg, \pc, \pca, \mac
    long m_defaultFont = 0;            // \deff
    std::vector<FontCodePage> m_fonts; // sorted by font
    int m_pageNumber = kDefaultCodePage;
    const CodePage* m_page = codePage(kDefaultCodePage); // the last one decoded with

    ListFile m_file;
    Paragraph m_paragraph;
    std::size_t m_characters = 0;
    std::size_t m_bytes = 0;   // of the paragraph's text as the file holds it
    std::vector<Move> m_moves; // in the paragraph, in order
    std::string m_scratch;

    bool m_versionSeen = false;
    std::optional<Origin> m_run; // the vmrun in force
    int m_runTable = -1;
    ItemTableRefs m_runItems;
    std::optional<LineData> m_line; // the paragraph's vmline
    int m_lineTable = -1;
    ItemTableRefs m_lineItems;
    std::vector<bool> m_tableHasLine; // one per table read
    std::size_t m_tablesWithLine = 0;
    std::size_t m_allWithLineBefore = 0; // every table before this one has a line
};

ControlWord Reader::readControl()
{
    ControlWord word;
    ++m_at; // the backslash
    if (m_at >= m_in.size())
        fail("it is cut short");
    if (!isLetter(m_in[m_at])) {
        word.symbol = m_in[m_at++];
        return word;
    }
    const std::size_t from = m_at;
    while (m_at < m_in.size() && isLetter(m_in[m_at]) && m_at - from < 32)
        ++m_at;
    word.name = m_in.substr(from, m_at - from);
    bool negative = false;
    if (m_at < m_in.size() && m_in[m_at] == '-' && m_at + 1 < m_in.size() && m_in[m_at + 1] >= '0' &&
        m_in[m_at + 1] <= '9') {
        negative = true;
        ++m_at;
    }
    std::size_t digits = 0;
    long value = 0;
    while (m_at < m_in.size() && m_in[m_at] >= '0' && m_in[m_at] <= '9') {
        if (digits < 10)
            value = value * 10 + (m_in[m_at] - '0');
        ++digits;
        ++m_at;
    }
    if (digits > 0) {
        word.hasParameter = true;
        word.parameter = negative ? -value : value;
    }
    if (m_at < m_in.size() && m_in[m_at] == ' ')
        ++m_at; // the delimiter belongs to the word
    return word;
}

// Called with the opening brace already consumed. A fallback count does not reach across a brace,
// so it is dropped here and again on closing.
void Reader::openGroup()
{
    if (m_stack.size() >= kMaxDepth)
        fail("its groups are nested too deeply");
    m_stack.push_back(m_state);
    m_fallback = 0;
}

// The end of a group for all readers: skipGroup(), readColourTable() and readData() finish here
// too, so each needs an openGroup() before it or the stack loses a level.
void Reader::closeGroup()
{
    // Must come before the state is restored, so that the replacement for a lone high surrogate
    // gets the size and colour of the group it stood in.
    flushSurrogate();
    m_fallback = 0;
    // read() steps over the first brace without pushing a state, so an empty stack here means that
    // the document's own brace has closed.
    if (m_stack.empty()) {
        m_ended = true;
        return;
    }
    m_state = m_stack.back();
    m_stack.pop_back();
}

void Reader::skipBinary(long count)
{
    // The count is compared with what is left instead of being added to m_at first, so a huge one
    // cannot wrap around.
    if (count < 0 || static_cast<std::size_t>(count) > m_in.size() - m_at)
        fail("it is cut short");
    m_at += static_cast<std::size_t>(count);
}

void Reader::skipGroup()
{
    std::size_t depth = 1;
    while (m_at < m_in.size()) {
        const char c = m_in[m_at];
        if (c == '{') {
            ++depth;
            ++m_at;
        } else if (c == '}') {
            ++m_at;
            if (--depth == 0) {
                closeGroup();
                return;
            }
        } else if (c == '\\') {
            const ControlWord word = readControl();
            if (word.name == "bin" && word.hasParameter)
                skipBinary(word.parameter);
        } else {
            ++m_at;
        }
    }
    fail("it is cut short");
}

void Reader::readColourTable()
{
    m_colours.clear();
    ColourEntry entry;
    while (m_at < m_in.size()) {
        const char c = m_in[m_at];
        if (c == '}') {
            ++m_at;
            closeGroup();
            return;
        }
        if (c == ';') {
            m_colours.push_back(entry);
            entry = {};
            ++m_at;
        } else if (c == '\\') {
            const ControlWord word = readControl();
            const int value = static_cast<int>(std::clamp(word.parameter, 0L, 255L));
            if (word.name == "red")
                entry.red = value;
            else if (word.name == "green")
                entry.green = value;
            else if (word.name == "blue")
                entry.blue = value;
        } else if (c == '{') {
            ++m_at;
            openGroup();
            skipGroup();
        } else {
            ++m_at;
        }
    }
    fail("it is cut short");
}

// Of the font table only what decides how the fonts' bytes read: each font's \fcharset or
// \cpg. Its entries come in groups of their own or one after the other, each ending at ';'.
void Reader::readFontTable()
{
    FontEntry entry;
    const auto keep = [&] {
        if (entry.font >= 0 && entry.given)
            m_fonts.push_back({entry.font, entry.codePage});
        entry = {};
    };
    bool inEntry = false; // within an entry's own group
    while (m_at < m_in.size()) {
        const char c = m_in[m_at];
        if (c == '}') {
            ++m_at;
            keep();
            if (inEntry) {
                inEntry = false;
                continue;
            }
            closeGroup();
            // The first font wins, as the first definition of a font does for other readers.
            std::stable_sort(m_fonts.begin(), m_fonts.end());
            return;
        }
        if (c == '{' && !inEntry) {
            ++m_at;
            inEntry = true;
        } else if (c == '{') {
            ++m_at; // \*\panose, \*\falt and the like
            openGroup();
            skipGroup();
        } else if (c == ';') {
            ++m_at;
            keep();
        } else if (c == '\\') {
            fontWord(readControl(), entry);
        } else {
            ++m_at; // the font's name
        }
    }
    fail("it is cut short");
}

void Reader::fontWord(const ControlWord& word, FontEntry& entry)
{
    if (!word.hasParameter)
        return;
    if (word.name == "f") {
        entry.font = word.parameter;
    } else if (word.name == "fcharset" && !entry.given) {
        entry.codePage = codePageOfFontCharset(word.parameter);
        entry.given = true;
    } else if (word.name == "cpg") {
        entry.codePage = static_cast<int>(std::clamp(word.parameter, 0L, 100000L));
        entry.given = true;
    } else if (word.name == "bin") {
        skipBinary(word.parameter);
    }
}

// Runs when text or a paragraph mark takes its colour, not when the table is read. A table may
// therefore list colours the pane lacks, as long as nothing in the body uses them.
Colour Reader::colourNow() const
{
    const int index = m_state.colour;
    // Without a table, or past its end, a reader shows the automatic colour.
    if (index <= 0 || static_cast<std::size_t>(index) >= m_colours.size())
        return Colour::Default;
    const ColourEntry& entry = m_colours[static_cast<std::size_t>(index)];
    if (entry.red < 0 && entry.green < 0 && entry.blue < 0)
        return Colour::Default;
    // Parts not given become 0 before the comparison, so the three colours are matched exactly and
    // a near red such as 254 is refused.
    const int r = std::max(entry.red, 0), g = std::max(entry.green, 0), b = std::max(entry.blue, 0);
    if (r == 0 && g == 0 && b == 0)
        return Colour::Black;
    if (r == 255 && g == 0 && b == 0)
        return Colour::Red;
    if (r == 0 && g == 0 && b == 255)
        return Colour::Blue;
    failLine("it uses a colour other than black, red, blue or the automatic one (red " + std::to_string(r) +
             ", green " + std::to_string(g) + ", blue " + std::to_string(b) + ")");
}

// The total is in UTF-16 units, with one more for each paragraph mark. It is checked as the text
// comes in, so an oversized file stops early.
void Reader::count(std::size_t characters)
{
    m_characters += characters;
    if (m_characters > kMaxListCharacters)
        fail("it is longer than the " + std::string("5,000,000") + " characters the output pane holds");
}

int Reader::codePageNow() const
{
    const long font = m_state.font >= 0 ? m_state.font : m_defaultFont;
    const auto found = std::lower_bound(m_fonts.begin(), m_fonts.end(), FontCodePage{font, 0});
    if (found == m_fonts.end() || found->font != font || found->codePage == 0)
        return m_codePage;
    if (found->codePage < 0)
        fail("it uses character set " + std::to_string(-found->codePage - 1) +
             ", which the program cannot read");
    return found->codePage;
}

char32_t Reader::fromCodePage(unsigned char byte)
{
    if (byte < 0x80)
        return byte; // ASCII in every code page the program reads
    const int number = codePageNow();
    if (number != m_pageNumber) {
        m_pageNumber = number;
        m_page = codePage(number);
    }
    if (!m_page)
        fail("it uses code page " + std::to_string(number) + ", which the program cannot read");
    return m_page->high[byte - 0x80];
}

void Reader::character(char32_t c)
{
    flushSurrogate();
    // A line's spans count the text as the file holds it; the line holds it as inLine has it.
    const char32_t held = inLine(c);
    const std::size_t at = m_bytes;
    m_bytes += utf8Bytes(c);
    if (utf8Bytes(held) != utf8Bytes(c)) {
        const long long grown = (m_moves.empty() ? 0 : m_moves.back().grown) +
                                static_cast<long long>(utf8Bytes(held)) -
                                static_cast<long long>(utf8Bytes(c));
        m_moves.push_back({at, grown});
    }
    const int size = sizeNow();
    const Colour colour = colourNow();
    if (m_paragraph.runs.empty() || m_paragraph.runs.back().size != size ||
        m_paragraph.runs.back().colour != colour)
        m_paragraph.runs.push_back(TextRun{{}, size, colour});
    appendUtf8(m_paragraph.runs.back().text, held);
    count(held >= 0x10000 ? 2 : 1);
}

void Reader::plain(std::string_view ascii)
{
    const int size = sizeNow();
    const Colour colour = colourNow();
    if (m_paragraph.runs.empty() || m_paragraph.runs.back().size != size ||
        m_paragraph.runs.back().colour != colour)
        m_paragraph.runs.push_back(TextRun{{}, size, colour});
    m_paragraph.runs.back().text += ascii;
    m_bytes += ascii.size();
    count(ascii.size());
}

void Reader::unit(char16_t u)
{
    if (m_high != 0 && u >= 0xdc00 && u <= 0xdfff) {
        // For 0xd83d followed by 0xde00: 0x10000 + (0x3d << 10) + 0x200 = 0x1f600.
        const char32_t c = 0x10000 + ((char32_t(m_high) - 0xd800) << 10) + (char32_t(u) - 0xdc00);
        // Cleared before character(), which would otherwise flush the half just used and put a
        // replacement in front of the joined character.
        m_high = 0;
        character(c);
        return;
    }
    flushSurrogate();
    if (u >= 0xd800 && u <= 0xdbff)
        m_high = u;
    else if (u >= 0xdc00 && u <= 0xdfff)
        character(kReplacementCharacter);
    else
        character(u);
}

void Reader::flushSurrogate()
{
    if (m_high == 0)
        return;
    // Cleared first because character() calls this function again; left set, the two would call
    // each other without end.
    m_high = 0;
    character(kReplacementCharacter);
}

void Reader::moveSpans(std::vector<Span>& spans) const
{
    if (m_moves.empty())
        return;
    // A span that begins at a moved character holds it; one that ends there does not.
    const auto moved = [this](std::size_t at) {
        const auto after =
            std::lower_bound(m_moves.begin(), m_moves.end(), at,
                             [](const Move& move, std::size_t value) { return move.at < value; });
        return after == m_moves.begin()
                   ? at
                   : static_cast<std::size_t>(static_cast<long long>(at) + std::prev(after)->grown);
    };
    for (Span& span : spans) {
        span.begin = moved(span.begin);
        span.end = moved(span.end);
    }
}

void Reader::endParagraph()
{
    flushSurrogate();
    m_paragraph.size = sizeNow();
    m_paragraph.colour = colourNow();
    count(1);
    if (m_line) {
        moveSpans(m_line->secrets);
        moveSpans(m_line->typed);
        std::string text;
        for (const TextRun& run : m_paragraph.runs)
            text += run.text;
        if (!spansFit(m_line->secrets, text))
            failLine("its secret spans do not fit its text");
        if (!spansFit(m_line->typed, text))
            failLine("its typed spans do not fit its text");
    }
    m_file.paragraphs.push_back(std::move(m_paragraph));
    m_paragraph = {};
    m_bytes = 0;
    m_moves.clear();
    m_file.lines.push_back(m_line ? std::move(*m_line) : LineData{});
    m_file.lineTables.push_back(m_line ? m_lineTable : -1);
    m_file.lineItemTables.push_back(m_line ? m_lineItems : ItemTableRefs{});
    m_line.reset();
    m_lineTable = -1;
    m_lineItems = {};
}

// Hands take the group's bytes in pieces as they come, each a view that lasts as long as the
// file: the escapes \\, \{, \} and \'hh give their byte, line ends in the source are nothing.
template <typename Take> void Reader::readData(Take take)
{
    while (m_at < m_in.size()) {
        const char c = m_in[m_at];
        if (c == '}') {
            ++m_at;
            closeGroup();
            return;
        }
        if (c == '{')
            fail("its list data is damaged (a group inside a data group)");
        if (c == '\r' || c == '\n') {
            ++m_at;
            continue;
        }
        if (c != '\\') {
            std::size_t end = m_at + 1;
            while (end < m_in.size() && !endsDataPiece(m_in[end]))
                ++end;
            take(m_in.substr(m_at, end - m_at));
            m_at = end;
            continue;
        }
        if (m_at + 1 >= m_in.size())
            fail("it is cut short");
        const char next = m_in[m_at + 1];
        if (next == '\\' || next == '{' || next == '}') {
            take(std::string_view(&kEveryByte[static_cast<unsigned char>(next)], 1));
            m_at += 2;
            continue;
        }
        if (next == '\'' && m_at + 3 < m_in.size() && hexDigit(m_in[m_at + 2]) >= 0 &&
            hexDigit(m_in[m_at + 3]) >= 0) {
            take(std::string_view(
                &kEveryByte[std::size_t(hexDigit(m_in[m_at + 2]) * 16 + hexDigit(m_in[m_at + 3]))], 1));
            m_at += 4;
            continue;
        }
        fail("its list data is damaged (a control word inside a data group)");
    }
    fail("it is cut short");
}

std::string_view Reader::readData()
{
    // Most groups are one piece, taken where it stands; only one in pieces is gathered.
    std::string_view whole;
    bool gathered = false;
    readData([&](std::string_view piece) {
        if (!gathered && whole.empty()) {
            whole = piece;
            return;
        }
        if (!gathered) {
            m_scratch.assign(whole);
            gathered = true;
        }
        m_scratch += piece;
    });
    return gathered ? std::string_view(m_scratch) : whole;
}

void Reader::versionGroup(const ControlWord& word)
{
    if (!word.hasParameter || word.parameter < 1)
        fail("its list data has no version");
    if (word.parameter > kListDataVersion)
        fail("written by a newer version of the program (list data version " +
             std::to_string(word.parameter) + "; this one reads version " + std::to_string(kListDataVersion) +
             ")");
    if (m_versionSeen || !m_file.paragraphs.empty() || !m_paragraph.runs.empty())
        fail("its list data's version is not at its start");
    if (!trimmed(readData()).empty())
        fail("its list data's version is damaged");
    m_versionSeen = true;
}

std::size_t Reader::firstTableWithoutLine()
{
    while (m_allWithLineBefore < m_tableHasLine.size() && m_tableHasLine[m_allWithLineBefore])
        ++m_allWithLineBefore;
    return m_allWithLineBefore;
}

void Reader::nameTable(int index)
{
    if (index < 0 || m_tableHasLine[std::size_t(index)])
        return;
    m_tableHasLine[std::size_t(index)] = true;
    ++m_tablesWithLine;
}

void Reader::tableGroup(const ControlWord& word)
{
    const std::size_t index = m_file.tables.size();
    if (!word.hasParameter || word.parameter != static_cast<long>(index))
        fail("its table " + std::to_string(word.parameter) + " is out of order");
    // The tables go out just before the first line that names them: one that has none by now
    // is no table the program wrote, and refused before the file's next bytes are read.
    if (index - m_tablesWithLine >= kMostTablesAwaitingTheirLine)
        fail("its table " + std::to_string(firstTableWithoutLine()) + " is named by no line");
    const auto tooLarge = [&] {
        fail("its table " + std::to_string(index) + " is larger than 1 MB (" +
             std::to_string(kMaxTableBytes) + " bytes), more than a table file may hold");
    };
    TableText table;
    bool named = false; // the name ends at the first line break
    readData([&](std::string_view piece) {
        if (!named) {
            const std::size_t end = piece.find('\n');
            if (table.name.size() + std::min(end, piece.size()) > kMaxTableBytes)
                tooLarge();
            table.name += piece.substr(0, end);
            if (end == std::string_view::npos)
                return;
            named = true;
            piece.remove_prefix(end + 1);
        }
        if (table.text.size() + piece.size() > kMaxTableBytes)
            tooLarge();
        table.text += piece;
    });
    if (!named)
        fail("its table " + std::to_string(index) + " has no name");
    m_file.tables.push_back(std::move(table));
    m_tableHasLine.push_back(false);
}

void Reader::dataGroup(const ControlWord& word)
{
    if (word.name == "vellmarchlist") {
        versionGroup(word);
        return;
    }
    if (!m_versionSeen)
        fail("it holds list data without its version");
    if (word.name == "vmtable")
        tableGroup(word);
    else if (word.name == "vmrun")
        runGroup(readData());
    else
        lineGroup(readData());
}

void Reader::runGroup(std::string_view text)
{
    std::string_view rest = text;
    const std::string_view kind = nextWord(rest), ward = nextWord(rest), time = nextWord(rest),
                           season = nextWord(rest), addOne = nextWord(rest);
    if (addOne.empty())
        failLine("its run is damaged ('" + std::string(text) + "')");
    const auto run = runFromKey(kind);
    if (!run)
        failLine("its run is of an unknown kind '" + std::string(kind) + "'");
    Origin origin;
    origin.run = *run;
    if (const auto value = wardFromKey(ward))
        origin.ward = *value;
    else
        failLine("its run is in an unknown ward '" + std::string(ward) + "'");
    if (const auto value = timeFromKey(time))
        origin.time = *value;
    else
        failLine("its run is at an unknown time '" + std::string(time) + "'");
    if (const auto value = seasonFromKey(season))
        origin.season = *value;
    else
        failLine("its run is in an unknown season '" + std::string(season) + "'");
    if (addOne != "0" && addOne != "1")
        failLine("its run's one element more is neither 0 nor 1");
    origin.addOne = addOne == "1";
    m_runTable = -1;
    m_runItems = {};
    // A street scene names its one table (tN); a pickpocket run its common items (cN) and its
    // valuables (vN), either or both, in that order. Fields of other names are a later
    // version's, and passed over.
    for (std::string_view word = nextWord(rest); !word.empty(); word = nextWord(rest)) {
        const Field field = fieldOf(word);
        if (field.name.empty())
            failLine("its run's table is damaged ('" + std::string(word) + "')");
        runTable(field, origin.run, text);
    }
    m_run = origin;
}

void Reader::runTable(Field field, RunKind run, std::string_view text)
{
    const bool street = run == RunKind::StreetScene;
    if (field.name != "t" && field.name != "c" && field.name != "v")
        return;
    const std::string word = std::string(field.name) + std::string(field.value);
    const auto index = number(field.value);
    if (!index)
        failLine("its run's table is damaged ('" + word + "')");
    if (*index >= m_file.tables.size())
        failLine("its run uses table " + std::to_string(*index) + ", which the file never defines");
    if (field.name == "t" && !street)
        failLine("its pickpocket run names a street table");
    if (field.name != "t" && street)
        failLine("its street scene names a pocket item table");
    int* slot = field.name == "t" && m_runTable < 0                                      ? &m_runTable
                : field.name == "c" && m_runItems.common < 0 && m_runItems.valuables < 0 ? &m_runItems.common
                : field.name == "v" && m_runItems.valuables < 0 ? &m_runItems.valuables
                                                                : nullptr;
    if (!slot)
        failLine("its run's tables are damaged ('" + std::string(text) + "')");
    *slot = static_cast<int>(*index);
}

void Reader::lineGroup(std::string_view text)
{
    if (m_line)
        failLine("it has the data of two lines");
    std::string_view rest = text;
    const std::string_view role = nextWord(rest);
    if (role.empty())
        failLine("its data is damaged (no role)");
    LineData line;
    int table = -1;
    if (role != "-") {
        const auto known = roleFromKey(role);
        if (!known)
            failLine("it has an unknown role '" + std::string(role) + "'");
        if (!m_run)
            failLine("it is a generated line before any run");
        line.origin = *m_run;
        line.origin->role = *known;
        table = m_runTable;
        m_lineItems = m_runItems;
        nameTable(m_runTable);
        nameTable(m_runItems.common);
        nameTable(m_runItems.valuables);
    }
    // Secret spans (s), typed spans (u), the kept mark (k) and the revealed mark (r) are this
    // version's; what a field of theirs holds is read or the file refused, since a span misread
    // could show the players what it hides. A field of another name is a later version's, and
    // passed over.
    for (std::string_view word = nextWord(rest); !word.empty(); word = nextWord(rest)) {
        const Field field = fieldOf(word);
        if (field.name == "k" && field.value.empty() && !line.kept) {
            line.kept = true;
            continue;
        }
        if (field.name == "r" && field.value.empty() && !line.revealed) {
            line.revealed = true;
            continue;
        }
        if (!field.name.empty() && field.name != "k" && field.name != "r" && field.name != "s" &&
            field.name != "u")
            continue;
        const std::size_t dash = field.value.find('-');
        const auto begin =
            dash == std::string_view::npos ? std::nullopt : number(field.value.substr(0, dash));
        const auto end = dash == std::string_view::npos ? std::nullopt : number(field.value.substr(dash + 1));
        if (field.name != "s" && field.name != "u")
            failLine("its data is damaged ('" + std::string(word) + "')");
        if (!begin || !end)
            failLine("its data is damaged ('" + std::string(word) + "')");
        (field.name == "s" ? line.secrets : line.typed).push_back({*begin, *end});
    }
    m_line = std::move(line);
    m_lineTable = table;
}

void Reader::destination(const ControlWord& word, bool starred)
{
    const std::string_view name = word.name;
    if (starred && (name == "vellmarchlist" || name == "vmtable" || name == "vmrun" || name == "vmline")) {
        dataGroup(word);
        return;
    }
    if (const char* refused = refusedContent(word))
        fail(refused);
    if (name == "colortbl") {
        readColourTable();
        return;
    }
    if (name == "fonttbl") {
        readFontTable();
        return;
    }
    if (starred || isSkippedDestination(name)) {
        skipGroup();
        return;
    }
    controlWord(word);
}

bool Reader::characterWord(std::string_view name)
{
    for (const CharacterWord& word : kCharacterWords) {
        if (word.name == name) {
            character(word.character);
            return true;
        }
    }
    return false;
}

bool Reader::formatWord(const ControlWord& word)
{
    const std::string_view name = word.name;
    const auto parameterOr = [&word](long otherwise, long lowest, long highest) {
        return std::clamp(word.hasParameter ? word.parameter : otherwise, lowest, highest);
    };
    if (name == "uc")
        m_state.skip = static_cast<int>(parameterOr(1, 0, 16));
    else if (name == "fs")
        m_state.halfPoints = word.hasParameter && word.parameter > 0
                                 ? static_cast<int>(std::min(word.parameter, 3276L))
                                 : kRtfDefaultSize * 2;
    else if (name == "cf")
        m_state.colour = static_cast<int>(parameterOr(0, 0, 100000));
    else if (name == "plain")
        m_state = State{kRtfDefaultSize * 2, 0, m_state.skip, -1};
    else if (name == "f")
        m_state.font = parameterOr(0, 0, 1L << 30);
    else if (name == "deff")
        m_defaultFont = parameterOr(0, 0, 1L << 30);
    else if (name == "ansicpg")
        m_codePage = static_cast<int>(parameterOr(kDefaultCodePage, 0, 100000));
    else if (name == "ansi")
        m_codePage = kDefaultCodePage;
    else if (name == "pc")
        m_codePage = 437;
    else if (name == "pca")
        m_codePage = 850;
    else if (name == "mac")
        m_codePage = 10000;
    else
        return false;
    return true;
}

void Reader::controlWord(const ControlWord& word)
{
    if (word.name.empty()) {
        controlSymbol(word.symbol);
        return;
    }
    if (m_fallback > 0) {
        --m_fallback;
        return;
    }
    if (const char* refused = refusedContent(word))
        fail(refused);
    const std::string_view name = word.name;
    if (name == "par") {
        endParagraph();
    } else if (name == "u" && word.hasParameter) {
        long value = word.parameter;
        if (value < 0)
            value += 65536;
        unit(static_cast<char16_t>(std::clamp(value, 0L, 65535L)));
        m_fallback = m_state.skip;
    } else if (name == "bin") {
        fail("it holds binary data");
    } else if (!characterWord(name)) {
        formatWord(word); // and every other word is formatting the pane does not carry
    }
}

void Reader::hexByte()
{
    if (m_at + 1 >= m_in.size())
        fail("it is cut short");
    const int high = hexDigit(m_in[m_at]), low = hexDigit(m_in[m_at + 1]);
    if (high < 0 || low < 0)
        fail("it is damaged (a broken \\' escape)");
    m_at += 2;
    if (m_fallback > 0) {
        --m_fallback;
        return;
    }
    character(fromCodePage(static_cast<unsigned char>(high * 16 + low)));
}

void Reader::controlSymbol(char symbol)
{
    if (symbol == '\'') {
        hexByte();
        return;
    }
    if (m_fallback > 0) {
        --m_fallback;
        return;
    }
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        character(static_cast<unsigned char>(symbol));
        break;
    case '~':
        character(0x00a0);
        break;
    case '_':
        character(0x2011);
        break;
    case '\n':
    case '\r':
        endParagraph(); // an escaped line end is \par
        break;
    default:
        break; // \- (optional hyphen), \| and \: (formula and index marks)
    }
}

// At a group's brace: its first word says whether it is a destination of its own.
void Reader::groupStart()
{
    ++m_at;
    openGroup();
    std::size_t at = m_at;
    while (at < m_in.size() && (m_in[at] == '\r' || m_in[at] == '\n'))
        ++at;
    if (at >= m_in.size() || m_in[at] != '\\')
        return;
    m_at = at;
    const std::size_t before = m_at;
    ControlWord first = readControl();
    bool starred = false;
    if (first.name.empty() && first.symbol == '*') {
        starred = true;
        while (m_at < m_in.size() && (m_in[m_at] == '\r' || m_in[m_at] == '\n' || m_in[m_at] == ' '))
            ++m_at;
        if (m_at >= m_in.size() || m_in[m_at] != '\\') {
            skipGroup();
            return;
        }
        first = readControl();
    }
    if (!first.name.empty())
        destination(first, starred);
    else if (starred)
        skipGroup();
    else
        m_at = before; // a symbol such as \{ is text
}

// Most of a list is plain ASCII between its control words: taken a run at a time.
void Reader::plainRun()
{
    std::size_t end = m_at + 1;
    while (end < m_in.size() && m_in[end] >= 0x20 && m_in[end] < 0x7f && m_in[end] != '\\' &&
           m_in[end] != '{' && m_in[end] != '}')
        ++end;
    plain(m_in.substr(m_at, end - m_at));
    m_at = end;
}

void Reader::otherByte(char c)
{
    ++m_at;
    if (c == '\r' || c == '\n')
        return;
    if (c == '\0')
        fail("it holds binary data");
    if (m_fallback > 0) {
        --m_fallback;
        return;
    }
    character(fromCodePage(static_cast<unsigned char>(c)));
}

void Reader::endOfRead()
{
    for (; m_at < m_in.size(); ++m_at) {
        const char c = m_in[m_at];
        if (c != ' ' && c != '\r' && c != '\n' && c != '\t' && c != '\0')
            fail("it has something after the end of its text");
    }
    // A word processor may leave the last paragraph without its mark.
    if (!m_paragraph.runs.empty())
        endParagraph();
    else if (m_line)
        failLine("its list data has a line more than its text");
    if (m_tablesWithLine < m_file.tables.size())
        fail("its table " + std::to_string(firstTableWithoutLine()) + " is named by no line");
}

ListFile Reader::read()
{
    // The caller saw "{\rtf".
    ++m_at;
    while (m_at < m_in.size() && !m_ended) {
        const char c = m_in[m_at];
        if (c == '{') {
            groupStart();
        } else if (c == '}') {
            ++m_at;
            closeGroup();
        } else if (c == '\\') {
            controlWord(readControl());
        } else if (c >= 0x20 && c < 0x7f && m_fallback == 0 && m_high == 0) {
            plainRun();
        } else {
            otherByte(c);
        }
    }
    if (!m_ended)
        fail("it is cut short");
    endOfRead();
    m_file.alive = m_versionSeen;
    if (!m_file.alive) {
        m_file.lines.clear();
        m_file.lineTables.clear();
        m_file.lineItemTables.clear();
    }
    if (!m_file.alive && !m_in.starts_with(rtfHeader())) {
        // A word processor formats a line's text and leaves its mark in the paragraph's style
        // (LibreOffice: 12 points after 10-point text), which shows nowhere but in an empty
        // line. The mark is taken as the pane takes a line, in its text's last format.
        for (Paragraph& paragraph : m_file.paragraphs) {
            if (!paragraph.runs.empty()) {
                paragraph.size = paragraph.runs.back().size;
                paragraph.colour = paragraph.runs.back().colour;
            }
        }
    }
    return std::move(m_file);
}

} // namespace

// The bytes must begin with "{\rtf", which is not tested here. The name serves for error messages
// alone. Throws Error when the file is damaged or holds something the list cannot keep.
ListFile readRtfList(std::string_view bytes, const std::string& name)
{
    Reader reader(bytes, name);
    return reader.read();
}

} // namespace core
