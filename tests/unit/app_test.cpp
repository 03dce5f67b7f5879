#include "frame_clock.h"
#include "movingCircle.h"
#include "sketch_fixture.h"
#include "testApp.h"

namespace {

TEST_F(SketchTest, ANewAppHasNoCirclesAndNoStorage) {
    testApp app;
    EXPECT_TRUE(app.circles.empty());
    EXPECT_EQ(app.circles.capacity(), 0u);
    EXPECT_EQ(app.mouseX, 0);
    EXPECT_EQ(app.mouseY, 0);
}

TEST_F(SketchTest, SetupPreparesTheDrawingAndTimingStateAndNothingElse) {
    testApp app;
    kit::testing::useApp(&app);
    ofNotifySetup();
    // The kit's start-up update pass, which finds no circle.
    ofNotifyUpdate();

    EXPECT_TRUE(app.circles.empty());
    EXPECT_EQ(app.circles.capacity(), 0u);
    EXPECT_EQ(kit::testing::backgroundColor(), (ofFloatColor{0, 0, 0, 1}));
    EXPECT_TRUE(kit::testing::alphaBlending());
    EXPECT_EQ(kit::testing::unitCircle().resolution, 100);
    EXPECT_EQ(kit::testing::unitCircle().xs.size(), 101u);
    EXPECT_TRUE(window.verticalSync);
    EXPECT_EQ(window.frameRate, 60);
    EXPECT_EQ(kit::detail::frameBudgetMillis(window.frameRate), 16);
    // The drawing colour stays the kit's default.
    EXPECT_EQ(kit::testing::currentColor(), (ofFloatColor{1, 1, 1, 1}));
}

// The halos are translucent only if the renderer itself is told, not just the kit.
TEST_F(SketchTest, BlendingSetBySetupReachesTheRenderer) {
    struct BlendWitness : ofNullRenderer {
        void setAlphaBlending(bool on) override { blending = on; }
        bool blending = false;
    };
    auto renderer = std::make_shared<BlendWitness>();
    kit::testing::useRenderer(renderer);
    ASSERT_FALSE(renderer->blending);
    testApp app;
    app.setup();
    EXPECT_TRUE(renderer->blending);
}

// Counts destructions, so a delete through a base that skipped the sketch's
// destructor would show even without AddressSanitizer.
class DestructionProbe : public testApp {
public:
    explicit DestructionProbe(int& destroyed) : destroyed_(destroyed) {}
    ~DestructionProbe() override { ++destroyed_; }

private:
    int& destroyed_;
};

TEST_F(SketchTest, DeletingThroughAnyBaseRunsTheWholeDestructor) {
    int destroyed = 0;
    auto* asApp = new DestructionProbe(destroyed);
    asApp->circles.resize(5);
    delete static_cast<ofBaseApp*>(asApp);

    auto* asOutput = new DestructionProbe(destroyed);
    asOutput->circles.resize(3);
    asOutput->circles.clear();  // storage stays reserved and must still be freed
    delete static_cast<ofBaseSoundOutput*>(asOutput);

    auto* asInput = new DestructionProbe(destroyed);
    delete static_cast<ofBaseSoundInput*>(asInput);

    ofBaseApp* plain = new testApp;
    delete plain;

    EXPECT_EQ(destroyed, 3);
}

}  // namespace
