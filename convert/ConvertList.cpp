#include "convert/ConvertList.h"

#include "app/core/BuiltInSecrets.h"
#include "app/core/Error.h"
#include "app/core/JsonWriter.h"
#include "app/core/ListLines.h"
#include "app/core/RtfWriter.h"
#include "app/core/StreamDocuments.h"
#include "pickpocket/ItemTables.h"
#include "pickpocket/PickpocketRun.h"
#include "streetscene/StreetSceneRun.h"
#include "streetscene/StreetTables.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

namespace convert {

namespace {

// The seed and the count's text of the command line's JSON, which the list reader passes
// over: read from the head, which the program writes before the lines, and no further.
class HeadReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit HeadReader(ListHead& head) : m_head(head) {}

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool string(string_t& value) override
    {
        if (m_depth == 1 && m_key == "seed")
            m_head.seed = value;
        else if (m_depth == 2 && m_inSettings && m_key == "count")
            m_head.count = value;
        return true;
    }
    bool start_object(std::size_t) override
    {
        m_inSettings = m_depth == 1 && m_key == "settings";
        ++m_depth;
        return true;
    }
    bool end_object() override
    {
        --m_depth;
        m_inSettings = false;
        return true;
    }
    bool start_array(std::size_t) override
    {
        ++m_depth;
        return true;
    }
    bool end_array() override
    {
        --m_depth;
        return true;
    }
    bool key(string_t& key) override
    {
        if (m_depth == 1 && key == "lines")
            return false; // the lines have begun: no head is to be found among them
        if (m_depth <= 2)
            m_key = key;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        return false; // the list reader has taken the file already; what it took stands
    }

private:
    ListHead& m_head;
    int m_depth = 0;
    bool m_inSettings = false;
    std::string m_key;
};

ListHead jsonHead(std::string_view bytes)
{
    ListHead head;
    const std::size_t first = bytes.find('{');
    if (first == std::string_view::npos || bytes.substr(first, 5) == "{\\rtf")
        return head;
    HeadReader reader(head);
    nlohmann::json::sax_parse(bytes.substr(first), &reader);
    return head;
}

// The list's run as a JSON head names it: the first generated line's, or, where no line
// knows where it came from, the one the heading the program wrote says.
std::optional<core::Origin> runOf(const ConvertedList& list)
{
    const core::ListFile& file = list.file;
    for (const core::LineData& line : file.lines)
        if (line.origin)
            return line.origin;
    // Plain lines, or lines the window saved with their secrets but no origin.
    const auto textOf = [&](std::size_t i) {
        std::string text;
        if (i < file.paragraphs.size())
            for (const core::TextRun& run : file.paragraphs[i].runs)
                text += run.text;
        return text;
    };
    const std::string heading = textOf(0);
    if (const std::optional<core::Ward> ward = pickpocket::wardOfHeading(heading)) {
        core::Origin origin;
        origin.ward = *ward;
        return origin;
    }
    if (const std::optional<core::Settings> settings = streetscene::settingsOfHeader(heading, textOf(1)))
        return core::originOf(core::RunKind::StreetScene, *settings);
    return std::nullopt;
}

std::optional<std::uint64_t> seedOf(const ListHead& head)
{
    if (!head.seed)
        return std::nullopt;
    std::uint64_t seed = 0;
    const char* end = head.seed->data() + head.seed->size();
    const auto [stop, error] = std::from_chars(head.seed->data(), end, seed);
    if (head.seed->empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return seed;
}

core::JsonWriter::Head jsonHeadOf(const ConvertedList& list, const std::string& name)
{
    const std::optional<core::Origin> run = runOf(list);
    if (!run)
        throw core::Error(name + ": its heading names no list of the program's, which its JSON must say");
    return core::jsonHeadOf(*run, seedOf(list.head), list.head.count);
}

const std::vector<core::Span>& secretsOf(const ConvertedList& list, std::size_t paragraph)
{
    return list.file.alive ? list.file.lines[paragraph].secrets : list.found[paragraph];
}

// A paragraph of the players' copy: its runs without the secret parts, and without the blanks
// a secret at the line's end leaves behind, as the window's players' copy leaves them out.
core::Paragraph publicParagraph(const core::Paragraph& paragraph, const std::vector<core::Span>& secrets)
{
    core::Paragraph out{{}, paragraph.size, paragraph.colour};
    std::size_t at = 0; // where the run begins in the paragraph's text
    auto secret = secrets.begin();
    for (const core::TextRun& run : paragraph.runs) {
        core::TextRun kept{{}, run.size, run.colour};
        const std::size_t end = at + run.text.size();
        std::size_t from = at;
        while (from < end) {
            while (secret != secrets.end() && secret->end <= from)
                ++secret;
            const std::size_t stop = secret == secrets.end() ? end : std::min(end, secret->begin);
            if (stop > from)
                kept.text.append(run.text, from - at, stop - from);
            from = secret == secrets.end() ? end : std::max(stop, std::min(end, secret->end));
        }
        at = end;
        if (!kept.text.empty())
            out.runs.push_back(std::move(kept));
    }
    if (!secrets.empty() && secrets.back().end >= at)
        while (!out.runs.empty()) {
            std::string& text = out.runs.back().text;
            while (!text.empty() && core::isBlank(static_cast<unsigned char>(text.back())))
                text.pop_back();
            if (!text.empty())
                break;
            out.runs.pop_back();
        }
    return out;
}

// As the window's Save Current List and Save Players' Copy write the pane the list opens into.
void writeRtf(const ConvertedList& list, bool players, core::Sink& sink)
{
    core::RtfWriter writer([&sink](std::string_view bytes) { sink.write(bytes); }, !players);
    const core::ListFile& file = list.file;
    core::LineData plain;
    for (std::size_t i = 0; i < file.paragraphs.size(); ++i) {
        const core::Paragraph& paragraph = file.paragraphs[i];
        if (players) {
            writer.paragraph(publicParagraph(paragraph, secretsOf(list, i)));
            continue;
        }
        for (const core::TextRun& run : paragraph.runs)
            writer.text(run.text, run.size, run.colour);
        if (file.alive) {
            writer.lineData(file.lines[i]);
        } else {
            plain.secrets = list.found[i];
            writer.lineData(plain);
        }
        writer.endParagraph(paragraph.size, paragraph.colour);
    }
    writer.finish();
}

// Through the command line's documents, as the window exports a list (app/core/ListLines.h).
void writeLines(const ConvertedList& list, core::OutputDocument& document)
{
    core::writeListLines(list.file, list.found, document);
}

} // namespace

ConvertedList readConverted(std::string_view bytes, const std::string& name)
{
    ConvertedList list;
    list.file = core::readListFile(bytes, name);
    // As Open List takes it: a table the file carries that does not read refuses the file.
    streetscene::attachTables(list.file, name);
    pickpocket::attachItemTables(list.file, name);
    if (!list.file.alive) {
        list.found.resize(list.file.paragraphs.size());
        for (core::FoundSecrets::Line& line : core::builtInSecrets(list.file.paragraphs).lines)
            list.found[line.paragraph] = std::move(line.secrets);
    }
    list.head = jsonHead(bytes);
    return list;
}

void writeConverted(const ConvertedList& list, Format format, bool players, core::Sink& sink,
                    const std::string& name)
{
    switch (format) {
    case Format::Rtf:
        writeRtf(list, players, sink);
        break;
    case Format::Text: {
        core::TextDocument document(sink);
        document.setPlayersCopy(players);
        writeLines(list, document);
        break;
    }
    case Format::Markdown: {
        core::MarkdownDocument document(sink);
        document.setPlayersCopy(players);
        writeLines(list, document);
        break;
    }
    case Format::Json: {
        core::JsonWriter document(sink, jsonHeadOf(list, name), players);
        writeLines(list, document);
        document.finish();
        break;
    }
    }
    sink.flush();
}

} // namespace convert
