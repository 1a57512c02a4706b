/*
 * End-to-end tests that run the dialer window on its real engine against SIPp processes playing
 * the provider and the callers. Each test registers the window at a SIPp scenario through
 * RegisterAt, then clicks buttons and waits for the call status line. It checks the SIP messages
 * SIPp saw and the call logs written in the platform's data directory. Outgoing calls go to the
 * provider's address; callers send straight to the engine's own SIP port. Every failure carries
 * the SIPp process's diagnostics.
 */
#include <QRegularExpression>

#include "data/call_log.h"
#include "support/real_engine_window.h"
#include "support/sipp_process.h"

namespace {

class CallsEndToEnd : public RealEngineWindowTest {
  protected:
    // Registers the window at `provider` (which registers anyone).
    void RegisterAt(const SippProcess& provider) {
        StartWindow("alice", "secret", provider.Address());
        Click(ctl::kRegisterButton);
        // An ASSERT in a helper returns only from the helper, so after a failed registration the
        // calling test goes on and fails at its next check.
        ASSERT_TRUE(WaitFor([&] { return window->dialer().registered(); }))
            << Text(ctl::kStatusLabel).toStdString() << provider.Diagnostics();
    }

    // The log is read from disk on each call, so it holds what the dialer has written so far, with
    // each entry reduced to its number.
    QStringList Numbers(CallLog log) {
        QStringList numbers;
        for (const QString& entry :
             LoadCallLog(DataDirectory(platform.dataDirectory.path()), log).lines) {
            numbers.append(CallRecordNumber(entry));
        }
        return numbers;
    }

    SippOptions Scenario(const QString& name) {
        SippOptions options;
        options.scenario = SippProcess::Scenario(name);
        // Each scenario gets its own free loopback UDP port for media, so two SIPp processes
        // running together do not clash.
        options.keys = {{"rtp_port", QString::number(FreeLoopbackUdpPort())}};
        return options;
    }

    // Waits until the call status line reads `status`; a failure tells what it read instead and
    // what `peer` saw.
    ::testing::AssertionResult StatusBecomes(const QString& status, const SippProcess& peer) {
        // The status is compared exactly, so "Connected..." must match with its dots.
        if (WaitFor([&] { return Text(ctl::kCallStatusLabel) == status; })) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "the status reads " << Text(ctl::kCallStatusLabel).toStdString() << "\n"
               << peer.Diagnostics();
    }

    // One call from a caller scenario to the window's engine.
    SippOptions Caller(const QString& name) {
        SippOptions options = Scenario(name);
        // Callers skip the registrar and reach the engine's SIP port on loopback.
        options.remote = QStringLiteral("127.0.0.1:%1").arg(EngineSipPort());
        // A single call, so SIPp exits once it is done and its exit code reports whether the
        // scenario ran as written.
        options.calls = 1;
        return options;
    }
};

// The provider answers and then hangs up by itself; the window must show both states, log the
// dialled number and return to Idle with an empty duration.
TEST_F(CallsEndToEnd, PickupDialsTheNumberTheProviderAnswersAndHangsUp) {
    SippProcess provider(Scenario("provider_answers_then_hangs_up.xml"));
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    RegisterAt(provider);

    window->SetText(ctl::kNumberEdit, "5551234");
    Click(ctl::kPickupButton);
    ASSERT_TRUE(StatusBecomes("Connected...", provider));
    // The escaped address keeps its dots and colon literal, so the request line must carry the
    // number at exactly the provider's address.
    EXPECT_TRUE(provider.Messages().contains(QRegularExpression(
        "INVITE sip:5551234@" + QRegularExpression::escape(provider.Address()) + " SIP/2.0")))
        << provider.Diagnostics();
    EXPECT_EQ(Numbers(CallLog::Dialled), QStringList{"5551234"});

    ASSERT_TRUE(StatusBecomes("Call Disconnected...", provider));
    EXPECT_EQ(window->dialer().phase(), CallPhase::Idle);
    EXPECT_TRUE(Text(ctl::kDurationLabel).isEmpty());
    // Once after registering, once after the call.
    EXPECT_TRUE(WaitFor([&] { return accountService.ReceivedRequests().size() >= 2; }));
    // After waiting for at least two requests, this requires no more than two at that moment.
    EXPECT_EQ(accountService.ReceivedRequests().size(), 2);
}

// Pickup is clicked three times: once to dial, once while the tones play and once while it rings;
// only one INVITE may reach the provider.
TEST_F(CallsEndToEnd, PickupAgainWhileTheCallIsSetUpSendsNoSecondInviteAndHangupEndsTheCall) {
    SippProcess provider(Scenario("provider_rings.xml"));
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    RegisterAt(provider);

    window->SetText(ctl::kNumberEdit, "5551234");
    Click(ctl::kPickupButton);
    Click(ctl::kPickupButton);  // while the number's tones play
    ASSERT_TRUE(WaitFor([&] { return Text(ctl::kCallStatusLabel) == "Inprogress..."; }))
        << Text(ctl::kCallStatusLabel).toStdString() << provider.Diagnostics();
    Click(ctl::kPickupButton);  // while it rings
    // The extra click leaves the outgoing call in CallingOut rather than starting another.
    EXPECT_EQ(window->dialer().phase(), CallPhase::CallingOut);

    Click(ctl::kHangupLoggedInButton);
    ASSERT_TRUE(WaitFor([&] { return Text(ctl::kCallStatusLabel) == "Call Disconnected..."; }))
        << Text(ctl::kCallStatusLabel).toStdString() << provider.Diagnostics();
    // Hanging up before an answer must send CANCEL for the dialled number.
    ASSERT_TRUE(WaitFor([&] { return provider.Messages().contains("CANCEL sip:5551234@"); }))
        << provider.Diagnostics();
    // With MultilineOption, ^ matches at each line start, so each INVITE request line counts once.
    const QRegularExpression invite(QStringLiteral("^INVITE sip:"),
                                    QRegularExpression::MultilineOption);
    EXPECT_EQ(provider.Messages().count(invite), 1) << provider.Diagnostics();
    EXPECT_EQ(window->dialer().phase(), CallPhase::Idle);
    EXPECT_EQ(Numbers(CallLog::Dialled), QStringList{"5551234"});
}

// One incoming call: the caller's scenario, the button clicked while it rings, and the log its
// number must land in.
struct IncomingCase {
    const char* scenario;
    int hangupOrPickup;
    CallLog log;
};

class IncomingEndToEnd : public CallsEndToEnd,
                         public ::testing::WithParamInterface<IncomingCase> {};

// Both cases expect 555 in the given log and nothing in Missed, with the flash timer running while
// it rings and stopped after it ends.
TEST_P(IncomingEndToEnd, TheCaller555IsShownAnsweredOrRefusedAndRecorded) {
    SippProcess registrar(Scenario("provider_answers.xml"));
    ASSERT_TRUE(registrar.Start()) << registrar.Diagnostics();
    RegisterAt(registrar);

    SippProcess caller(Caller(GetParam().scenario));
    ASSERT_TRUE(caller.Start()) << caller.Diagnostics();

    // The status joins "Incoming..." to the caller's number.
    ASSERT_TRUE(StatusBecomes("Incoming...555", caller));
    EXPECT_TRUE(FlashTimer(window->dialer()).isActive());
    Click(GetParam().hangupOrPickup);

    ASSERT_TRUE(StatusBecomes("Call Disconnected...", caller));
    // Waits up to 30 s for the caller to finish; exit code 0 means its scenario ran to the end.
    EXPECT_TRUE(caller.WaitForExit(std::chrono::seconds(30))) << caller.Diagnostics();
    EXPECT_EQ(caller.ExitCode(), 0) << caller.Diagnostics();
    EXPECT_EQ(Numbers(GetParam().log), QStringList{"555"});
    EXPECT_TRUE(Numbers(CallLog::Missed).isEmpty());
    EXPECT_FALSE(FlashTimer(window->dialer()).isActive());
}

// Picking up and refusing both record 555 in the Received log, not in Missed.
INSTANTIATE_TEST_SUITE_P(Answers, IncomingEndToEnd,
                         ::testing::Values(IncomingCase{"caller_555_hangs_up.xml",
                                                        ctl::kPickupButton, CallLog::Received},
                                           IncomingCase{"caller_555_refused.xml",
                                                        ctl::kHangupLoggedInButton,
                                                        CallLog::Received}));

// Helpers for a second caller who rings while the window already has a call.
class SecondCallerEndToEnd : public CallsEndToEnd {
  protected:
    // 777 calls while the window follows another call: SIPp's scenario fails unless the dialer
    // answers 486 Busy Here at once. The window must go on showing `status`.
    void SecondCallerFindsTheLineBusy(const QString& status) {
        SippProcess second(Caller("caller_777_finds_the_line_busy.xml"));
        ASSERT_TRUE(second.Start()) << second.Diagnostics();
        // The busy caller must finish within 30 s before its result is checked.
        ASSERT_TRUE(second.WaitForExit(std::chrono::seconds(30))) << second.Diagnostics();
        EXPECT_EQ(second.ExitCode(), 0) << second.Diagnostics();
        EXPECT_TRUE(second.Messages().contains("SIP/2.0 486 Busy")) << second.Diagnostics();
        // The Missed log is waited for, since it may be written after SIPp has exited.
        EXPECT_TRUE(WaitFor([&] { return Numbers(CallLog::Missed) == QStringList{"777"}; }))
            << Numbers(CallLog::Missed).join(',').toStdString();
        // The refused caller must not replace what the status line showed.
        EXPECT_EQ(Text(ctl::kCallStatusLabel), status);
    }
};

// A second caller while the first rings is refused; the first keeps flashing and can still be
// picked up, and each number lands in its own log.
TEST_F(SecondCallerEndToEnd, IsRefusedAsBusyWhileTheFirstRingsAndTheFirstCanStillBeAnswered) {
    SippProcess registrar(Scenario("provider_answers.xml"));
    ASSERT_TRUE(registrar.Start()) << registrar.Diagnostics();
    RegisterAt(registrar);
    SippProcess first(Caller("caller_555_hangs_up.xml"));
    ASSERT_TRUE(first.Start()) << first.Diagnostics();
    ASSERT_TRUE(StatusBecomes("Incoming...555", first));

    SecondCallerFindsTheLineBusy("Incoming...555");
    EXPECT_TRUE(FlashTimer(window->dialer()).isActive());

    Click(ctl::kPickupButton);
    ASSERT_TRUE(StatusBecomes("Connected...", first));
    ASSERT_TRUE(StatusBecomes("Call Disconnected...", first));
    EXPECT_TRUE(first.WaitForExit(std::chrono::seconds(30))) << first.Diagnostics();
    EXPECT_EQ(first.ExitCode(), 0) << first.Diagnostics();
    EXPECT_EQ(Numbers(CallLog::Received), QStringList{"555"});
    EXPECT_EQ(Numbers(CallLog::Missed), QStringList{"777"});
}

// During a connected outgoing call the busy refusal leaves the duration timer running; hanging up
// then sends BYE.
TEST_F(SecondCallerEndToEnd, IsRefusedAsBusyDuringAConnectedCallWhichGoesOnUntilHungUp) {
    SippProcess provider(Scenario("provider_answers.xml"));
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    RegisterAt(provider);
    window->SetText(ctl::kNumberEdit, "5551234");
    Click(ctl::kPickupButton);
    ASSERT_TRUE(StatusBecomes("Connected...", provider));

    SecondCallerFindsTheLineBusy("Connected...");
    EXPECT_TRUE(DurationTimer(window->dialer()).isActive());

    Click(ctl::kHangupLoggedInButton);
    ASSERT_TRUE(StatusBecomes("Call Disconnected...", provider));
    EXPECT_TRUE(WaitFor([&] { return provider.Messages().contains("BYE sip:"); }))
        << provider.Diagnostics();
    EXPECT_EQ(Numbers(CallLog::Missed), QStringList{"777"});
}

}  // namespace
