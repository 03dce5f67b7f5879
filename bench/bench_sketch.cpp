// The sketch's arithmetic per frame, with no display: the update pass, and the
// draw pass with a renderer that records nothing, which leaves the overlap test.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "kit/testing.h"
#include "scene.h"

namespace {

using bench::Sketch;

// What every pass leaves behind is the circles' state; it must be kept.
void keep(testApp& app) {
    benchmark::DoNotOptimize(app.circles.data());
    benchmark::ClobberMemory();
}

void BM_Update(benchmark::State& state) {
    Sketch sketch(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        sketch.update();
        keep(sketch.app);
    }
}

void BM_OverlapTest(benchmark::State& state) {
    Sketch sketch(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        sketch.app.draw();
        keep(sketch.app);
    }
}

// The two together, as each frame runs them.
void BM_UpdateAndOverlapTest(benchmark::State& state) {
    Sketch sketch(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        sketch.update();
        sketch.app.draw();
        keep(sketch.app);
    }
}

// What the pair test costs at the least: its n(n - 1)/2 distances with their
// square roots, one at a time as the sketch computes them, with no velocity to
// turn and no drawing, over the same centres.
void BM_PairDistancesOnly(benchmark::State& state) {
    Sketch sketch(static_cast<int>(state.range(0)));
    std::vector<float> xs, ys;
    for (const movingCircle& c : sketch.app.circles) xs.push_back(c.x), ys.push_back(c.y);
    for (auto _ : state) {
        long overlaps = 0;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            for (std::size_t j = i + 1; j < xs.size(); ++j) {
                overlaps += 60.f > ofDist(xs[i], ys[i], xs[j], ys[j]);
            }
        }
        benchmark::DoNotOptimize(overlaps);
    }
}

void circleCounts(benchmark::internal::Benchmark* b) {
    for (int n : {0, 10, 100, 1000, 3000}) b->Arg(n);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Update)->Apply(circleCounts);
BENCHMARK(BM_OverlapTest)->Apply(circleCounts);
BENCHMARK(BM_UpdateAndOverlapTest)->Apply(circleCounts);
BENCHMARK(BM_PairDistancesOnly)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
