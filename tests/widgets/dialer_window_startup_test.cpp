/*
 * Tests the dialer window's start-up. The engine is created and set up in a fixed order, after the
 * window is drawn and before the login dialog. A failure at any step is reported in order and
 * stops start-up, and the login dialog's outcome decides whether the window stays open. It also
 * checks the handset's controls against the layout table and checks its tool tips. The fake engine
 * can be made to fail per operation, and the journal keeps engine calls, errors, boxes and dialogs
 * in the order they happened.
 */
#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include "support/dialer_window_fixture.h"
#include "support/qt_printers.h"
#include "ui/main_layout.h"

namespace {

using StartupTest = DialerWindowFixture;

// The first five engine calls must come in this order. The login dialog is asked for only after
// Advise has connected the engine's events.
TEST_F(StartupTest, StartsTheEngineInOrderBeforeAskingForTheLogin) {
    StartedWindow();
    const QStringList engine = platform.journal.Matching(QStringLiteral("rtc."));
    ASSERT_GE(engine.size(), 5);
    EXPECT_EQ(engine.mid(0, 5),
              QStringList({"rtc.create", "rtc.Initialize()", "rtc.put_EventFilter(2047)",
                           "rtc.put_ListenForIncomingSessions(Both)", "rtc.Advise()"}));
    EXPECT_TRUE(platform.journal.Matching(QStringLiteral("rtcerror:")).isEmpty());
    EXPECT_GT(platform.journal.IndexOf("dialog:LoginDialog"),
              platform.journal.IndexOf("rtc.Advise()"));
    EXPECT_FALSE(TheDialer().registered());
    EXPECT_TRUE(window->isVisible());
    // The keypad types into the number.
    Click(ctl::kKeyOne);
    EXPECT_EQ(Text(ctl::kNumberEdit), "1");
    // The engine's events reach the dialer through the sink it connected.
    ASSERT_NE(platform.rtc->sink, nullptr);
    Deliver(rtc::EventType::RegistrationStateChange,
            std::make_shared<FakeRegistrationEvent>(rtc::RegistrationState::Registering));
    EXPECT_EQ(Text(ctl::kStatusLabel), "Registering...");
}

// Starting the engine is the slow part of the start-up: the handset is already on the screen.
TEST_F(StartupTest, DrawsTheWindowBeforeStartingTheEngine) {
    // Records each paint of the window in the same journal as the engine calls, so their order can
    // be compared. Returning false lets the paint go on.
    struct PaintJournal : QObject {
        explicit PaintJournal(CallJournal& journal) : journal(journal) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                journal.Add(QStringLiteral("painted"));
            }
            return false;
        }
        CallJournal& journal;
    } paints(platform.journal);
    // The filter is installed before StartedWindow, so the first paint is caught.
    Window().installEventFilter(&paints);
    StartedWindow();
    const int painted = platform.journal.IndexOf(QStringLiteral("painted"));
    ASSERT_GE(painted, 0);
    EXPECT_LT(painted, platform.journal.IndexOf(QStringLiteral("rtc.create")));
}

// One failing start step: the engine operation made to fail, the code it returns, and the errors
// and boxes expected, in order.
struct EngineFailure {
    const char* operation;
    rtc::HResult code;
    QStringList expectedMessages;
};

class EngineStartFailureTest : public DialerWindowFixture,
                               public ::testing::WithParamInterface<EngineFailure> {};

TEST_P(EngineStartFailureTest, ShowsItsMessagesThenTheStartFailureAndAsksNothingMore) {
    const EngineFailure& failure = GetParam();
    // "create" fails at the platform's factory; any other name fails that engine method.
    if (QString::fromLatin1(failure.operation) == QLatin1String("create")) {
        platform.createResult = failure.code;
    } else {
        platform.rtc->results[QString::fromLatin1(failure.operation)] = failure.code;
    }
    EXPECT_FALSE(Window().initialise());

    // Errors and boxes are kept in journal order, so the check covers both which messages appear
    // and their sequence.
    QStringList inOrder;
    for (const QString& entry : platform.journal.Entries()) {
        if (entry.startsWith(QStringLiteral("rtcerror:")) ||
            entry.startsWith(QStringLiteral("box:"))) {
            inOrder.append(entry);
        }
    }
    EXPECT_EQ(inOrder, failure.expectedMessages);
    // No volume query and no dialog follow, so start-up stopped at the failed step, yet the window
    // stays visible.
    EXPECT_TRUE(platform.journal.Matching(QStringLiteral("rtc.get_Volume")).isEmpty());
    EXPECT_TRUE(platform.journal.Matching(QStringLiteral("dialog:")).isEmpty());
    EXPECT_TRUE(window->isVisible());
}

// A failed create or Initialize reports its own error and then the overall one with the same code.
// The listen-mode step reports only the overall failure, and a failed Advise shows a box first.
INSTANTIATE_TEST_SUITE_P(EachStep, EngineStartFailureTest,
                         ::testing::Values(
                             EngineFailure{
                                 "create",
                                 static_cast<rtc::HResult>(0x80040154u),
                                 {"rtcerror:CoCreateInstance(CLSID_RTCClient) : Failed 0x80040154",
                                  "rtcerror:InitializeRTCApp() Failed: 0x80040154"}},
                             EngineFailure{"Initialize",
                                           rtc::kFail,
                                           {"rtcerror:Client::Initialize : Failed 0x80004005",
                                            "rtcerror:InitializeRTCApp() Failed: 0x80004005"}},
                             EngineFailure{"put_ListenForIncomingSessions",
                                           rtc::kFalse,
                                           {"rtcerror:InitializeRTCApp() Failed: 0xffffffff"}},
                             EngineFailure{"Advise",
                                           rtc::kNoInterface,
                                           {"box:Link to RTC events Failed",
                                            "rtcerror:InitializeRTCApp() Failed: 0x80004002"}}));

// Rejecting the login at start ends the window with Rejected and asks the engine for no
// provisioning.
TEST_F(StartupTest, CancellingTheLoginAtStartEndsTheWindowWithoutLoggingOff) {
    platform.dialogs.On("LoginDialog") = [](QDialog&) { return QDialog::Rejected; };
    StartedWindow();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_TRUE(platform.journal.Matching("rtc.QueryProvisioning").isEmpty());
}

// The credentials the dialog hook sets are the ones registered with, and the profile is enabled
// exactly once.
TEST_F(StartupTest, TheLoginAtStartRegistersWithWhatItHandsOver) {
    platform.dialogs.On("LoginDialog") = [this](QDialog&) {
        TheDialer().credentials() = {
            .userName = "alice", .password = "secret", .sipDomain = "sip.example.net"};
        return QDialog::Accepted;
    };
    StartedWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(platform.journal.Matching("rtc.EnableProfile"),
              QStringList{"rtc.EnableProfile(last,7)"});
}

// A use count of 1 means the dialer released the engine after the failure. The audio wizard
// command then makes no engine call.
TEST_F(StartupTest, AListenModeFailureLetsGoOfTheEngine) {
    platform.rtc->results[QStringLiteral("put_ListenForIncomingSessions")] = rtc::kFalse;
    StartedWindow();
    EXPECT_EQ(platform.rtc.use_count(), 1) << "only the test holds the engine";
    platform.journal.Clear();
    window->runOptionCommand(ctl::kMenuAudioWizard);
    EXPECT_TRUE(platform.journal.Matching("rtc.").isEmpty());
}

// Each table entry must exist at its rectangle and be found by its own name. The set of names
// equals the table's size only if no two names repeat.
TEST_F(StartupTest, EveryControlOfTheHandsetExistsAtItsPlace) {
    Window();
    QSet<QString> names;
    for (const ControlSpec& entry : DialerWindowControls()) {
        QWidget* control = window->Control(entry.id);
        ASSERT_NE(control, nullptr) << entry.id;
        EXPECT_EQ(control->geometry(), entry.rect) << entry.id;
        // Named by what it is, and found by that name.
        EXPECT_EQ(window->findChild<QWidget*>(QLatin1StringView(entry.name)), control) << entry.id;
        names.insert(control->objectName());
    }
    EXPECT_EQ(names.size(), qsizetype(DialerWindowControls().size()));
    EXPECT_EQ(window->size(), QSize(288, 547));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Norvexa Softphone"));
    EXPECT_FALSE(window->Control(ctl::kLogoffButton)->isVisible());
    EXPECT_TRUE(window->Control(ctl::kLoginButton)->isVisible());
}

// 29 controls carry tool tips. The logoff, logged-in hang-up, clear and number controls have none.
TEST_F(StartupTest, ToolTipsStandWhereTheHandsetNeedsThem) {
    StartedWindow();
    EXPECT_EQ(DialerWindowToolTips().size(), 29u);
    EXPECT_EQ(window->Control(ctl::kPickupButton)->toolTip(), QStringLiteral("Click to Make Call"));
    EXPECT_EQ(window->Control(ctl::kKeyPound)->toolTip(), QStringLiteral("Hash"));
    for (int id :
         {ctl::kLogoffButton, ctl::kHangupLoggedInButton, ctl::kClearButton, ctl::kNumberEdit}) {
        EXPECT_TRUE(window->Control(id)->toolTip().isEmpty()) << id;
    }
}

}  // namespace
