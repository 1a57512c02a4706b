#include <gtest/gtest.h>

#include <climits>

#include "ui/skin/slider_geometry.h"

namespace {

// The volume sliders: an 84-pixel channel, a 5-pixel thumb, no margins, 0 to 65535.
constexpr SliderAxis kVolumeAxis{84, 5, 0, 0};
constexpr SliderRange kVolumeRange{0, 65535};

TEST(SliderMapping, PositionsMapToTheThumbsCentre) {
    const struct {
        int position;
        int pixel;
    } cases[] = {
        {0, 2},       // thumb's left edge at 0
        {65535, 81},  // thumb's left edge at 79
        {829, 2},     // not yet a whole pixel of travel
        {830, 3},     //
        {33182, 41},  //
        {32768, 41},  // half way: 39.5 pixels of travel, truncated
        {70000, 86},  // positions past the range are not clamped by the mapping
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PositionToPixel(kVolumeAxis, kVolumeRange, c.position), c.pixel) << c.position;
    }
}

TEST(SliderMapping, PixelsMapBackTruncatedAndNotAlwaysToTheSamePixel) {
    const struct {
        int pixel;
        int position;
    } cases[] = {
        {2, 0}, {3, 829}, {42, 33182}, {81, 65535}, {82, 66364}, {1, -829},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PixelToPosition(kVolumeAxis, kVolumeRange, c.pixel), c.position) << c.pixel;
    }
    EXPECT_EQ(
        PositionToPixel(kVolumeAxis, kVolumeRange, PixelToPosition(kVolumeAxis, kVolumeRange, 3)),
        2);
}

TEST(SliderMapping, MarginsAndAnOffsetRangeShiftTheTravel) {
    const SliderAxis axis{110, 10, 3, 7};  // travel 90
    const SliderRange range{-50, 50};
    EXPECT_EQ(axis.Travel(), 90);
    EXPECT_EQ(PositionToPixel(axis, range, -50), 8);
    EXPECT_EQ(PositionToPixel(axis, range, 0), 53);
    EXPECT_EQ(PositionToPixel(axis, range, 50), 98);
    EXPECT_EQ(PixelToPosition(axis, range, 53), 0);
    EXPECT_EQ(PixelToPosition(axis, range, 8), -50);
    EXPECT_EQ(PixelToPosition(axis, range, 7), -51);  // truncated toward zero: -51.1 -> -51
}

TEST(SliderMapping, ADegenerateSetUpGivesTheStartInsteadOfDividingByZero) {
    EXPECT_EQ(PositionToPixel(kVolumeAxis, {5, 5}, 5), 2);
    EXPECT_EQ(PixelToPosition(kVolumeAxis, {5, 5}, 40), 5);
    EXPECT_EQ(PositionToPixel({5, 5, 0, 0}, kVolumeRange, 100), 2);
    EXPECT_EQ(PixelToPosition({5, 5, 0, 0}, kVolumeRange, 40), 0);
    // Extreme ranges neither overflow nor wrap.
    const SliderRange huge{INT_MIN, INT_MAX};
    EXPECT_EQ(PixelToPosition(kVolumeAxis, huge, 2), INT_MIN);
    EXPECT_EQ(PixelToPosition(kVolumeAxis, huge, 10000), INT_MAX);
    EXPECT_EQ(PositionToPixel(kVolumeAxis, huge, INT_MAX), 81);
}

TEST(SliderClamps, PositionsStopAtTheRangeMaximumFirst) {
    EXPECT_EQ(ClampPosition(kVolumeRange, 70000), 65535);
    EXPECT_EQ(ClampPosition(kVolumeRange, -3), 0);
    EXPECT_EQ(ClampPosition(kVolumeRange, 1234), 1234);
    // With the range upside down the minimum wins, as it is checked last.
    EXPECT_EQ(ClampPosition({10, 0}, 5), 10);
}

TEST(SliderClamps, ADraggedThumbStaysHalfAThumbFromEitherEnd) {
    const struct {
        int pixel;
        int clamped;
    } cases[] = {{-40, 2}, {0, 2}, {2, 2}, {3, 3}, {81, 81}, {82, 82}, {83, 82}, {500, 82}};
    for (const auto& c : cases) {
        EXPECT_EQ(ClampDragPixel(kVolumeAxis, false, c.pixel), c.clamped) << c.pixel;
        EXPECT_EQ(ClampDragPixel(kVolumeAxis, true, c.pixel), c.clamped) << c.pixel;
    }
    // A thumb longer than its channel: horizontal checks the start first, vertical the end.
    const SliderAxis cramped{4, 10, 0, 0};
    EXPECT_EQ(ClampDragPixel(cramped, false, 0), -1);
    EXPECT_EQ(ClampDragPixel(cramped, true, 0), 5);
}

TEST(SliderKeys, PageArrowsAndEndsAskForTheirPositions) {
    const struct {
        SliderKey key;
        int expected;
    } cases[] = {
        {SliderKey::PageUp, 80}, {SliderKey::PageDown, 120}, {SliderKey::Home, 0},
        {SliderKey::End, 65535}, {SliderKey::Back, 99},      {SliderKey::Forward, 101},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PositionForKey(c.key, 100, kVolumeRange, 20), c.expected)
            << static_cast<int>(c.key);
    }
}

}  // namespace
