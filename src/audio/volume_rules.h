#pragma once

#include <optional>

#include "platform/rtc/rtc_types.h"

// The engine's volume scale: 0 is silent, 65535 full.
inline constexpr long kFullVolume = 65535;

// The audio device a volume slider sets: the microphone slider 1042, the speaker slider 1043;
// none for any other control.
std::optional<rtc::AudioDevice> DeviceOfSlider(int sliderId);

// The volume a slider position stands for. A horizontal slider grows to the right, so the
// position is the volume; a vertical one grows upwards, from its range maximum.
long VolumeForSliderPosition(int position, bool vertical, int rangeMaximum);

// The slider position that shows `volume`, the reverse of the rule above; a volume above full
// counts as full.
int SliderPositionForVolume(long volume, bool vertical, int rangeMaximum);
