#pragma once

// The engine's volume scale: 0 is silent, 65535 full.
inline constexpr long kFullVolume = 65535;

// The volume a slider position stands for. A horizontal slider grows to the right, so the
// position is the volume; a vertical one grows upwards, from its range maximum.
long VolumeForSliderPosition(int position, bool vertical, int rangeMaximum);

// The slider position that shows `volume`, the reverse of the rule above; a volume above full
// counts as full.
int SliderPositionForVolume(long volume, bool vertical, int rangeMaximum);
