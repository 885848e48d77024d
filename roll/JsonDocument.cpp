/*
 * Writes a list as one JSON document, piece by piece, without holding it in memory. The
 * constructor writes the head and opens the array of lines; appendText and writeLine then fill one
 * line object at a time, and finish closes the array and adds the tables that lines referred to.
 * The document is valid JSON only after finish, which must come once and last. Text may arrive in
 * pieces cut inside a UTF-8 character, so an unfinished end is held back for the next piece.
 */
#include "roll/JsonDocument.h"

#include "app/core/Utf.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

namespace roll {

namespace {

std::string_view roleName(core::LineRole role)
{
    switch (role) {
    case core::LineRole::Heading:
        return "heading";
    case core::LineRole::Counts:
        return "counts";
    case core::LineRole::PocketItem:
        return "pocket-item";
    case core::LineRole::SceneTitle:
        return "scene-title";
    case core::LineRole::SceneElement:
        return "scene-element";
    case core::LineRole::Deserted:
        return "deserted";
    case core::LineRole::Blank:
        return "blank";
    }
    // For a value outside the enumeration; the switch has no default.
    return "blank";
}

// A string as JSON writes it, quotes included; bytes that are not UTF-8 become U+FFFD.
std::string jsonString(std::string_view text)
{
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void appendNumber(std::string& out, long long value)
{
    // Room for any 64-bit value, at most 20 characters with its sign, so the result of to_chars
    // needs no test.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

} // namespace

// Uses the ordered kind of JSON object so that the keys keep the order written here. The seed goes
// out as a string, since readers that hold numbers as doubles lose digits above 2^53.
JsonDocument::JsonDocument(Sink& sink, const Head& head, bool players) : m_sink(sink)
{
    setPlayersCopy(players);
    nlohmann::ordered_json settings = nlohmann::ordered_json::object();
    for (const auto& [name, value] : head.settings)
        settings[std::string(name)] = value;
    if (head.scenes)
        settings["add_one"] = head.addOne;
    // The head as one object, its lines still to come: all of it but the closing brace.
    nlohmann::ordered_json top = {
        {"format", "vellmarch-list"},        {"version", 1},       {"kind", std::string(head.kind)},
        {"seed", std::to_string(head.seed)}, {"players", players}, {"settings", settings}};
    std::string text = top.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Takes off the closing brace; finish writes it at the very end.
    text.pop_back();
    m_sink.write(text);
    m_sink.write(",\"lines\":[");
}

// Starts a line object unless one is open, so several appendText calls and the writeLine after
// them share it. The comma goes before each object but the first, as the last one is not known in
// advance.
void JsonDocument::open()
{
    if (m_open)
        return;
    m_sink.write(m_first ? "\n{\"text\":\"" : ",\n{\"text\":\"");
    m_first = false;
    m_open = true;
    m_written = 0;
}

void JsonDocument::writeText(std::string_view text)
{
    std::string joined;
    if (!m_held.empty()) {
        joined = m_held + std::string(text);
        m_held.clear();
        text = joined;
    }
    // With é split between two calls, its first byte waits in m_held and is joined to the second.
    // Escaped apart, each byte would turn into U+FFFD.
    const std::size_t tail = core::unfinishedTail(text);
    m_held.assign(text.substr(text.size() - tail));
    text.remove_suffix(tail);
    if (text.empty())
        return;
    m_written += core::codePoints(text);
    // Printable ASCII but the quote and the backslash stands in JSON as it is: most lines
    // are written straight; anything else is escaped by the library.
    const bool plain = std::all_of(text.begin(), text.end(),
                                   [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
    if (plain) {
        m_sink.write(text);
        return;
    }
    m_escaped = jsonString(text);
    // Drops the quotes jsonString puts around the text, as the string is already open in the
    // output.
    m_sink.write(std::string_view(m_escaped).substr(1, m_escaped.size() - 2));
}

void JsonDocument::appendText(std::string_view text)
{
    open();
    writeText(text);
}

void JsonDocument::writeLine(std::string_view text, core::Secrets secrets)
{
    open();
    // Secrets are byte offsets into this call's text, but the output counts code points from the
    // start of the line. After appendText("ab"), writeLine("cdé") with a secret on bytes 2 to 4
    // writes begin 4 and end 5.
    const std::size_t before = m_written + core::codePoints(m_held);
    writeText(text);
    if (!m_held.empty()) { // a character cut off at the end of the line is no character
        m_escaped = jsonString(m_held);
        m_sink.write(std::string_view(m_escaped).substr(1, m_escaped.size() - 2));
        m_held.clear();
    }
    // The rest of the object holds only numbers and names of ours, which need no escaping.
    std::string& rest = m_escaped;
    // Reuses the buffer of m_escaped, whose content has been written by now.
    rest.assign("\",\"size\":");
    appendNumber(rest, currentSize());
    rest += ",\"colour\":\"";
    rest += core::namesOf(currentColour()).key;
    rest += "\",\"role\":\"";
    rest += roleName(currentOrigin().role);
    rest += "\",\"secrets\":[";
    bool first = true;
    for (const core::Span& secret : secrets) {
        rest += first ? "{\"begin\":" : ",{\"begin\":";
        first = false;
        appendNumber(rest, static_cast<long long>(
                               before + core::codePoints(text.substr(0, std::min(secret.begin, text.size())))));
        rest += ",\"end\":";
        appendNumber(rest, static_cast<long long>(
                               before + core::codePoints(text.substr(0, std::min(secret.end, text.size())))));
        rest += '}';
    }
    rest += ']';
    // The players' copy names no table, so finish has none to write for it either.
    if (const auto& table = currentOrigin().table; table && !isPlayersCopy()) {
        // A table gets its number at its first use and keeps it; that number is its place in the
        // "tables" array.
        const auto index = std::find(m_tables.begin(), m_tables.end(), table) - m_tables.begin();
        if (index == std::ssize(m_tables))
            m_tables.push_back(table);
        rest += ",\"table\":";
        appendNumber(rest, index);
    }
    rest += '}';
    m_sink.write(rest);
    m_open = false;
}

void JsonDocument::finish()
{
    // Without any line the array closes at once, as "[]".
    m_sink.write(m_first ? "]" : "\n]");
    if (!m_tables.empty()) {
        m_sink.write(",\"tables\":[");
        for (std::size_t i = 0; i < m_tables.size(); ++i) {
            m_sink.write(i == 0 ? "\n{\"name\":" : ",\n{\"name\":");
            m_sink.write(jsonString(m_tables[i]->name));
            m_sink.write(",\"text\":");
            m_sink.write(jsonString(m_tables[i]->text));
            m_sink.write("}");
        }
        m_sink.write("\n]");
    }
    m_sink.write("}\n");
}

} // namespace roll
