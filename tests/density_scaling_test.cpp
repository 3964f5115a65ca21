// Density scaling of the window's geometry: halves away from zero on both
// sides of zero, sizes from the scaled far edges, and the lowest density.
// The expected values are the exact quotients rounded by hand.
#include <gtest/gtest.h>

#include "app/toolkit/description/scaling.h"

namespace {

TEST(ScaleValue, RoundsHalvesAwayFromZero) {
    const struct {
        int value, newDensity, oldDensity, scaled;
    } cases[] = {
        {13, 144, 96, 20}, {-13, 144, 96, -20},  // 19.5
        {1, 144, 96, 2},   {-1, 144, 96, -2},    // 1.5
        {1, 48, 96, 1},    {-1, 48, 96, -1},     // 0.5
        {1, 47, 96, 0},    {-1, 47, 96, 0},      // just below a half
        {1, 49, 96, 1},    {-1, 49, 96, -1},     // just above
        {3, 120, 96, 4},   {5, 120, 96, 6},      // 3.75, 6.25
        {20, 96, 144, 13}, {-20, 96, 144, -13},  // 13.33...
        {7, 96, 96, 7},    {0, 144, 96, 0},     {100000, 480, 96, 500000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.scaled, ScaleValue(c.value, c.newDensity, c.oldDensity))
            << c.value << " at " << c.newDensity << "/" << c.oldDensity;
}

// Every check of a layout rests on this: equal only in all four values.
TEST(Bounds, AreEqualOnlyInEveryValue) {
    const Bounds b{1, 2, 3, 4};
    EXPECT_TRUE(b == (Bounds{1, 2, 3, 4}));
    EXPECT_FALSE(b == (Bounds{0, 2, 3, 4}));
    EXPECT_FALSE(b == (Bounds{1, 0, 3, 4}));
    EXPECT_FALSE(b == (Bounds{1, 2, 0, 4}));
    EXPECT_FALSE(b == (Bounds{1, 2, 3, 0}));
}

TEST(ScaleBounds, SizesFollowTheScaledFarEdges) {
    EXPECT_EQ((Bounds{12, 44, 302, 46}), ScaleBounds({8, 29, 201, 31}, 144, 96));
    EXPECT_EQ((Bounds{2, 2, 1, 1}), ScaleBounds({1, 1, 1, 1}, 144, 96));  // 1.5 to 3
    // Neighbours edge to edge at 96 dpi stay edge to edge at every density.
    for (int density = 30; density <= 480; ++density) {
        const Bounds left = ScaleBounds({0, 3, 13, 10}, density, 96);
        const Bounds right = ScaleBounds({13, 13, 13, 10}, density, 96);
        EXPECT_EQ(left.left + left.width, right.left) << density;
        EXPECT_EQ(left.top + left.height, right.top) << density;
    }
}

TEST(AtLeastLowestDensity, RaisesOnlyDensitiesBelowTheLowest) {
    EXPECT_EQ(30, AtLeastLowestDensity(0));
    EXPECT_EQ(30, AtLeastLowestDensity(29));
    EXPECT_EQ(30, AtLeastLowestDensity(30));
    EXPECT_EQ(31, AtLeastLowestDensity(31));
    EXPECT_EQ(144, AtLeastLowestDensity(144));
}

}  // namespace
