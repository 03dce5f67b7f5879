#include "software_renderer.h"

#include <string>

#include "../colour_bytes.h"
#include "../frame_limit.h"
#include "kit/log.h"

namespace kit::detail {

namespace {

Colour8 toColour8(const ofFloatColor& c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

}  // namespace

std::shared_ptr<SoftwareRenderer> SoftwareRenderer::forCurrentWindow() {
    auto presenter = X11Presenter::forCurrentWindow();
    if (!presenter) return nullptr;
    return std::make_shared<SoftwareRenderer>(std::move(presenter), captureBitmapFont());
}

SoftwareRenderer::SoftwareRenderer(std::unique_ptr<X11Presenter> presenter, BitmapFont font)
    : presenter_(std::move(presenter)), font_(std::move(font)) {}

void SoftwareRenderer::beginFrame(int width, int height, const ofFloatColor& background) {
    canvas_ = {};
    if (!frameFits(width, height)) {
        if (!warnedTooLarge_) ofLog(OF_LOG_WARNING, tooLargeMessage(width, height));
        warnedTooLarge_ = true;
        return;
    }
    std::uint32_t* pixels = presenter_->frame(width, height);
    if (!pixels) return;
    canvas_ = {pixels, width, height, 0, height};
    clearCanvas(canvas_, toColour8(background));
}

void SoftwareRenderer::present() {
    if (canvas_.pixels) presenter_->present();
}

void SoftwareRenderer::drawCircle(float x, float y, float radius, const ofFloatColor& color,
                                  const ofUnitCircle& unit) {
    if (!canvas_.pixels || unit.resolution < 3) return;
    // The corners exactly as the GL path computes them; the closing corner
    // repeats the first.
    const auto n = static_cast<std::size_t>(unit.resolution);
    xs_.resize(n);
    ys_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        xs_[i] = x + radius * unit.xs[i];
        ys_[i] = y + radius * unit.ys[i];
    }
    fillPolygon(canvas_, xs_.data(), ys_.data(), unit.resolution, toColour8(color), blending_);
}

void SoftwareRenderer::drawLine(float x1, float y1, float x2, float y2, const ofFloatColor& color) {
    if (canvas_.pixels) kit::detail::drawLine(canvas_, x1, y1, x2, y2, toColour8(color), blending_);
}

void SoftwareRenderer::drawBitmapString(const std::string& text, float x, float y,
                                        const ofFloatColor& color) {
    if (canvas_.pixels) drawText(canvas_, font_, text, x, y, toColour8(color));
}

}  // namespace kit::detail
