#include "audio/volume_rules.h"

#include <algorithm>

long VolumeForSliderPosition(int position, bool vertical, int rangeMaximum) {
    return vertical ? rangeMaximum - position : position;
}

int SliderPositionForVolume(long volume, bool vertical, int rangeMaximum) {
    // Only a full-scale volume can be shown; the engine reports nothing below silence.
    const int shown = static_cast<int>(std::clamp(volume, 0L, kFullVolume));
    return vertical ? rangeMaximum - shown : shown;
}
