// The JSON of vellmarch-roll --format json read back as a list (docs/list-format.md): the head's
// settings and each line's role give the lines' origins, a line's "table" the table of one's
// own it was drawn from, and the secret spans, counted in code points there, become byte ranges
// of the text. A players' copy opens as plain lines.
//
// The file is taken event by event as it is parsed, straight into the list: no tree of the whole
// document is built, so opening costs little more than the file's bytes and the list it holds,
// and a fault is refused where it is met. The keys of an object may come in any order; what a
// line's data depends on and has not come yet (the head, if it follows the lines; the tables,
// which the writer puts after them) is settled when it comes, or at the end.

#include "app/core/ListReaders.h"

#include "app/core/Error.h"
#include "app/core/JsonParser.h"
#include "app/core/LineCharacters.h"
#include "app/core/ListKeys.h"
#include "app/core/TableText.h"
#include "app/core/Utf.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace core {

namespace {

// The shape nests four deep. The parser keeps its nesting on the heap, not the stack, so depth
// cannot take the stack with it; but a file of brackets is no list, and is refused at once.
constexpr std::size_t kMaxNesting = 16;

constexpr int kBadTable = INT_MAX; // a line's table field that is no index
constexpr std::int64_t kMaxSize = 1638;

// A value as it came, as much of it as the reader asks.
struct Value {
    enum class Kind { Null, Boolean, Signed, Unsigned, Float, String, Object, Array };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::int64_t integer = 0;    // Signed and Unsigned (an Unsigned past it as the largest)
    std::uint64_t natural = 0;   // Unsigned
    std::string* text = nullptr; // String: the parser's own, to be moved from

    bool isInteger() const { return kind == Kind::Signed || kind == Kind::Unsigned; }
};

// A word of the head or the settings: not come yet, come but no string, or the string.
struct Word {
    bool seen = false;
    std::optional<std::string> text;

    void take(const Value& value)
    {
        seen = true;
        text.reset();
        if (value.kind == Value::Kind::String)
            text = std::move(*value.text);
    }
};

// Any other value of the head or the settings.
struct Field {
    bool seen = false;
    Value value;

    void take(const Value& taken)
    {
        seen = true;
        value = taken;
        value.text = nullptr;
    }
};

enum class Got { No, Bad, Good };

// One line's fields while its object is read, checked at its end in one order whatever order
// they came in.
struct LineFields {
    Got text = Got::No, size = Got::No, colour = Got::No, role = Got::No, secrets = Got::No;
    std::string utf8;
    int sizeValue = kBaseSize;
    Colour colourValue = Colour::Default;
    LineRole roleValue = LineRole::Blank;
    struct Secret {
        std::uint64_t begin = 0, end = 0;
        bool hasBegin = false, hasEnd = false, damaged = false;
    };
    std::vector<Secret> spans;
    int table = -1, commonTable = -1, valuablesTable = -1;

    void reset()
    {
        text = size = colour = role = secrets = Got::No;
        utf8.clear();
        spans.clear(); // keeps its room for the next line
        table = commonTable = valuablesTable = -1;
    }
};

int tableIndex(const Value& value)
{
    if (value.kind != Value::Kind::Unsigned || value.natural >= std::uint64_t(kBadTable))
        return kBadTable;
    return static_cast<int>(value.natural);
}

// How many characters of the pane a line's text takes (UTF-16 units), and whether a character of
// it may have to go through inLine: in one look at each byte, the parser having checked the UTF-8.
struct TextLook {
    std::size_t units = 0;
    bool foreign = false;
};

TextLook look(std::string_view utf8)
{
    TextLook result;
    for (const char byte : utf8) {
        const auto c = static_cast<unsigned char>(byte);
        result.units += (c & 0xc0) != 0x80;
        result.units += c >= 0xf0;
        result.foreign |= c < 0x20 || c == 0xe2 || c == 0xef;
    }
    return result;
}

// The text with each character as a line holds it, one for one.
std::string inLineText(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size() + 8);
    for (std::size_t i = 0; i < utf8.size();)
        appendUtf8(out, inLine(decodeUtf8(utf8, i)));
    return out;
}

class ListHandler : public JsonEvents {
public:
    explicit ListHandler(const std::string& name) : m_name(name) {}

    // The parser's events: each goes on (true) or throws.
    bool null() { return scalar(Value{}); }
    bool boolean(bool b)
    {
        Value value{Value::Kind::Boolean};
        value.boolean = b;
        return scalar(value);
    }
    bool number_integer(std::int64_t n)
    {
        Value value{Value::Kind::Signed};
        value.integer = n;
        return scalar(value);
    }
    bool number_unsigned(std::uint64_t n)
    {
        Value value{Value::Kind::Unsigned};
        value.natural = n;
        value.integer = n > std::uint64_t(INT64_MAX) ? INT64_MAX : std::int64_t(n);
        return scalar(value);
    }
    bool number_float(double, const std::string&) { return scalar(Value{Value::Kind::Float}); }
    bool string(std::string& text)
    {
        Value value{Value::Kind::String};
        value.text = &text;
        return scalar(value);
    }
    bool start_object(std::size_t) { return open(Value::Kind::Object); }
    bool start_array(std::size_t) { return open(Value::Kind::Array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(std::string& key)
    {
        m_key.swap(key);
        return true;
    }
    bool parse_error(std::size_t byte, const std::string&)
    {
        fail("it is not valid JSON (at byte " + std::to_string(byte) + ")");
    }

    // After the last event: what waited for the rest of the file.
    ListFile finish();

private:
    // Each object or array open, as what it is in the list's shape.
    enum class Place { Top, Settings, Lines, Line, Secrets, Secret, Tables, Table, Ignored };

    [[noreturn]] void fail(const std::string& why) const { throw Error(m_name + ": " + why); }
    [[noreturn]] void failLine(std::size_t line, const std::string& why) const
    {
        fail("line " + std::to_string(line + 1) + ": " + why);
    }
    [[noreturn]] void missing(const char* key) const { fail(std::string("its \"") + key + "\" is missing"); }

    bool scalar(const Value& value);
    bool open(Value::Kind kind);
    bool close();
    Place placeFor(Value::Kind kind); // of a container opening here
    void topValue(const Value& value);
    void settingsValue(const Value& value);
    void lineValue(const Value& value);
    void secretValue(const Value& value);
    void tableValue(const Value& value);
    void startSettings();
    void startLines();
    void startTables();
    void endLine();
    void endTable();

    // The head's checks, in the order they have always come, as far as what has come allows:
    // a key not come yet stops them, unless the file has ended.
    void settleHead(bool atEnd);
    std::optional<RunKind> headKind(bool atEnd) const; // nothing while a key has not come
    void checkVersion() const;
    Origin settingsOrigin(RunKind run) const;
    void sceneSettings(Origin& origin) const;
    void checkHeadWord(const Word& word, const char* key) const;
    void headSettled(Origin origin, bool alive);
    void checkTables(std::size_t line, int table, int common, int valuables) const;
    std::optional<std::string> secretsOf(std::size_t line, std::vector<Span>& spans) const;
    bool linesKnownAlive() const { return m_alive.value_or(false); }

    const std::string& m_name;
    std::vector<Place> m_places;
    std::string m_key; // the last key of the object open

    Word m_format, m_kind;
    Field m_version, m_players;
    bool m_settingsSeen = false, m_settingsDamaged = false, m_settingsDone = false;
    Word m_ward, m_time, m_season;
    Field m_addOne;
    bool m_linesSeen = false, m_linesDamaged = false;
    bool m_tablesSeen = false, m_tablesDamaged = false, m_tablesDone = false;

    std::optional<Origin> m_origin;            // once the head is settled
    std::optional<bool> m_alive;               // the same
    bool m_originsToFill = false;              // lines came before the head was settled
    bool m_tablesToCheck = false;              // lines named tables before all of them came
    std::optional<std::string> m_secretsFault; // the first, while it is not known whether it counts

    LineFields m_line;
    std::size_t m_characters = 0;
    Word m_tableName, m_tableText;

    ListFile m_file;
};

ListHandler::Place ListHandler::placeFor(Value::Kind kind)
{
    const bool object = kind == Value::Kind::Object;
    switch (m_places.back()) {
    case Place::Top:
        if (m_key == "settings" && object) {
            startSettings();
            return Place::Settings;
        }
        if (m_key == "lines" && !object) {
            startLines();
            return Place::Lines;
        }
        if (m_key == "tables" && !object) {
            startTables();
            return Place::Tables;
        }
        topValue(Value{kind});
        return Place::Ignored;
    case Place::Settings:
        settingsValue(Value{kind});
        return Place::Ignored;
    case Place::Lines:
        if (!object)
            failLine(m_file.paragraphs.size(), "it is damaged");
        m_line.reset();
        return Place::Line;
    case Place::Line:
        if (m_key == "secrets" && !object) {
            m_line.secrets = Got::Good;
            m_line.spans.clear();
            return Place::Secrets;
        }
        lineValue(Value{kind});
        return Place::Ignored;
    case Place::Secrets:
        m_line.spans.emplace_back();
        if (object)
            return Place::Secret;
        m_line.spans.back().damaged = true;
        return Place::Ignored;
    case Place::Secret:
        secretValue(Value{kind});
        return Place::Ignored;
    case Place::Tables:
        if (!object)
            fail("its table " + std::to_string(m_file.tables.size()) + " is damaged");
        m_tableName = m_tableText = Word{};
        return Place::Table;
    case Place::Table:
        tableValue(Value{kind});
        return Place::Ignored;
    case Place::Ignored:
        return Place::Ignored;
    }
    return Place::Ignored;
}

bool ListHandler::open(Value::Kind kind)
{
    if (m_places.size() >= kMaxNesting)
        fail("it is not a list: its JSON nests too deeply");
    // readListFile hands on a file that begins with '{', so the first is the top object.
    m_places.push_back(m_places.empty() ? Place::Top : placeFor(kind));
    return true;
}

bool ListHandler::close()
{
    if (m_places.empty())
        return true;
    const Place closed = m_places.back();
    m_places.pop_back();
    switch (closed) {
    case Place::Settings:
        m_settingsDone = true;
        settleHead(false);
        break;
    case Place::Line:
        endLine();
        break;
    case Place::Tables:
        m_tablesDone = true;
        break;
    case Place::Table:
        endTable();
        break;
    default:
        break;
    }
    return true;
}

bool ListHandler::scalar(const Value& value)
{
    if (m_places.empty())
        return true; // nothing follows the top object but the parser's own refusal
    switch (m_places.back()) {
    case Place::Top:
        topValue(value);
        break;
    case Place::Settings:
        settingsValue(value);
        break;
    case Place::Lines:
        failLine(m_file.paragraphs.size(), "it is damaged");
    case Place::Line:
        lineValue(value);
        break;
    case Place::Secrets:
        m_line.spans.emplace_back().damaged = true;
        break;
    case Place::Secret:
        secretValue(value);
        break;
    case Place::Tables:
        fail("its table " + std::to_string(m_file.tables.size()) + " is damaged");
    case Place::Table:
        tableValue(value);
        break;
    case Place::Ignored:
        break;
    }
    return true;
}

// Keys a version-1 reader does not know are passed over everywhere: a later writer may add
// what does not change what a players' copy leaves out (docs/list-format.md).
void ListHandler::topValue(const Value& value)
{
    if (m_key == "format")
        m_format.take(value);
    else if (m_key == "version")
        m_version.take(value);
    else if (m_key == "kind")
        m_kind.take(value);
    else if (m_key == "players")
        m_players.take(value);
    else if (m_key == "settings")
        m_settingsSeen = m_settingsDamaged = true;
    else if (m_key == "lines")
        m_linesSeen = m_linesDamaged = true;
    else if (m_key == "tables")
        m_tablesSeen = m_tablesDamaged = true;
    else
        return;
    settleHead(false);
}

void ListHandler::settingsValue(const Value& value)
{
    if (m_key == "ward")
        m_ward.take(value);
    else if (m_key == "time")
        m_time.take(value);
    else if (m_key == "season")
        m_season.take(value);
    else if (m_key == "add_one")
        m_addOne.take(value);
}

void ListHandler::lineValue(const Value& value)
{
    if (m_key == "text") {
        m_line.text = value.kind == Value::Kind::String ? Got::Good : Got::Bad;
        if (m_line.text == Got::Good)
            m_line.utf8 = std::move(*value.text);
    } else if (m_key == "size") {
        const bool good = value.isInteger() && value.integer >= 1 && value.integer <= kMaxSize;
        m_line.size = good ? Got::Good : Got::Bad;
        m_line.sizeValue = good ? static_cast<int>(value.integer) : kBaseSize;
    } else if (m_key == "colour") {
        const auto colour =
            value.kind == Value::Kind::String ? colourFromJsonKey(*value.text) : std::optional<Colour>();
        m_line.colour = colour ? Got::Good : Got::Bad;
        m_line.colourValue = colour.value_or(Colour::Default);
    } else if (m_key == "role") {
        const auto role =
            value.kind == Value::Kind::String ? roleFromJsonKey(*value.text) : std::optional<LineRole>();
        m_line.role = role ? Got::Good : Got::Bad;
        m_line.roleValue = role.value_or(LineRole::Blank);
    } else if (m_key == "secrets") {
        m_line.secrets = Got::Bad;
        m_line.spans.clear();
    } else if (m_key == "table") {
        m_line.table = tableIndex(value);
    } else if (m_key == "common_table") {
        m_line.commonTable = tableIndex(value);
    } else if (m_key == "valuables_table") {
        m_line.valuablesTable = tableIndex(value);
    }
}

void ListHandler::secretValue(const Value& value)
{
    LineFields::Secret& secret = m_line.spans.back();
    const bool number = value.kind == Value::Kind::Unsigned;
    if (m_key == "begin") {
        secret.hasBegin = number;
        secret.begin = value.natural;
    } else if (m_key == "end") {
        secret.hasEnd = number;
        secret.end = value.natural;
    }
}

void ListHandler::tableValue(const Value& value)
{
    // No table file is longer, so no table of a list is: refused before it is held.
    if (value.kind == Value::Kind::String && value.text->size() > kMaxTableBytes &&
        (m_key == "name" || m_key == "text"))
        fail("its table " + std::to_string(m_file.tables.size()) + " is larger than 1 MB (" +
             std::to_string(kMaxTableBytes) + " bytes), more than a table file may hold");
    if (m_key == "name")
        m_tableName.take(value);
    else if (m_key == "text")
        m_tableText.take(value);
}

void ListHandler::startSettings()
{
    // A key given twice counts as its last, as other readers of JSON take it.
    m_settingsSeen = true;
    m_settingsDamaged = m_settingsDone = false;
    m_ward = m_time = m_season = Word{};
    m_addOne = Field{};
}

void ListHandler::startTables()
{
    m_tablesSeen = true;
    m_tablesDamaged = m_tablesDone = false;
    m_file.tables.clear();
}

void ListHandler::startLines()
{
    m_linesSeen = true;
    m_linesDamaged = false;
    m_file.paragraphs.clear();
    m_file.lines.clear();
    m_file.lineTables.clear();
    m_file.lineItemTables.clear();
    m_characters = 0;
    m_originsToFill = m_tablesToCheck = false;
    m_secretsFault.reset();
}

void ListHandler::endTable()
{
    if (!m_tableName.text || !m_tableText.text)
        fail("its table " + std::to_string(m_file.tables.size()) + " is damaged");
    m_file.tables.push_back({std::move(*m_tableName.text), std::move(*m_tableText.text)});
}

void ListHandler::endLine()
{
    const std::size_t i = m_file.paragraphs.size();
    LineFields& line = m_line;
    if (line.text == Got::No)
        missing("text");
    if (line.size == Got::No)
        missing("size");
    if (line.colour == Got::No)
        missing("colour");
    if (line.role == Got::No)
        missing("role");
    if (line.text == Got::Bad)
        failLine(i, "its text is damaged");
    if (line.size == Got::Bad)
        failLine(i, "its size is damaged");
    if (line.colour == Got::Bad)
        failLine(i, "its colour is not one of default, black, red, blue");
    if (line.role == Got::Bad)
        failLine(i, "its role is unknown");

    const TextLook seen = look(line.utf8);
    m_characters += seen.units + 1; // and the line's end
    if (m_characters > kMaxListCharacters)
        fail("it is longer than the 5,000,000 characters the output pane holds");
    if (seen.foreign)
        line.utf8 = inLineText(line.utf8);

    LineData data;
    if (m_alive.value_or(true)) {
        // Spans are read only where they count: a players' copy carries none to trust.
        if (auto fault = secretsOf(i, data.secrets)) {
            if (linesKnownAlive())
                fail(*fault);
            if (!m_secretsFault)
                m_secretsFault = std::move(fault);
        }
    }
    Paragraph& paragraph = m_file.paragraphs.emplace_back(Paragraph{{}, line.sizeValue, line.colourValue});
    if (!line.utf8.empty())
        paragraph.runs.push_back({std::move(line.utf8), line.sizeValue, line.colourValue});
    if (!m_alive.value_or(true))
        return;

    data.origin = m_origin.value_or(Origin{});
    data.origin->role = line.roleValue;
    m_originsToFill |= !m_origin;
    if (m_alive.has_value() && m_tablesDone)
        checkTables(i, line.table, line.commonTable, line.valuablesTable);
    else
        m_tablesToCheck |= line.table != -1 || line.commonTable != -1 || line.valuablesTable != -1;
    m_file.lines.push_back(std::move(data));
    m_file.lineTables.push_back(line.table);
    m_file.lineItemTables.push_back({line.commonTable, line.valuablesTable});
}

// The line's spans as byte ranges of its text, or what is wrong with them.
std::optional<std::string> ListHandler::secretsOf(std::size_t line, std::vector<Span>& spans) const
{
    const auto atLine = [line](const std::string& why) {
        return "line " + std::to_string(line + 1) + ": " + why;
    };
    if (m_line.secrets == Got::No)
        return std::string("its \"secrets\" is missing");
    if (m_line.secrets == Got::Bad)
        return atLine("its \"secrets\" is not a list");
    if (m_line.spans.empty())
        return std::nullopt;
    // Code points to bytes: the byte each code point begins at, and the text's end.
    const std::string& text = m_line.utf8;
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size();) {
        starts.push_back(i);
        decodeUtf8(text, i);
    }
    starts.push_back(text.size());
    for (const LineFields::Secret& secret : m_line.spans) {
        if (secret.damaged || !secret.hasBegin || !secret.hasEnd || secret.begin >= starts.size() ||
            secret.end >= starts.size())
            return atLine("a secret span goes past the line's end or is damaged");
        spans.push_back({starts[secret.begin], starts[secret.end]});
    }
    if (!spansFit(spans, text))
        return atLine("its secret spans are not in order or overlap");
    return std::nullopt;
}

void ListHandler::checkTables(std::size_t line, int table, int common, int valuables) const
{
    const bool streets = m_origin->run == RunKind::StreetScene;
    const auto check = [&](int index, bool street, const char* wrongRun) {
        if (index == -1)
            return;
        if (index == kBadTable || std::size_t(index) >= m_file.tables.size())
            failLine(line, "it names a table the file does not hold");
        if (streets != street)
            failLine(line, wrongRun);
    };
    check(table, true, "a pickpocket line names a street table");
    check(common, false, "a street scene line names a pocket item table");
    check(valuables, false, "a street scene line names a pocket item table");
}

void ListHandler::checkHeadWord(const Word& word, const char* key) const
{
    if (!word.seen)
        missing(key);
    if (!word.text)
        fail(std::string("its setting \"") + key + "\" is not a word");
}

void ListHandler::settleHead(bool atEnd)
{
    if (m_alive)
        return;
    if (const std::optional<RunKind> run = headKind(atEnd))
        headSettled(settingsOrigin(*run), !m_players.value.boolean);
}

std::optional<RunKind> ListHandler::headKind(bool atEnd) const
{
    const auto waiting = [atEnd, this](bool seen, const char* key) {
        if (seen)
            return false;
        if (atEnd)
            missing(key);
        return true;
    };
    if (!m_format.seen && !atEnd)
        return std::nullopt;
    if (m_format.text != "vellmarch-list")
        fail("it is JSON, but not a list of vellmarch-roll");
    if (waiting(m_version.seen, "version"))
        return std::nullopt;
    checkVersion();
    if (waiting(m_kind.seen, "kind"))
        return std::nullopt;
    const auto run = m_kind.text ? runFromKey(*m_kind.text) : std::nullopt;
    if (!run)
        fail("its kind is neither pockets nor scenes");
    if (waiting(m_players.seen, "players"))
        return std::nullopt;
    if (m_players.value.kind != Value::Kind::Boolean)
        fail("its \"players\" is neither true nor false");
    if (waiting(m_settingsSeen, "settings"))
        return std::nullopt;
    if (m_settingsDamaged)
        fail("its settings are damaged");
    if (!m_settingsDone)
        return std::nullopt; // the settings are open: their end settles the head
    return run;
}

void ListHandler::checkVersion() const
{
    const Value& version = m_version.value;
    if (!version.isInteger() || version.integer < 1)
        fail("its version is damaged");
    if (version.integer > kListDataVersion)
        fail("written by a newer version of the program (list data version " +
             std::to_string(version.integer) + "; this one reads version " +
             std::to_string(kListDataVersion) + ")");
}

Origin ListHandler::settingsOrigin(RunKind run) const
{
    Origin origin;
    origin.run = run;
    checkHeadWord(m_ward, "ward");
    const auto ward = wardFromKey(*m_ward.text);
    if (!ward)
        fail("its ward '" + *m_ward.text + "' is unknown");
    origin.ward = *ward;
    if (run == RunKind::StreetScene)
        sceneSettings(origin);
    return origin;
}

void ListHandler::sceneSettings(Origin& origin) const
{
    checkHeadWord(m_time, "time");
    checkHeadWord(m_season, "season");
    const auto time = timeFromKey(*m_time.text);
    const auto season = seasonFromKey(*m_season.text);
    if (!time)
        fail("its time '" + *m_time.text + "' is unknown");
    if (!season)
        fail("its season '" + *m_season.text + "' is unknown");
    if (!m_addOne.seen)
        missing("add_one");
    if (m_addOne.value.kind != Value::Kind::Boolean)
        fail("its setting \"add_one\" is neither true nor false");
    origin.time = *time;
    origin.season = *season;
    origin.addOne = m_addOne.value.boolean;
}

// What the lines read so far still needed of the head.
void ListHandler::headSettled(Origin origin, bool alive)
{
    m_origin = std::move(origin);
    m_alive = alive;
    if (!alive) {
        m_file.lines = {};
        m_file.lineTables = {};
        m_file.lineItemTables = {};
        m_secretsFault.reset();
        m_originsToFill = m_tablesToCheck = false;
        return;
    }
    if (m_secretsFault)
        fail(*m_secretsFault);
    if (m_originsToFill)
        for (LineData& line : m_file.lines) {
            const LineRole role = line.origin->role;
            line.origin = m_origin;
            line.origin->role = role;
        }
    m_originsToFill = false;
}

ListFile ListHandler::finish()
{
    settleHead(true);
    if (m_tablesDamaged)
        fail("its tables are damaged");
    if (!m_linesSeen)
        missing("lines");
    if (m_linesDamaged)
        fail("its lines are damaged");
    if (m_tablesToCheck)
        for (std::size_t i = 0; i < m_file.lines.size(); ++i)
            checkTables(i, m_file.lineTables[i], m_file.lineItemTables[i].common,
                        m_file.lineItemTables[i].valuables);
    m_file.alive = m_alive.value_or(false);
    return std::move(m_file);
}

} // namespace

ListFile readJsonList(std::string_view bytes, const std::string& name)
{
    ListHandler handler(name);
    parseJson(bytes, handler);
    return handler.finish();
}

} // namespace core
