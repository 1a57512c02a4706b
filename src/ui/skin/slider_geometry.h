#pragma once

#include <optional>

// The arithmetic of a bitmap slider along its travel axis (x for a horizontal slider, y for a
// vertical one). Positions and pixels map through double precision, truncated toward zero; the
// two mappings are not exact inverses (84-pixel channel, 5-pixel thumb, range 0 to 65535:
// pixel 3 gives position 829, whose pixel is 2).
struct SliderAxis {
    int size = 0;   // channel length
    int thumb = 0;  // thumb length
    int start = 0;  // margin before the travel
    int end = 0;    // margin after it

    int Travel() const { return size - end - start - thumb; }
};

struct SliderRange {
    int minimum = 0;
    int maximum = 100;
};

// The thumb's centre for `position`. A range without extent or an axis without travel has no
// defined mapping; both give the start of the travel rather than a division by zero.
int PositionToPixel(const SliderAxis& axis, const SliderRange& range, int position);
int PixelToPosition(const SliderAxis& axis, const SliderRange& range, int pixel);

// A position brought into the range: above the maximum becomes the maximum, then below the
// minimum becomes the minimum.
int ClampPosition(const SliderRange& range, int position);

// Where a dragged thumb's centre may go: no nearer to either end than half the thumb. A
// horizontal slider checks its start first, a vertical one its end first.
int ClampDragPixel(const SliderAxis& axis, bool vertical, int pixel);

// The keys that move a slider, as the slider's own key codes so this stays free of any toolkit.
enum class SliderKey { PageUp, PageDown, Home, End, Back, Forward };

// The unclamped position a navigation key asks for: Page keys move by the page size, arrows by
// one (Left and Up are Back), Home and End go to the ends.
int PositionForKey(SliderKey key, int position, const SliderRange& range, int pageSize);
