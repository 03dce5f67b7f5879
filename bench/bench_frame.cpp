// Whole frames as the real program makes them: the kit's window and OpenGL
// renderer on a private Xvfb, vertical sync off. A frame is the update pass, the
// display pass, the swap and glFinish, so that it includes every pixel the
// software rasteriser writes. Times are wall-clock; the CPU column is the whole
// process's, the rasteriser's threads included.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "gl_renderer.h"
#include "gl_window.h"
#include "kit/testing.h"
#include "scene.h"

namespace {

using kit::detail::GLRenderer;
using kit::detail::GLRendererOptions;
using kit::detail::Triangulation;

ofAppGlutWindow* window = nullptr;
testApp* app = nullptr;

// Places n circles, then draws with the given renderer. The kit's display passes
// count the frames during placement; they draw nothing, which keeps placing
// thousands of circles quick.
void prepare(int circles, std::shared_ptr<ofBaseRenderer> renderer) {
    kit::testing::useRenderer(std::make_shared<ofNullRenderer>());
    bench::placeCircles(*app, circles, [] { ofAppGlutWindow::display_cb(); });
    kit::testing::useRenderer(std::move(renderer));
}

void frames(benchmark::State& state) {
    for (auto _ : state) {
        app->update();
        window->paint(*app);
        glutSwapBuffers();
        glFinish();
    }
    benchmark::DoNotOptimize(app->circles.data());
    // One more display pass, outside the timing, counts what the renderer hands
    // the rasteriser: its cost follows the number of primitives.
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    window->paint(*app);
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint primitives = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
    glDeleteQueries(1, &query);
    state.counters["primitives"] = primitives;
}

// The floor: what every frame costs before anything is drawn.
void BM_BareFrame(benchmark::State& state) {
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glutSwapBuffers();
        glFinish();
    }
}

// The kit as ofSetupOpenGL sets it up.
void BM_Frame(benchmark::State& state) {
    prepare(static_cast<int>(state.range(0)), std::make_shared<GLRenderer>());
    frames(state);
}

// What the rasteriser charges per triangle, pixels aside: a bare frame plus
// state.range(0) triangles that cover no pixel centre, in 100-corner polygons of
// radius 0.2 around pixel corners, in one call, as the kit submits them.
void BM_TrianglesWithoutPixels(benchmark::State& state) {
    const auto polygon = kit::detail::triangulateConvexPolygon(100);
    const int polygons = static_cast<int>(state.range(0) / static_cast<long>(polygon.size() / 3));
    struct Vertex {
        float x, y, z;
        unsigned char rgba[4];
    };
    std::vector<Vertex> vertices;
    std::vector<GLuint> indices;
    const auto& unit = kit::testing::unitCircle();
    for (int p = 0; p < polygons; ++p) {
        const float cx = static_cast<float>(8 + p * 37 % 1000), cy = static_cast<float>(8 + p * 53 % 750);
        const auto base = static_cast<GLuint>(vertices.size());
        for (int i = 0; i < 100; ++i) {
            vertices.push_back({cx + 0.2f * unit.xs[static_cast<std::size_t>(i)],
                                cy + 0.2f * unit.ys[static_cast<std::size_t>(i)], 0, {90, 160, 255, 255}});
        }
        for (const auto index : polygon) indices.push_back(base + index);
    }
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &vertices[0].x);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), vertices[0].rgba);
        glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(vertices.size() - 1),
                            static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, indices.data());
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glutSwapBuffers();
        glFinish();
    }
    state.counters["triangles"] = static_cast<double>(indices.size() / 3);
}

// The renderer's choices measured against each other on the same scenes.
struct Variant {
    const char* name;
    GLRendererOptions options;
};
const std::vector<Variant>& variants() {
    static const std::vector<Variant> all = {
        {"ears, painter's order, every triangle (before)",
         {.depthOrdering = false, .cullEmptyTriangles = false, .hideCoveredCircles = false}},
        {"fan, painter's order, every triangle",
         {.triangulation = Triangulation::Fan, .depthOrdering = false, .cullEmptyTriangles = false,
          .hideCoveredCircles = false}},
        {"zigzag, painter's order, every triangle",
         {.triangulation = Triangulation::Zigzag, .depthOrdering = false, .cullEmptyTriangles = false,
          .hideCoveredCircles = false}},
        {"ears, depth-ordered, every triangle", {.cullEmptyTriangles = false, .hideCoveredCircles = false}},
        {"ears, depth-ordered, empty triangles culled", {.hideCoveredCircles = false}},
        {"ears, painter's order, culled, covered halos left out", {.depthOrdering = false}},
        {"ears, depth-ordered, culled, covered halos left out (default)", {}},
        {"fan, depth-ordered, culled, covered halos left out", {.triangulation = Triangulation::Fan}},
        {"zigzag, depth-ordered, culled, covered halos left out", {.triangulation = Triangulation::Zigzag}},
    };
    return all;
}

void BM_Variant(benchmark::State& state) {
    const Variant& variant = variants().at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(variant.name);
    prepare(static_cast<int>(state.range(1)), std::make_shared<GLRenderer>(variant.options));
    frames(state);
}

void frameOptions(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        PrivateXvfb xvfb;
        static ofAppGlutWindow glutWindow;
        window = &glutWindow;
        ofSetupOpenGL(window, 1024, 768, OF_WINDOW);
        bench::waitUntilViewable();
        static testApp sketch;
        app = &sketch;
        kit::testing::useApp(app);
        app->setup();
        ofSetVerticalSync(false);
        benchmark::AddCustomContext("gl_renderer", bench::glString(GL_RENDERER));
        benchmark::AddCustomContext("gl_depth_bits", std::to_string(bench::depthBits()));

        benchmark::RegisterBenchmark("BM_BareFrame", BM_BareFrame)->Apply(frameOptions);
        auto* frame = benchmark::RegisterBenchmark("BM_Frame", BM_Frame)->Apply(frameOptions);
        for (int n : {0, 10, 100, 1000, 3000}) frame->Arg(n);
        benchmark::RegisterBenchmark("BM_TrianglesWithoutPixels", BM_TrianglesWithoutPixels)
            ->Apply(frameOptions)
            ->Arg(16000);
        auto* variant = benchmark::RegisterBenchmark("BM_Variant", BM_Variant)->Apply(frameOptions);
        for (int n : {100, 1000}) {
            for (std::size_t v = 0; v < variants().size(); ++v) variant->Args({static_cast<long>(v), n});
        }
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        kit::testing::useApp(nullptr);
        glutExit();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_frame: %s\n", error.what());
        return 1;
    }
    return 0;
}
