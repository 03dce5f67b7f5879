#include "software_renderer.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "../colour_bytes.h"

namespace kit::detail {

namespace {

// Below about this many pixels a frame takes a few milliseconds on one thread,
// and bands would cost more CPU than they save time: each band prepares every
// shape again. A sketch frame of 100 circles touches about 1.7 million with its
// clear, 2.7 million when every halo is at its largest at once; small frames
// stay on one thread.
constexpr double kBandedPixels = 3e6;
// Measured (bench_raster): eight bands paint a frame of 1,000 or 3,000 circles
// in about a third of the time one takes, for two and a half times the CPU;
// more add little.
constexpr unsigned kMostBands = 8;
// How far beyond its corners' rows a shape may touch pixels: snapping moves a
// corner by under a pixel, a line's end may light the pixel past it.
constexpr float kRowMargin = 2;

int bandCount() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, kMostBands)); }

// The pixels of the box from (x0, y0) to (x1, y1) inside a width × height frame.
double boxPixels(float x0, float y0, float x1, float y1, int width, int height) {
    const double w = std::min<double>(x1, width) - std::max<double>(x0, 0);
    const double h = std::min<double>(y1, height) - std::max<double>(y0, 0);
    return w > 0 && h > 0 ? (w + 1) * (h + 1) : 0;
}

}  // namespace

std::shared_ptr<SoftwareRenderer> SoftwareRenderer::forCurrentWindow() {
    auto presenter = X11Presenter::forCurrentWindow();
    if (!presenter) return nullptr;
    return std::make_shared<SoftwareRenderer>(std::move(presenter), captureBitmapFont());
}

SoftwareRenderer::SoftwareRenderer(std::unique_ptr<X11Presenter> presenter, BitmapFont font)
    : presenter_(std::move(presenter)), font_(std::move(font)), bands_(bandCount()) {}

void SoftwareRenderer::beginFrame(int width, int height, const ofFloatColor& background) {
    canvas_ = {};
    frame_.shapes.clear();
    frame_.xs.clear();
    frame_.ys.clear();
    frame_.texts.clear();
    pixels_ = 0;
    if (!limit_.admits(width, height)) return;
    std::uint32_t* pixels = presenter_->frame(width, height);
    if (!pixels) return;
    canvas_ = {pixels, width, height, 0, height};
    frame_.width = width;
    frame_.height = height;
    frame_.background = toColour8(background);
    pixels_ = static_cast<double>(width) * height;
}

void SoftwareRenderer::endFrame() {
    if (!canvas_.pixels) return;
    if (canvas_.pixels == paintedInto_ && frame_ == painted_) return;
    const auto paint = [this](int first, int last) { paintRows(first, last); };
    if (pixels_ > kBandedPixels) {
        bands_.paint(canvas_.height, paint);
    } else {
        paint(0, canvas_.height);
    }
    // The recording's storage goes back and forth, so that no frame allocates.
    std::swap(frame_, painted_);
    paintedInto_ = canvas_.pixels;
}

void SoftwareRenderer::paintRows(int first, int last) {
    Canvas band = canvas_;
    band.rowBegin = first;
    band.rowEnd = last;
    clearCanvas(band, frame_.background);
    const float top = static_cast<float>(first), bottom = static_cast<float>(last);
    for (const Shape& s : frame_.shapes) {
        if (s.bottom < top || s.top > bottom) continue;
        switch (s.kind) {
            case Shape::kPolygon:
                fillPolygon(band, &frame_.xs[s.first], &frame_.ys[s.first], static_cast<int>(s.count), s.colour, s.blend);
                break;
            case Shape::kLine: kit::detail::drawLine(band, s.x1, s.y1, s.x2, s.y2, s.colour, s.blend); break;
            case Shape::kText: drawText(band, font_, frame_.texts[s.first], s.x1, s.y1, s.colour); break;
        }
    }
}

void SoftwareRenderer::present() {
    if (canvas_.pixels) presenter_->present();
}

void SoftwareRenderer::drawCircle(float x, float y, float radius, const ofFloatColor& color,
                                  const ofUnitCircle& unit) {
    if (!canvas_.pixels || unit.resolution < 3) return;
    // The corners exactly as the GL path computes them; the closing corner
    // repeats the first.
    const auto first = static_cast<std::uint32_t>(frame_.xs.size());
    const auto n = static_cast<std::size_t>(unit.resolution);
    float x0 = x, y0 = y, x1 = x, y1 = y;
    for (std::size_t i = 0; i < n; ++i) {
        const float cx = x + radius * unit.xs[i], cy = y + radius * unit.ys[i];
        frame_.xs.push_back(cx);
        frame_.ys.push_back(cy);
        x0 = std::min(x0, cx), x1 = std::max(x1, cx), y0 = std::min(y0, cy), y1 = std::max(y1, cy);
    }
    frame_.shapes.push_back({Shape::kPolygon, blending_, toColour8(color), first, static_cast<std::uint32_t>(n), 0, 0, 0, 0,
                       y0 - kRowMargin, y1 + kRowMargin});
    pixels_ += boxPixels(x0, y0, x1, y1, canvas_.width, canvas_.height);
}

void SoftwareRenderer::drawLine(float x1, float y1, float x2, float y2, const ofFloatColor& color) {
    if (!canvas_.pixels) return;
    frame_.shapes.push_back({Shape::kLine, blending_, toColour8(color), 0, 0, x1, y1, x2, y2,
                       std::min(y1, y2) - kRowMargin, std::max(y1, y2) + kRowMargin});
    pixels_ += std::min<double>(std::max(std::abs(x2 - x1), std::abs(y2 - y1)),
                                std::max(canvas_.width, canvas_.height));
}

void SoftwareRenderer::drawBitmapString(const std::string& text, float x, float y,
                                        const ofFloatColor& color) {
    if (!canvas_.pixels) return;
    // A glyph's cell reaches 11 rows above the baseline and 3 below; a line break
    // moves on by the font's line height.
    const float lines = static_cast<float>(std::count(text.begin(), text.end(), '\n'));
    frame_.shapes.push_back({Shape::kText, false, toColour8(color), static_cast<std::uint32_t>(frame_.texts.size()), 0, x, y, 0, 0,
                       y - 14 - kRowMargin, y + 3 + lines * std::abs(font_.lineHeight) + kRowMargin});
    frame_.texts.push_back(text);
    pixels_ += 8.0 * 14.0 * static_cast<double>(text.size());
}

}  // namespace kit::detail
