// The real program under its own X server: what the window shows, and what mouse,
// keyboard and window-manager requests do to it.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "harness.h"
#include "sketch.h"

namespace e2e {
namespace {

// ---------------------------------------------------------------------------------
// The window

TEST(Window, OpensUntitledAt1024x768BlackWithWhiteHelpText) {
    Sketch s;
    const auto g = s.x().geometry(s.window());
    ASSERT_TRUE(g);
    EXPECT_EQ(g->width, 1024);
    EXPECT_EQ(g->height, 768);
    EXPECT_EQ(s.x().title(s.window()), std::optional<std::string>(""));

    // The text's cells: 48 of 8 pixels from x = 20, rows 737 to 750 around the
    // baseline at 748.
    const Rect cells{20, 737, 404, 751};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("capture " + std::to_string(i));
        const Image f = s.frame();
        ASSERT_EQ(f.width, 1024);
        const long white = f.count(kWhite, cells);
        EXPECT_GE(white, kTextPixels);
        EXPECT_EQ(f.count(kBlack) + white, 1024L * 768) << "something but white text on black";
        // The first glyph, 'C', and the last, '.': the whole line is there.
        EXPECT_GT(f.count(kWhite, {20, 737, 28, 751}), 0);
        EXPECT_GT(f.count(kWhite, {396, 737, 404, 751}), 0);
        std::this_thread::sleep_for(milliseconds(50));
    }
    EXPECT_TRUE(s.program().running());
}

// ---------------------------------------------------------------------------------
// The mouse

TEST(Mouse, ClickPlacesABodyInThePositionsColourAndTurnsTheTextGrey) {
    Sketch s;
    s.click(512, 384);
    const auto f = s.waitForFrame([](const Image& i) { return hasBody(i, {127, 127, 255}); },
                                  seconds(5));
    ASSERT_TRUE(f) << "no body of (127, 127, 255) after a click at (512, 384)";
    // The frame that draws a circle leaves grey current before the text.
    const Rect cells = helpTextCells(768);
    EXPECT_EQ(f->count(kWhite, cells), 0);
    EXPECT_GE(f->count(kGrey, cells), kTextPixels);

    // Truncation, not rounding, and the window's last pixel is not its width.
    struct Case {
        int x, y;
        Rgb body;
    };
    const Case cases[] = {
        {0, 0, {0, 0, 255}},
        {1023, 767, {254, 254, 255}},
        {1000, 20, {6, 249, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("click at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        s.click(c.x, c.y);
        EXPECT_TRUE(s.allSeen({c.body}));
    }
    EXPECT_TRUE(s.holdsFor([](const Image& i) { return i.count(kWhite) == 0; }, kQuiet))
        << "the text turned white again";
}

TEST(Mouse, PressDragReleaseAddsOneCircleAtTheReleasePointOnly) {
    Sketch s;
    const Rgb press = bodyColour(150, 100);
    const Rgb release = bodyColour(850, 600);
    s.input({"mousemove", "150", "100", "mousedown", "1", "mousemove", "300", "250", "mousemove",
             "600", "450", "mousemove", "850", "600", "mouseup", "1"});
    ASSERT_TRUE(s.allSeen({release}));
    // One body, of the release colour, in every frame: nothing at the press point
    // or along the way.
    EXPECT_TRUE(s.holdsFor([&](const Image& f) { return bodyPixelsOtherThan(f, {release}) == 0; },
                           kQuiet))
        << "a body other than " << toString(release) << ", e.g. the press colour "
        << toString(press);
}

TEST(Mouse, AReleaseOfAnyButtonAddsACircle) {
    Sketch s;
    struct Case {
        int button, x, y;
    };
    const Case cases[] = {{1, 200, 150}, {2, 800, 150}, {3, 500, 650}};
    std::vector<Rgb> placed;
    for (const auto& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button));
        s.click(c.x, c.y, c.button);
        placed.push_back(bodyColour(c.x, c.y));
        EXPECT_TRUE(s.allSeen(placed));
    }
}

// ---------------------------------------------------------------------------------
// The keyboard

class RemovalKey : public ::testing::TestWithParam<const char*> {};

TEST_P(RemovalKey, RemovesTheNewestCircleOnly) {
    Sketch s;
    const Rgb older = bodyColour(200, 150);
    const Rgb newer = bodyColour(800, 600);
    s.click(200, 150);
    s.click(800, 600);
    ASSERT_TRUE(s.allSeen({older, newer}));
    s.key(GetParam());
    EXPECT_TRUE(s.gone(newer));
    EXPECT_TRUE(s.allSeen({older}));
    s.key(GetParam());
    EXPECT_TRUE(s.gone(older));
    // Removing with nothing left is no error, and the text stays grey.
    s.key(GetParam());
    EXPECT_TRUE(s.holdsFor([](const Image& f) { return onlyHelpText(f, kGrey); }, kQuiet));
    EXPECT_TRUE(s.program().running());
}

// freeglut reports Backspace as 8, which the kit turns into 127; Delete is 127;
// keypad Delete (NumLock off) is a special key, which the kit turns into 127.
INSTANTIATE_TEST_SUITE_P(Keys, RemovalKey, ::testing::Values("BackSpace", "Delete", "KP_Delete"));

TEST(Keys, OtherKeysRemoveNothing) {
    Sketch s;
    s.x().setAutoRepeat(false);
    const std::vector<Rgb> kept{bodyColour(200, 150), bodyColour(800, 150)};
    s.click(200, 150);
    s.click(800, 150);
    ASSERT_TRUE(s.allSeen(kept));
    // A character key; special keys, which arrive with bit 8 set (Left is 100,
    // F1 is 1); Control-H, which types code 8 and is not Backspace, released while
    // Control is still held (xdotool's "key ctrl+h" lets go of Control first).
    const std::vector<std::vector<std::string>> strokes{
        {"key", "a"},
        {"key", "Left"},
        {"key", "F1"},
        {"keydown", "ctrl", "keydown", "h", "keyup", "h", "keyup", "ctrl"},
    };
    for (const auto& stroke : strokes) {
        std::string command;
        for (const auto& word : stroke) command += word + " ";
        SCOPED_TRACE(command);
        s.input(stroke);
        // Input is handled in order: once a circle added after the key shows, the
        // key has been handled too.
        const Rgb marker = bodyColour(500, 600);
        s.click(500, 600);
        ASSERT_TRUE(s.allSeen({marker}));
        EXPECT_TRUE(s.allSeen(kept));
        s.key("BackSpace");
        ASSERT_TRUE(s.gone(marker));
        EXPECT_TRUE(s.allSeen(kept));
    }
}

TEST(Keys, BackspaceRemovesOnReleaseNotOnPress) {
    Sketch s;
    // A held key would otherwise repeat, and each repeat is a release.
    s.x().setAutoRepeat(false);
    const Rgb older = bodyColour(200, 150);
    const Rgb newer = bodyColour(800, 150);
    s.click(200, 150);
    s.click(800, 150);
    ASSERT_TRUE(s.allSeen({older, newer}));
    s.input({"keydown", "BackSpace"});
    const Rgb marker = bodyColour(500, 600);
    s.click(500, 600);
    ASSERT_TRUE(s.allSeen({marker})) << "the click after the press never showed";
    EXPECT_TRUE(s.allSeen({older, newer})) << "the press removed a circle";
    s.input({"keyup", "BackSpace"});
    EXPECT_TRUE(s.gone(marker));
    EXPECT_TRUE(s.allSeen({older, newer}));
}

// ---------------------------------------------------------------------------------
// Ending

enum class Ending { EscapeKey, CloseRequest };

void end(Session& s, Ending how) {
    if (how == Ending::EscapeKey) {
        s.key("Escape");
    } else {
        s.x().requestClose(s.window());
    }
}

struct ExitCase {
    const char* name;
    Ending ending;
    int circles;
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class Exit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(Exit, EndsTheProcessWithStatusZeroAndPrintsNothing) {
    Sketch s;
    std::vector<Rgb> placed;
    // Apart in colour: no halo over another body mixes the third's colour.
    const int spots[][2] = {{200, 150}, {800, 250}, {450, 650}};
    for (int i = 0; i < GetParam().circles; ++i) {
        s.click(spots[i][0], spots[i][1]);
        placed.push_back(bodyColour(spots[i][0], spots[i][1]));
    }
    ASSERT_TRUE(s.allSeen(placed));
    end(s, GetParam().ending);
    EXPECT_TRUE(s.endsWithZero());
    EXPECT_EQ(s.program().out(), "");
    EXPECT_EQ(s.program().err(), "");
}

INSTANTIATE_TEST_SUITE_P(Sketch, Exit,
                         ::testing::Values(ExitCase{"EscapeAtOnce", Ending::EscapeKey, 0},
                                           ExitCase{"EscapeWithCircles", Ending::EscapeKey, 3},
                                           ExitCase{"CloseWithCircles", Ending::CloseRequest, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The kit's own order of events from start to end, seen by an app that reports
// every callback it gets.
class ExitOrder : public ::testing::TestWithParam<ExitCase> {};

// Lets the program show its first frame, ends it the given way and checks that it
// ended with status 0.
void endAfterFirstDraw(Session& s, Ending ending) {
    ASSERT_TRUE(pollUntil(
        [&] { return s.program().out().find("draw 0\n") != std::string::npos; }, seconds(20)))
        << "no first draw; so far: " << s.program().out();
    end(s, ending);
    const auto status = s.program().waitExit(seconds(10));
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << "the program " << describeStatus(status);
}

TEST_P(ExitOrder, SetupUpdateDrawThenExitThenDestructorOnce) {
    Session s({EXIT_ORDER_PROGRAM});
    ASSERT_NO_FATAL_FAILURE(endAfterFirstDraw(s, GetParam().ending));
    // Frame 0 until the first swap; Escape reaches keyPressed before the kit ends
    // the program; the app's exit comes before its destruction, each once; main
    // never gets control back.
    const std::string start = "setup 0\nupdate 0\ndraw 0\n";
    const std::string finish = "exit\ndestructor\n";
    const std::string expected =
        start + (GetParam().ending == Ending::EscapeKey ? "keyPressed 27\n" : "") + finish;
    EXPECT_EQ(s.program().out(), expected);
    EXPECT_EQ(s.program().err(), "");
}

// freeglut's own exit handler destroys the window, which reaches the kit's close
// callback; ending the program again from there would call exit() inside exit()
// (undefined). The verbose log would show the second ending.
TEST_P(ExitOrder, TheKitEndsTheProgramOnce) {
    Session s({EXIT_ORDER_PROGRAM, "--verbose"});
    ASSERT_NO_FATAL_FAILURE(endAfterFirstDraw(s, GetParam().ending));
    const std::string& out = s.program().out();
    const std::string ending = "OF: OF_VERBOSE: OF app is being terminated!\n";
    const std::string key = GetParam().ending == Ending::EscapeKey ? "keyPressed 27\n" : "";
    EXPECT_NE(out.find(key + ending + "exit\n"), std::string::npos) << out;
    std::size_t endings = 0;
    for (auto at = out.find(ending); at != std::string::npos; at = out.find(ending, at + 1)) ++endings;
    EXPECT_EQ(endings, 1u) << out;
}

INSTANTIATE_TEST_SUITE_P(Kit, ExitOrder,
                         ::testing::Values(ExitCase{"Escape", Ending::EscapeKey, 0},
                                           ExitCase{"Close", Ending::CloseRequest, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------
// Resizing

TEST(Resize, TheHelpTextFollowsTheNewHeight) {
    Sketch s;
    struct Size {
        int width, height;
    };
    // Smaller, taller than at start, and narrower than the text is long.
    for (const Size size : {Size{800, 600}, Size{1100, 900}, Size{300, 150}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        s.resize(size.width, size.height);
        const auto f = s.waitForFrame(
            [&](const Image& i) { return i.width == size.width && i.height == size.height &&
                                         onlyHelpText(i, kWhite); },
            seconds(5));
        ASSERT_TRUE(f) << "the text is not (only) in rows " << helpTextCells(size.height).y0
                       << " to " << helpTextCells(size.height).y1 - 1;
        EXPECT_GT(f->count(kWhite, {20, 0, 28, size.height}), 0) << "no first glyph";
    }
}

TEST(Resize, NewCirclesTakeTheirColourFromTheNewSize) {
    Sketch s;
    s.resize(512, 384);
    // Half the new size gives half colour; the old size would give a quarter.
    s.click(256, 192);
    EXPECT_TRUE(s.allSeen({{127, 127, 255}}));
    s.click(511, 383);
    EXPECT_TRUE(s.allSeen({{254, 254, 255}}));
}


// ---------------------------------------------------------------------------------
// Servers the frames cannot be shared with, or that keep other pixels

// A server without MIT-SHM (a display on another machine): frames go as plain
// images, and show the same.
TEST(Presenter, WithoutSharedMemoryFramesStillShow) {
    Sketch s("1280x1024x24", {"-extension", "MIT-SHM"});
    s.click(512, 384);
    EXPECT_TRUE(s.allSeen({{127, 127, 255}}));
    const auto f = s.waitForFrame([](const Image& i) { return i.count(kGrey, helpTextCells(768)) > 0; },
                                  seconds(5));
    ASSERT_TRUE(f) << "the help text never turned grey";
    EXPECT_GE(f->count(kGrey, helpTextCells(768)), kTextPixels);
}

// 16-bit pixels, which the software renderer does not paint: OpenGL draws, and
// the kit says so at its notice level.
TEST(Presenter, ASixteenBitScreenFallsBackToOpenGL) {
    Session s({EXIT_ORDER_PROGRAM, "--verbose"}, "1280x1024x16");
    ASSERT_TRUE(pollUntil([&] { return s.program().out().find("draw 0\n") != std::string::npos; },
                          seconds(20)))
        << "no first draw; so far: " << s.program().out();
    EXPECT_NE(s.program().out().find(
                  "OF: OF_LOG_NOTICE: the window cannot show frames painted in memory; drawing through OpenGL\n"),
              std::string::npos)
        << s.program().out();
    s.key("Escape");
    const auto status = s.program().waitExit(seconds(10));
    EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "the program " << describeStatus(status);
}

}  // namespace
}  // namespace e2e
