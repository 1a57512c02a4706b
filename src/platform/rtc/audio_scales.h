#pragma once

// The dialer's audio scales against the engine's decibels.

// Volume: 0 (silent) to 65535 (full). Full volume is the device's own level (0 dB); the scale is
// linear in amplitude, as a sound card mixer's is.
float VolumeToGainDb(long volume);

// Intensity: the level of the sound heard or captured during a call, from kIntensityMin (silence,
// or no sound at all) to kIntensityMax (full scale), read from the engine's level in dBm0.
constexpr long kIntensityMin = 0;
constexpr long kIntensityMax = 100;
long IntensityFromDbm0(float dbm0);
