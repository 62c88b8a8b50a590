// Make_Tag against the cheapest thing it could possibly do: one copy of the
// body into a fresh string. Every fragment is set, so nothing is skipped.
#include "core/tag_state.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace zorvik;

// Mixed ASCII, multi-byte text and line breaks, as a real body would hold;
// the tail is padded with ASCII so the text stays valid UTF-8.
std::string make_body(std::size_t size)
{
    constexpr std::string_view line = "こんにちは、Zorvik の掲示板へようこそ！ <b>&amp;</b> 😀\r\n";
    std::string body;
    body.reserve(size);
    while (body.size() + line.size() <= size)
        body += line;
    body.append(size - body.size(), 'x');
    return body;
}

TagInputs full_inputs(std::size_t size)
{
    return {"DejaVu Sans", "5", 1, 1, 1, 1, make_body(size)};
}

TagState full_state()
{
    TagState state;
    state.fc = std::string(kColorPrefix) + Mix_Hex(255, 128, 0);
    MotionInputs motion;
    motion.marquee = true;
    motion.direction = "←";
    motion.behaviour = "往復";
    motion.speed = "10";
    motion.width = "80";
    Set_Motion(motion, state);
    return state;
}

void BM_Make_Tag(benchmark::State &bench)
{
    const TagInputs inputs = full_inputs(static_cast<std::size_t>(bench.range(0)));
    TagState state = full_state();
    for (auto _ : bench) {
        std::string tag = Make_Tag(inputs, state);
        benchmark::DoNotOptimize(tag.data());
        benchmark::ClobberMemory();
    }
    bench.SetBytesProcessed(bench.iterations() * static_cast<std::int64_t>(inputs.body.size()));
}

void BM_Copy_Body(benchmark::State &bench)
{
    const TagInputs inputs = full_inputs(static_cast<std::size_t>(bench.range(0)));
    for (auto _ : bench) {
        std::string copy(inputs.body);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    bench.SetBytesProcessed(bench.iterations() * static_cast<std::int64_t>(inputs.body.size()));
}

constexpr std::int64_t kKiB = 1024;
constexpr std::int64_t kMiB = 1024 * kKiB;

BENCHMARK(BM_Make_Tag)->Arg(kKiB)->Arg(64 * kKiB)->Arg(kMiB)->Arg(16 * kMiB);
BENCHMARK(BM_Copy_Body)->Arg(kKiB)->Arg(64 * kKiB)->Arg(kMiB)->Arg(16 * kMiB);

} // namespace

BENCHMARK_MAIN();
