#pragma once

// The list as Rich Text. The header is fixed (one font, a colour table with black, red and
// blue at fixed indexes), so it goes out before any paragraph is known and a list of any
// length streams through in constant memory: the window's save and the command line write
// the same bytes for the same paragraphs.

#include "app/core/Paragraphs.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class RtfWriter {
public:
    // Receives the RTF in chunks, in order; may throw to stop the writing.
    using Sink = std::function<void(std::string_view)>;

    explicit RtfWriter(Sink sink);
    explicit RtfWriter(std::ostream& out);

    RtfWriter(const RtfWriter&) = delete;
    RtfWriter& operator=(const RtfWriter&) = delete;

    void paragraph(const Paragraph& paragraph);

    // The same paragraph in pieces, for a line too long to hold: paragraph() is exactly text()
    // for each run, then endParagraph() with the mark's format. A piece of text must hold
    // whole UTF-8 characters; an empty piece writes nothing.
    void text(std::string_view utf8, int size, Colour colour);
    void endParagraph(int size, Colour colour);

    // The same from UTF-16, as a text document holds it: RTF's \uN is a UTF-16 unit, so the
    // text goes in without a round trip through UTF-8, and gives the very bytes its UTF-8
    // form would (a lone surrogate as U+FFFD, as a broken UTF-8 sequence).
    void text(std::u16string_view utf16, int size, Colour colour);

    // Closes the document and hands the sink what is still held back. Without it the sink
    // never sees a complete document.
    void finish();

private:
    void setFormat(int size, Colour colour);
    void writeText(std::string_view text);
    void writeText(std::u16string_view text);
    bool writeAscii(char32_t c); // the characters below 0x80 that are not plain
    void appendPlain(std::string_view bytes);
    void writeUnicode(char32_t codePoint);
    void writeNumber(long value);
    void drainIfFull();

    Sink m_sink;
    std::string m_buffer;
    bool m_formatKnown = false;
    int m_size = kBaseSize;
    Colour m_colour = Colour::Default;
    bool m_finished = false;
};

// The whole document at once.
std::string toRtf(const std::vector<Paragraph>& paragraphs);

} // namespace core
