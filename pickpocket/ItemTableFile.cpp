/*
 * Reads a d100 item table from text into the rows of a LoadedItemTable, and writes rows of either
 * kind back as text in that form. Parser walks the content lines: a line that begins with a digit
 * is a row, and the rest must be the one 'table:' line, which has to come before the rows. While
 * parsing, a row holds offsets into one shared string and one shared list of secrets;
 * LoadedItemTable takes both over and then makes its views into them. An array with one entry for
 * each number of the die finds overlaps as rows arrive and gaps once the last has been read.
 * Errors in the table's content are thrown as core::TableError with a line and column, so no
 * partly read table comes out.
 */
#include "pickpocket/ItemTableFile.h"

#include "app/core/Decimal.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace pickpocket {

namespace {

using core::tabletext::appendEscaped;
using core::tabletext::isBlank;
using core::tabletext::lowered;
using core::tabletext::quoted;
using core::tabletext::trimmed;

// The steps that draw something, of which a valuable holds one at most; a secret draws nothing
// and may stand beside one, or hold it.
constexpr std::string_view kDrawingSteps = "{purse N}, {amount L-H}";
constexpr std::string_view kAcceptedSteps = "{purse N}, {amount L-H}, {secret TEXT}";
constexpr std::string_view kRowExample = "'01-05 A silver thimble'";
constexpr int kDie = 100;
constexpr int kCoinKinds = 5; // cp, sp, gp, ep, pp
// An amount is drawn by random_number(lowest, highest), whose count of outcomes is an int.
constexpr std::int64_t kMaxAmount = std::numeric_limits<std::int32_t>::max();

// Takes a plain char and compares it with the ASCII digits, so bytes above 127 and the locale play
// no part. The callers that subtract '0' from a digit rely on this test having passed.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "05-10", "67": as the file writes bands, two digits at least.
std::string bandText(int low, int high)
{
    // Pads only numbers below 10: 5 gives "05", 67 stays "67" and 100 keeps its three digits, so
    // the whole die is written "01-100".
    const auto padded = [](std::string& out, int n) {
        if (n < 10)
            out += '0';
        core::appendDecimal(out, n);
    };
    std::string out;
    padded(out, low);
    if (high != low) {
        out += '-';
        padded(out, high);
    }
    return out;
}

// A text of the row, as the parse gathers it: where it lies in the table's texts.
struct Piece {
    // Offsets and not a view, because the string they point into grows with each row and may move
    // its characters. When a piece stands for secrets, the two numbers count spans in the list of
    // secrets instead of characters.
    std::size_t from = 0, size = 0;
};

// coinKinds is set only for Coins, lowest and highest only for Amount. A row without a step keeps
// its whole text in before and leaves after empty.
struct ParsedRow {
    int low = 0, high = 0;
    int line = 0, column = 0; // of its band
    Valuable kind = Valuable::Fixed;
    int coinKinds = 0;
    int lowest = 0, highest = 0;
    Piece before, after;
    Piece secrets; // into the table's secrets, as ValuableRow::secrets places them
};

} // namespace

struct LoadedItemTable::Parsed {
    ItemTableKind kind = ItemTableKind::Common;
    int tableLine = 0;
    std::string texts;
    std::vector<core::Span> secrets; // every row's, one after the other
    std::vector<ParsedRow> rows;     // in the order of their bands
};

namespace {

// Serves for one parse, since parse() moves the result out. It keeps a view of the text and a
// reference to the file name, so both must outlive it.
class Parser {
public:
    Parser(std::string_view text, const std::string& file) : m_text(text), m_file(file) {}

    LoadedItemTable::Parsed parse();

private:
    // Places the error in the line being read: at is an offset into m_line, not into the content
    // or word a caller is working on. It does not return, so the callers carry on as if the check
    // had passed.
    [[noreturn]] void fail(std::size_t at, std::string text) const
    {
        throw core::TableError(m_file, m_lineNumber, core::columnAt(m_line, at), std::move(text));
    }

    // Subtracts pointers, so the part must be a view into m_line itself; a copy, or a view of
    // another string, would give a meaningless offset.
    std::size_t placeOf(std::string_view part) const
    {
        return static_cast<std::size_t>(part.data() - m_line.data());
    }
    void tableLine(std::string_view content);
    void rowLine(std::string_view content);
    std::size_t band(std::string_view content, ParsedRow& row);
    void text(std::size_t from, ParsedRow& row);
    void step(std::size_t open, std::size_t close, ParsedRow& row);
    std::int64_t number(std::string_view digits, std::size_t at, std::string_view shown) const;
    void checkCover() const;

    std::string_view m_text;
    const std::string& m_file;
    std::string_view m_line; // the line being read, without its line break
    int m_lineNumber = 0;
    // Both the sign that the table has been named and the line that the message about a second
    // 'table:' line refers to.
    std::optional<int> m_tableLine;
    // Which row has each number of the die, by its place in m_parsed.rows; -1 for none yet.
    std::array<int, kDie + 1> m_owner{};
    std::vector<ParsedRow> m_rows; // in file order
    LoadedItemTable::Parsed m_parsed;
};

LoadedItemTable::Parsed Parser::parse()
{
    core::checkTableText(m_text, m_file);
    // Zero is the place of the first row, so the array's zeroed start would make that row the
    // owner of every number. Entry 0 stays at -1, as the die begins at 1.
    m_owner.fill(-1);
    core::tabletext::forEachContentLine(m_text, m_line, m_lineNumber, [this](std::string_view content) {
        if (isDigit(content.front()))
            rowLine(content);
        else
            tableLine(content);
    });
    if (!m_tableLine)
        throw core::TableError(m_file, m_lineNumber, 1,
                               "no 'table:' line: name the table, 'table: common' or 'table: valuables'");
    if (m_rows.empty())
        throw core::TableError(m_file, m_lineNumber, 1,
                               "no rows: give d100 bands from 01 to 100, such as " +
                                   std::string(kRowExample));
    // Must come before the rows are moved and sorted: the owners are places in m_rows in file
    // order, and both steps would make them point at the wrong row or at none.
    checkCover();
    m_parsed.rows = std::move(m_rows);
    // The bands have been shown not to overlap, so no two rows share a lowest number and the order
    // is fully settled.
    std::sort(m_parsed.rows.begin(), m_parsed.rows.end(),
              [](const ParsedRow& a, const ParsedRow& b) { return a.low < b.low; });
    return std::move(m_parsed);
}

// Receives each content line that does not begin with a digit, so a stray line lands here too.
// What the message says was expected depends on whether the table has been named already: a row
// after that, the 'table:' line before it.
void Parser::tableLine(std::string_view content)
{
    const std::size_t at = placeOf(content);
    const std::size_t colon = content.find(':');
    if (colon == std::string_view::npos || lowered(trimmed(content.substr(0, colon))) != "table")
        fail(at, m_tableLine ? "expected a row: a d100 band and its text, such as " + std::string(kRowExample)
                             : std::string("expected 'table: common' or 'table: valuables' before the rows"));
    if (m_tableLine)
        fail(at, "a second 'table:' line (the first is on line " + std::to_string(*m_tableLine) + ")");
    const std::string_view value = trimmed(content.substr(colon + 1));
    // An empty value has no dependable place of its own in the line, so its error points just
    // after the colon.
    const std::size_t valueAt = value.empty() ? at + colon + 1 : placeOf(value);
    const std::string accepted = " (accepted: " + core::listedKeys(kItemTableNames) + ")";
    if (value.empty())
        fail(valueAt, "no table after 'table:'" + accepted);
    const auto kind = core::valueOfKey(kItemTableNames, value);
    if (!kind)
        fail(valueAt, "unknown table '" + std::string(value) + "'" + accepted);
    m_parsed.kind = *kind;
    m_parsed.tableLine = m_lineNumber;
    m_tableLine = m_lineNumber;
}

// The caller must have checked that digits holds digits only; an empty text would give 0. The word
// to be shown is passed apart from the digits, so that an error in one end of "1-99999999999"
// quotes the whole of it.
std::int64_t Parser::number(std::string_view digits, std::size_t at, std::string_view shown) const
{
    std::int64_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        // Tested after each digit, so the value never grows far past the limit and a number of any
        // length cannot overflow the 64 bits.
        if (value > kMaxAmount)
            fail(at,
                 "bad amount '" + std::string(shown) + "': a count goes up to " + std::to_string(kMaxAmount));
    }
    return value;
}

// The band at the start of a row; returns where what follows it begins.
std::size_t Parser::band(std::string_view content, ParsedRow& row)
{
    const std::size_t at = placeOf(content);
    std::size_t end = 0;
    while (end < content.size() && !isBlank(content[end]))
        ++end;
    const std::string_view word = content.substr(0, end);
    const std::string shown = quoted(word);
    const std::string advice = ": write a band of the d100 such as 01-05, or 67 for one number";
    // Without a dash this is npos, and the first substr below then takes the whole word: "67"
    // gives 67 for both ends, while "01-05" gives 1 and 5. In "1-2-3" the second side is "2-3",
    // which fails as not being digits.
    const std::size_t dash = word.find('-');
    const auto side = [&](std::string_view digits) {
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit))
            fail(at, "bad band " + shown + advice);
        int value = 0;
        // Leading zeros are harmless: "005" is read as 5. The check inside the loop stops a long
        // number at the digit that takes it past the die, before the int can overflow.
        for (char c : digits) {
            value = value * 10 + (c - '0');
            if (value > kDie)
                fail(at, "bad band " + shown + ": a d100 roll is 1 to 100");
        }
        if (value < 1)
            fail(at, "bad band " + shown + ": a d100 roll is 1 to 100");
        return value;
    };
    row.low = side(word.substr(0, dash));
    row.high = dash == std::string_view::npos ? row.low : side(word.substr(dash + 1));
    if (row.low > row.high)
        fail(at, "bad band " + shown + ": its first number is above its last");
    row.line = m_lineNumber;
    row.column = core::columnAt(m_line, at);

    // A number of the die has one row: the first row that has it is named.
    for (int n = row.low; n <= row.high; ++n) {
        // For a row 01-10 followed by 05-20, the first number already owned is 5. The loop below
        // then runs on while the same row owns the next number, up to 10, and the message says
        // that both have 05-10.
        const int owner = m_owner[static_cast<std::size_t>(n)];
        if (owner < 0)
            continue;
        const ParsedRow& other = m_rows[static_cast<std::size_t>(owner)];
        int last = n;
        while (last < row.high && m_owner[static_cast<std::size_t>(last + 1)] == owner)
            ++last;
        fail(at, "band " + shown + " overlaps '" + bandText(other.low, other.high) + "' on line " +
                     std::to_string(other.line) + " (both have " + bandText(n, last) + ")");
    }
    // The row is not in m_rows yet; its size is the place the row gets when rowLine adds it.
    // Nothing may be added to m_rows in between. A failure in the row's text leaves an owner
    // without a row, but it also ends the parse.
    for (int n = row.low; n <= row.high; ++n)
        m_owner[static_cast<std::size_t>(n)] = static_cast<int>(m_rows.size());

    std::size_t next = at + end;
    while (next < m_line.size() && isBlank(m_line[next]))
        ++next;
    if (next == m_line.size())
        fail(at + end,
             "no item after the band " + shown + ": write its text, as in " + std::string(kRowExample));
    return next;
}

// band() runs first because it returns where the text begins. The row is added only after both
// parts have been read.
void Parser::rowLine(std::string_view content)
{
    if (!m_tableLine)
        fail(placeOf(content), "expected 'table: common' or 'table: valuables' before the rows");
    ParsedRow row;
    text(band(content, row), row);
    m_rows.push_back(row);
}

// The row's text from where it begins to the end of the line: literal text, braces doubled,
// secrets, and in a valuable one step that draws.
void Parser::text(std::size_t from, ParsedRow& row)
{
    // Rows append to the same string one after another, so the row's text begins at the present
    // end.
    std::string& texts = m_parsed.texts;
    row.before.from = texts.size();
    std::vector<core::Span> marks; // the row's own, so that none is joined to another row's
    Piece* piece = &row.before;
    bool stepped = false;
    // A place in the row as ValuableRow::secrets counts it: in the text before the step, or
    // one more than the text before it and so far into the text after it.
    const auto place = [&] {
        // A step takes up one place, whatever it draws. In "{secret {amount 1-6} gp}" the text
        // before the step is empty, so the secret begins at 0, the step has place 0 and " gp" has
        // places 1 to 3. The secret ends at 0 + 1 + 3 = 4.
        return stepped ? row.before.size + 1 + (texts.size() - row.after.from)
                       : texts.size() - row.before.from;
    };
    std::vector<std::size_t> secrets; // where each open secret began in the line
    std::size_t secretFrom = 0;       // and where the outermost one began in the row
    const std::string_view line = m_line;
    for (std::size_t i = from; i < line.size();) {
        const char c = line[i];
        // Pairs are taken from left to right, before a lone brace is looked at. So "}}}" is a
        // literal brace followed by a closing one, and "{{secret" opens no secret.
        const bool doubled = i + 1 < line.size() && line[i + 1] == c;
        std::size_t secretText = 0;
        if ((c == '{' || c == '}') && doubled) {
            texts += c;
            i += 2;
        } else if (c == '}') {
            if (secrets.empty())
                fail(i, "unbalanced '}': no '{' opens it (write }} for a brace)");
            // Secrets may nest, but only the outermost is marked: an inner one closes without a
            // span, since its text is already covered. The marks of a row therefore come in order
            // and do not overlap.
            secrets.pop_back();
            if (secrets.empty())
                core::markSecret(marks, secretFrom, place());
            ++i;
        } else if (c == '{') {
            // Asked before the checks on steps, because secrets are allowed in both tables and do
            // not count as the one step of a valuable.
            const auto opening = core::tabletext::secretOpening(line, i, secretText);
            if (opening == core::tabletext::SecretOpening::NoText)
                fail(i, "'secret' needs its text, as in {secret  (stolen from the Duke)}");
            if (opening == core::tabletext::SecretOpening::Text) {
                if (secrets.empty())
                    secretFrom = place();
                secrets.push_back(i);
                i = secretText;
                continue;
            }
            if (m_parsed.kind == ItemTableKind::Common)
                fail(i, "a common item is text and {secret TEXT} only (write {{ for a brace; " +
                            std::string(kDrawingSteps) + " are for the valuables table)");
            // The first closing brace ends the step, since a step's words hold no braces of their
            // own.
            const std::size_t close = line.find('}', i + 1);
            if (close == std::string_view::npos)
                fail(i, "unbalanced '{': no '}' closes it on this line (write {{ for a brace)");
            if (stepped)
                fail(i, "a second step: a valuable holds one of " + std::string(kDrawingSteps) + " at most");
            // The text before the step has to have its size, and after its start, by the time
            // place() is next called, because place() counts from both once stepped is set.
            piece->size = texts.size() - piece->from;
            step(i, close, row);
            stepped = true;
            row.after.from = texts.size();
            piece = &row.after;
            i = close + 1;
        } else {
            texts += c;
            ++i;
        }
    }
    // Names the innermost secret still open, the last one in the list.
    if (!secrets.empty())
        fail(secrets.back(), "unbalanced '{secret': no '}' closes it on this line");
    // Closes whichever piece was being filled: after if the row had a step, otherwise before.
    piece->size = texts.size() - piece->from;
    // The start is the size of the shared list before this row's marks are added, so this line
    // must stay ahead of the insert. A row without secrets gets an empty range.
    row.secrets = {m_parsed.secrets.size(), marks.size()};
    m_parsed.secrets.insert(m_parsed.secrets.end(), marks.begin(), marks.end());
}

// open and close are the places of the step's braces in m_line. Fills in the row's kind and
// numbers, and leaves its texts to text().
void Parser::step(std::size_t open, std::size_t close, ParsedRow& row)
{
    const auto words = core::tabletext::stepWords(m_line, open, close); // and where each begins
    const std::string whole(m_line.substr(open, close - open + 1));
    const std::string keyword = words.empty() ? std::string() : lowered(words.front().first);
    // The keyword counts as a word, so two words mean one argument, and words[1] may be read only
    // after this has passed. With too many words the error points at the first extra one, with too
    // few at the closing brace.
    const auto oneArgument = [&](std::string_view needs, std::string_view example) {
        if (words.size() == 2)
            return;
        fail(words.size() > 2 ? words[2].second : close,
             "'" + keyword + "' needs " + std::string(needs) + ", as in " + std::string(example));
    };
    if (keyword == "purse") {
        oneArgument("the number of coin kinds", "{purse 3}");
        const auto [word, at] = words[1];
        const std::string shown = quoted(word);
        if (!std::all_of(word.begin(), word.end(), isDigit))
            fail(at, "bad purse " + shown + ": write the number of coin kinds, such as {purse 3}");
        // A word of three or more digits is not read but given 6, one above the range, so that it
        // meets the message about purses and not number()'s about amounts. This holds for "003" as
        // well.
        const std::int64_t kinds = word.size() > 2 ? kCoinKinds + 1 : number(word, at, word);
        if (kinds < 1 || kinds > kCoinKinds)
            fail(at, "bad purse " + shown + ": a purse holds the first 1 to 5 of cp, sp, gp, ep and pp");
        row.kind = Valuable::Coins;
        row.coinKinds = static_cast<int>(kinds);
    } else if (keyword == "amount") {
        oneArgument("the lowest and the highest number", "{amount 1-6}");
        const auto [word, at] = words[1];
        const std::string shown = quoted(word);
        const std::size_t dash = word.find('-');
        const auto side = [&](std::string_view digits) {
            if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit))
                fail(at, "bad amount " + shown + ": write the lowest and the highest number, such as 1-6");
            return number(digits, at, word);
        };
        // Unlike a band, an amount needs its dash, since a single number leaves nothing to draw.
        if (dash == std::string_view::npos)
            fail(at, "bad amount " + shown + ": write the lowest and the highest number, such as 1-6");
        const std::int64_t lowest = side(word.substr(0, dash));
        const std::int64_t highest = side(word.substr(dash + 1));
        if (lowest > highest)
            fail(at, "bad amount " + shown + ": the lowest number is above the highest");
        if (lowest == highest)
            fail(at, "bad amount " + shown + ": it is always " + std::to_string(lowest) +
                         ", so write the number in the text");
        // Each end fits an int, but the count of outcomes may not: 0-2147483647 has 2147483648 of
        // them and is refused, while 1-2147483647 has exactly the limit and passes. The sum is
        // done in 64 bits, so it cannot overflow.
        if (highest - lowest + 1 > kMaxAmount)
            fail(at, "bad amount " + shown + ": more than " + std::to_string(kMaxAmount) +
                         " numbers to draw from");
        row.kind = Valuable::Amount;
        row.lowest = static_cast<int>(lowest);
        row.highest = static_cast<int>(highest);
    } else {
        fail(open, "unknown step '" + whole + "' (accepted: " + std::string(kAcceptedSteps) +
                       "; write {{ for a brace)");
    }
}

// The bands together cover the die: a gap is named at the row after it, or at the last row
// when the bands stop short of 100.
void Parser::checkCover() const
{
    for (int n = 1; n <= kDie; ++n) {
        if (m_owner[static_cast<std::size_t>(n)] >= 0)
            continue;
        // Widens the gap to all the unowned numbers in a row. With bands 01-40 and 51-100, n is 41
        // and last becomes 50, and the error stands at the row that begins with 51.
        int last = n;
        while (last < kDie && m_owner[static_cast<std::size_t>(last + 1)] < 0)
            ++last;
        const std::string missing = "no row for " + bandText(n, last);
        if (last < kDie) {
            const ParsedRow& next =
                m_rows[static_cast<std::size_t>(m_owner[static_cast<std::size_t>(last + 1)])];
            throw core::TableError(m_file, next.line, next.column,
                                   missing + ": the bands leave a gap before this one");
        }
        // Reached when the gap runs to 100. There is at least one row, so some number is owned and
        // n is above 1; the loop has passed n - 1, so that number has an owner. Bands that stop at
        // 90 give "no row for 91-100", placed at the row that has 90.
        const ParsedRow& before = m_rows[static_cast<std::size_t>(m_owner[static_cast<std::size_t>(n - 1)])];
        throw core::TableError(m_file, before.line, before.column,
                               missing + ": the bands end here, at " + bandText(n - 1, n - 1) +
                                   ", short of 100");
    }
}

} // namespace

// Uses the kind's number as an index without a check, so the names must stand in the order of the
// enum's values.
const ItemTableName& namesOf(ItemTableKind kind)
{
    return kItemTableNames[static_cast<std::size_t>(kind)];
}

core::TableKind sourceKindOf(ItemTableKind kind)
{
    return kind == ItemTableKind::Common ? core::TableKind::CommonItems : core::TableKind::Valuables;
}

// Moves the texts and secrets out of parsed but leaves its rows in place, as the body still reads
// them. The rows built here point into this object's own m_texts and m_secrets, so neither may
// change afterwards, and the rows are good only as long as the object lives.
LoadedItemTable::LoadedItemTable(Parsed&& parsed, std::string file, std::string text)
    : core::TableSource{sourceKindOf(parsed.kind), std::move(file), std::move(text)}, m_kind(parsed.kind),
      m_tableLine(parsed.tableLine), m_texts(std::move(parsed.texts)), m_secrets(std::move(parsed.secrets))
{
    // The views into the texts are made once the texts have their place.
    const std::string_view texts = m_texts;
    const auto view = [&](const Piece& piece) { return texts.substr(piece.from, piece.size); };
    const auto secrets = [&](const Piece& piece) {
        return core::Secrets(m_secrets).subspan(piece.from, piece.size);
    };
    for (const ParsedRow& row : parsed.rows) {
        // A common item has no step, so its text lies wholly in before and nothing is lost by
        // leaving after out.
        if (m_kind == ItemTableKind::Common)
            m_common.push_back({row.low, row.high, view(row.before), secrets(row.secrets)});
        else
            m_valuables.push_back({row.low, row.high, row.kind, row.coinKinds, view(row.before), row.lowest,
                                   row.highest, view(row.after), secrets(row.secrets)});
    }
}

// The parser only looks at the text, while the table is given a copy of it and so does not depend
// on the caller's buffer. Throws core::TableError for a text that breaks the rules.
std::shared_ptr<const LoadedItemTable> parseItemTable(std::string_view text, const std::string& name)
{
    Parser parser(text, name);
    return std::make_shared<const LoadedItemTable>(parser.parse(), name, std::string(text));
}

// The path is also the name that the table keeps and that errors in its content give.
std::shared_ptr<const LoadedItemTable> readItemTable(const std::string& path, core::ReadRule rule)
{
    return parseItemTable(core::readTableText(path, rule), path);
}

std::string itemTableFileName(ItemTableKind kind)
{
    return kind == ItemTableKind::Common ? "common-items.txt" : "valuables.txt";
}

namespace {

// Writes a row's text with its secrets as steps again, piece by piece in the places
// ValuableRow::secrets counts: a mark where a piece ends is written at its end.
class SecretMarks {
public:
    // Made anew for each row: the next mark and whether a secret is open carry over from one piece
    // to the next, so the pieces must be appended in order.
    explicit SecretMarks(core::Secrets secrets) : m_secrets(secrets) {}

    // base is the place in the row where the text begins: 0 for the first piece, one more than the
    // first piece's size for the text after a step.
    void append(std::string& out, std::string_view text, std::size_t base)
    {
        std::size_t written = 0;
        while (m_next < m_secrets.size()) {
            const std::size_t mark = m_open ? m_secrets[m_next].end : m_secrets[m_next].begin;
            // A mark beyond this piece waits for the next one. For a secret from 0 to 4 around a
            // step and " gp", the first call writes only the opening; after the caller has written
            // the step, the second call, with base 1, finds the end at 1 + 3 = 4 and closes the
            // secret there.
            if (mark > base + text.size())
                break;
            appendEscaped(out, text.substr(written, mark - base - written));
            written = mark - base;
            out += m_open ? "}" : "{secret "; // the blank belongs to the word, not to the secret
            // Each span is visited twice, first for its beginning and then for its end, and only
            // the second visit moves on to the next span.
            m_next += m_open ? 1 : 0;
            m_open = !m_open;
        }
        appendEscaped(out, text.substr(written));
    }

private:
    core::Secrets m_secrets;
    std::size_t m_next = 0;
    bool m_open = false;
};

} // namespace

// Writes the rows in the order given and does not check that their bands cover the die.
std::string writeItemTable(std::span<const CommonItem> rows)
{
    std::string out =
        "# Common items in picked pockets: the program's own table, rolled for 80 items in 100.\n"
        "# A row is a band of the d100 and its item, \"01-05 Dagger\", or \"67 Thimble\" for one\n"
        "# number; the bands cover 01 to 100 without gap or overlap. An item is text only;\n"
        "# {{ and }} are braces.\n"
        "table: common\n\n";
    for (const CommonItem& row : rows) {
        out += bandText(row.low, row.high);
        out += ' ';
        // A common item is a single piece, so the marks need not outlive this one call.
        SecretMarks(row.secrets).append(out, row.text, 0);
        out += '\n';
    }
    return out;
}

std::string writeItemTable(std::span<const ValuableRow> rows)
{
    std::string out =
        "# Valuables in picked pockets: the program's own table, rolled for 15 items in 100.\n"
        "# A row is a band of the d100 and its valuable; the bands cover 01 to 100 without gap\n"
        "# or overlap. A row may hold one step: {purse N} is a purse of the first N of cp, sp,\n"
        "# gp, ep and pp, 1 to 6 of each (with a full stop after two or more); {amount L-H} is\n"
        "# a number from L to H. {{ and }} are braces.\n"
        "table: valuables\n\n";
    for (const ValuableRow& row : rows) {
        out += bandText(row.low, row.high);
        out += ' ';
        // The same object serves both pieces, so that a secret opened before the step can be
        // closed after it.
        SecretMarks marks(row.secrets);
        marks.append(out, row.before, 0);
        switch (row.kind) {
        case Valuable::Fixed:
            break;
        case Valuable::Coins:
            out += "{purse ";
            core::appendDecimal(out, row.coinKinds);
            out += '}';
            break;
        case Valuable::Amount:
            out += "{amount ";
            core::appendDecimal(out, row.lowest);
            out += '-';
            core::appendDecimal(out, row.highest);
            out += '}';
            break;
        }
        // The added one is the step's own place. A row without a step goes the same way, normally
        // with an empty text here.
        marks.append(out, row.after, row.before.size() + 1);
        out += '\n';
    }
    return out;
}

} // namespace pickpocket
