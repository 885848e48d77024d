#pragma once

// The generated list as the generators see it: lines appended at the end, each taking the
// size and colour current at the time. Formatting is relative: a run raises the size around
// a heading and lowers it again, and sets black after a coloured line.

#include "app/core/Origin.h"
#include "app/core/Secrets.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

enum class Colour : std::uint8_t { Default, Black, Red, Blue };

// The colours by name and as red, green and blue, in the order of Colour, which is also their
// place in a saved file's colour table. The default colour has none of its own: a reader shows
// it in its automatic colour, the pane in the paper's ink.
struct ColourNames {
    Colour value;
    std::string_view key; // as the command line's JSON names it
    std::uint8_t red, green, blue;
};
inline constexpr std::array<ColourNames, 4> kColourNames = {{
    {Colour::Default, "default", 0, 0, 0},
    {Colour::Black, "black", 0, 0, 0},
    {Colour::Red, "red", 255, 0, 0},
    {Colour::Blue, "blue", 0, 0, 255},
}};
static_assert(inEnumOrder(kColourNames));

constexpr const ColourNames& namesOf(Colour colour)
{
    return kColourNames[static_cast<std::size_t>(colour)];
}

inline constexpr std::string_view kTypeface = "Comic Sans MS";
inline constexpr int kBaseSize = 10;

class OutputDocument {
public:
    virtual ~OutputDocument() = default;

    // Removes every line and puts the current format back to the base, so a run stopped by
    // an error between a change of size and its undoing cannot leave later lists mis-sized.
    virtual void clear() = 0;

    // Adds text to the line being written; appendLine finishes it. Lets a long line (the
    // counts line of a huge pickpocket run) be streamed and refused before it is built whole.
    virtual void appendText(std::string_view text) = 0;

    // Appends one line: whatever appendText gathered, then text, with the current format.
    void appendLine(std::string_view text) { writeLine(text, {}); }

    // The same, with the parts of text (offsets into text) that are the game master's secrets.
    // A players' copy leaves them out.
    void appendLine(std::string_view text, Secrets secrets);

    // Whether this document is a copy for the players, without the secrets.
    void setPlayersCopy(bool players) { m_players = players; }
    bool isPlayersCopy() const { return m_players; }

    void changeSize(int delta) { m_size += delta; }
    void setColour(Colour colour) { m_colour = colour; }

    int currentSize() const { return m_size; }
    Colour currentColour() const { return m_colour; }

    // What the lines appended from now on are, for a document that keeps it (the pane does,
    // so that a line can be rolled again); like the format, it holds until it is changed.
    void setOrigin(const Origin& origin) { m_origin = origin; }
    void setRole(LineRole role) { m_origin.role = role; }
    const Origin& currentOrigin() const { return m_origin; }

protected:
    // Writes the line as appendLine describes; secrets is empty in a players' copy.
    virtual void writeLine(std::string_view text, Secrets secrets) = 0;

    void resetFormat()
    {
        m_size = kBaseSize;
        m_colour = Colour::Default;
    }

private:
    int m_size = kBaseSize;
    Colour m_colour = Colour::Default;
    Origin m_origin;
    bool m_players = false;
    std::string m_public; // a players' copy's line, reused
};

// The message of an append that would take a bounded document past its capacity.
std::string capacityMessage(std::size_t capacity);

} // namespace core
