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
        ASSERT_TRUE(WaitFor([&] { return window->dialer().registered(); }))
            << Text(ctl::kStatusLabel).toStdString() << provider.Diagnostics();
    }

    QStringList Numbers(CallLog log) {
        QStringList numbers;
        for (const QString& entry : LoadCallLog(platform.dataDirectory.path(), log).lines) {
            numbers.append(CallRecordNumber(entry));
        }
        return numbers;
    }

    SippOptions Scenario(const QString& name) {
        SippOptions options;
        options.scenario = SippProcess::Scenario(name);
        options.keys = {{"rtp_port", QString::number(FreeLoopbackUdpPort())}};
        return options;
    }
};

TEST_F(CallsEndToEnd, PickupDialsTheNumberTheProviderAnswersAndHangsUp) {
    SippProcess provider(Scenario("provider_answers_then_hangs_up.xml"));
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    RegisterAt(provider);

    window->SetText(ctl::kNumberEdit, "5551234");
    Click(ctl::kPickupButton);
    ASSERT_TRUE(WaitFor([&] { return Text(ctl::kCallStatusLabel) == "Connected..."; }))
        << Text(ctl::kCallStatusLabel).toStdString() << provider.Diagnostics();
    EXPECT_TRUE(provider.Messages().contains(QRegularExpression(
        "INVITE sip:5551234@" + QRegularExpression::escape(provider.Address()) + " SIP/2.0")))
        << provider.Diagnostics();
    EXPECT_EQ(Numbers(CallLog::Dialled), QStringList{"5551234"});

    ASSERT_TRUE(WaitFor([&] { return Text(ctl::kCallStatusLabel) == "Call Disconnected..."; }))
        << Text(ctl::kCallStatusLabel).toStdString() << provider.Diagnostics();
    EXPECT_EQ(window->dialer().phase(), CallPhase::Idle);
    EXPECT_TRUE(Text(ctl::kDurationLabel).isEmpty());
    // Once after registering, once after the call.
    EXPECT_TRUE(WaitFor([&] { return accountService.ReceivedRequests().size() >= 2; }));
    EXPECT_EQ(accountService.ReceivedRequests().size(), 2);
}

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
    EXPECT_EQ(window->dialer().phase(), CallPhase::CallingOut);

    Click(ctl::kHangupLoggedInButton);
    ASSERT_TRUE(WaitFor([&] { return Text(ctl::kCallStatusLabel) == "Call Disconnected..."; }))
        << Text(ctl::kCallStatusLabel).toStdString() << provider.Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return provider.Messages().contains("CANCEL sip:5551234@"); }))
        << provider.Diagnostics();
    const QRegularExpression invite(QStringLiteral("^INVITE sip:"),
                                    QRegularExpression::MultilineOption);
    EXPECT_EQ(provider.Messages().count(invite), 1) << provider.Diagnostics();
    EXPECT_EQ(window->dialer().phase(), CallPhase::Idle);
    EXPECT_EQ(Numbers(CallLog::Dialled), QStringList{"5551234"});
}

struct IncomingCase {
    const char* scenario;
    int hangupOrPickup;
    CallLog log;
};

class IncomingEndToEnd : public CallsEndToEnd,
                         public ::testing::WithParamInterface<IncomingCase> {};

TEST_P(IncomingEndToEnd, TheCaller555IsShownAnsweredOrRefusedAndRecorded) {
    SippProcess registrar(Scenario("provider_answers.xml"));
    ASSERT_TRUE(registrar.Start()) << registrar.Diagnostics();
    RegisterAt(registrar);

    SippOptions options = Scenario(GetParam().scenario);
    options.remote = QStringLiteral("127.0.0.1:%1").arg(EngineSipPort());
    options.calls = 1;
    SippProcess caller(options);
    ASSERT_TRUE(caller.Start()) << caller.Diagnostics();

    ASSERT_TRUE(WaitFor([&] { return Text(ctl::kCallStatusLabel) == "Incoming...555"; }))
        << Text(ctl::kCallStatusLabel).toStdString() << caller.Diagnostics();
    EXPECT_TRUE(FlashTimer(window->dialer()).isActive());
    Click(GetParam().hangupOrPickup);

    ASSERT_TRUE(WaitFor([&] { return Text(ctl::kCallStatusLabel) == "Call Disconnected..."; }))
        << Text(ctl::kCallStatusLabel).toStdString() << caller.Diagnostics();
    EXPECT_TRUE(caller.WaitForExit(std::chrono::seconds(30))) << caller.Diagnostics();
    EXPECT_EQ(caller.ExitCode(), 0) << caller.Diagnostics();
    EXPECT_EQ(Numbers(GetParam().log), QStringList{"555"});
    EXPECT_TRUE(Numbers(CallLog::Missed).isEmpty());
    EXPECT_FALSE(FlashTimer(window->dialer()).isActive());
}

INSTANTIATE_TEST_SUITE_P(Answers, IncomingEndToEnd,
                         ::testing::Values(IncomingCase{"caller_555_hangs_up.xml",
                                                        ctl::kPickupButton, CallLog::Received},
                                           IncomingCase{"caller_555_refused.xml",
                                                        ctl::kHangupLoggedInButton,
                                                        CallLog::Received}));

}  // namespace
