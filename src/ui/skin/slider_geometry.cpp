/*
 * Holds the widget-free arithmetic behind SkinSlider: mapping between a position in the range and
 * the thumb's centre pixel, clamping positions and drag pixels, and the position a key asks for.
 * The mappings compute in doubles, so ranges near the int limits neither overflow nor lose the
 * fraction before scaling.
 */
#include "ui/skin/slider_geometry.h"

#include <cmath>
#include <limits>

namespace {

// Truncates toward zero; a value past what an int holds stops at its limit instead of being
// undefined.
int TruncateToInt(double value) {
    // Every int is exact as a double, so these bounds clamp precisely.
    constexpr double kLowest = std::numeric_limits<int>::min();
    constexpr double kHighest = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::fmin(std::fmax(value, kLowest), kHighest)));
}

bool HasNoMapping(const SliderAxis& axis, const SliderRange& range) {
    return axis.Travel() == 0 || range.maximum == range.minimum;
}

}  // namespace

int PositionToPixel(const SliderAxis& axis, const SliderRange& range, int position) {
    if (HasNoMapping(axis, range)) {
        // With no mapping the centre sits half a thumb past the start: a 5-pixel thumb gives pixel
        // 2.
        return axis.start + axis.thumb / 2;
    }
    const double share =
        (double(position) - range.minimum) / (double(range.maximum) - range.minimum);
    // Position 50 of 0 to 100 on an 84-pixel channel with a 5-pixel thumb: 0.5 times the travel of
    // 79 is 39.5, truncated to 39, plus 2 gives 41.
    return axis.start + TruncateToInt(share * axis.Travel()) + axis.thumb / 2;
}

int PixelToPosition(const SliderAxis& axis, const SliderRange& range, int pixel) {
    if (HasNoMapping(axis, range)) {
        return range.minimum;
    }
    // The reverse of the example above: pixel 41 gives 39/79 of 100, about 49.4, truncated to 49,
    // so a round trip can lose a step.
    const double share = (double(pixel) - axis.thumb / 2 - axis.start) / axis.Travel();
    return TruncateToInt(share * (double(range.maximum) - range.minimum) + range.minimum);
}

int ClampPosition(const SliderRange& range, int position) {
    if (position > range.maximum) {
        position = range.maximum;
    }
    if (position < range.minimum) {
        position = range.minimum;
    }
    return position;
}

int ClampDragPixel(const SliderAxis& axis, bool vertical, int pixel) {
    const int first = axis.start + axis.thumb / 2;
    // For an 84-pixel channel and a 5-pixel thumb these are 2 and 82. On a channel shorter than
    // the thumb, 3 pixels say, first (2) exceeds last (1), and the order of the checks decides
    // which bound wins.
    const int last = axis.size - axis.end - axis.thumb / 2;
    if (vertical) {
        if (pixel > last) {
            pixel = last;
        }
        if (pixel < first) {
            pixel = first;
        }
        return pixel;
    }
    if (pixel < first) {
        pixel = first;
    }
    if (pixel > last) {
        pixel = last;
    }
    return pixel;
}

int PositionForKey(SliderKey key, int position, const SliderRange& range, int pageSize) {
    switch (key) {
        case SliderKey::PageUp:
            return position - pageSize;
        case SliderKey::PageDown:
            return position + pageSize;
        case SliderKey::Home:
            return range.minimum;
        case SliderKey::End:
            return range.maximum;
        case SliderKey::Back:
            return position - 1;
        case SliderKey::Forward:
            return position + 1;
    }
    // Reached only for a value outside the enumerators, which leaves the position unchanged.
    return position;
}
