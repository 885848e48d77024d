// Rich Text as the program reads a list back: a real tokenizer (groups, control words and
// symbols, ignorable destinations, \binN, \ucN), of which the body's text, its sizes, colours
// and paragraph marks are kept and the program's own data groups read. Formatting the pane
// cannot carry is dropped; what would lose content silently (a picture, an object, a table, a
// colour the list has no name for) is refused, naming the file.

#include "app/core/ListReaders.h"

#include "app/core/Error.h"
#include "app/core/ListKeys.h"
#include "app/core/RtfWriter.h"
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
// Limits how many open groups m_stack may hold. The outermost group is not on the stack, and
// groups inside a skipped destination are counted by skipGroup() alone, so neither counts towards
// it.
constexpr std::size_t kMaxDepth = 1000;

// Windows-1252's 0x80..0x9f; the rest of its upper half is Latin-1.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20ac, 0xfffd, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xfffd, 0x017d, 0xfffd, 0xfffd, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0xfffd, 0x017e, 0x0178};

// Bytes below 0x80 and from 0xa0 up are their own code point, so 0xe9 gives U+00E9. Those between
// go through the table, where 0x80 is entry 0.
char32_t fromCp1252(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xa0)
        return kCp1252High[byte - 0x80];
    return byte;
}

// Gives -1 for anything that is no hex digit. Callers must test for it before they combine two
// digits as high * 16 + low.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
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

// Splits at runs of spaces and yields no empty word, which lets lineGroup() look at part[0]
// unchecked. The words are views, so the text must outlive them.
std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        const std::size_t from = i;
        while (i < text.size() && text[i] != ' ')
            ++i;
        if (i > from)
            out.push_back(text.substr(from, i - from));
    }
    return out;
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
    // Matched exactly, case included, and asked about just the word that opens a group. A field's
    // fldinst is listed while its fldrslt is not, so the instruction goes and the visible result
    // stays in the text.
    static constexpr std::string_view kSkipped[] = {
        "fonttbl",  "stylesheet", "info",       "header",      "headerl",   "headerr",  "headerf",
        "footer",   "footerl",    "footerr",    "footerf",     "footnote",  "annotation", "listtable",
        "listoverridetable", "revtbl", "rsidtbl", "generator", "xmlnstbl",  "fldinst",  "themedata",
        "colorschememapping", "latentstyles", "datastore", "filetbl", "pntext", "pntxta", "pntxtb",
        "listtext", "pgdsctbl", "mmathPr", "txe", "xe", "tc", "bkmkstart", "bkmkend", "atnid",
        "atnauthor", "template", "userprops", "docvar", "pnseclvl", "nonesttables", "falt"};
    return std::find(std::begin(kSkipped), std::end(kSkipped), word) != std::end(kSkipped);
}

// What the pane cannot hold and must not silently lose.
const char* refusedContent(std::string_view word)
{
    // Asked both for a group's first word and for words in the middle of a group, because \trowd
    // or \cell need not open one. The text returned ends up in the error message.
    if (word == "pict" || word == "shppict" || word == "nonshppict")
        return "it holds a picture";
    if (word == "object" || word == "objdata")
        return "it holds an embedded object";
    if (word == "shp" || word == "do" || word == "shpgrp")
        return "it holds a drawing";
    if (word == "trowd" || word == "cell" || word == "row" || word == "intbl" || word == "nestcell" ||
        word == "nestrow" || word == "itap")
        return "it holds a table";
    return nullptr;
}

struct State {
    int halfPoints = kRtfDefaultSize * 2;
    int colour = 0; // index into the colour table
    int skip = 1;   // \uc: fallback characters after \uN
};

// What a colour table entry is, in the list's terms; nullopt for one it has no name for.
struct ColourEntry {
    // An entry with some parts given counts the absent ones as 0: \red255 alone is red. With none
    // given it is the automatic colour, which is not the same as an explicit black.
    int red = -1, green = -1, blue = -1; // -1: not given (the automatic colour)
};

// One pass over the file with a single cursor, m_at. read() sends a group's first word to
// destination() and other words to controlWord(); text gathers in m_paragraph until endParagraph()
// moves it to m_file along with the line data waiting for it. A failure throws, so no partial list
// comes out. A Reader serves for one read(), which moves m_file away.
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

    // The name is a view into the input. hasParameter tells \fs from \fs0, as parameter is 0 in
    // both.
    struct Word {
        std::string_view name; // empty for a control symbol
        char symbol = 0;
        bool hasParameter = false;
        long parameter = 0;
    };
    Word readControl(); // at the backslash
    void openGroup();
    void closeGroup();
    void controlWord(const Word& word);
    void destination(std::string_view name, const Word& word, bool starred);
    void skipGroup(); // the rest of the group just opened, its closing brace included
    void readColourTable();
    std::string readData(); // the rest of a data group, its closing brace included
    void dataGroup(const Word& word);
    void runGroup(std::string_view text);
    void lineGroup(std::string_view text);
    void skipBinary(long count);

    void character(char32_t c);
    void plain(std::string_view ascii); // printable ASCII, no pending surrogate
    void unit(char16_t u);
    void flushSurrogate();
    void endParagraph();
    Colour colourNow() const;
    // Rounds half points up to whole points: \fs20 gives 10 and \fs21 gives 11. The result stays
    // within 1 to 1638.
    int sizeNow() const { return std::clamp((m_state.halfPoints + 1) / 2, 1, 1638); }
    void count(std::size_t characters);

    std::string_view m_in;
    std::size_t m_at = 0;
    const std::string& m_name;

    // The group being read; m_stack holds the states of the groups around it.
    State m_state;
    std::vector<State> m_stack;
    bool m_ended = false;
    int m_fallback = 0; // fallback characters still to skip after a \uN
    char16_t m_high = 0; // a high surrogate waiting for its low one
    std::vector<ColourEntry> m_colours;
    bool m_colourTableSeen = false;

    ListFile m_file;
    // The paragraph being gathered, moved to m_file at its end mark.
    Paragraph m_paragraph;
    std::size_t m_characters = 0;

    bool m_versionSeen = false;
    std::optional<Origin> m_run; // the vmrun in force
    // Index into m_file.tables, or -1 when the run names no street table.
    int m_runTable = -1;
    ItemTableRefs m_runItems;
    std::optional<LineData> m_line; // the paragraph's vmline
    int m_lineTable = -1;
    ItemTableRefs m_lineItems;
};

// Leaves m_at behind the word, its number and one delimiting space. For a symbol it takes a single
// character, so the two digits of a \'hh escape are still unread and are left to the caller.
Reader::Word Reader::readControl()
{
    Word word;
    ++m_at; // the backslash
    if (m_at >= m_in.size())
        fail("it is cut short");
    if (!isLetter(m_in[m_at])) {
        word.symbol = m_in[m_at++];
        return word;
    }
    const std::size_t from = m_at;
    // A name ends after 32 letters at the latest; letters beyond that stay in the input.
    while (m_at < m_in.size() && isLetter(m_in[m_at]) && m_at - from < 32)
        ++m_at;
    word.name = m_in.substr(from, m_at - from);
    bool negative = false;
    // A hyphen is a minus sign only with a digit behind it. In \par-x it is text, and the word has
    // no parameter.
    if (m_at < m_in.size() && m_in[m_at] == '-' && m_at + 1 < m_in.size() && m_in[m_at + 1] >= '0' &&
        m_in[m_at + 1] <= '9') {
        negative = true;
        ++m_at;
    }
    std::size_t digits = 0;
    long value = 0;
    while (m_at < m_in.size() && m_in[m_at] >= '0' && m_in[m_at] <= '9') {
        // Digits past the tenth are stepped over without changing the value, so that an overlong
        // number is still consumed whole and does not spill into the text.
        if (digits < 10)
            value = value * 10 + (m_in[m_at] - '0');
        ++digits;
        ++m_at;
    }
    if (digits > 0) {
        word.hasParameter = true;
        word.parameter = negative ? -value : value;
    }
    // Just one space is taken: of two after \tab, the second is text.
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

// Starts at depth 1 for the group the caller opened. Inner groups are merely counted, and one
// closeGroup() at the end restores the state.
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
            // Reading whole controls keeps \{ and \} from being counted as braces. The bytes after
            // \binN are jumped over for the same reason, as they may hold any value.
            const Word word = readControl();
            if (word.name == "bin" && word.hasParameter)
                skipBinary(word.parameter);
        } else {
            ++m_at;
        }
    }
    fail("it is cut short");
}

// A semicolon ends an entry, so in {\colortbl;\red255\green0\blue0;} entry 0 is the automatic
// colour and \cf1 is red. A later table replaces an earlier one.
void Reader::readColourTable()
{
    m_colourTableSeen = true;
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
            const Word word = readControl();
            const int value = static_cast<int>(std::clamp(word.parameter, 0L, 255L));
            if (word.name == "red")
                entry.red = value;
            else if (word.name == "green")
                entry.green = value;
            else if (word.name == "blue")
                entry.blue = value;
        } else if (c == '{') {
            // The group has to be opened first, because skipGroup() closes it through the stack.
            ++m_at;
            openGroup();
            skipGroup();
        } else {
            ++m_at;
        }
    }
    fail("it is cut short");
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

// Adds one code point, starting a new run only where size or colour differs from the last one. A
// dropped word such as \b between two letters thus leaves them in the same run.
void Reader::character(char32_t c)
{
    flushSurrogate();
    const int size = sizeNow();
    const Colour colour = colourNow();
    if (m_paragraph.runs.empty() || m_paragraph.runs.back().size != size ||
        m_paragraph.runs.back().colour != colour)
        m_paragraph.runs.push_back(TextRun{{}, size, colour});
    appendUtf8(m_paragraph.runs.back().text, c);
    count(c >= 0x10000 ? 2 : 1);
}

// The short road for text that needs no decoding: ASCII bytes are valid UTF-8 as they stand and
// count one each. It does not look at m_high, so the caller has to make sure none is waiting.
void Reader::plain(std::string_view ascii)
{
    const int size = sizeNow();
    const Colour colour = colourNow();
    if (m_paragraph.runs.empty() || m_paragraph.runs.back().size != size ||
        m_paragraph.runs.back().colour != colour)
        m_paragraph.runs.push_back(TextRun{{}, size, colour});
    m_paragraph.runs.back().text += ascii;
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

// Closes the paragraph in the format in force at its mark. The four vectors in m_file grow
// together, so that one index finds a paragraph, its data and its tables.
void Reader::endParagraph()
{
    flushSurrogate();
    m_paragraph.size = sizeNow();
    m_paragraph.colour = colourNow();
    count(1);
    // The spans can be tested only now: the vmline group is read ahead of the text it describes.
    // The runs are joined because a span may cross a change of format.
    if (m_line) {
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
    // Moving the value out leaves m_line engaged, so the two tests below still see that there was
    // one. The reset has to come after them.
    m_file.lines.push_back(m_line ? std::move(*m_line) : LineData{});
    m_file.lineTables.push_back(m_line ? m_lineTable : -1);
    m_file.lineItemTables.push_back(m_line ? m_lineItems : ItemTableRefs{});
    m_line.reset();
    m_lineTable = -1;
    m_lineItems = {};
}

// Collects raw bytes, not characters: \'hh gives the byte itself without the code page, so UTF-8
// written this way survives. Other controls and inner groups count as damage.
std::string Reader::readData()
{
    std::string bytes;
    while (m_at < m_in.size()) {
        const char c = m_in[m_at];
        if (c == '}') {
            ++m_at;
            closeGroup();
            return bytes;
        }
        if (c == '{')
            fail("its list data is damaged (a group inside a data group)");
        if (c == '\\') {
            if (m_at + 1 >= m_in.size())
                fail("it is cut short");
            const char next = m_in[m_at + 1];
            if (next == '\\' || next == '{' || next == '}') {
                bytes += next;
                m_at += 2;
                continue;
            }
            // Both digits are checked for being there and valid before use. \'0a gives byte 10,
            // the way to put a real line end into the data.
            if (next == '\'' && m_at + 3 < m_in.size() && hexDigit(m_in[m_at + 2]) >= 0 &&
                hexDigit(m_in[m_at + 3]) >= 0) {
                bytes += static_cast<char>(hexDigit(m_in[m_at + 2]) * 16 + hexDigit(m_in[m_at + 3]));
                m_at += 4;
                continue;
            }
            fail("its list data is damaged (a control word inside a data group)");
        }
        // Bare line ends are mere wrapping of the file and are no part of the data.
        if (c != '\r' && c != '\n')
            bytes += c;
        ++m_at;
    }
    fail("it is cut short");
}

// Keeps the order of the program's groups: the version first, then tables before the runs that use
// them. destination() passes four names, so the last branch is vmline.
void Reader::dataGroup(const Word& word)
{
    if (word.name == "vellmarchlist") {
        if (!word.hasParameter || word.parameter < 1)
            fail("its list data has no version");
        if (word.parameter > kListDataVersion)
            fail("written by a newer version of the program (list data version " + std::to_string(word.parameter) +
                 "; this one reads version " + std::to_string(kListDataVersion) + ")");
        // The version must precede any paragraph or text, so that no line is read before the
        // data's format is known.
        if (m_versionSeen || !m_file.paragraphs.empty() || !m_paragraph.runs.empty())
            fail("its list data's version is not at its start");
        if (!trimmed(readData()).empty())
            fail("its list data's version is damaged");
        m_versionSeen = true;
        return;
    }
    if (!m_versionSeen)
        fail("it holds list data without its version");
    if (word.name == "vmtable") {
        // Tables must come as 0, 1, 2 and so on, since a run refers to a table by its position in
        // m_file.tables.
        if (!word.hasParameter || word.parameter != static_cast<long>(m_file.tables.size()))
            fail("its table " + std::to_string(word.parameter) + " is out of order");
        const std::string data = readData();
        // The first line end parts the name from the table's text, which may contain further ones.
        const std::size_t end = data.find('\n');
        if (end == std::string::npos)
            fail("its table " + std::to_string(word.parameter) + " has no name");
        m_file.tables.push_back(TableText{data.substr(0, end), data.substr(end + 1)});
        return;
    }
    const std::string data = readData();
    if (word.name == "vmrun")
        runGroup(data);
    else
        lineGroup(data);
}

// Five words are required, namely kind, ward, time, season and 0 or 1, with up to two table names
// after them. The role stays unset here; lineGroup() fills it in on its own copy.
void Reader::runGroup(std::string_view text)
{
    const std::vector<std::string_view> parts = words(text);
    if (parts.size() < 5 || parts.size() > 7)
        failLine("its run is damaged ('" + std::string(text) + "')");
    Origin origin;
    const auto run = runFromKey(parts[0]);
    const auto ward = wardFromKey(parts[1]);
    const auto time = timeFromKey(parts[2]);
    const auto season = seasonFromKey(parts[3]);
    if (!run)
        failLine("its run is of an unknown kind '" + std::string(parts[0]) + "'");
    if (!ward)
        failLine("its run is in an unknown ward '" + std::string(parts[1]) + "'");
    if (!time)
        failLine("its run is at an unknown time '" + std::string(parts[2]) + "'");
    if (!season)
        failLine("its run is in an unknown season '" + std::string(parts[3]) + "'");
    if (parts[4] != "0" && parts[4] != "1")
        failLine("its run's one element more is neither 0 nor 1");
    origin.run = *run;
    origin.ward = *ward;
    origin.time = *time;
    origin.season = *season;
    origin.addOne = parts[4] == "1";
    // A new run starts without tables, so it cannot inherit those of the run before.
    m_runTable = -1;
    m_runItems = {};
    // A street scene names its one table (tN); a pickpocket run its common items (cN) and its
    // valuables (vN), either or both, in that order.
    for (std::size_t i = 5; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        const char tag = part.empty() ? '\0' : part[0];
        const auto index = number(part.substr(part.empty() ? 0 : 1));
        const bool street = origin.run == RunKind::StreetScene;
        // Picks where the index goes, or null where the tag does not fit. For a pickpocket run "c0
        // v1" sets common to 0 and valuables to 1, while "v1 c0" fails at c0 because common items
        // may only stand first.
        int* slot = tag == 't' && street && i == 5                                ? &m_runTable
                    : tag == 'c' && !street && i == 5                             ? &m_runItems.common
                    : tag == 'v' && !street && m_runItems.valuables < 0 && i <= 6 ? &m_runItems.valuables
                                                                                  : nullptr;
        if (!index || (tag != 't' && tag != 'c' && tag != 'v'))
            failLine("its run's table is damaged ('" + std::string(part) + "')");
        // Checked before the slot is used; with two tables read so far, t2 is refused, as the
        // valid indexes are 0 and 1.
        if (*index >= m_file.tables.size())
            failLine("its run uses table " + std::to_string(*index) + ", which the file never defines");
        if (!slot && tag == 't' && !street)
            failLine("its pickpocket run names a street table");
        if (!slot && tag != 't' && street)
            failLine("its street scene names a pocket item table");
        if (!slot)
            failLine("its run's tables are damaged ('" + std::string(text) + "')");
        *slot = static_cast<int>(*index);
    }
    // Stays in force for the generated lines that follow, until another vmrun replaces it.
    m_run = origin;
}

// Reads the role, or "-" for a line with no origin, then the marks: k for kept, s for a secret
// span, u for a typed one. The result waits in m_line for the next paragraph end.
void Reader::lineGroup(std::string_view text)
{
    if (m_line)
        failLine("it has the data of two lines");
    const std::vector<std::string_view> parts = words(text);
    if (parts.empty())
        failLine("its data is damaged (no role)");
    LineData line;
    int table = -1;
    if (parts[0] != "-") {
        const auto role = roleFromKey(parts[0]);
        if (!role)
            failLine("it has an unknown role '" + std::string(parts[0]) + "'");
        if (!m_run)
            failLine("it is a generated line before any run");
        // The line gets copies of the run and its tables, so a later vmrun does not change it.
        line.origin = *m_run;
        line.origin->role = *role;
        table = m_runTable;
        m_lineItems = m_runItems;
    }
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        // A second k is not taken here and fails below as damaged, having no dash.
        if (part == "k" && !line.kept) {
            line.kept = true;
            continue;
        }
        // In "s3-7" the dash is at 2, so one character after the tag gives begin 3 and the rest
        // gives end 7. Whether they fit the text is left to endParagraph().
        const std::size_t dash = part.find('-');
        const auto begin = dash == std::string_view::npos ? std::nullopt : number(part.substr(1, dash - 1));
        const auto end = dash == std::string_view::npos ? std::nullopt : number(part.substr(dash + 1));
        if ((part[0] != 's' && part[0] != 'u') || !begin || !end)
            failLine("its data is damaged ('" + std::string(part) + "')");
        (part[0] == 's' ? line.secrets : line.typed).push_back({*begin, *end});
    }
    m_line = std::move(line);
    m_lineTable = table;
}

// The order of the tests matters. The program's own groups would otherwise be skipped as starred
// ones, and so would a starred picture group, which has to be refused instead.
void Reader::destination(std::string_view name, const Word& word, bool starred)
{
    if (name == "vellmarchlist" || name == "vmtable" || name == "vmrun" || name == "vmline") {
        if (starred) {
            dataGroup(word);
            return;
        }
    }
    if (const char* refused = refusedContent(name))
        fail(refused);
    if (name == "colortbl") {
        readColourTable();
        return;
    }
    if (starred || isSkippedDestination(name)) {
        skipGroup();
        return;
    }
    // An ordinary group such as {\fs20 text}: the word acts on the state inside the group, which
    // stays open for read() to go on with.
    controlWord(word);
}

void Reader::controlWord(const Word& word)
{
    if (!word.name.empty()) {
        const std::string_view name = word.name;
        if (m_fallback > 0) {
            --m_fallback;
            return;
        }
        if (const char* refused = refusedContent(name))
            fail(refused);
        if (name == "par") {
            endParagraph();
        } else if (name == "line") {
            // A line break within a paragraph becomes U+2028 in its text; it does not start a new
            // paragraph.
            character(0x2028);
        } else if (name == "tab") {
            character('\t');
        } else if (name == "u" && word.hasParameter) {
            long value = word.parameter;
            if (value < 0)
                value += 65536;
            unit(static_cast<char16_t>(std::clamp(value, 0L, 65535L)));
            m_fallback = m_state.skip;
        } else if (name == "uc") {
            m_state.skip = static_cast<int>(std::clamp(word.hasParameter ? word.parameter : 1, 0L, 16L));
        } else if (name == "fs") {
            // Without a positive parameter the size returns to the default. The cap of 3276 half
            // points matches the 1638 points of sizeNow().
            m_state.halfPoints = word.hasParameter && word.parameter > 0
                                     ? static_cast<int>(std::min(word.parameter, 3276L))
                                     : kRtfDefaultSize * 2;
        } else if (name == "cf") {
            m_state.colour = static_cast<int>(std::clamp(word.hasParameter ? word.parameter : 0, 0L, 100000L));
        } else if (name == "plain") {
            m_state.halfPoints = kRtfDefaultSize * 2;
            m_state.colour = 0;
        } else if (name == "bin") {
            fail("it holds binary data");
        } else if (name == "emdash") {
            character(0x2014);
        } else if (name == "endash") {
            character(0x2013);
        } else if (name == "lquote") {
            character(0x2018);
        } else if (name == "rquote") {
            character(0x2019);
        } else if (name == "ldblquote") {
            character(0x201c);
        } else if (name == "rdblquote") {
            character(0x201d);
        } else if (name == "bullet") {
            character(0x2022);
        } else if (name == "emspace") {
            character(0x2003);
        } else if (name == "enspace") {
            character(0x2002);
        }
        // Every other word is formatting the pane does not carry (bold, fonts, margins...).
        return;
    }
    const char symbol = word.symbol;
    if (symbol == '\'') {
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
        character(fromCp1252(static_cast<unsigned char>(high * 16 + low)));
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
    // With \r\n after the backslash, the \r ends the paragraph and read() passes over the \n, so
    // there is one mark and not two.
    case '\n':
    case '\r':
        endParagraph(); // an escaped line end is \par
        break;
    default:
        break; // \- (optional hyphen), \| and \: (formula and index marks)
    }
}

// Runs to the brace that closes the document, then settles what is left over: trailing bytes, a
// last paragraph without a mark, and the line data of a file that has no version.
ListFile Reader::read()
{
    // The caller saw "{\rtf".
    ++m_at;
    while (m_at < m_in.size() && !m_ended) {
        const char c = m_in[m_at];
        if (c == '{') {
            ++m_at;
            openGroup();
            // A group's first word says whether it is a destination of its own.
            std::size_t at = m_at;
            while (at < m_in.size() && (m_in[at] == '\r' || m_in[at] == '\n'))
                ++at;
            if (at < m_in.size() && m_in[at] == '\\') {
                m_at = at;
                // Remembered so that a symbol can be read again as text; consumed here, the \{ in
                // {\{a} would be lost.
                const std::size_t before = m_at;
                Word first = readControl();
                bool starred = false;
                if (first.name.empty() && first.symbol == '*') {
                    starred = true;
                    while (m_at < m_in.size() && (m_in[m_at] == '\r' || m_in[m_at] == '\n' || m_in[m_at] == ' '))
                        ++m_at;
                    if (m_at < m_in.size() && m_in[m_at] == '\\') {
                        first = readControl();
                    } else {
                        // A star with no control word after it names nothing, so the group is
                        // skipped like an unknown destination.
                        skipGroup();
                        continue;
                    }
                }
                if (!first.name.empty()) {
                    destination(first.name, first, starred);
                } else if (starred) {
                    skipGroup();
                } else {
                    m_at = before; // a symbol such as \{ is text
                }
            }
            continue;
        }
        if (c == '}') {
            ++m_at;
            closeGroup();
            continue;
        }
        if (c == '\\') {
            const Word word = readControl();
            controlWord(word);
            continue;
        }
        // Fallback characters must be counted one by one, and a waiting high surrogate must be
        // flushed by character(), so either one rules out the quick way. Bytes from 0x80 up fail
        // the range test whether char is signed or not.
        if (c >= 0x20 && c < 0x7f && m_fallback == 0 && m_high == 0) {
            // Most of a list is plain ASCII between its control words: taken a run at a time.
            std::size_t end = m_at + 1;
            while (end < m_in.size() && m_in[end] >= 0x20 && m_in[end] < 0x7f && m_in[end] != '\\' &&
                   m_in[end] != '{' && m_in[end] != '}')
                ++end;
            plain(m_in.substr(m_at, end - m_at));
            m_at = end;
            continue;
        }
        ++m_at;
        // Line ends in the file are layout, not text, and do not use up a fallback character
        // either.
        if (c == '\r' || c == '\n')
            continue;
        if (c == '\0')
            fail("it holds binary data");
        if (m_fallback > 0) {
            --m_fallback;
            continue;
        }
        character(fromCp1252(static_cast<unsigned char>(c)));
    }
    // The input ran out before the outermost brace closed.
    if (!m_ended)
        fail("it is cut short");
    // Blanks, line ends and zero bytes may follow the closing brace; anything else is refused.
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
    // Without a version no line data can have been read, so the line vectors hold nothing but
    // defaults and are emptied.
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
            // An empty line has no text to follow, so its mark keeps the format it was read with.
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
