// How the window's geometry and fonts follow the pixel density: one rule,
// portable, in integers (no floating-point instruction runs under the
// calculator's trapping control word for the sake of a window).
//
//   ScaleValue(13, 144, 96) -> 20     (19.5: halves go away from zero)
//   ScaleValue(-11, 144, 96) -> -17   (-16.5)
//   ScaleValue(20, 96, 144) -> 13     (13.33...)
#pragma once

#include <cstdint>
#include <cstdlib>

// Every description is given at this density.
constexpr int ReferenceDensity = 96;
// Nothing is ever scaled to a density below this.
constexpr int LowestDensity = 30;

// round(value * newDensity / oldDensity), halves away from zero.
// Requires oldDensity > 0 and newDensity > 0.
constexpr int ScaleValue(int value, int newDensity, int oldDensity) {
    const std::int64_t product = static_cast<std::int64_t>(value) * newDensity;
    const std::int64_t magnitude = product < 0 ? -product : product;
    const std::int64_t rounded = (2 * magnitude + oldDensity) / (2 * static_cast<std::int64_t>(oldDensity));
    return static_cast<int>(product < 0 ? -rounded : rounded);
}

struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Bounds&) const = default;
};

// Left and top are scaled; width and height follow from the scaled right and
// bottom edges, so that neighbouring controls stay edge to edge.
constexpr Bounds ScaleBounds(Bounds b, int newDensity, int oldDensity) {
    const int left = ScaleValue(b.left, newDensity, oldDensity);
    const int top = ScaleValue(b.top, newDensity, oldDensity);
    return {left, top, ScaleValue(b.left + b.width, newDensity, oldDensity) - left,
            ScaleValue(b.top + b.height, newDensity, oldDensity) - top};
}

constexpr int AtLeastLowestDensity(int density) { return density < LowestDensity ? LowestDensity : density; }

static_assert(ScaleValue(13, 144, 96) == 20);
static_assert(ScaleValue(-11, 144, 96) == -17);
static_assert(ScaleValue(-19, 144, 96) == -29);
static_assert(ScaleValue(-21, 144, 96) == -32);
static_assert(ScaleValue(20, 96, 144) == 13);
static_assert(ScaleBounds({8, 29, 201, 31}, 144, 96) == Bounds{12, 44, 302, 46});
