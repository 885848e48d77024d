#pragma once

// The list as Rich Text. The header is fixed (one font, a colour table with black, red and
// blue at fixed indexes), so it goes out before any paragraph is known and a list of any
// length streams through in constant memory: the window's save and the command line write
// the same bytes for the same paragraphs.
//
// With data (the game master's copy) the file carries the list's own data as well, in the
// ignorable groups docs/list-format.md describes: the same visible bytes, and a few groups more.
//
// Every character goes out as a line may hold it (LineCharacters.h): a line feed, a carriage
// return or a paragraph separator as the line break within the line, a NUL as U+FFFD, so that
// what the program reads back is the text written and its spans, exactly.

#include "app/core/ListData.h"
#include "app/core/Paragraphs.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class RtfWriter {
public:
    // Receives the RTF in chunks, in order; may throw to stop the writing.
    using Sink = std::function<void(std::string_view)>;

    // withData: the game master's copy, with what the program needs to take the list up
    // again; without it the players' copy, exactly the text and its format.
    explicit RtfWriter(Sink sink, bool withData = false);
    explicit RtfWriter(std::ostream& out, bool withData = false);

    RtfWriter(const RtfWriter&) = delete;
    RtfWriter& operator=(const RtfWriter&) = delete;

    void paragraph(const Paragraph& paragraph);

    // The same paragraph in pieces, for a line too long to hold: paragraph() is exactly text()
    // for each run, then endParagraph() with the mark's format. A piece of text must hold
    // whole UTF-8 characters; an empty piece writes nothing.
    void text(std::string_view utf8, int size, Colour colour);
    void endParagraph(int size, Colour colour);

    // What the paragraph being written is, called once before its end (after its text or
    // between its pieces: the groups are invisible wherever they stand). Writes the tables of
    // one's own its origin is the first to use and its run context where that changed; the
    // line's own group goes out at the paragraph's end, its spans counted in the text as given
    // and written in the text as written. Does nothing without data.
    void lineData(const LineData& line);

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
    bool writeAscii(char32_t c); // the characters below 0x80 with a word or escape of their own
    void writeCharacter(char32_t c, std::size_t given); // one that is not plain, given in that many bytes
    void appendPlain(std::string_view bytes);
    void writeUnicode(char32_t codePoint);
    void writeNumber(long value);
    void drainIfFull();
    int tableIndex(const std::shared_ptr<const TableSource>& table);
    void writeData(std::string_view bytes);
    void writeSpans(char tag, const std::vector<Span>& spans);
    void writeLineGroup();
    std::size_t written(std::size_t given) const; // a place in the paragraph's text as written

    // What a vmrun group says; a new one goes out only when it changes.
    struct RunContext {
        RunKind run;
        Ward ward;
        TimeOfDay time;
        Season season;
        bool addOne;
        int table;
        int common; // the pickpocket run's item tables of one's own
        int valuables;
        bool operator==(const RunContext&) const = default;
    };

    Sink m_sink;
    bool m_withData = false;
    std::vector<std::shared_ptr<const TableSource>> m_tables; // held, so no other takes their place
    std::optional<RunContext> m_context;
    std::string m_buffer;
    bool m_formatKnown = false;
    int m_size = kBaseSize;
    Colour m_colour = Colour::Default;
    bool m_finished = false;

    // The paragraph being written: where its text as written differs in length from the text
    // as given (a line feed written as the line break within the line, a NUL as U+FFFD), for
    // the spans its line's group counts, and that group until the paragraph ends.
    struct Move {
        std::size_t at;    // in the bytes of the text as given
        std::size_t grown; // the bytes added at and before it
    };
    std::size_t m_given = 0;
    std::vector<Move> m_moves;
    bool m_lineWaiting = false;
    std::string_view m_lineRole;
    std::vector<Span> m_lineSecrets;
    std::vector<Span> m_lineTyped;
    bool m_lineKept = false;
    bool m_lineRevealed = false;
};

// What every file the writer writes begins with, by which a reader knows the program's own.
std::string_view rtfHeader();

// The whole document at once.
std::string toRtf(const std::vector<Paragraph>& paragraphs);

} // namespace core
