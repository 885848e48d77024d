// The JSON of vellmarch-roll --format json read back as a list (its shape is in
// roll/JsonDocument.h): the head's settings and each line's role give the lines' origins, a
// line's "table" the table of one's own it was drawn from, and the secret spans, counted in
// code points there, become byte ranges of the text. A players' copy opens as plain lines.

#include "app/core/ListReaders.h"

#include "app/core/Error.h"
#include "app/core/ListKeys.h"
#include "app/core/Utf.h"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace core {

namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxNesting = 16; // the shape nests four deep

constexpr std::array<std::pair<std::string_view, LineRole>, 7> kJsonRoles{{{"heading", LineRole::Heading},
                                                                           {"counts", LineRole::Counts},
                                                                           {"pocket-item", LineRole::PocketItem},
                                                                           {"scene-title", LineRole::SceneTitle},
                                                                           {"scene-element", LineRole::SceneElement},
                                                                           {"deserted", LineRole::Deserted},
                                                                           {"blank", LineRole::Blank}}};
constexpr std::array<std::pair<std::string_view, Colour>, 4> kColours{
    {{"default", Colour::Default}, {"black", Colour::Black}, {"red", Colour::Red}, {"blue", Colour::Blue}}};

// Gives nothing both for a value that is not a string and for a word not in the table, so the
// caller has one case to report. The match is exact: "Red" is not "red".
template <typename T, std::size_t N>
std::optional<T> lookUp(const std::array<std::pair<std::string_view, T>, N>& names, const Json& value)
{
    if (!value.is_string())
        return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    for (const auto& [name, choice] : names)
        if (name == text)
            return choice;
    return std::nullopt;
}

// The JSON parser recurses over nested values; a file of nothing but brackets must not take
// the stack with it. Counted outside strings, before it is parsed.
bool nestsTooDeeply(std::string_view bytes)
{
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and the brackets after it are still taken as text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // Sixteen open brackets pass and the seventeenth is refused, before the parser sees
            // any of them.
            if (++depth > kMaxNesting)
                return true;
        } else if ((c == '}' || c == ']') && depth > 0) {
            // A closing bracket with nothing open is left for the parser to refuse; counting it
            // would wrap the unsigned depth round to a huge number.
            --depth;
        }
    }
    return false;
}

class JsonReader {
public:
    explicit JsonReader(const std::string& name) : m_name(name) {}

    ListFile read(std::string_view bytes);

private:
    [[noreturn]] void fail(const std::string& why) const { throw Error(m_name + ": " + why); }
    [[noreturn]] void failLine(std::size_t line, const std::string& why) const
    {
        fail("line " + std::to_string(line + 1) + ": " + why);
    }
    const Json& field(const Json& object, const char* key) const
    {
        const auto found = object.find(key);
        if (found == object.end())
            fail(std::string("its \"") + key + "\" is missing");
        return *found;
    }
    // The view points into the parsed tree, so it is good only while the tree lives. The type is
    // tested first because get_ref on another type throws the JSON library's own exception, not an
    // Error that names the file.
    std::string_view key(const Json& settings, const char* name) const
    {
        const Json& value = field(settings, name);
        if (!value.is_string())
            fail(std::string("its setting \"") + name + "\" is not a word");
        return value.get_ref<const std::string&>();
    }
    std::vector<Span> spans(std::size_t line, const Json& secrets, const std::string& text) const;

    // Held by reference, so the caller's string must outlive the reader, as it does in
    // readJsonList.
    const std::string& m_name;
};

std::vector<Span> JsonReader::spans(std::size_t line, const Json& secrets, const std::string& text) const
{
    if (!secrets.is_array())
        failLine(line, "its \"secrets\" is not a list");
    // Code points to bytes: the byte each code point begins at, and the text's end.
    std::vector<std::size_t> starts;
    // For "aéb", four bytes long, the starts are 0, 1 and 3, and the end added below is 4. A span
    // from 1 to 2 then becomes bytes 1 to 3, the whole é.
    for (std::size_t i = 0; i < text.size();) {
        starts.push_back(i);
        decodeUtf8(text, i);
    }
    // With this entry a span may end just after the last character. An empty text has the single
    // entry 0, so only position 0 is accepted there.
    starts.push_back(text.size());
    std::vector<Span> out;
    for (const Json& secret : secrets) {
        const auto at = [&](const char* key) -> std::size_t {
            const auto found = secret.is_object() ? secret.find(key) : secret.end();
            // A negative or fractional position is not an unsigned number and is refused here,
            // before it can serve as an index.
            if (!secret.is_object() || found == secret.end() || !found->is_number_unsigned() ||
                found->get<std::uint64_t>() >= starts.size())
                failLine(line, "a secret span goes past the line's end or is damaged");
            return starts[found->get<std::size_t>()];
        };
        out.push_back({at("begin"), at("end")});
    }
    if (!spansFit(out, text))
        failLine(line, "its secret spans are not in order or overlap");
    return out;
}

// Works from the outside in: nesting, syntax, head, settings, tables, then lines. Later steps rest
// on earlier ones, as a line's table index is checked against the tables already read. The first
// fault throws, so the caller gets a complete ListFile or none.
ListFile JsonReader::read(std::string_view bytes)
{
    if (nestsTooDeeply(bytes))
        fail("it is not a list: its JSON nests too deeply");
    Json top;
    try {
        top = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::parse_error& error) {
        fail("it is not valid JSON (at byte " + std::to_string(error.byte) + ")");
    }
    // The object test must come first, because value() throws on anything else. A missing "format"
    // becomes null, which differs from the expected word and is refused too.
    if (!top.is_object() || top.value("format", Json()) != "vellmarch-list")
        fail("it is JSON, but not a list of vellmarch-roll");
    const Json& version = field(top, "version");
    if (!version.is_number_integer() || version.get<std::int64_t>() < 1)
        fail("its version is damaged");
    // Tested before the other fields are read, so a file of a later version is reported as such
    // and not as one with a missing or unknown field.
    if (version.get<std::int64_t>() > kListDataVersion)
        fail("written by a newer version of the program (list data version " +
             std::to_string(version.get<std::int64_t>()) + "; this one reads version " +
             std::to_string(kListDataVersion) + ")");
    const Json& kindValue = field(top, "kind");
    const auto run = kindValue.is_string() ? runFromKey(kindValue.get_ref<const std::string&>()) : std::nullopt;
    if (!run)
        fail("its kind is neither pockets nor scenes");
    const Json& players = field(top, "players");
    if (!players.is_boolean())
        fail("its \"players\" is neither true nor false");
    const Json& settings = field(top, "settings");
    if (!settings.is_object())
        fail("its settings are damaged");

    // One origin serves the whole list: it is filled from the settings here, and each line takes a
    // copy in which only the role is its own.
    Origin origin;
    origin.run = *run;
    const std::string_view wardWord = key(settings, "ward");
    const auto ward = wardFromKey(wardWord);
    if (!ward)
        fail("its ward '" + std::string(wardWord) + "' is unknown");
    origin.ward = *ward;
    // Time, season and add_one are demanded of street scenes alone; a pockets list may lack them
    // and is not refused for it.
    if (origin.run == RunKind::StreetScene) {
        const std::string_view timeWord = key(settings, "time"), seasonWord = key(settings, "season");
        const auto time = timeFromKey(timeWord);
        const auto season = seasonFromKey(seasonWord);
        if (!time)
            fail("its time '" + std::string(timeWord) + "' is unknown");
        if (!season)
            fail("its season '" + std::string(seasonWord) + "' is unknown");
        const Json& addOne = field(settings, "add_one");
        if (!addOne.is_boolean())
            fail("its setting \"add_one\" is neither true nor false");
        origin.time = *time;
        origin.season = *season;
        origin.addOne = addOne.get<bool>();
    }

    ListFile file;
    file.alive = !players.get<bool>();
    // The tables are optional. Without them file.tables stays empty, so any line that names a
    // table is refused further down.
    if (const auto tables = top.find("tables"); tables != top.end()) {
        if (!tables->is_array())
            fail("its tables are damaged");
        for (const Json& table : *tables) {
            const auto name = table.is_object() ? table.find("name") : table.end();
            const auto text = table.is_object() ? table.find("text") : table.end();
            // The number in the message is the table's index from 0, as the lines name it, unlike
            // line numbers, which start at 1.
            if (!table.is_object() || name == table.end() || text == table.end() || !name->is_string() ||
                !text->is_string())
                fail("its table " + std::to_string(file.tables.size()) + " is damaged");
            file.tables.push_back({name->get<std::string>(), text->get<std::string>()});
        }
    }

    const Json& lines = field(top, "lines");
    if (!lines.is_array())
        fail("its lines are damaged");
    std::size_t characters = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Json& line = lines[i];
        if (!line.is_object())
            failLine(i, "it is damaged");
        const Json& text = field(line, "text");
        const Json& size = field(line, "size");
        const auto colour = lookUp(kColours, field(line, "colour"));
        const auto role = lookUp(kJsonRoles, field(line, "role"));
        if (!text.is_string())
            failLine(i, "its text is damaged");
        // The integer test keeps a size such as 12.5 from being cut to 12, and the range makes the
        // later cast to int lossless.
        if (!size.is_number_integer() || size.get<std::int64_t>() < 1 || size.get<std::int64_t>() > 1638)
            failLine(i, "its size is damaged");
        if (!colour)
            failLine(i, "its colour is not one of default, black, red, blue");
        if (!role)
            failLine(i, "its role is unknown");
        const std::string& utf8 = text.get_ref<const std::string&>();
        // Counts UTF-16 units: a code point from 0x10000 up takes a surrogate pair. The increment
        // below adds one for the line itself, so "a" followed by an emoji counts 1 + 2 + 1 = 4,
        // and an empty line counts 1.
        for (std::size_t at = 0; at < utf8.size();)
            characters += decodeUtf8(utf8, at) >= 0x10000 ? 2 : 1;
        if (++characters > kMaxListCharacters)
            fail("it is longer than the 5,000,000 characters the output pane holds");

        Paragraph paragraph{{}, static_cast<int>(size.get<std::int64_t>()), *colour};
        // An empty line gets no run, but its paragraph still carries the size and colour.
        if (!utf8.empty())
            paragraph.runs.push_back({utf8, paragraph.size, paragraph.colour});
        file.paragraphs.push_back(std::move(paragraph));
        // A players' copy keeps its paragraphs only: its secrets and table fields are not looked
        // at, and the three per-line lists stay empty.
        if (!file.alive)
            continue;
        LineData data;
        data.origin = origin;
        data.origin->role = *role;
        data.secrets = spans(i, field(line, "secrets"), utf8);
        // Gives the index of the table named by the field, or -1 when the line lacks it. With two
        // tables in the file, 0 and 1 pass and 2 is refused. The parameter called field hides the
        // member function of that name inside the lambda.
        const auto tableOf = [&](const char* field, bool street, const char* wrongRun) {
            const auto index = line.find(field);
            if (index == line.end())
                return -1;
            if (!index->is_number_unsigned() || index->get<std::uint64_t>() >= file.tables.size())
                failLine(i, "it names a table the file does not hold");
            if ((origin.run == RunKind::StreetScene) != street)
                failLine(i, wrongRun);
            return index->get<int>();
        };
        const int table = tableOf("table", true, "a pickpocket line names a street table");
        const ItemTableRefs items{
            tableOf("common_table", false, "a street scene line names a pocket item table"),
            tableOf("valuables_table", false, "a street scene line names a pocket item table")};
        // The three lists grow together, once for each line, so entry i in each belongs to
        // paragraph i. A line skipped in one of them would shift the data of those after it.
        file.lines.push_back(std::move(data));
        file.lineTables.push_back(table);
        file.lineItemTables.push_back(items);
    }
    return file;
}

} // namespace

ListFile readJsonList(std::string_view bytes, const std::string& name)
{
    return JsonReader(name).read(bytes);
}

} // namespace core
