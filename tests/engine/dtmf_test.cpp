#include <gtest/gtest.h>

#include "engine/engine_harness.h"
#include "support/qt_printers.h"
#include "support/rtp_receiver.h"
#include "support/sipp_process.h"

using namespace std::chrono_literals;

TEST(EngineDtmf, KeysTravelAsRfc2833EventsAndNeedACall) {
    RtpReceiver media;
    SippProcess provider(ProviderOptions("provider_answers.xml", media));
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    EngineHarness engine;
    ASSERT_TRUE(engine.Started());
    // Levels are filtered out: none may arrive while the call runs.
    ASSERT_EQ(engine.Client().put_EventFilter(rtc::kAllEventsFilter &
                                              ~rtc::EventFilterBit(rtc::EventType::Intensity)),
              rtc::kOk);
    EXPECT_EQ(engine.Client().SendDTMF(rtc::Dtmf::Five), rtc::kOk);  // no call: nothing to do

    auto profile = engine.Register("1004", "secret", provider.Address());
    ASSERT_TRUE(profile) << provider.Diagnostics();
    auto session = engine.Call(profile, "sip:100@" + provider.Address());
    ASSERT_TRUE(session);
    ASSERT_TRUE(WaitUntil([&] { return media.PacketCount() > 0; })) << provider.Diagnostics();

    std::vector<int> sent;
    for (int value = 0; value <= 11; ++value) {
        ASSERT_EQ(engine.Client().SendDTMF(static_cast<rtc::Dtmf>(value)), rtc::kOk);
        sent.push_back(value);
        // One key at a time, as a person presses them: the next goes once this one has ended.
        ASSERT_TRUE(WaitUntil([&] { return media.CompletedEvents().size() == sent.size(); }))
            << "after value " << value;
    }
    // RFC 2833 numbers the keys as the dialer does: 0 to 9, then 10 for '*' and 11 for '#'.
    EXPECT_EQ(media.CompletedEvents(), sent);
    EXPECT_EQ(engine.Client().SendDTMF(static_cast<rtc::Dtmf>(12)), rtc::kInvalidArg);
    EXPECT_TRUE(engine.Events().intensities.empty());
    EXPECT_EQ(session->Terminate(rtc::TerminateReason::Normal), rtc::kOk);
}
