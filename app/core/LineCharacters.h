#pragma once

// What a line of a list may hold. Every line is one paragraph, and its data (origin, secret
// spans, what was typed) goes with that paragraph; a character that would start a new paragraph
// where the pane takes the text in would part the text from its data. So a line feed, a carriage
// return or the paragraph separator inside a line is a break within the line, as RTF's \line is
// (U+2028, what the pane holds for one), and the two marks the rich-text pane keeps for frames,
// like a NUL that no writer or word processor keeps, read as U+FFFD. Each character stands for
// exactly one, so spans counted in characters stay where they were; every reader takes a line's
// text through this and every writer writes what it gives back as it is.

namespace core {

inline constexpr char32_t kLineBreak = 0x2028;

constexpr char32_t inLine(char32_t c)
{
    switch (c) {
    case U'\n':
    case U'\r':
    case 0x2029: // paragraph separator
        return kLineBreak;
    case 0:
    case 0xfdd0: // the pane's beginning and end of a frame
    case 0xfdd1:
        return 0xfffd;
    default:
        return c;
    }
}

// Whether a character of a line's text has to go through inLine first.
constexpr bool changesInLine(char32_t c)
{
    return inLine(c) != c;
}

} // namespace core
