#pragma once

// The list as one JSON document (its shape in docs/list-format.md), for a script or a virtual
// tabletop to read and for the program to open again. Each line is written the moment it is
// appended, its text streamed as it comes, so a list of any length goes out in constant memory.
// A players' copy writes no secret, no span and no table of one's own.

#include "app/core/OutputDocument.h"
#include "app/core/Sink.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

class JsonWriter final : public OutputDocument {
public:
    struct Head {
        std::string_view kind;
        std::optional<std::uint64_t> seed; // left out where the list's file does not say it
        std::vector<std::pair<std::string_view, std::string>> settings; // name, value as text
        bool addOne = false;                                            // scenes only
        bool scenes = false;
    };

    // Writes the head, up to the opening of the lines.
    JsonWriter(Sink& sink, const Head& head, bool players);

    void clear() override { resetFormat(); }
    void appendText(std::string_view text) override;

    // Closes the lines and the document.
    void finish();

private:
    void writeLine(std::string_view text, Secrets secrets) override;
    void writeStart(); // the line's object up to its text, after the end of the line before
    void open();
    void writeText(std::string_view text);

    Sink& m_sink;
    bool m_first = true;       // no line written yet
    bool m_open = false;       // a line's text has begun
    std::size_t m_written = 0; // code points of the open line's text so far
    std::string m_held;        // the start of a character split between two appends
    std::string m_escaped;
    std::string m_rest; // the end of a line's object, from its size on
    // A line's fields from its size to the opening of its secrets, and the same closed for a
    // line without secrets, for each kind of line met.
    struct Fields {
        int size;
        Colour colour;
        LineRole role;
        std::string open;
        std::string closed;
        std::string closedThenNext; // and the start of another line
    };
    const Fields& fieldsFor(int size, Colour colour, LineRole role);
    std::vector<Fields> m_fields;
    std::size_t m_lastFields = 0;                             // the kind the last line was of
    std::optional<std::size_t> m_closing;                     // the line ended, its fields not yet written
    std::vector<std::shared_ptr<const TableSource>> m_tables; // in the order lines use them
};

// The head of a list the run rolled: its kind and settings in the words of a saved list's run,
// the seed and the count's text where they are known.
JsonWriter::Head jsonHeadOf(const Origin& run, std::optional<std::uint64_t> seed,
                            std::optional<std::string> count);

} // namespace core
