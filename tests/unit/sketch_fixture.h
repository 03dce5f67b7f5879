// The kit keeps its window, app, renderer and drawing state in globals; every test
// of the sketch starts from the same in-memory window and a renderer that paints
// nothing, and leaves no app behind for the next test to reach by accident.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/testing.h"
#include "ofKit.h"

class SketchTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::testing::useWindow(&window);
        kit::testing::useRenderer(std::make_shared<ofNullRenderer>());
        kit::testing::resetDrawingState();
    }
    void TearDown() override {
        kit::testing::useApp(nullptr);
        kit::testing::useWindow(nullptr);
        kit::testing::useRenderer(nullptr);
    }

    kit::testing::FakeWindow window;
};
