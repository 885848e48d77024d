#pragma once

// The list as one JSON document, for a script or a virtual tabletop to read:
//
//   {"format": "vellmarch-list", "version": 1,
//    "kind": "scenes",                         (or "pockets")
//    "seed": "1234",                           (a string: exact past 2^53, where scripts round)
//    "players": false,                         (true: a players' copy, no secrets in it)
//    "settings": {"ward": "dead", "time": "night", "season": "winter", "add_one": false,
//                 "count": "5"},               (pockets: ward and count only)
//    "lines": [
//      {"text": "...", "size": 14, "colour": "default", "role": "heading", "secrets": []},
//      {"text": "Beggar (Thief level 4)", "size": 10, "colour": "default",
//       "role": "scene-element", "secrets": [{"begin": 6, "end": 22}]},
//      {"text": "My smuggler", ..., "role": "scene-element", "secrets": [], "table": 0},
//      ...],
//    "tables": [{"name": "dock.txt", "text": "ward: dock\n..."}]}
//
// A line's size is in points, its colour one of "default", "black", "red", "blue", its role
// one of "heading", "counts", "pocket-item", "scene-title", "scene-element", "deserted",
// "blank". Secret spans count characters (Unicode code points) of the text, end excluded.
// A line drawn from a street table of one's own (--table) says which with "table", an index
// into "tables", which holds each such table's file name and text as it was read, so that the
// list can be opened and rolled again without the file; a list rolled from the built-in tables
// has neither, and the players' copy never has them. A pickpocket line drawn from item tables
// of one's own says so the same way, with "common_table" and "valuables_table".
// Each line is written the moment it is appended, its text streamed as it comes, so a list of
// any length goes out in constant memory.

#include "app/core/OutputDocument.h"
#include "roll/Sink.h"

#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace roll {

class JsonDocument final : public core::OutputDocument {
public:
    struct Head {
        std::string_view kind;
        std::uint64_t seed = 0;
        std::vector<std::pair<std::string_view, std::string>> settings; // name, value as text
        bool addOne = false;                                            // scenes only
        bool scenes = false;
    };

    // Writes the head, up to the opening of the lines.
    JsonDocument(Sink& sink, const Head& head, bool players);

    void clear() override { resetFormat(); }
    void appendText(std::string_view text) override;

    // Closes the lines and the document.
    void finish();

private:
    void writeLine(std::string_view text, core::Secrets secrets) override;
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
        core::Colour colour;
        core::LineRole role;
        std::string open;
        std::string closed;
        std::string closedThenNext; // and the start of another line
    };
    const Fields& fieldsFor(int size, core::Colour colour, core::LineRole role);
    std::vector<Fields> m_fields;
    std::size_t m_lastFields = 0;         // the kind the last line was of
    std::optional<std::size_t> m_closing; // the line ended, its fields not yet written
    std::vector<std::shared_ptr<const core::TableSource>> m_tables; // in the order lines use them
};

} // namespace roll
