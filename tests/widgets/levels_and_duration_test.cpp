/*
 * Checks that the microphone and speaker bars follow the engine's intensity reports, and that the
 * duration label counts a connected call's ticks. Both are driven through the fixture's window and
 * dialer.
 */
#include <QProgressBar>

#include "support/dialer_window_fixture.h"

namespace {

// The level bars follow the engine's reports on the sound of each device; the duration line
// counts a connected call's seconds.
class LevelsAndDurationTest : public DialerWindowFixture {
  protected:
    void SetUp() override { StartedWindow(); }
};

TEST_F(LevelsAndDurationTest, LevelBarsTakeTheirRangeOnceAndFollowTheLevel) {
    using enum rtc::AudioDevice;
    Deliver(rtc::EventType::Intensity,
            std::make_shared<FakeIntensityEvent>(Microphone, 40, 0, 100));
    Deliver(rtc::EventType::Intensity,
            std::make_shared<FakeIntensityEvent>(Microphone, 70, 10, 500));
    auto* mic = window->ControlAs<QProgressBar>(ctl::kMicLevelBar);
    EXPECT_EQ(mic->minimum(), 0);
    EXPECT_EQ(mic->maximum(), 100);
    EXPECT_EQ(mic->value(), 70);
    Deliver(rtc::EventType::Intensity, std::make_shared<FakeIntensityEvent>(Speaker, 5, 0, 10));
    auto* speaker = window->ControlAs<QProgressBar>(ctl::kSpeakerLevelBar);
    EXPECT_EQ(speaker->maximum(), 10);
    Deliver(rtc::EventType::Intensity, std::make_shared<FakeIntensityEvent>(Speaker, 8, 0, 20));
    EXPECT_EQ(speaker->maximum(), 10);
    EXPECT_EQ(speaker->value(), 8);
}

TEST_F(LevelsAndDurationTest, TheDurationTickShowsTheCountBeforeIncrementingIt) {
    SessionEvent(rtc::SessionState::Connected, platform.rtc->NewSession());
    ASSERT_EQ(TheDialer().phase(), CallPhase::Connected);
    // Each tick shows the count before adding one. The first shows 0, and after 3724 more the
    // label shows 3724 seconds, i.e. 01:02:04. tickFlash leaves it, and the next tick shows 3725.
    TheDialer().tickDuration();
    EXPECT_EQ(Text(ctl::kDurationLabel), "Duration 00:00:00");
    for (int tick = 1; tick <= 3724; ++tick) {
        TheDialer().tickDuration();
    }
    EXPECT_EQ(Text(ctl::kDurationLabel), "Duration 01:02:04");
    TheDialer().tickFlash();
    EXPECT_EQ(Text(ctl::kDurationLabel), "Duration 01:02:04");
    TheDialer().tickDuration();
    EXPECT_EQ(Text(ctl::kDurationLabel), "Duration 01:02:05");
}

}  // namespace
