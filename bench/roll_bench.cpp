// vellmarch-roll's streaming: street scenes as text into a sink that keeps nothing.

#include "roll/Roll.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

namespace {

class NullSink final : public roll::Sink {
public:
    // Counts the lines as cheaply as a write to /dev/null costs: memchr runs at memory speed,
    // so a format that writes more bytes a line is not charged for the counting.
    void write(std::string_view bytes) override
    {
        const char* at = bytes.data();
        const char* const end = at + bytes.size();
        while ((at = static_cast<const char*>(std::memchr(at, '\n', std::size_t(end - at)))) != nullptr) {
            ++m_lines;
            ++at;
        }
    }
    std::size_t lines() const { return m_lines; }

private:
    std::size_t m_lines = 0;
};

} // namespace

// Items are the list's lines, whatever the format makes of them: Markdown drops the blank lines
// and puts one before each heading, JSON adds its head. They are counted in the text the same
// seed rolls, which writes one line for each, outside the time taken.
static void BM_RollStreamToNull(benchmark::State& state)
{
    roll::Options options;
    options.list = roll::List::Scenes;
    options.format = static_cast<roll::Format>(state.range(0));
    options.players = state.range(1) != 0;
    options.settings.streetScenesText = "20000";
    roll::Options asText = options;
    asText.format = roll::Format::Text;
    NullSink sink, lines;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        roll::writeList(options, seed, sink);
        state.PauseTiming();
        roll::writeList(asText, seed++, lines);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(lines.lines()));
}
BENCHMARK(BM_RollStreamToNull)
    ->ArgNames({"format", "players"})
    ->Args({int(roll::Format::Text), 0})
    ->Args({int(roll::Format::Text), 1})
    ->Args({int(roll::Format::Markdown), 0})
    ->Args({int(roll::Format::Markdown), 1})
    ->Args({int(roll::Format::Json), 0})
    ->Args({int(roll::Format::Json), 1})
    ->Unit(benchmark::kMillisecond);
