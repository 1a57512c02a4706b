/*
 * Runs the real window on the real engine against a SIPp caller that misbehaves, once for each
 * HostileCaller in the suite. Each run first registers at a provider that answers calls. It then
 * lets the hostile caller place one call and answers it if the window announces it. The caller's
 * scenario must then exit with code 0. Afterwards the window must show the expected call status
 * with no call in progress, and an ordinary call through the provider must still connect and end.
 */
#include <chrono>

#include "hostile/hostile_sip.h"

namespace {

using namespace std::chrono_literals;

// A caller that misbehaves, and what the window does with its call.
struct HostileCaller {
    const char* name;
    const char* scenario;
    // When false, the call must end without any announcement, so the test never clicks pickup and
    // expects the call status line to stay empty.
    bool announced;  // the window shows "Incoming...555" (and the test answers)
};

// Lets gtest print a failing parameter by its name alone, instead of dumping the struct's bytes.
void PrintTo(const HostileCaller& caller, std::ostream* out) {
    *out << caller.name;
}

class HostileCallers : public HostileSipTest,
                       public ::testing::WithParamInterface<HostileCaller> {};

TEST_P(HostileCallers, TheCallEndsCleanlyAndTheNextCallGoesThrough) {
    SippProcess provider(Scenario("provider_answers.xml"));
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    RegisterAt(provider);
    // The caller starts only after registration. CallerScenario aims it at the engine's SIP port
    // for a single call.
    SippProcess caller(CallerScenario(QStringLiteral("hostile/") + GetParam().scenario));
    ASSERT_TRUE(caller.Start()) << caller.Diagnostics();

    if (GetParam().announced) {
        const QString announcement = QStringLiteral("Incoming...555");
        ASSERT_TRUE(WaitFor([&] { return Text(ctl::kCallStatusLabel) == announcement; }))
            << Text(ctl::kCallStatusLabel).toStdString() << caller.Diagnostics();
        Click(ctl::kPickupButton);
    }
    EXPECT_TRUE(caller.WaitForExit(60s)) << caller.Diagnostics();
    EXPECT_EQ(caller.ExitCode(), 0) << caller.Diagnostics();
    if (GetParam().announced) {
        EXPECT_TRUE(WaitFor([&] { return Text(ctl::kCallStatusLabel) == "Call Disconnected..."; }))
            << Text(ctl::kCallStatusLabel).toStdString() << caller.Diagnostics();
    } else {
        // An unannounced call must leave no trace on the call status line at all.
        EXPECT_TRUE(Text(ctl::kCallStatusLabel).isEmpty())
            << Text(ctl::kCallStatusLabel).toStdString();
    }
    ExpectNoCallInProgress();
    EXPECT_EQ(Text(ctl::kStatusLabel), "Ready to call...");

    PlaceAndEndACall(provider);
}

INSTANTIATE_TEST_SUITE_P(
    Callers, HostileCallers,
    ::testing::Values(HostileCaller{"MalformedSdp", "caller_malformed_sdp.xml", false},
                      HostileCaller{"NoSdp", "caller_without_sdp.xml", true},
                      HostileCaller{"UnknownCodecOnly", "caller_unknown_codec.xml", false},
                      HostileCaller{"GiantHeaders", "caller_giant_headers.xml", true},
                      HostileCaller{"ByeBeforeAck", "caller_bye_before_ack.xml", true},
                      HostileCaller{"CancelCrossingTheAnswer", "caller_cancel_crossing_answer.xml",
                                    true},
                      HostileCaller{"PutsTheCallOnHold", "caller_holds.xml", true},
                      HostileCaller{"UnknownMethodInTheCall", "caller_unknown_method.xml", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
