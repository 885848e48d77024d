#include "app/core/JsonWriter.h"

#include "app/core/Decimal.h"
#include "app/core/ListKeys.h"
#include "app/core/Utf.h"

#include <nlohmann/json.hpp>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <array>

namespace core {

namespace {

// A string as JSON writes it, quotes included; bytes that are not UTF-8 become U+FFFD.
std::string jsonString(std::string_view text)
{
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Whether a JSON string holds the text as it is: printable ASCII but the quote and the
// backslash. Most of every list is such text, in short lines: the check reads whole words,
// the last one overlapping the one before rather than finishing byte by byte.
bool isPlainInJson(std::string_view text)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    const auto plainWord = [](std::uint64_t x) {
        const auto hasZero = [](std::uint64_t y) { return ((y - kOnes) & ~y & kHighs) != 0; };
        const bool below = ((x - kOnes * 0x20) & ~x & kHighs) != 0; // a byte under 0x20
        return (x & kHighs) == 0 && !below && !hasZero(x ^ (kOnes * 0x7f)) && !hasZero(x ^ (kOnes * '"')) &&
               !hasZero(x ^ (kOnes * '\\'));
    };
    const char* const data = text.data();
    const std::size_t size = text.size();
#ifdef __SSE2__
    // Sixteen at a time where the processor has it (every x86-64 does).
    if (size >= 16) {
        const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\');
        const __m128i below = _mm_set1_epi8(0x20), del = _mm_set1_epi8(0x7f);
        const auto plainBlock = [&](const char* at) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            // Signed compares: bytes from 0x80 up are negative, below 0x20 too.
            const __m128i bad =
                _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(x, below), _mm_cmpeq_epi8(x, del)),
                             _mm_or_si128(_mm_cmpeq_epi8(x, quote), _mm_cmpeq_epi8(x, backslash)));
            return _mm_movemask_epi8(bad) == 0;
        };
        for (std::size_t i = 0; i + 16 < size; i += 16)
            if (!plainBlock(data + i))
                return false;
        return plainBlock(data + size - 16);
    }
#endif
    std::size_t i = 0;
    for (; i + 8 < size; i += 8) {
        std::uint64_t x;
        std::memcpy(&x, data + i, 8);
        if (!plainWord(x))
            return false;
    }
    if (size >= 8) {
        std::uint64_t x;
        std::memcpy(&x, data + size - 8, 8);
        return plainWord(x);
    }
    if (size >= 4) { // two words of four, overlapping, as one of eight
        std::uint32_t low, high;
        std::memcpy(&low, data, 4);
        std::memcpy(&high, data + size - 4, 4);
        return plainWord(low | std::uint64_t(high) << 32);
    }
    for (; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\')
            return false;
    }
    return true;
}

} // namespace

JsonWriter::JsonWriter(Sink& sink, const Head& head, bool players) : m_sink(sink)
{
    setPlayersCopy(players);
    nlohmann::ordered_json settings = nlohmann::ordered_json::object();
    for (const auto& [name, value] : head.settings)
        settings[std::string(name)] = value;
    if (head.scenes)
        settings["add_one"] = head.addOne;
    // The head as one object, its lines still to come: all of it but the closing brace.
    nlohmann::ordered_json top = {
        {"format", "vellmarch-list"}, {"version", 1}, {"kind", std::string(head.kind)}};
    if (head.seed)
        top["seed"] = std::to_string(*head.seed);
    top["players"] = players;
    top["settings"] = settings;
    std::string text = top.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text.pop_back();
    m_sink.write(text);
    m_sink.write(",\"lines\":[");
}

void JsonWriter::writeStart()
{
    if (m_first)
        m_sink.write(std::string_view("\n{\"text\":\""));
    else if (m_closing) // the line before's end and this one's start in one piece
        m_sink.write(m_fields[*m_closing].closedThenNext);
    else
        m_sink.write(std::string_view(",\n{\"text\":\""));
    m_first = false;
}

void JsonWriter::open()
{
    if (m_open)
        return;
    writeStart();
    m_closing.reset();
    m_open = true;
    m_written = 0;
}

void JsonWriter::writeText(std::string_view text)
{
    std::string joined;
    if (!m_held.empty()) {
        joined = m_held + std::string(text);
        m_held.clear();
        text = joined;
    }
    if (const std::size_t tail = unfinishedTail(text); tail > 0) {
        m_held.assign(text.substr(text.size() - tail));
        text.remove_suffix(tail);
    }
    if (text.empty())
        return;
    // Printable ASCII but the quote and the backslash stands in JSON as it is, one character a
    // byte: most lines are written straight, in the one pass that finds them so. Anything else
    // is counted and escaped by the library.
    if (isPlainInJson(text)) {
        m_written += text.size();
        m_sink.write(text);
    } else {
        m_written += codePoints(text);
        m_escaped = jsonString(text);
        m_sink.write(std::string_view(m_escaped).substr(1, m_escaped.size() - 2));
    }
}

void JsonWriter::appendText(std::string_view text)
{
    open();
    writeText(text);
}

const JsonWriter::Fields& JsonWriter::fieldsFor(int size, Colour colour, LineRole role)
{
    const auto same = [&](const Fields& known) {
        return known.size == size && known.colour == colour && known.role == role;
    };
    // Lines of a kind come in runs (a scene's elements, a list's items): the last kind first.
    if (m_lastFields < m_fields.size() && same(m_fields[m_lastFields]))
        return m_fields[m_lastFields];
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (same(m_fields[i])) {
            m_lastFields = i;
            return m_fields[i];
        }
    Fields made{size, colour, role, "\",\"size\":", {}, {}};
    appendDecimal(made.open, size);
    made.open += std::string_view(",\"colour\":\"");
    made.open += namesOf(colour).key;
    made.open += std::string_view("\",\"role\":\"");
    made.open += jsonRoleKey(role);
    made.open += std::string_view("\",\"secrets\":[");
    made.closed = made.open + "]}";
    made.closedThenNext = made.closed + ",\n{\"text\":\"";
    // A list has a handful of kinds of line; should one have many, they are made again.
    constexpr std::size_t kKept = 16;
    if (m_fields.size() == kKept)
        m_fields.clear();
    m_fields.push_back(std::move(made));
    m_lastFields = m_fields.size() - 1;
    return m_fields.back();
}

void JsonWriter::writeLine(std::string_view text, Secrets secrets)
{
    const Origin& origin = currentOrigin();
    // Most lines come whole, in plain text, without secrets or tables of one's own: written
    // with no count, no cut-off character to hold and no field but the line's kind to find.
    if (!m_open && secrets.empty() && !origin.table && !origin.commonTable && !origin.valuablesTable &&
        isPlainInJson(text)) {
        writeStart();
        m_sink.write(text);
        m_closing = std::size_t(&fieldsFor(currentSize(), currentColour(), origin.role) - m_fields.data());
        return;
    }
    open();
    const std::size_t before = m_written + codePoints(m_held);
    writeText(text);
    if (!m_held.empty()) { // a character cut off at the end of the line is no character
        m_escaped = jsonString(m_held);
        m_sink.write(std::string_view(m_escaped).substr(1, m_escaped.size() - 2));
        m_held.clear();
    }
    // The rest of the object holds only numbers and names of ours, which need no escaping.
    // Its fields up to the secrets depend on the line's size, colour and role only: they are
    // made once for each such kind of line, and most lines of a list write them as they are.
    // No line allocates.
    const Fields& fields = fieldsFor(currentSize(), currentColour(), origin.role);
    const bool tables = !isPlayersCopy() && (origin.table || origin.commonTable || origin.valuablesTable);
    if (secrets.empty() && !tables) {
        // Written with the next line's start, or at the end of the list.
        m_closing = std::size_t(&fields - m_fields.data());
        m_open = false;
        return;
    }
    std::string& rest = m_rest;
    rest.assign(fields.open);
    bool first = true;
    for (const Span& secret : secrets) {
        rest += first ? std::string_view("{\"begin\":") : std::string_view(",{\"begin\":");
        first = false;
        appendDecimal(rest, static_cast<long long>(
                                before + codePoints(text.substr(0, std::min(secret.begin, text.size())))));
        rest += std::string_view(",\"end\":");
        appendDecimal(rest, static_cast<long long>(
                                before + codePoints(text.substr(0, std::min(secret.end, text.size())))));
        rest += '}';
    }
    rest += ']';
    if (tables) {
        const auto tableField = [&](std::string_view field, const std::shared_ptr<const TableSource>& table) {
            if (!table)
                return;
            const auto index = std::find(m_tables.begin(), m_tables.end(), table) - m_tables.begin();
            if (index == std::ssize(m_tables))
                m_tables.push_back(table);
            rest += field;
            appendDecimal(rest, index);
        };
        tableField(",\"table\":", origin.table);
        tableField(",\"common_table\":", origin.commonTable);
        tableField(",\"valuables_table\":", origin.valuablesTable);
    }
    rest += '}';
    m_sink.write(rest);
    m_open = false;
}

void JsonWriter::finish()
{
    if (m_closing)
        m_sink.write(m_fields[*m_closing].closed);
    m_closing.reset();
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

JsonWriter::Head jsonHeadOf(const Origin& run, std::optional<std::uint64_t> seed,
                            std::optional<std::string> count)
{
    JsonWriter::Head head;
    head.kind = runKey(run.run);
    head.seed = seed;
    head.settings = {{"ward", std::string(wardKey(run.ward))}};
    if (run.run == RunKind::StreetScene) {
        head.scenes = true;
        head.addOne = run.addOne;
        head.settings.emplace_back("time", std::string(timeKey(run.time)));
        head.settings.emplace_back("season", std::string(seasonKey(run.season)));
    }
    if (count)
        head.settings.emplace_back("count", std::move(*count));
    return head;
}

} // namespace core
