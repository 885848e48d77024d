/*
 * Turns the text of a street table into a LoadedTable, and a WardTable back into such text. Parser
 * reads line by line, the ward first and then rows under their sections, and stops at the first
 * fault with a TableError giving file, line and column. It records places in growing strings as
 * offsets; the LoadedTable constructor joins the sections and only then turns the offsets into
 * views. appendRow writes the notation that rowLine and step read, so a change to one side needs
 * the same change to the other.
 */
#include "streetscene/TableFile.h"

#include "app/core/Decimal.h"
#include "app/core/Utf.h"
#include "streetscene/Rollers.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

namespace streetscene {

namespace {

using core::tabletext::appendEscaped;
using core::tabletext::isBlank;
using core::tabletext::lowered;
using core::tabletext::quoted;
using core::tabletext::trimmed;

// Shown in the message for an unknown step; a step added to Parser::step belongs here too.
constexpr std::string_view kAcceptedSteps =
    "{guild}, {thief P% L-H}, {level L-H}, {good}, {dead P%}, {evil}, {secret TEXT}";
// Levels stay well inside an int, so that a range's size never overflows.
constexpr int kMaxLevel = 999999;

using core::columnAt;

// A step as parsed: its text is a stretch of its section's texts.
struct ParsedStep {
    // Offsets rather than a view, because the section's string may move as later rows are added to
    // it.
    StepKind kind = StepKind::Text;
    std::size_t from = 0, size = 0; // Text only
    // By kind: a thief has chance, lowest and highest level; a level has lowest and highest in a
    // and b; a dead has its chance in a. The other kinds leave them at zero.
    int a = 0, b = 0, c = 0;
};

struct ParsedRow {
    std::size_t first = 0, firstSize = 0; // into the section's texts
    // Its last step isn't stored: the row ends where the next row's steps begin, or at the end of
    // the section's steps.
    std::size_t steps = 0;                // its first step in the section's steps
};

// The rows of one section as the table keeps them: every text in one string, every step in
// one list, so that the table takes them over as they are, a string and a list a section.
struct ParsedSection {
    std::string texts;
    std::vector<ParsedStep> steps;
    std::vector<ParsedRow> rows;

    bool empty() const { return rows.empty(); }
};

} // namespace

struct LoadedTable::Parsed {
    core::Ward ward = core::Ward::North;
    int wardLine = 0;
    std::array<ParsedSection, 3> sections; // day, any, night
};

namespace {

// The values index Parsed::sections, and their order is the order of the rows in the finished
// table, on which its row numbers rest.
enum Section { Day, Any, Night };

// Good for one parse, which moves the result out. It keeps a view of the text and a reference to
// the file name, so both must outlive it.
class Parser {
public:
    Parser(std::string_view text, const std::string& file) : m_text(text), m_file(file) {}

    LoadedTable::Parsed parse();

private:
    // at counts bytes from the start of m_line, not from the trimmed content, so callers holding a
    // piece of the line first work out its offset there.
    [[noreturn]] void fail(std::size_t at, std::string text) const
    {
        throw TableError(m_file, m_lineNumber, columnAt(m_line, at), std::move(text));
    }

    void wardLine(std::string_view line);
    void sectionLine(std::string_view line);
    void rowLine();
    void step(std::size_t open, std::size_t close, ParsedSection& section);
    int chance(std::string_view word, std::size_t at) const;
    std::pair<int, int> range(std::string_view word, std::size_t at) const;

    std::string_view m_text;
    const std::string& m_file;
    std::string_view m_line; // the line being read, without its line break
    int m_lineNumber = 0;
    // Empty until a ward is accepted; then the line it stood on, for the message about a second
    // one.
    std::optional<int> m_wardLine;
    // Empty until the first section heading, which is what tells a ward line from a row.
    std::optional<Section> m_section;
    // Counts over all sections together.
    int m_rows = 0;
    LoadedTable::Parsed m_parsed;
};

LoadedTable::Parsed Parser::parse()
{
    core::checkTableText(m_text, m_file);
    core::tabletext::forEachContentLine(m_text, m_line, m_lineNumber, [this](std::string_view content) {
        // A line in square brackets is a heading wherever it stands, so a row can't both begin
        // with '[' and end with ']'. After the first heading a 'ward:' line is a row like any
        // other.
        if (content.front() == '[' && content.back() == ']')
            sectionLine(content);
        else if (!m_section)
            wardLine(content);
        else
            rowLine();
    });
    // Every content line before a ward either sets it or fails, so this is reached only by a file
    // with no content lines at all.
    if (!m_wardLine)
        throw TableError(m_file, m_lineNumber, 1, "no 'ward:' line: name the ward, such as 'ward: dock'");
    const auto& sections = m_parsed.sections;
    // Rows under [any] serve both day and night; without them [day] and [night] must each have
    // one. This also keeps the table's dieSize, day plus any rows, above zero.
    if (sections[Day].empty() && sections[Any].empty())
        throw TableError(m_file, m_lineNumber, 1, "no rows by day: give rows under [day] or [any]");
    if (sections[Any].empty() && sections[Night].empty())
        throw TableError(m_file, m_lineNumber, 1, "no rows by night: give rows under [any] or [night]");
    return std::move(m_parsed);
}

void Parser::wardLine(std::string_view content)
{
    const std::size_t at = static_cast<std::size_t>(content.data() - m_line.data());
    const std::size_t colon = content.find(':');
    if (colon == std::string_view::npos || lowered(trimmed(content.substr(0, colon))) != "ward")
        fail(at, "expected 'ward: NAME' or a section ([day], [any] or [night]) before the rows");
    if (m_wardLine)
        fail(at, "a second 'ward:' line (the first is on line " + std::to_string(*m_wardLine) + ")");
    const std::string_view value = trimmed(content.substr(colon + 1));
    // An empty value has no character of its own to point at, so the column is the one just after
    // the colon.
    const std::size_t valueAt =
        value.empty() ? at + colon + 1 : static_cast<std::size_t>(value.data() - m_line.data());
    if (value.empty())
        fail(valueAt, "no ward after 'ward:' (accepted: " + core::listedKeys(core::kWardNames) + ")");
    if (const auto ward = core::valueOfKey(core::kWardNames, value)) {
        m_parsed.ward = *ward;
        m_parsed.wardLine = m_lineNumber;
        m_wardLine = m_lineNumber;
        return;
    }
    fail(valueAt,
         "unknown ward '" + std::string(value) + "' (accepted: " + core::listedKeys(core::kWardNames) + ")");
}

void Parser::sectionLine(std::string_view content)
{
    const std::size_t at = static_cast<std::size_t>(content.data() - m_line.data());
    // Both brackets are known to be there, so the size is at least 2 and the subtraction can't
    // wrap; '[]' gives an empty name and fails below.
    const std::string name = lowered(trimmed(content.substr(1, content.size() - 2)));
    Section section = Day;
    if (name == "day")
        section = Day;
    else if (name == "any")
        section = Any;
    else if (name == "night")
        section = Night;
    else
        fail(at, "unknown section '" + std::string(content) + "' (accepted: [day], [any], [night])");
    if (!m_wardLine)
        fail(at, "no 'ward:' line before the first section: name the ward, such as 'ward: dock'");
    // A heading may come again later in the file: its rows are added to those the section has
    // already.
    m_section = section;
}

int Parser::chance(std::string_view word, std::size_t at) const
{
    const std::string shown = quoted(word);
    // The size test turns away a lone '%', which would otherwise pass as a chance of 0.
    if (word.size() < 2 || word.back() != '%')
        fail(at, "bad chance " + shown + ": write a chance such as 10%");
    word.remove_suffix(1);
    int value = 0;
    for (char c : word) {
        if (c < '0' || c > '9')
            fail(at, "bad chance " + shown + ": write a chance such as 10%");
        value = value * 10 + (c - '0');
        // Tested at each digit, so value is at most 100 before it is multiplied and can't overflow
        // however long the word is.
        if (value > 100)
            fail(at, "bad chance " + shown + ": a chance is 0% to 100%");
    }
    return value;
}

// Splits at the first dash, so '-3' fails for want of a first number and '1-2-3' fails on the dash
// left in '2-3'. Equal ends such as '5-5' are accepted.
std::pair<int, int> Parser::range(std::string_view word, std::size_t at) const
{
    const std::string shown = quoted(word);
    const std::size_t dash = word.find('-');
    const auto number = [&](std::string_view digits) {
        if (digits.empty())
            fail(at, "bad range " + shown + ": write a range of levels such as 1-6");
        int value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9')
                fail(at, "bad range " + shown + ": write a range of levels such as 1-6");
            value = value * 10 + (c - '0');
            // As with the chance, the test at each digit stops a long number before it can
            // overflow.
            if (value > kMaxLevel)
                fail(at, "bad range " + shown + ": levels go up to " + std::to_string(kMaxLevel));
        }
        return value;
    };
    // Must come before the split: with no dash both substr calls would return the whole word, and
    // '5' would pass as 5-5.
    if (dash == std::string_view::npos)
        fail(at, "bad range " + shown + ": write a range of levels such as 1-6");
    const int lowest = number(word.substr(0, dash));
    const int highest = number(word.substr(dash + 1));
    if (lowest > highest)
        fail(at, "bad range " + shown + ": the lowest level is above the highest");
    return {lowest, highest};
}

// A step other than a secret, from its opening brace to its closing one.
void Parser::step(std::size_t open, std::size_t close, ParsedSection& section)
{
    const auto words = core::tabletext::stepWords(m_line, open, close); // and where each begins
    const std::string_view whole = m_line.substr(open, close - open + 1);
    // Empty braces give an empty keyword, which matches no step and ends in the unknown-step
    // message.
    const std::string keyword = words.empty() ? std::string() : lowered(words.front().first);
    // The step's words after its name: exactly so many, or an error showing the step written well.
    const auto arguments = [&](std::size_t count, std::string_view needs, std::string_view example) {
        // Called only once a keyword has matched, so words isn't empty and the subtraction can't
        // wrap.
        if (words.size() - 1 == count)
            return;
        // Too many words point at the first one over, too few at the closing brace: '{thief 10%}'
        // is reported at its '}'.
        fail(words.size() - 1 > count ? words[count + 1].second : close,
             "'" + keyword + "' " +
                 (count == 0 ? std::string("takes nothing more") : "needs " + std::string(needs)) +
                 ", as in " + std::string(example));
    };
    ParsedStep made;
    if (keyword == "guild" || keyword == "good" || keyword == "evil") {
        arguments(0, {}, "{" + keyword + "}");
        made.kind = keyword == "guild"  ? StepKind::Guild
                    : keyword == "good" ? StepKind::Good
                                        : StepKind::Evil;
    } else if (keyword == "thief") {
        arguments(2, "a chance and a range of levels", "{thief 10% 1-6}");
        made.kind = StepKind::Thief;
        made.a = chance(words[1].first, words[1].second);
        std::tie(made.b, made.c) = range(words[2].first, words[2].second);
    } else if (keyword == "level") {
        arguments(1, "a range of levels", "{level 1-6}");
        made.kind = StepKind::Level;
        std::tie(made.a, made.b) = range(words[1].first, words[1].second);
    } else if (keyword == "dead") {
        arguments(1, "a chance", "{dead 10%}");
        made.kind = StepKind::Dead;
        made.a = chance(words[1].first, words[1].second);
    } else {
        fail(open, "unknown step '" + std::string(whole) + "' (accepted: " + std::string(kAcceptedSteps) +
                       "; write {{ for a brace)");
    }
    section.steps.push_back(made);
}

// Splits a row into its first text and the steps after it. In an empty section, 'A guard{level
// 1-3} here' leaves the texts 'A guard here', a first text of 7 bytes, a Level step with 1 and 3,
// and a Text step from 7 of size 5.
void Parser::rowLine()
{
    if (++m_rows > kMaxTableRows)
        fail(0, "more than 10000 rows: a table file may hold no more");
    // Written straight into the section: the row's texts onto the end of its texts, its steps
    // onto the end of its steps.
    ParsedSection& section = m_parsed.sections[*m_section];
    std::string& text = section.texts;
    ParsedRow row{text.size(), 0, section.steps.size()};
    std::size_t literal = text.size(); // where the literal being gathered began
    bool inFirst = true;               // still the row's first text
    std::vector<std::size_t> secrets;  // where each open secret began
    // Ends the literal gathered so far. The first call sets the row's first text even when it is
    // empty, as in a row that opens with a step; later empty stretches add no step.
    const auto flush = [&] {
        if (inFirst) {
            row.firstSize = text.size() - literal;
            inFirst = false;
        } else if (text.size() > literal) {
            section.steps.push_back({StepKind::Text, literal, text.size() - literal});
        }
        literal = text.size();
    };
    // The whole line, not the trimmed content, so blanks at either end of a row stay in its text.
    const std::string_view line = m_line;
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        // Doubled braces are tested first, from the left: '{{{good}' is a literal brace and then a
        // step, while '{secret a}}' holds a literal '}' and leaves its secret open.
        const bool doubled = i + 1 < line.size() && line[i + 1] == c;
        if (c == '{' && doubled) {
            text += '{';
            i += 2;
        } else if (c == '{') {
            std::size_t secretText = 0;
            const auto opening = core::tabletext::secretOpening(line, i, secretText);
            if (opening == core::tabletext::SecretOpening::NoText)
                fail(i, "'secret' needs its text, as in {secret  (works for the Harbourmaster)}");
            if (opening == core::tabletext::SecretOpening::Text) {
                // The text before the secret must become its own piece first, or it would end up
                // inside the secret.
                flush();
                section.steps.push_back({StepKind::Secret});
                secrets.push_back(i);
                // Goes on with the secret's text as ordinary row content, so steps, doubled braces
                // and further secrets work inside it.
                i = secretText;
                continue;
            }
            // The first '}' closes a step, so nothing nests in one. In '{secret {guild}}' it takes
            // the guild's brace, and the last one is then read alone and ends the secret.
            const std::size_t close = line.find('}', i + 1);
            if (close == std::string_view::npos)
                fail(i, "unbalanced '{': no '}' closes it on this line (write {{ for a brace)");
            flush();
            step(i, close, section);
            i = close + 1;
        } else if (c == '}' && doubled) {
            text += '}';
            i += 2;
        } else if (c == '}') {
            if (secrets.empty())
                fail(i, "unbalanced '}': no '{' opens it (write }} for a brace)");
            flush();
            section.steps.push_back({StepKind::EndSecret});
            // Secrets close innermost first; the offsets left over tell the message below where to
            // point.
            secrets.pop_back();
            ++i;
        } else {
            text += c;
            ++i;
        }
    }
    if (!secrets.empty())
        fail(secrets.back(), "unbalanced '{secret': no '}' closes it on this line");
    // Takes the text after the last step, or the whole row where there was no step.
    flush();
    section.rows.push_back(row);
}

} // namespace

// Joins the three sections into one string, one step list and one row list. The views made here
// point into this object's own members, so they hold only while those stay unchanged and in place.
LoadedTable::LoadedTable(Parsed&& parsed, std::string fileName, std::string fileText)
    : core::TableSource{core::TableKind::Street, std::move(fileName), std::move(fileText)}, m_ward(parsed.ward),
      m_wardLine(parsed.wardLine)
{
    // The sections' texts and steps one after the other, day, any, night; the views into them
    // are made once everything has its place.
    std::size_t textBytes = 0, stepCount = 0, rowCount = 0;
    for (const ParsedSection& section : parsed.sections) {
        textBytes += section.texts.size();
        stepCount += section.steps.size();
        rowCount += section.rows.size();
    }
    m_texts.reserve(textBytes);
    m_steps.reserve(stepCount);
    m_rows.reserve(rowCount);
    // Where each section begins in the joined lists. If the day texts take 40 bytes, an offset of
    // 7 in the next section becomes 47.
    std::vector<std::size_t> textBase, stepBase;
    for (const ParsedSection& section : parsed.sections) {
        textBase.push_back(m_texts.size());
        stepBase.push_back(m_steps.size());
        m_texts += section.texts;
        for (const ParsedStep& step : section.steps)
            m_steps.push_back({step.kind, {}, step.a, step.b, step.c});
    }
    const std::string_view texts = m_texts;
    for (std::size_t k = 0; k < parsed.sections.size(); ++k) {
        const ParsedSection& section = parsed.sections[k];
        // Only Text steps get a view; the others keep the empty one they were made with.
        for (std::size_t i = 0; i < section.steps.size(); ++i)
            if (section.steps[i].kind == StepKind::Text)
                m_steps[stepBase[k] + i].text =
                    texts.substr(textBase[k] + section.steps[i].from, section.steps[i].size);
        for (std::size_t r = 0; r < section.rows.size(); ++r) {
            const ParsedRow& place = section.rows[r];
            // With rows starting at steps 0 and 2 out of 5, the first holds steps 0 and 1 and the
            // second 2 to 4.
            const std::size_t end =
                r + 1 < section.rows.size() ? section.rows[r + 1].steps : section.steps.size();
            Row row{texts.substr(textBase[k] + place.first, place.firstSize)};
            row.held = std::span<const Step>(m_steps).subspan(stepBase[k] + place.steps, end - place.steps);
            m_rows.push_back(row);
        }
    }
    const int day = static_cast<int>(parsed.sections[Day].rows.size());
    const int any = static_cast<int>(parsed.sections[Any].rows.size());
    // With 3 day, 5 any and 4 night rows, dieSize is 8 and nightShift 3: rows 1 to 3 are day, 4 to
    // 8 any and 9 to 12 night, as writeTable divides them.
    m_table = WardTable{"", day + any, m_rows, day};
}

// The parsed result holds offsets and strings of its own, and the table gets copies of the name
// and the text, so the caller's buffers may go afterwards.
std::shared_ptr<const LoadedTable> parseTable(std::string_view text, const std::string& name)
{
    Parser parser(text, name);
    return std::make_shared<const LoadedTable>(parser.parse(), name, std::string(text));
}

std::shared_ptr<const LoadedTable> readTable(const std::string& path, core::ReadRule rule)
{
    const std::string text = core::readTableText(path, rule);
    // The path doubles as the table's name, so messages show the file as the caller wrote it.
    return parseTable(text, path);
}

std::string tableFileName(core::Ward ward)
{
    return std::string(core::namesOf(ward).key) + ".txt";
}

namespace {

void appendChance(std::string& out, int percent)
{
    core::appendDecimal(out, percent);
    out += '%';
}

void appendRange(std::string& out, int lowest, int highest)
{
    core::appendDecimal(out, lowest);
    out += '-';
    core::appendDecimal(out, highest);
}

// Texts go through appendEscaped so that their braces aren't read back as steps. A step kind with
// no case here would vanish from the file without a message.
void appendRow(std::string& out, const Row& row)
{
    appendEscaped(out, row.first);
    for (const Step& step : row.further()) {
        switch (step.kind) {
        case StepKind::Text:
            appendEscaped(out, step.text);
            break;
        case StepKind::Guild:
            out += "{guild}";
            break;
        case StepKind::Thief:
            out += "{thief ";
            appendChance(out, step.a);
            out += ' ';
            appendRange(out, step.b, step.c);
            out += '}';
            break;
        case StepKind::Level:
            out += "{level ";
            appendRange(out, step.a, step.b);
            out += '}';
            break;
        case StepKind::Good:
            out += "{good}";
            break;
        case StepKind::Dead:
            out += "{dead ";
            appendChance(out, step.a);
            out += '}';
            break;
        case StepKind::Evil:
            out += "{evil}";
            break;
        case StepKind::Secret:
            // This blank only parts the word from its text; a text that begins with a blank of its
            // own comes out with two.
            out += "{secret ";
            break;
        case StepKind::EndSecret:
            out += '}';
            break;
        }
    }
    out += '\n';
}

} // namespace

std::string writeTable(const WardTable& table, core::Ward ward)
{
    std::string out = "# Street scenes for ";
    out += core::namesOf(ward).scenePhrase;
    out += ": the program's own table.\n"
           "# Rows under [day] come up by day only, under [any] at any hour, under [night] by\n"
           "# night only. {guild}, {thief P% L-H}, {level L-H}, {good}, {dead P%} and {evil} roll\n"
           "# a detail; {secret TEXT} is left out of the players' copy; {{ and }} are braces.\n"
           "ward: ";
    out += core::namesOf(ward).key;
    out += '\n';
    // Both ends are included and numbers start at 1. A section without rows has its end just below
    // its start, so it gets its heading and nothing under it.
    const struct {
        std::string_view title;
        int from, to; // row numbers
    } sections[] = {{"[day]", 1, table.nightShift},
                    {"[any]", table.nightShift + 1, table.dieSize},
                    {"[night]", table.dieSize + 1, table.rowCount()}};
    for (const auto& section : sections) {
        out += '\n';
        out += section.title;
        out += '\n';
        for (int number = section.from; number <= section.to; ++number)
            appendRow(out, table.at(number));
    }
    return out;
}

} // namespace streetscene
