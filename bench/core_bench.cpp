// make_tag against the cheapest thing it could possibly do: one copy of the
// body into a fresh string. Every fragment is set, so nothing is skipped.
#include "core/color.h"
#include "core/motion.h"
#include "core/tag.h"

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
    return {"DejaVu Sans", "5", Check::on, Check::on, Check::on, Check::on, make_body(size)};
}

TagState full_state()
{
    TagState state;
    state.color = color_fragment(mix_hex(255, 128, 0));
    MotionInputs motion;
    motion.marquee = true;
    motion.direction = "←";
    motion.behaviour = "往復";
    motion.speed = "10";
    motion.width = "80";
    set_motion(motion, state.motion);
    return state;
}

void BM_make_tag(benchmark::State &bench)
{
    const TagInputs inputs = full_inputs(static_cast<std::size_t>(bench.range(0)));
    const TagState state = full_state();
    for (auto _ : bench) {
        std::string tag = make_tag(inputs, state);
        benchmark::DoNotOptimize(tag.data());
        benchmark::ClobberMemory();
    }
    bench.SetBytesProcessed(bench.iterations() * static_cast<std::int64_t>(inputs.body.size()));
}

void BM_copy_body(benchmark::State &bench)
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

BENCHMARK(BM_make_tag)->Arg(kKiB)->Arg(64 * kKiB)->Arg(kMiB)->Arg(16 * kMiB);
BENCHMARK(BM_copy_body)->Arg(kKiB)->Arg(64 * kKiB)->Arg(kMiB)->Arg(16 * kMiB);

} // namespace

BENCHMARK_MAIN();
