// What the kit keeps: its current window, its app and its drawing state.
#pragma once

#include <memory>

#include "kit/app.h"
#include "kit/renderer.h"
#include "kit/window.h"

namespace kit::detail {

struct DrawingState {
    ofFloatColor color;
    ofFloatColor background{200 / 255.f, 200 / 255.f, 200 / 255.f, 1};
    bool alphaBlending = false;
    ofUnitCircle unitCircle;
};

DrawingState& drawing();
ofBaseRenderer& renderer();
void installRenderer(std::shared_ptr<ofBaseRenderer> renderer);
void resetDrawingState();

ofAppBaseWindow* window();
ofBaseApp* app();

}  // namespace kit::detail
