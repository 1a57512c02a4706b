/*
 * Checks how the volume sliders meet audio: DeviceOfSlider maps a slider's control id to its
 * device and gives nothing for any other id. SliderPositionForVolume and VolumeForSliderPosition
 * convert between volume and slider position, flipping the scale for vertical sliders.
 */
#include <gtest/gtest.h>

#include "audio/volume_rules.h"
#include "ui/dialer_controls.h"

namespace {

TEST(VolumeRules, EachVolumeSliderSetsItsOwnDevice) {
    EXPECT_EQ(DeviceOfSlider(1042), rtc::AudioDevice::Microphone);
    EXPECT_EQ(DeviceOfSlider(1043), rtc::AudioDevice::Speaker);
    for (int other : {0, 1040, 1041, 1044, 1106}) {
        EXPECT_FALSE(DeviceOfSlider(other).has_value()) << other;
    }
}

TEST(VolumeRules, HorizontalSlidersShowTheVolumeAndVerticalOnesShowItFromTheTop) {
    const struct {
        bool vertical;
        long volume;
        int position;
    } cases[] = {
        {false, 0, 0},    {false, 12345, 12345}, {false, 65535, 65535},
        {true, 0, 65535}, {true, 12345, 53190},  {true, 65535, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "vertical " << c.vertical << " volume " << c.volume);
        EXPECT_EQ(SliderPositionForVolume(c.volume, c.vertical, 65535), c.position);
        EXPECT_EQ(VolumeForSliderPosition(c.position, c.vertical, 65535), c.volume);
    }
}

TEST(VolumeRules, AVolumeBeyondTheScaleShowsAsFullOrSilent) {
    EXPECT_EQ(SliderPositionForVolume(70000, false, 65535), 65535);
    // A volume too large for an int still shows as full.
    EXPECT_EQ(SliderPositionForVolume(5'000'000'000L, false, 65535), 65535);
    EXPECT_EQ(SliderPositionForVolume(70000, true, 65535), 0);
    EXPECT_EQ(SliderPositionForVolume(-1, false, 65535), 0);
}

}  // namespace
