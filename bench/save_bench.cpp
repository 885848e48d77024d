// Saving a long list as Rich Text from the pane, against the floor of saving the pane's
// plain text through the same QSaveFile, side by side in one process.

#include "BenchPane.h"
#include "app/pane/GeneratedList.h"
#include "app/pane/PaneReader.h"
#include "app/pane/SaveList.h"
#include "app/core/Error.h"
#include "app/core/ListData.h"
#include "app/core/MemoryDocument.h"
#include "app/core/RtfWriter.h"
#include "streetscene/StreetSceneRun.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

qint64 fileSize(const QString& fileName)
{
    return QFileInfo(fileName).size();
}

void saveAgainAndAgain(benchmark::State& state, const QTextDocument& document, Copy copy = Copy::GameMaster)
{
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("list.rtf"));
    for (auto _ : state)
        saveRtf(document, fileName, copy);
    state.SetBytesProcessed(state.iterations() * fileSize(fileName));
    state.counters["lines"] = document.blockCount() - 1;
}

void saveAgainAndAgain(benchmark::State& state, const Pane& pane)
{
    saveAgainAndAgain(state, *pane.edit.document());
}

// A layout that lays nothing out. Qt's own walks every block after an edit to place it, which
// in a list of 90,000 lines costs some 90 ms an edit: too slow to make thousands of edits
// before a benchmark. A save reads no layout, so the edited list is taken out of the pane and
// edited under this one.
class NoLayout final : public QAbstractTextDocumentLayout {
public:
    using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;
    void draw(QPainter*, const PaintContext&) override {}
    int hitTest(const QPointF&, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame*) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock&) const override { return {}; }

protected:
    void documentChanged(int, int, int) override {}
};

std::unique_ptr<QTextDocument> takeDocument(Pane& pane)
{
    std::unique_ptr<QTextDocument> document(pane.edit.document());
    document->setParent(nullptr);
    pane.edit.setDocument(new QTextDocument(&pane.edit));
    document->setDocumentLayout(new NoLayout(document.get()));
    return document;
}

void BM_SaveRtf(benchmark::State& state)
{
    ShownPane pane;
    pane.fill(longPickpocketList());
    saveAgainAndAgain(state, pane);
}

// Types a note at the start of each chosen line, as a user would: each an edit of its own.
void typeInto(QTextDocument& document, int every, int from = 0, int lines = 1)
{
    QTextBlock block = document.findBlockByNumber(from);
    for (int done = 0; block.isValid() && block.next().isValid() && done < lines; ++done) {
        QTextCursor(block).insertText(QStringLiteral("Notes: "));
        for (int skip = 0; skip < every && block.isValid(); ++skip)
            block = block.next();
    }
}

void saveEdited(benchmark::State& state, const std::function<void(QTextDocument&)>& edit)
{
    ShownPane pane;
    pane.fill(longPickpocketList());
    const std::unique_ptr<QTextDocument> document = takeDocument(pane);
    edit(*document);
    const GeneratedList* list = GeneratedList::of(*document);
    state.counters["changed"] = list ? double(list->changedLines()) : -1; // -1: the whole document read
    saveAgainAndAgain(state, *document);
}

// The same list after the user typed into it: one note at the top.
void BM_SaveRtfEdited(benchmark::State& state)
{
    saveEdited(state, [](QTextDocument& document) { typeInto(document, 1); });
}

void BM_SaveRtfEditedInTheMiddle(benchmark::State& state)
{
    saveEdited(state, [](QTextDocument& document) { typeInto(document, 1, document.blockCount() / 2); });
}

void BM_SaveRtfEditedEvery100thLine(benchmark::State& state)
{
    saveEdited(state, [](QTextDocument& document) { typeInto(document, 100, 0, 1 << 30); });
}

// The worst case: every line changed, so every line is read from the document.
void BM_SaveRtfEditedEveryLine(benchmark::State& state)
{
    saveEdited(state, [](QTextDocument& document) { typeInto(document, 1, 0, 1 << 30); });
}

// The same, with no list in memory at all: the whole document read as it is.
void BM_SaveRtfFromTheDocument(benchmark::State& state)
{
    ShownPane pane;
    pane.fill(longPickpocketList());
    delete pane.edit.document()->findChild<GeneratedList*>();
    saveAgainAndAgain(state, pane);
}

void BM_SavePlainTextFloor(benchmark::State& state)
{
    ShownPane pane;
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

// A long street scene list, with its secrets, saved as the game master's copy and as the
// players': the players' copy is read from the document itself, leaving the secrets out.
void BM_SaveStreetScenes(benchmark::State& state)
{
    ShownPane pane;
    pane.fill(longStreetSceneList());
    saveAgainAndAgain(state, *pane.edit.document(), state.range(0) != 0 ? Copy::Players : Copy::GameMaster);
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

// A street scene list as long as the pane holds, 5,000,000 characters, with its secrets and
// origins: what saving with the list's data and opening it again are measured on.
struct FullList {
    std::vector<core::Paragraph> paragraphs;
    std::vector<core::LineData> lines;
    std::string saved; // the game master's copy
    std::size_t characters = 0;
};

// The list through the writer, paragraph by paragraph with each line's data.
void write(const FullList& list, core::RtfWriter& writer)
{
    for (std::size_t i = 0; i < list.paragraphs.size(); ++i) {
        for (const core::TextRun& run : list.paragraphs[i].runs)
            writer.text(run.text, run.size, run.colour);
        writer.lineData(list.lines[i]);
        writer.endParagraph(list.paragraphs[i].size, list.paragraphs[i].colour);
    }
    writer.finish();
}

const FullList& fullList()
{
    static const FullList list = [] {
        FullList made;
        core::MemoryDocument memory(5'000'000);
        core::SeededDice dice(2026);
        core::Settings settings;
        settings.sceneWard = core::Ward::Dock;
        settings.streetScenesText = "1000000";
        try {
            streetscene::run(memory, settings, dice);
        } catch (const core::Error&) {
            // full: the lines up to the pane's capacity stay
        }
        made.characters = memory.characterCount();
        for (std::size_t i = 0; i < memory.lines().size(); ++i) {
            made.paragraphs.push_back(core::paragraphOf(memory.lines()[i]));
            made.lines.push_back({memory.origins()[i], memory.lines()[i].secrets, {}, false});
        }
        core::RtfWriter writer([&made](std::string_view bytes) { made.saved += bytes; }, true);
        write(made, writer);
        return made;
    }();
    return list;
}

// The floor: the same list's plain text written to a file, one line a line, as the command line
// writes its text format.
void BM_FullListPlainTextFloor(benchmark::State& state)
{
    const FullList& list = fullList();
    QTemporaryDir folder;
    const std::string fileName = folder.filePath(QStringLiteral("list.txt")).toStdString();
    for (auto _ : state) {
        std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
        for (const core::Paragraph& paragraph : list.paragraphs) {
            for (const core::TextRun& run : paragraph.runs)
                out.write(run.text.data(), std::streamsize(run.text.size()));
            out.put('\n');
        }
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(std::filesystem::file_size(fileName)));
    state.counters["characters"] = double(list.characters);
}

// Saving the list to a file as the players' copy (data:0) and as the game master's, its data
// with it (data:1), through the writer the window and the command line share.
void BM_FullListSaveWithData(benchmark::State& state)
{
    const FullList& list = fullList();
    QTemporaryDir folder;
    const std::string fileName = folder.filePath(QStringLiteral("list.rtf")).toStdString();
    for (auto _ : state) {
        std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
        core::RtfWriter writer(out, state.range(0) != 0);
        write(list, writer);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(std::filesystem::file_size(fileName)));
    state.counters["lines"] = double(list.paragraphs.size());
}

// Opening it: the saved bytes read back into paragraphs and their data.
void BM_FullListRead(benchmark::State& state)
{
    const FullList& list = fullList();
    for (auto _ : state) {
        core::ListFile file = core::readListFile(list.saved, "list.rtf");
        benchmark::DoNotOptimize(file.paragraphs.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(list.saved.size()));
    state.counters["lines"] = double(list.paragraphs.size());
}

} // namespace

BENCHMARK(BM_FullListPlainTextFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullListSaveWithData)->ArgName("data")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullListRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveRtf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveRtfEdited)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveRtfEditedInTheMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveRtfEditedEvery100thLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveRtfEditedEveryLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveRtfFromTheDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePlainTextFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveStreetScenes)->ArgName("players")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfWriter)->Unit(benchmark::kMillisecond);
