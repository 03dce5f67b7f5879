// Whole frames as the real program makes them, through each of the kit's
// renderers in a kit window on a private Xvfb, vertical sync off: the update
// pass, the display pass and the present, uncapped. The OpenGL frame also waits
// for glFinish, so that it includes every pixel the driver writes; the software
// frame has written them all when present returns. Times are wall-clock; the CPU
// column is the whole process's, the driver's threads included.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

#include "gl_window.h"
#include "kit/testing.h"
#include "opengl/gl_renderer.h"
#include "scene.h"
#include "software/software_renderer.h"
#include "state.h"

namespace {

ofAppGlutWindow* window = nullptr;
testApp* app = nullptr;
// One for every run: the server keeps a replaced renderer's frame memory
// attached until the connection closes.
std::shared_ptr<ofBaseRenderer> software;

// Places n circles, then draws with the given renderer. The kit's display passes
// count the frames during placement; they draw nothing, which keeps placing
// thousands of circles quick.
void prepare(int circles, std::shared_ptr<ofBaseRenderer> renderer) {
    kit::testing::useRenderer(std::make_shared<ofNullRenderer>());
    bench::placeCircles(*app, circles, [] { ofAppGlutWindow::display_cb(); });
    kit::testing::useRenderer(std::move(renderer));
}

void frames(benchmark::State& state, const std::function<void()>& finish) {
    for (auto _ : state) {
        app->update();
        window->paint(*app);
        kit::detail::renderer().present();
        finish();
    }
    benchmark::DoNotOptimize(app->circles.data());
}

// The floor of the OpenGL path: what every frame costs llvmpipe before anything
// is drawn.
void BM_BareGLFrame(benchmark::State& state) {
    kit::testing::useRenderer(std::make_shared<kit::detail::GLRenderer>());
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glutSwapBuffers();
        glFinish();
    }
}

void BM_GLFrame(benchmark::State& state) {
    prepare(static_cast<int>(state.range(0)), std::make_shared<kit::detail::GLRenderer>());
    frames(state, [] { glFinish(); });
}

void BM_SoftwareFrame(benchmark::State& state) {
    if (!software) {
        state.SkipWithError("the window cannot take frames painted in memory");
        return;
    }
    prepare(static_cast<int>(state.range(0)), software);
    frames(state, [] {});
}

void frameOptions(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
    for (int n : {0, 10, 100, 1000, 3000}) b->Arg(n);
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
        software = kit::detail::SoftwareRenderer::forCurrentWindow();

        benchmark::RegisterBenchmark("BM_BareGLFrame", BM_BareGLFrame)
            ->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
        benchmark::RegisterBenchmark("BM_GLFrame", BM_GLFrame)->Apply(frameOptions);
        benchmark::RegisterBenchmark("BM_SoftwareFrame", BM_SoftwareFrame)->Apply(frameOptions);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        kit::testing::useApp(nullptr);
        kit::testing::useRenderer(std::make_shared<ofNullRenderer>());
        software.reset();
        glutExit();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_frame: %s\n", error.what());
        return 1;
    }
    return 0;
}
