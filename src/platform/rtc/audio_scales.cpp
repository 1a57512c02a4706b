#include "platform/rtc/audio_scales.h"

#include <algorithm>
#include <cmath>

#include "platform/rtc/rtc_types.h"

namespace {
// Far below hearing; what the engine gets for volume 0.
constexpr float kSilentGainDb = -120.0f;
// The quietest level the intensity scale shows above its minimum.
constexpr float kQuietestDbm0 = -60.0f;
}  // namespace

float VolumeToGainDb(long volume) {
    if (volume <= 0) {
        return kSilentGainDb;
    }
    const double share = static_cast<double>(std::min(volume, rtc::kMaxVolume)) / rtc::kMaxVolume;
    return static_cast<float>(20.0 * std::log10(share));
}

long IntensityFromDbm0(float dbm0) {
    const double share = (dbm0 - kQuietestDbm0) / -kQuietestDbm0;
    const long level = std::lround(share * (kIntensityMax - kIntensityMin)) + kIntensityMin;
    return std::clamp(level, kIntensityMin, kIntensityMax);
}
