/*
 * Checks how the dialer window's keypad buttons and keyboard keys become DTMF sends, tone sounds
 * and typed text, depending on the call phase and on which box had focus. A test moves focus with
 * FocusBox and the call with EnterPhase, then clears the journal and acts. It then reads the
 * journal through Sent and Sounds and checks the boxes' text. Press rebuilds an X key event from a
 * LayoutKey row, so the window sees the native code, symbol and state that QtModifiersOf turns
 * into Qt modifiers.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "support/dialer_window_fixture.h"

namespace {

// A key as the X window system reports it on some layout: the key code of its place, the state
// of the modifiers, the symbol and the text the layout gives it, and Qt's key for that symbol.
struct LayoutKey {
    const char* layout;
    // The code of the key's place, shared across layouts. Code 11 is expected to sound tone 2 on
    // "us", where it types 2, and on "fr", where it types another character.
    quint32 keyCode;
    quint32 state;
    quint32 keySymbol;
    int qtKey;
    QString text;
    QString tone;  // as its sound file names it; empty for none
};

// X's modifier state; NumLock is on unless a row says otherwise.
constexpr quint32 kShiftMask = 0x01;
constexpr quint32 kNumLockMask = 0x10;
// Ordinary rows use kPlain, so NumLock counts as on. Only kNumLockOff rows have neither bit, and
// that is what turns keypad keys into movement keys.
constexpr quint32 kPlain = kNumLockMask;
constexpr quint32 kShifted = kShiftMask | kNumLockMask;
constexpr quint32 kNumLockOff = 0;

// The modifiers Qt gives such a key: Shift as pressed, and the keypad for the keypad's symbols.
Qt::KeyboardModifiers QtModifiersOf(const LayoutKey& key) {
    // The range is inclusive. A row with symbol 0xffb1 lies inside it and gets KeypadModifier,
    // while 0xff57 and 0xff61 lie below the start and get none.
    constexpr quint32 kFirstKeypadSymbol = 0xff80;
    constexpr quint32 kLastKeypadSymbol = 0xffbd;
    // Starts with no flags, so no bit of the X state other than Shift reaches the Qt event,
    // NumLock included.
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, (key.state & kShiftMask) != 0);
    modifiers.setFlag(Qt::KeypadModifier,
                      key.keySymbol >= kFirstKeypadSymbol && key.keySymbol <= kLastKeypadSymbol);
    return modifiers;
}

class KeypadTest : public DialerWindowFixture {
  protected:
    void SetUp() override { StartedWindow(); }

    void FocusBox(int controlId) {
        window->Control(controlId)->setFocus();
        // Handles the queued focus events now, so the click or key that follows sees the new
        // focus.
        QCoreApplication::processEvents();
    }

    // Brings the call to `phase` the way the engine would, by the states of a session.
    void EnterPhase(CallPhase phase) {
        // Phases not named here, Idle among them, change nothing, so the check below passes only
        // if the dialer is already in that phase.
        switch (phase) {
            case CallPhase::CallingOut:
                SessionEvent(rtc::SessionState::InProgress, platform.rtc->NewSession());
                break;
            case CallPhase::Connected:
                SessionEvent(rtc::SessionState::Connected, platform.rtc->NewSession());
                break;
            case CallPhase::RingingIn:
                IncomingFrom("sip:555@host");
                break;
            default:
                break;
        }
        ASSERT_EQ(TheDialer().phase(), phase);
    }

    // Presses and releases `key` in the number box, as the window system would deliver it.
    void Press(const LayoutKey& key) {
        // Sends the press and then the release with the same code, symbol and state, as a real
        // stroke would. The tests check that the pair yields one tone and one call, not two.
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key.qtKey, QtModifiersOf(key), key.keyCode, key.keySymbol,
                            key.state, key.text);
            // sendEvent delivers at once to the number box itself, whatever widget has focus.
            QApplication::sendEvent(Edit(ctl::kNumberEdit), &event);
        }
    }

    // Tests clear the journal before acting, so these lists hold only what the action under test
    // recorded.
    QStringList Sent() { return platform.journal.Matching("rtc.SendDTMF"); }
    QStringList Sounds() { return platform.journal.Matching("sound:"); }
    QLineEdit* Edit(int id) { return window->ControlAs<QLineEdit>(id); }
};

// One table row. Focus goes to focusBox and the call to phase before button is clicked. sent and
// sounds are the expected journal entries, and box is the box whose text must then equal text.
struct KeyCase {
    CallPhase phase;
    int focusBox;
    int button;
    QStringList sent;
    QStringList sounds;
    int box;  // where the text lands
    QString text;
};

class KeypadButtonTest : public KeypadTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeypadButtonTest, SendsPlaysAndTypesAsTheCallPhaseAsks) {
    const KeyCase& c = GetParam();
    // The number box starts as "12", so a digit typed into it shows as a third character, e.g.
    // "127".
    window->SetText(ctl::kNumberEdit, "12");
    FocusBox(c.focusBox);
    EnterPhase(c.phase);
    // Cleared after the phase change, so entries made by entering the phase are not counted.
    platform.journal.Clear();
    Click(c.button);
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(Sounds(), c.sounds);
    EXPECT_EQ(Text(c.box), c.text);
    // Whatever box had focus, the click leaves focus in the number box with the caret at its end:
    // after "127" the caret is at 3.
    EXPECT_EQ(window->focusWidget(), window->Control(ctl::kNumberEdit));
    EXPECT_EQ(Edit(ctl::kNumberEdit)->cursorPosition(), Text(ctl::kNumberEdit).size());
}

// Idle rows type into the focused box and sound the tone; the password and account boxes start
// empty, so they end as "1" or "*". While calling out the digit is sent twice but sounded once.
// Once connected nothing sounds, and the digit goes to the number box even with the password box
// focused.
INSTANTIATE_TEST_SUITE_P(Table, KeypadButtonTest,
                         ::testing::Values(KeyCase{CallPhase::Idle,
                                                   ctl::kNumberEdit,
                                                   ctl::kKeySeven,
                                                   {"rtc.SendDTMF(Seven)"},
                                                   {"sound:Dtmf-7.wav"},
                                                   ctl::kNumberEdit,
                                                   "127"},
                                           KeyCase{CallPhase::Idle,
                                                   ctl::kPasswordEdit,
                                                   ctl::kKeyOne,
                                                   {"rtc.SendDTMF(One)"},
                                                   {"sound:Dtmf-1.wav"},
                                                   ctl::kPasswordEdit,
                                                   "1"},
                                           KeyCase{CallPhase::Idle,
                                                   ctl::kAccountNumberEdit,
                                                   ctl::kKeyStar,
                                                   {"rtc.SendDTMF(Star)"},
                                                   {"sound:Dtmf-star.wav"},
                                                   ctl::kAccountNumberEdit,
                                                   "*"},
                                           KeyCase{CallPhase::CallingOut,
                                                   ctl::kNumberEdit,
                                                   ctl::kKeyFive,
                                                   {"rtc.SendDTMF(Five)", "rtc.SendDTMF(Five)"},
                                                   {"sound:Dtmf-5.wav"},
                                                   ctl::kNumberEdit,
                                                   "125"},
                                           KeyCase{CallPhase::Connected,
                                                   ctl::kNumberEdit,
                                                   ctl::kKeyPound,
                                                   {"rtc.SendDTMF(Pound)"},
                                                   {},
                                                   ctl::kNumberEdit,
                                                   "12#"},
                                           KeyCase{CallPhase::Connected,
                                                   ctl::kPasswordEdit,
                                                   ctl::kKeyZero,
                                                   {"rtc.SendDTMF(Zero)"},
                                                   {},
                                                   ctl::kNumberEdit,
                                                   "120"}));

// The first click types into the focused password box and leaves focus in the number box, so the
// second digit lands there.
TEST_F(KeypadTest, OnlyTheFirstKeyAfterWorkingInAnotherBoxGoesThere) {
    FocusBox(ctl::kPasswordEdit);
    Click(ctl::kKeyOne);
    Click(ctl::kKeyTwo);
    EXPECT_EQ(Text(ctl::kPasswordEdit), "1");
    EXPECT_EQ(Text(ctl::kNumberEdit), "2");
}

TEST_F(KeypadTest, AFullBoxSaysSoAfterTheToneAndKeepsItsText) {
    // 128 characters fill the idle number box. The digit is still sent and a box reports the
    // length, but the text stays as it was.
    const QString full(128, '1');
    window->SetText(ctl::kNumberEdit, full);
    Click(ctl::kKeyFive);
    EXPECT_EQ(Sent(), QStringList{"rtc.SendDTMF(Five)"});
    EXPECT_EQ(platform.journal.Matching("box:"), QStringList{"box:Calling Number too long."});
    EXPECT_EQ(Text(ctl::kNumberEdit), full);

    // Focus is set again because the click above moved it to the number box. The full user name
    // box gets its own message.
    FocusBox(ctl::kUserNameEdit);
    window->SetText(ctl::kUserNameEdit, full);
    Click(ctl::kKeyFive);
    EXPECT_EQ(platform.journal.Matching("box:").last(), "box:Account ID too long.");
}

TEST_F(KeypadTest, DuringACallTheNumberBoxGrowsWithoutLimit) {
    // Once connected, the same 128 characters take a fifth key and become 129, with no box shown.
    window->SetText(ctl::kNumberEdit, QString(128, '1'));
    EnterPhase(CallPhase::Connected);
    Click(ctl::kKeyFive);
    EXPECT_EQ(Text(ctl::kNumberEdit).size(), 129);
    EXPECT_TRUE(platform.journal.Matching("box:").isEmpty());
}

// Shift with Asterisk or NumberSign sends the digit 8 or 3 rather than the symbol. End sends Pound
// and Print sends Star.
TEST_F(KeypadTest, KeyboardDigitsFocusTheNumberBoxSendAndPlayAndStillType) {
    FocusBox(ctl::kNumberEdit);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString sent, sound;
    } cases[] = {
        {Qt::Key_4, Qt::NoModifier, "rtc.SendDTMF(Four)", "sound:Dtmf-4.wav"},
        {Qt::Key_4, Qt::KeypadModifier, "rtc.SendDTMF(Four)", "sound:Dtmf-4.wav"},
        {Qt::Key_Asterisk, Qt::KeypadModifier, "rtc.SendDTMF(Star)", "sound:Dtmf-star.wav"},
        {Qt::Key_Asterisk, Qt::ShiftModifier, "rtc.SendDTMF(Eight)", "sound:Dtmf-8.wav"},
        {Qt::Key_NumberSign, Qt::ShiftModifier, "rtc.SendDTMF(Three)", "sound:Dtmf-3.wav"},
        {Qt::Key_End, Qt::NoModifier, "rtc.SendDTMF(Pound)", "sound:Dtmf-pound.wav"},
        {Qt::Key_Print, Qt::NoModifier, "rtc.SendDTMF(Star)", "sound:Dtmf-star.wav"},
    };
    for (const auto& c : cases) {
        platform.journal.Clear();
        QTest::keyClick(Edit(ctl::kNumberEdit), c.key, c.modifiers);
        EXPECT_EQ(Sent(), QStringList{c.sent}) << c.key;
        EXPECT_EQ(Sounds(), QStringList{c.sound}) << c.key;
    }
    platform.journal.Clear();
    QTest::keyClick(Edit(ctl::kNumberEdit), Qt::Key_A);
    EXPECT_TRUE(Sent().isEmpty());
    // Each case typed its character except End and Print, which type none, so the box holds 4, 4,
    // *, *, # and then a.
    EXPECT_EQ(Text(ctl::kNumberEdit), "44**#a");
}

TEST_F(KeypadTest, EveryLayoutGivesTheToneOfTheKeysPlaceAndTypesItsOwnCharacter) {
    FocusBox(ctl::kNumberEdit);
    // The tone follows the key's place, while the box types the layout's own character. "us" code
    // 12 shifted types # and sounds 3, and "fr" code 10 types & and sounds 1. Codes 51 and 35 type
    // *, # or + and sound nothing. Code 87 without NumLock, and code 115, give End: pound, with no
    // text.
    const LayoutKey keys[] = {
        {"us", 11, kPlain, '2', Qt::Key_2, "2", "2"},
        {"us", 12, kShifted, '#', Qt::Key_NumberSign, "#", "3"},
        {"us", 17, kShifted, '*', Qt::Key_Asterisk, "*", "8"},
        {"fr", 10, kPlain, '&', Qt::Key_Ampersand, "&", "1"},
        {"fr", 11, kPlain, 0xe9, Qt::Key_Eacute, QString::fromUtf8("\xc3\xa9"), "2"},
        {"fr", 11, kShifted, '2', Qt::Key_2, "2", "2"},
        {"fr", 17, kPlain, '_', Qt::Key_Underscore, "_", "8"},
        {"fr", 19, kPlain, 0xe0, Qt::Key_Agrave, QString::fromUtf8("\xc3\xa0"), "0"},
        {"fr", 51, kPlain, '*', Qt::Key_Asterisk, "*", ""},
        {"gb", 12, kShifted, 0xa3, Qt::Key_sterling, QString::fromUtf8("\xc2\xa3"), "3"},
        {"gb", 51, kPlain, '#', Qt::Key_NumberSign, "#", ""},
        {"de", 12, kShifted, 0xa7, Qt::Key_section, QString::fromUtf8("\xc2\xa7"), "3"},
        {"de", 17, kShifted, '(', Qt::Key_ParenLeft, "(", "8"},
        {"de", 35, kShifted, '*', Qt::Key_Asterisk, "*", ""},
        {"de", 35, kPlain, '+', Qt::Key_Plus, "+", ""},
        // The keypad types its digits while NumLock is on; otherwise (or with Shift) it moves
        // the caret, and its 1 is an End key.
        {"us", 87, kPlain, 0xffb1, Qt::Key_1, "1", "1"},
        {"us", 87, kNumLockOff, 0xff9c, Qt::Key_End, "", "pound"},
        {"us", 84, kNumLockOff, 0xff9d, Qt::Key_Clear, "", ""},
        {"us", 80, kShifted, 0xff97, Qt::Key_Up, "", ""},
        {"us", 63, kPlain, 0xffaa, Qt::Key_Asterisk, "*", "star"},
        {"us", 86, kPlain, 0xffab, Qt::Key_Plus, "+", ""},
        {"us", 115, kPlain, 0xff57, Qt::Key_End, "", "pound"},
        {"us", 107, kPlain, 0xff61, Qt::Key_Print, "", "star"},
    };
    for (const LayoutKey& key : keys) {
        window->SetText(ctl::kNumberEdit, QString());
        platform.journal.Clear();
        Press(key);
        const std::string where = QStringLiteral("%1 key code %2 (%3)")
                                      .arg(key.layout)
                                      .arg(key.keyCode)
                                      .arg(key.text)
                                      .toStdString();
        // An empty tone expects no sound; otherwise exactly one, e.g. tone "2" expects
        // "sound:Dtmf-2.wav".
        const QStringList tone =
            key.tone.isEmpty() ? QStringList() : QStringList{"sound:Dtmf-" + key.tone + ".wav"};
        EXPECT_EQ(Sounds(), tone) << where;
        // Only the count of sends is compared, one per tone. The table and keyboard tests check
        // which DTMF is sent.
        EXPECT_EQ(Sent().size(), tone.size()) << where;
        // The key still reaches the box, which types what the layout gives.
        EXPECT_EQ(Text(ctl::kNumberEdit), key.text) << where;
    }
}

TEST_F(KeypadTest, EnterPlacesTheCallOnceAndAnswersAWaitingOne) {
    TheDialer().credentials() = {
        .userName = "alice", .password = "secret", .sipDomain = "sip.example.net"};
    Click(ctl::kRegisterButton);
    Deliver(rtc::EventType::RegistrationStateChange,
            std::make_shared<FakeRegistrationEvent>(rtc::RegistrationState::Registered, 200));
    FocusBox(ctl::kNumberEdit);
    window->SetText(ctl::kNumberEdit, "123");
    // A native Return, press and release. The single CreateSession below shows that only one of
    // the pair places the call.
    Press({"us", 36, kPlain, 0xff0d, Qt::Key_Return, "\r", ""});
    // The journal is read only once Dialling() reports false. If it never does, the test stops
    // here.
    ASSERT_TRUE(WaitFor([this] { return !Dialling(); }));
    EXPECT_EQ(platform.journal.Matching("rtc.CreateSession").size(), 1);
    EXPECT_TRUE(platform.journal.Contains("rtc.session1.AddParticipant(sip:123@sip.example.net,)"));
    EXPECT_TRUE(window->isVisible());

    // Ends the first call so the incoming one, the second session, can ring.
    SessionEvent(rtc::SessionState::Disconnected, platform.rtc->lastSession);
    EnterPhase(CallPhase::RingingIn);
    platform.journal.Clear();
    // Keypad Enter this time. With a call ringing it answers, and the journal shows no other
    // engine call, not even a new session.
    QTest::keyClick(Edit(ctl::kNumberEdit), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(platform.journal.Matching("rtc."), QStringList{"rtc.session2.Answer()"});
}

TEST_F(KeypadTest, BackRemovesTheCharacterBeforeTheCaret) {
    window->SetText(ctl::kNumberEdit, "12345");
    // The caret sits after "123", so Back removes the '3', giving "1245" with the caret at 2.
    Edit(ctl::kNumberEdit)->setCursorPosition(3);
    Click(ctl::kBackButton);
    EXPECT_EQ(Text(ctl::kNumberEdit), "1245");
    EXPECT_EQ(Edit(ctl::kNumberEdit)->cursorPosition(), 2);

    // Nothing lies before the caret at 0, so the text stays.
    Edit(ctl::kNumberEdit)->setCursorPosition(0);
    Click(ctl::kBackButton);
    EXPECT_EQ(Text(ctl::kNumberEdit), "1245");

    FocusBox(ctl::kAccountNumberEdit);
    window->SetText(ctl::kAccountNumberEdit, "99");
    // With the account box focused, Back leaves its "99" untouched.
    Click(ctl::kBackButton);
    EXPECT_EQ(Text(ctl::kAccountNumberEdit), "99");
}

TEST_F(KeypadTest, ClearEmptiesOnlyTheBoxLastFocused) {
    window->SetText(ctl::kNumberEdit, "555");
    window->SetText(ctl::kAccountNumberEdit, "99");
    // Focus on the account box makes it the one Clear empties; the number box keeps "555".
    FocusBox(ctl::kAccountNumberEdit);
    Click(ctl::kClearButton);
    EXPECT_TRUE(Text(ctl::kAccountNumberEdit).isEmpty());
    EXPECT_EQ(Text(ctl::kNumberEdit), "555");
    FocusBox(ctl::kNumberEdit);
    Click(ctl::kClearButton);
    EXPECT_TRUE(Text(ctl::kNumberEdit).isEmpty());
}

}  // namespace
