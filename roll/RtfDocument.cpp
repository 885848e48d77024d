/*
 * Feeds each line to the RTF writer, adding origin and secrets to the game master's copy before
 * the paragraph ends.
 */
#include "roll/RtfDocument.h"

namespace roll {

RtfDocument::RtfDocument(Sink& sink, bool players)
    : m_writer([&sink](std::string_view bytes) { sink.write(bytes); }, !players)
{
    setPlayersCopy(players);
}

void RtfDocument::appendText(std::string_view text)
{
    m_writer.text(text, currentSize(), currentColour());
    m_open += text.size();
}

void RtfDocument::writeLine(std::string_view text, core::Secrets secrets)
{
    m_writer.text(text, currentSize(), currentColour());
    if (!isPlayersCopy()) {
        // Secrets count from the start of text, which follows what appendText wrote.
        m_line.origin = currentOrigin();
        m_line.secrets.clear();
        // Shifts by the bytes already appended: after 4 of them, a secret at 0 to 5 becomes 4 to
        // 9.
        for (const core::Span& secret : secrets)
            m_line.secrets.push_back({secret.begin + m_open, secret.end + m_open});
        m_writer.lineData(m_line);
    }
    // The next line counts from zero again.
    m_open = 0;
    m_writer.endParagraph(currentSize(), currentColour());
}

} // namespace roll
