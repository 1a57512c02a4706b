/*
 * Checks what the dialer window and its dialogs tell assistive technology: each control's name,
 * description and role, the Tab order, keys pressed on focused buttons, and announcements when
 * status lines or slider values change. Tests build on DialerWindowFixture. AccessibilityTest
 * installs Record as Qt's accessibility update handler for each test, so every event lands in the
 * shared announcements list, and puts the previous handler back afterwards. AnnouncementTest runs
 * its tests again on a virtual X server with a session bus of their own, and checks them there.
 */
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QPointer>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <vector>

#include "support/dialer_window_fixture.h"
#include "support/test_rerun.h"
#include "ui/about_dialog.h"
#include "ui/call_history_dialog.h"
#include "ui/feedback_dialog.h"
#include "ui/login_dialog.h"
#include "ui/main_layout.h"
#include "ui/phone_book_dialog.h"
#include "ui/skin/skin_label.h"

namespace {

QString Spoken(QObject* object, QAccessible::Text text) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    // A widget without an accessible interface yields a marker that stands out in failure
    // messages.
    return accessible ? accessible->text(text) : QStringLiteral("<no interface>");
}

// What Qt told screen readers, as it would tell the desktop's accessibility bus.
struct Announcement {
    // A QPointer turns null when its object is deleted, so a stale entry never matches a live
    // control.
    QPointer<QObject> object;
    QAccessible::Event type;
};
// Global, because Qt's update handler is a plain function pointer with no room for context.
std::vector<Announcement> announcements;

void Record(QAccessibleEvent* event) {
    announcements.push_back({event->object(), event->type()});
}

// A control is something one works: a button, a box, a list, a line that takes clicks.
bool IsOperable(const QWidget& widget) {
    // A skin label counts as a control only while it takes mouse events; one that lets clicks
    // through only shows text.
    if (const auto* label = qobject_cast<const SkinLabel*>(&widget)) {
        return !label->testAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return qobject_cast<const QAbstractButton*>(&widget) ||
           qobject_cast<const QLineEdit*>(&widget) ||
           qobject_cast<const QAbstractItemView*>(&widget);
}

// Every control of `dialog` says what it is and what it is for; the failures name the control.
QStringList UnspokenControls(QWidget& dialog) {
    QStringList unspoken;
    // findChildren searches recursively, so controls nested inside group widgets are checked too.
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (IsOperable(*widget) && (Spoken(widget, QAccessible::Name).isEmpty() ||
                                    Spoken(widget, QAccessible::Description).isEmpty())) {
            // The object name lets a failure say which control is silent.
            unspoken << widget->objectName();
        }
    }
    return unspoken;
}

class AccessibilityTest : public DialerWindowFixture {
  protected:
    void SetUp() override {
        announcements.clear();
        // Keeps the handler Qt had, so TearDown can restore it and one test's recording does not
        // leak into the next.
        previousHandler_ = QAccessible::installUpdateHandler(&Record);
    }
    void TearDown() override { QAccessible::installUpdateHandler(previousHandler_); }

    // The window shown, started and active, so that Tab moves the keyboard's focus.
    void ActiveWindow() {
        StartedWindow();
        window->activateWindow();
        // Key clicks move focus only in the active window, so the test waits until the window
        // manager has activated it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->Control(ctl::kNumberEdit)->setFocus();
    }

    // The names of the controls Tab visits from the number box until it comes back to it.
    QStringList TabRound(Qt::Key key) {
        QStringList visited;
        // At most 100 steps, so a Tab chain that never returns to the number box ends instead of
        // looping forever.
        for (int step = 0; step < 100; ++step) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QWidget* focused = QApplication::focusWidget();
            if (!focused || focused == window->Control(ctl::kNumberEdit)) {
                break;
            }
            visited << Spoken(focused, QAccessible::Name);
        }
        return visited;
    }

    void TabTo(int controlId) {
        // The ASSERT after the loop reports a control that Tab never reached within 100 steps.
        for (int step = 0; step < 100 && QApplication::focusWidget() != window->Control(controlId);
             ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        ASSERT_EQ(QApplication::focusWidget(), window->Control(controlId));
    }

    bool Announced(int controlId) {
        QObject* line = window->Control(controlId);
        return std::any_of(announcements.begin(), announcements.end(), [&](const auto& told) {
            // Announcements of a line are NameChanged events, since a label's accessible name is
            // its text.
            return told.object == line && told.type == QAccessible::NameChanged;
        });
    }

    void RegisterAs(const QString& user) {
        // Fills the dialer's credentials, clicks Register and delivers a fake Registered event
        // with status 200, so the window behaves as logged in.
        TheDialer().credentials() = {
            .userName = user, .password = "secret", .sipDomain = "sip.example.net"};
        Click(ctl::kRegisterButton);
        Deliver(rtc::EventType::RegistrationStateChange,
                std::make_shared<FakeRegistrationEvent>(rtc::RegistrationState::Registered, 200));
    }

  private:
    QAccessible::UpdateHandler previousHandler_ = nullptr;
};

// Set only in the re-run, where it marks that the test is already inside the accessible desktop.
constexpr char kInsideAccessibleDesktop[] = "NORVEXA_TEST_INSIDE_ACCESSIBLE_DESKTOP";
// Sixty seconds for each wait; the whole re-run gets four times that.
constexpr int kGenerousMs = 60000;

// Qt tells of changes only while a screen reader may be listening: on a desktop whose session bus
// runs the accessibility bus. The offscreen platform has none, so these tests run themselves again
// on a virtual X server with a session bus of their own, and check there.
class AnnouncementTest : public AccessibilityTest {
  protected:
    // Inside that desktop, once Qt listens to its accessibility bus: true. Outside, runs the
    // test there, checks that it passed, and answers false.
    bool OnAnAccessibleDesktop() {
        if (!qEnvironmentVariableIsSet(kInsideAccessibleDesktop)) {
            // Outside, the test's result rests on the re-run's checks, and false tells the caller
            // to skip its own.
            RunOnAnAccessibleDesktop();
            return false;
        }
        // The bus is started on first demand; Qt follows it once it is there.
        QDBusConnection::sessionBus().interface()->startService(QStringLiteral("org.a11y.Bus"));
        EXPECT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, kGenerousMs));
        // Gives the real state, so a timeout leaves the caller skipping its checks after the
        // EXPECT above has failed.
        return QAccessible::isActive();
    }

  private:
    static void RunOnAnAccessibleDesktop() {
        const QString sessionBus =
            QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
        const QString xServer = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        // findExecutable gives an empty string for a tool it cannot find; the message names the
        // package to install.
        ASSERT_FALSE(sessionBus.isEmpty()) << "dbus-run-session is not installed (package dbus)";
        ASSERT_FALSE(xServer.isEmpty()) << "xvfb-run is not installed (package xvfb)";
        QProcessEnvironment environment;
        environment.insert(QString::fromLatin1(kInsideAccessibleDesktop), QStringLiteral("1"));
        // The X platform plugin, so Qt draws on the virtual X server rather than offscreen.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Qt's bridge to the accessibility bus then starts without a screen reader asking.
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        // dbus-run-session gives the re-run a session bus of its own, and xvfb-run -a starts it on
        // a free display.
        const RerunResult run =
            RunThisTestAgain(environment, 4 * kGenerousMs,
                             {sessionBus, QStringLiteral("--"), xServer, QStringLiteral("-a")});
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        // Exit code 0 alone would also allow a re-run that ran no test; gtest's summary line
        // proves exactly one ran and passed.
        EXPECT_TRUE(run.output.contains(QStringLiteral("[  PASSED  ] 1 test")))
            << run.output.toStdString();
    }
};

// One row of what a handset control must say: its accessible name, description and role.
struct SpokenCase {
    int controlId;
    QString name;
    QString description;
    QAccessible::Role role;
};

// Lets gtest show a failing row by its name and control id instead of raw bytes.
void PrintTo(const SpokenCase& c, std::ostream* out) {
    *out << c.name.toStdString() << " (" << c.controlId << ")";
}

class HandsetControlTest : public AccessibilityTest,
                           public ::testing::WithParamInterface<SpokenCase> {};

TEST_P(HandsetControlTest, SaysWhatItIsAndWhatItDoes) {
    const SpokenCase& c = GetParam();
    StartedWindow();
    QAccessibleInterface* control =
        QAccessible::queryAccessibleInterface(window->Control(c.controlId));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->text(QAccessible::Name), c.name);
    EXPECT_EQ(control->text(QAccessible::Description), c.description);
    EXPECT_EQ(control->role(), c.role);
}

// One test per row, so each control passes or fails on its own.
INSTANTIATE_TEST_SUITE_P(
    Table, HandsetControlTest,
    ::testing::Values(
        SpokenCase{ctl::kPickupButton, "Pickup", "Click to Make Call", QAccessible::Button},
        SpokenCase{ctl::kHangupButton, "Hang up", "Click to End Call", QAccessible::Button},
        SpokenCase{ctl::kHangupLoggedInButton, "Hang up", "Click to End Call", QAccessible::Button},
        SpokenCase{ctl::kKeyOne, "Digit 1", "One", QAccessible::Button},
        SpokenCase{ctl::kKeyZero, "Digit 0", "Zero", QAccessible::Button},
        SpokenCase{ctl::kKeyStar, "Star", "Star", QAccessible::Button},
        SpokenCase{ctl::kKeyPound, "Hash", "Hash", QAccessible::Button},
        SpokenCase{ctl::kLoginButton, "Log in", "Open for Relogin Server", QAccessible::Button},
        SpokenCase{ctl::kLogoffButton, "Log off", "Log off from your provider",
                   QAccessible::Button},
        SpokenCase{ctl::kClearButton, "Clear", "Clear the box you are typing in",
                   QAccessible::Button},
        SpokenCase{ctl::kOptionButton, "Options", "Click for Options", QAccessible::Button},
        SpokenCase{ctl::kMinimiseButton, "Minimise", "Hide Application to System Tray",
                   QAccessible::Button},
        SpokenCase{ctl::kNumberEdit, "Number", "The number to call", QAccessible::EditableText},
        SpokenCase{ctl::kMicSlider, "Microphone volume", "Mic", QAccessible::Slider},
        SpokenCase{ctl::kSpeakerSlider, "Speaker volume", "Speaker", QAccessible::Slider},
        // A blank line is called by what it is; one that shows something, by what it shows.
        SpokenCase{ctl::kCallStatusLabel, "Call", "The state of the call and who is calling",
                   QAccessible::StaticText},
        SpokenCase{ctl::kStatusLabel, "Registering", "Whether you are logged in to your provider",
                   QAccessible::StaticText},
        SpokenCase{ctl::kHomePageLink, "Home page", "Click for Norvexa Softphone URL",
                   QAccessible::StaticText}));

TEST_F(AccessibilityTest, EveryHandsetControlHasANameAndADescription) {
    StartedWindow();
    for (const ControlSpec& entry : DialerWindowControls()) {
        // Pictures are decoration, not controls, so they need no name.
        if (entry.kind == ControlKind::Picture) {
            continue;
        }
        QWidget* control = window->Control(entry.id);
        // Trimmed, so a name of blanks alone fails like an empty one.
        EXPECT_FALSE(Spoken(control, QAccessible::Name).trimmed().isEmpty()) << entry.name;
        EXPECT_FALSE(Spoken(control, QAccessible::Description).isEmpty()) << entry.name;
    }
}

TEST_F(AccessibilityTest, EveryControlOfTheDialogsHasANameAndADescription) {
    Window();
    const PlatformServices services = platform.Services();
    Credentials credentials;
    // Every dialog is built as a child of the window, as the application would build it, without
    // being shown.
    LoginDialog login(credentials, services, window.get());
    CallHistoryDialog history(services, CallLog::Dialled, window.get());
    PhoneBookDialog phoneBook(services, window.get());
    AboutDialog about(window.get());
    FeedbackDialog feedback(&platform.browsers, QStringLiteral("http://127.0.0.1/feedback"),
                            window.get());
    // The feedback dialog is left out here; only its form is checked below, found by its object
    // name.
    for (QWidget* dialog : std::initializer_list<QWidget*>{&login, &history, &phoneBook, &about}) {
        EXPECT_EQ(UnspokenControls(*dialog), QStringList()) << dialog->windowTitle().toStdString();
    }
    QWidget* form = feedback.findChild<QWidget*>(QStringLiteral("feedbackBrowser"));
    EXPECT_EQ(Spoken(form, QAccessible::Name), "Feedback form");
    EXPECT_FALSE(Spoken(form, QAccessible::Description).isEmpty());
}

TEST_F(AccessibilityTest, TabGoesFromTheNumberThroughTheCallButtonsAndTheKeypadAndBack) {
    ActiveWindow();
    // One Hang up, the one the layout shows; the keys outside the handset are never reached.
    const auto order = [](const QString& logInOrOff) {
        return QStringList{"Pickup",         "Hang up",
                           "Digit 1",        "Digit 2",
                           "Digit 3",        "Digit 4",
                           "Digit 5",        "Digit 6",
                           "Digit 7",        "Digit 8",
                           "Digit 9",        "Star",
                           "Digit 0",        "Hash",
                           "Clear",          "Redial",
                           logInOrOff,       "Account",
                           "Recharge",       "Rates",
                           "Options",        "Microphone volume",
                           "Speaker volume", "Minimise",
                           "Close"};
    };
    // Going backwards must visit the same controls in exactly the reverse order.
    EXPECT_EQ(TabRound(Qt::Key_Tab), order("Log in"));
    QStringList backward = TabRound(Qt::Key_Backtab);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, order("Log in"));

    RegisterAs("alice");
    // Clicking Register moved the focus, so the round starts again from the number box.
    window->Control(ctl::kNumberEdit)->setFocus();
    // Once registered, Log off takes the place of Log in in the same spot of the order.
    EXPECT_EQ(TabRound(Qt::Key_Tab), order("Log off"));
}

TEST_F(AccessibilityTest, SpacePressesTheFocusedButtonAndTheKeyboardKeepsItsMeanings) {
    ActiveWindow();
    TabTo(ctl::kKeyFive);
    platform.journal.Clear();
    // Space presses the focused digit key: the digit is typed, its tone plays, and focus returns
    // to the number box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(Text(ctl::kNumberEdit), "5");
    EXPECT_EQ(platform.journal.Matching("sound:"), QStringList{"sound:Dtmf-5.wav"});
    EXPECT_EQ(QApplication::focusWidget(), window->Control(ctl::kNumberEdit));

    // A digit typed on the keyboard still plays its tone and goes back to the number box.
    TabTo(ctl::kKeyFive);
    platform.journal.Clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
    EXPECT_EQ(platform.journal.Matching("sound:"), QStringList{"sound:Dtmf-7.wav"});
    EXPECT_EQ(QApplication::focusWidget(), window->Control(ctl::kNumberEdit));

    // Enter answers the waiting call wherever the focus is, even on Hang up.
    RegisterAs("alice");
    IncomingFrom("sip:555@host");
    window->Control(ctl::kNumberEdit)->setFocus();
    // The logged-in Hang up is the one shown once registered, so Tab reaches it.
    TabTo(ctl::kHangupLoggedInButton);
    platform.journal.Clear();
    // The journal holds only Answer, with no Terminate, although the focus sits on Hang up.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(platform.journal.Matching("rtc."), QStringList{"rtc.session1.Answer()"});

    // Space on Hang up ends it.
    platform.journal.Clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(platform.journal.Matching("rtc.session1.Terminate").size(), 1);
}

TEST_F(AnnouncementTest, TheStatusBalanceAndCallLinesAreAnnouncedWhenTheyChange) {
    if (!OnAnAccessibleDesktop()) {
        return;
    }
    StartedWindow();
    // Cleared after start-up, so only changes from registering and the incoming call count.
    announcements.clear();
    RegisterAs("alice");
    // The balance line is checked only once it shows the amount, after registration has completed.
    ASSERT_TRUE(WaitFor([this] { return Text(ctl::kBalanceLabel) == "Balance:12.50 USD"; }));
    IncomingFrom("sip:555@host");
    for (const int line : {ctl::kStatusLabel, ctl::kBalanceLabel, ctl::kCallStatusLabel}) {
        EXPECT_TRUE(Announced(line)) << line;
        // The accessible name of each status line is its current text.
        EXPECT_EQ(Spoken(window->Control(line), QAccessible::Name), Text(line)) << line;
    }
    EXPECT_EQ(Text(ctl::kCallStatusLabel), "Incoming...555");

    // The same text again is no news.
    announcements.clear();
    // Setting the text already shown raises no NameChanged.
    window->ShowCallStatus(Text(ctl::kCallStatusLabel));
    EXPECT_FALSE(Announced(ctl::kCallStatusLabel));

    // A blanked balance line announces itself and is named by what it is.
    window->BlankBalance();
    EXPECT_TRUE(Announced(ctl::kBalanceLabel));
    EXPECT_EQ(Spoken(window->Control(ctl::kBalanceLabel), QAccessible::Name), "Balance");
}

TEST_F(AnnouncementTest, AVolumeSliderTellsItsValueAndTakesOneFromAScreenReader) {
    if (!OnAnAccessibleDesktop()) {
        return;
    }
    StartedWindow();
    auto* slider = window->Control(ctl::kSpeakerSlider);
    QAccessibleValueInterface* value =
        QAccessible::queryAccessibleInterface(slider)->valueInterface();
    ASSERT_NE(value, nullptr);
    // A screen reader sees the full volume range, 0 to 65535.
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    EXPECT_EQ(value->maximumValue().toInt(), 65535);

    announcements.clear();
    platform.journal.Clear();
    // Home moves the slider to its minimum and raises a ValueChanged from that slider.
    QTest::keyClick(slider, Qt::Key_Home);
    EXPECT_EQ(value->currentValue().toInt(), 0);
    EXPECT_TRUE(std::any_of(announcements.begin(), announcements.end(), [&](const auto& told) {
        return told.object == slider && told.type == QAccessible::ValueChanged;
    }));

    // A value set the way a screen reader sets it reaches the audio layer as a put_Volume call in
    // the journal.
    value->setCurrentValue(30000);
    EXPECT_EQ(value->currentValue().toInt(), 30000);
    EXPECT_TRUE(WaitFor([this] { return !platform.journal.Matching("rtc.put_Volume").isEmpty(); }))
        << platform.journal.Entries().join('\n').toStdString();
}

}  // namespace
