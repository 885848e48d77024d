#include "roll/RtfDocument.h"

namespace roll {

RtfDocument::RtfDocument(Sink& sink) : m_writer([&sink](std::string_view bytes) { sink.write(bytes); }) {}

void RtfDocument::appendText(std::string_view text)
{
    if (!m_open) {
        m_writer.beginParagraph();
        m_open = true;
    }
    m_writer.text(text, currentSize(), currentColour());
}

void RtfDocument::appendLine(std::string_view text)
{
    appendText(text);
    m_writer.endParagraph(currentSize(), currentColour());
    m_open = false;
}

} // namespace roll
