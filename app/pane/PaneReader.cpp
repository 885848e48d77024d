#include "app/pane/PaneReader.h"

#include "app/pane/GeneratedList.h"

void readPane(const QTextDocument& pane, ParagraphSink& sink, Copy copy)
{
    if (const GeneratedList* list = GeneratedList::of(pane))
        list->read(pane, sink, copy);
    else
        readDocument(pane, sink, copy);
}

std::vector<core::Paragraph> paragraphsOf(const QTextDocument& pane, Copy copy)
{
    std::vector<core::Paragraph> paragraphs;
    ParagraphBuilder builder(
        [&paragraphs](const core::Paragraph& paragraph) { paragraphs.push_back(paragraph); });
    readPane(pane, builder, copy);
    return paragraphs;
}
