#pragma once

// A list read from a file, written again as the game master's copy: the tables it carries as
// tables of the lines again, so that reading and writing can be checked to give the same bytes.

#include "app/core/ListData.h"
#include "app/core/RtfWriter.h"

#include <memory>
#include <string>
#include <vector>

inline std::string rewritten(const core::ListFile& file)
{
    std::vector<std::shared_ptr<const core::TableSource>> tables;
    for (const core::TableText& table : file.tables)
        tables.push_back(std::make_shared<const core::TableSource>(
            core::TableSource{core::TableKind::Street, table.name, table.text}));
    std::string rtf;
    core::RtfWriter writer([&rtf](std::string_view bytes) { rtf += bytes; }, file.alive);
    for (std::size_t i = 0; i < file.paragraphs.size(); ++i) {
        const core::Paragraph& paragraph = file.paragraphs[i];
        for (const core::TextRun& run : paragraph.runs)
            writer.text(run.text, run.size, run.colour);
        if (file.alive) {
            core::LineData line = file.lines.at(i);
            const auto tableAt = [&](int index) {
                return index >= 0 ? tables.at(static_cast<std::size_t>(index)) : nullptr;
            };
            if (line.origin) {
                line.origin->table = tableAt(file.lineTables.at(i));
                line.origin->commonTable = tableAt(file.lineItemTables.at(i).common);
                line.origin->valuablesTable = tableAt(file.lineItemTables.at(i).valuables);
            }
            writer.lineData(line);
        }
        writer.endParagraph(paragraph.size, paragraph.colour);
    }
    writer.finish();
    return rtf;
}
