#include "roll/RtfDocument.h"

namespace roll {

RtfDocument::RtfDocument(Sink& sink) : m_writer([&sink](std::string_view bytes) { sink.write(bytes); }) {}

void RtfDocument::appendText(std::string_view text)
{
    m_writer.text(text, currentSize(), currentColour());
}

void RtfDocument::writeLine(std::string_view text, core::Secrets /*secrets*/)
{
    appendText(text);
    m_writer.endParagraph(currentSize(), currentColour());
}

} // namespace roll
