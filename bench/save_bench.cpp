// Saving a long list as Rich Text from the pane, against the floor of saving the pane's
// plain text through the same QSaveFile, side by side in one process.

#include "BenchPane.h"
#include "app/SaveList.h"
#include "app/core/MemoryDocument.h"
#include "app/core/RtfWriter.h"

#include <QApplication>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>

#include <benchmark/benchmark.h>

namespace {

qint64 fileSize(const QString& fileName)
{
    return QFileInfo(fileName).size();
}

void saveAgainAndAgain(benchmark::State& state, const Pane& pane)
{
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("list.rtf"));
    for (auto _ : state)
        saveRtf(*pane.edit.document(), fileName);
    state.SetBytesProcessed(state.iterations() * fileSize(fileName));
    state.counters["lines"] = pane.edit.document()->blockCount() - 1;
}

void BM_SaveRtf(benchmark::State& state)
{
    Pane pane;
    pane.fill(longPickpocketList());
    saveAgainAndAgain(state, pane);
}

// The same list after the user typed into it: read back from the pane's document itself.
void BM_SaveRtfEdited(benchmark::State& state)
{
    Pane pane;
    pane.fill(longPickpocketList());
    QTextCursor(pane.edit.document()).insertText(QStringLiteral("Notes: "));
    saveAgainAndAgain(state, pane);
}

void BM_SavePlainTextFloor(benchmark::State& state)
{
    Pane pane;
    pane.fill(longPickpocketList());
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("list.txt"));
    for (auto _ : state) {
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot open the file");
            break;
        }
        file.write(pane.edit.document()->toPlainText().toUtf8());
        if (!file.commit()) {
            state.SkipWithError("cannot write the file");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * fileSize(fileName));
    state.counters["lines"] = pane.edit.document()->blockCount() - 1;
}

// The writer alone, as the command line streams it: the same list's paragraphs, no pane, no file.
void BM_RtfWriter(benchmark::State& state)
{
    core::MemoryDocument memory;
    core::SeededDice dice(2026);
    longPickpocketList()(memory, dice);
    std::vector<core::Paragraph> paragraphs;
    for (const core::Line& line : memory.lines())
        paragraphs.push_back(core::paragraphOf(line));
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        core::RtfWriter writer([&bytes](std::string_view chunk) { bytes += chunk.size(); });
        for (const core::Paragraph& paragraph : paragraphs)
            writer.paragraph(paragraph);
        writer.finish();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(bytes));
    state.SetItemsProcessed(state.iterations() * std::int64_t(paragraphs.size()));
}

} // namespace

BENCHMARK(BM_SaveRtf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveRtfEdited)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePlainTextFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfWriter)->Unit(benchmark::kMillisecond);
