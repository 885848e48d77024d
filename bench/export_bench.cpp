// Export List... of a long list, against saving the same list as Rich Text (Save Current List),
// side by side in one process: the export reads the pane as the save does and converts what it
// read as vellmarch-roll convert converts the saved file.

#include "BenchPane.h"
#include "app/ExportList.h"
#include "app/pane/SaveList.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_ExportList(benchmark::State& state)
{
    const auto format = static_cast<ExportFormat>(state.range(0));
    const Copy copy = state.range(1) != 0 ? Copy::Players : Copy::GameMaster;
    ShownPane pane;
    pane.fill(longStreetSceneList());
    const QTextDocument& document = *pane.edit.document();
    QTemporaryDir folder;
    const QString exported = folder.filePath(QStringLiteral("list.out"));
    const QString saved = folder.filePath(QStringLiteral("list.rtf"));
    RatioToFloor ratio;
    for (auto _ : state)
        ratio.add(state, RatioToFloor::time([&] { exportList(document, exported, format, copy); }),
                  RatioToFloor::time([&] { saveRtf(document, saved, copy); }));
    ratio.report(state);
    state.counters["lines"] = document.blockCount() - 1;
    state.SetBytesProcessed(state.iterations() * QFileInfo(exported).size());
}

} // namespace

BENCHMARK(BM_ExportList)
    ->ArgsProduct({{int(ExportFormat::Text), int(ExportFormat::Markdown), int(ExportFormat::Json)}, {0, 1}})
    ->ArgNames({"format", "players"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
