// The software renderer's drawing core on a frame in memory, no display: the
// sketch's shapes recorded once through its own draw pass, then painted again and
// again as the software renderer paints them (clear, then per circle its halo
// and body, and the grey line to the circle before it).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "colour_bytes.h"
#include "kit/testing.h"
#include "scene.h"
#include "software/band_painter.h"
#include "software/raster.h"

namespace {

using kit::detail::Canvas;
using kit::detail::Colour8;
using kit::detail::toColour8;

// One shape as the software renderer receives it, corners already computed.
struct Shape {
    bool circle;
    std::vector<float> xs, ys;  // a circle's corners, or a line's two ends
    Colour8 colour;
    bool blend;
};

// Keeps what the draw pass hands the renderer; text is left out, since the font
// can only be read out of a display.
class Recorder final : public ofNullRenderer {
public:
    void setAlphaBlending(bool on) override { blend_ = on; }
    void drawCircle(float x, float y, float radius, const ofFloatColor& color,
                    const ofUnitCircle& unit) override {
        Shape s{true, {}, {}, toColour8(color), blend_};
        for (int i = 0; i < unit.resolution; ++i) {
            s.xs.push_back(x + radius * unit.xs[static_cast<std::size_t>(i)]);
            s.ys.push_back(y + radius * unit.ys[static_cast<std::size_t>(i)]);
        }
        shapes.push_back(std::move(s));
    }
    void drawLine(float x1, float y1, float x2, float y2, const ofFloatColor& color) override {
        shapes.push_back({false, {x1, x2}, {y1, y2}, toColour8(color), blend_});
    }

    std::vector<Shape> shapes;

private:
    bool blend_ = false;
};

// The fake window's size, which the sketch placed its circles in.
constexpr int kWidth = 1024, kHeight = 768;

// The shapes of one frame of the sketch with n circles.
std::vector<Shape> sketchFrame(int n) {
    auto recorder = std::make_shared<Recorder>();
    bench::Sketch sketch(n, recorder);
    sketch.app.update();
    sketch.app.draw();
    return std::move(recorder->shapes);
}

void paint(Canvas canvas, const std::vector<Shape>& shapes) {
    kit::detail::clearCanvas(canvas, {0, 0, 0, 255});
    for (const Shape& s : shapes) {
        if (s.circle) {
            kit::detail::fillPolygon(canvas, s.xs.data(), s.ys.data(), static_cast<int>(s.xs.size()), s.colour,
                                     s.blend);
        } else {
            kit::detail::drawLine(canvas, s.xs[0], s.ys[0], s.xs[1], s.ys[1], s.colour, s.blend);
        }
    }
}

// The frame cut into range(1) bands of rows, painted by the renderer's pool of
// threads (1: the whole frame on the calling thread), each band going through
// every shape: what bands gain in time and cost in CPU, which sets the size of
// frame the renderer starts them for.
void BM_SketchFrameInBands(benchmark::State& state) {
    const std::vector<Shape> shapes = sketchFrame(static_cast<int>(state.range(0)));
    kit::detail::BandPainter bands(static_cast<int>(state.range(1)));
    std::vector<std::uint32_t> pixels(std::size_t{kWidth} * kHeight);
    const auto band = [&](int first, int last) { paint({pixels.data(), kWidth, kHeight, first, last}, shapes); };
    for (auto _ : state) {
        bands.paint(kHeight, band);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}

void bandCounts(benchmark::internal::Benchmark* b) {
    for (int n : {100, 1000, 3000}) {
        for (int bands : {1, 2, 4, 8, 15}) b->Args({n, bands});
    }
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}

BENCHMARK(BM_SketchFrameInBands)->Apply(bandCounts);

}  // namespace

BENCHMARK_MAIN();
