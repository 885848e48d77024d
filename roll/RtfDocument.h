#pragma once

// The list streamed as Rich Text, paragraph by paragraph, through the same writer as the
// window's "Save Current List", so the same list gives the same bytes. The game master's copy
// carries each line's origin and secrets, and the tables of one's own, for the window to open
// the list alive; the players' copy is the text alone.

#include "app/core/OutputDocument.h"
#include "app/core/RtfWriter.h"
#include "roll/Sink.h"

namespace roll {

class RtfDocument final : public core::OutputDocument {
public:
    explicit RtfDocument(Sink& sink, bool players = false);

    void clear() override { resetFormat(); }
    void appendText(std::string_view text) override;

    // Closes the document; without it the file is not complete Rich Text.
    void finish() { m_writer.finish(); }

private:
    void writeLine(std::string_view text, core::Secrets secrets) override;

    core::RtfWriter m_writer;
    std::size_t m_open = 0; // bytes of the line appended before its end
    core::LineData m_line;
};

} // namespace roll
