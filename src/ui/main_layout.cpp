/*
 * Describes the main window's layout as constant tables. Each accessor builds its table once, as a
 * function-local static on the first call, and returns a reference that stays valid for the rest
 * of the program. DialerWindowControls is the master list of controls by ctl id: object name,
 * kind, template caption, client-area rectangle and starting visibility. The tooltip, spoken-text,
 * tab-order, face-load-order, picture, face, white-text and slider tables all refer back to those
 * same ids. Several of them are ordered lists whose order the header treats as meaningful.
 */
#include "ui/main_layout.h"

#include <map>

#include "ui/control_ids.h"

namespace {

using K = ControlKind;

// Controls that only hold values for other parts of the dialer sit right of the handset,
// outside the window's shape, as in the dialog template.
constexpr int kHiddenColumn = 470;
// The caption column starts 20 pixels past the first column's default 150-pixel width (470 + 150 +
// 20 = 640), so at that width the two hidden columns never overlap.
constexpr int kHiddenColumn2 = 640;

// Places a control on a 26-pixel row grid that starts at y 20. With the default height of 20 this
// leaves 6 pixels between rows. Example: Hidden(3) gives QRect(470, 98, 150, 20), and Hidden(5,
// 150, 20, kHiddenColumn2) gives QRect(640, 150, 150, 20).
QRect Hidden(int row, int width = 150, int height = 20, int column = kHiddenColumn) {
    return QRect(column, 20 + row * 26, width, height);
}

}  // namespace

// The master table, in creation order. The upper background spans y 0 to 439 and the lower one
// starts at 439 with height 108, so they share one pixel row and end at 547, the window height.
// Login and logoff share one rectangle, with logoff starting hidden, and the two hang-up buttons
// share another. The keypad is a 3 by 4 grid of 76 by 23 buttons: columns start 81 pixels apart
// (26, 107, 188) and rows 26 apart (297 to 375). Every entry after the promotion browser sits in a
// hidden column.
const std::vector<ControlSpec>& DialerWindowControls() {
    using namespace ctl;
    // C++ runs this initialisation exactly once, even if several threads make the first call at
    // the same moment; later calls only return the table.
    static const std::vector<ControlSpec> controls = {
        {kUpperBackground, "upperBackground", K::Picture, {}, QRect(0, 0, 288, 440), true},
        {kLowerBackground, "lowerBackground", K::Picture, {}, QRect(0, 439, 288, 108), true},
        {kHomePageLink, "homePageLink", K::NotifyLabel, {}, QRect(41, 37, 204, 21), true},
        {kBalanceLabel, "balanceLabel", K::Label, {}, QRect(113, 68, 150, 16), true},
        {kStatusLabel, "statusLabel", K::Label, QStringLiteral("Registering"),
         QRect(32, 83, 220, 17), true},
        {kDurationLabel, "durationLabel", K::Label, {}, QRect(120, 102, 140, 16), true},
        {kCallStatusLabel, "callStatusLabel", K::Label, {}, QRect(42, 163, 203, 14), true},
        {kNumberEdit, "numberEdit", K::CentredEdit, {}, QRect(42, 176, 203, 21), true},
        {kMinimiseButton, "minimiseButton", K::BitmapButton, QStringLiteral("cmdMinimize"),
         QRect(209, 24, 17, 12), true},
        {kCloseButton, "closeButton", K::BitmapButton, QStringLiteral("cmdCross"),
         QRect(227, 24, 17, 12), true},
        {kAccountPageButton, "accountPageButton", K::BitmapButton, QStringLiteral("cmdCallHistory"),
         QRect(24, 210, 57, 22), true},
        {kRechargeButton, "rechargeButton", K::BitmapButton, QStringLiteral("cmdPhone"),
         QRect(86, 210, 57, 22), true},
        {kRatesButton, "ratesButton", K::BitmapButton, QStringLiteral("cmdRate"),
         QRect(146, 210, 57, 22), true},
        {kOptionButton, "optionButton", K::BitmapButton, QStringLiteral("cmdAudio"),
         QRect(207, 210, 57, 22), true},
        {kClearButton, "clearButton", K::BitmapButton, QStringLiteral("cmdClearmain"),
         QRect(24, 234, 72, 20), true},
        {kLoginButton, "logInButton", K::BitmapButton, QStringLiteral("cmdAccount"),
         QRect(84, 232, 117, 60), true},
        {kLogoffButton, "logOffButton", K::BitmapButton, QStringLiteral("cmdLoginLogoff"),
         QRect(84, 232, 117, 60), false},
        {kRedialButton, "redialButton", K::BitmapButton, QStringLiteral("cmdRedial"),
         QRect(191, 234, 73, 20), true},
        {kPickupButton, "pickupButton", K::BitmapButton, QStringLiteral("cmdPickup"),
         QRect(24, 257, 86, 38), true},
        {kHangupLoggedInButton, "hangUpLoggedInButton", K::BitmapButton,
         QStringLiteral("cmdhangup1"), QRect(176, 255, 88, 40), true},
        {kHangupButton, "hangUpButton", K::BitmapButton, QStringLiteral("cmdHangup"),
         QRect(176, 255, 88, 40), true},
        {kKeyOne, "key1Button", K::BitmapButton, QStringLiteral("cmdOne"), QRect(26, 297, 76, 23),
         true},
        {kKeyTwo, "key2Button", K::BitmapButton, QStringLiteral("cmdTwo"), QRect(107, 297, 76, 23),
         true},
        {kKeyThree, "key3Button", K::BitmapButton, QStringLiteral("cmdThree"),
         QRect(188, 297, 76, 23), true},
        {kKeyFour, "key4Button", K::BitmapButton, QStringLiteral("cmdFour"), QRect(26, 323, 76, 23),
         true},
        {kKeyFive, "key5Button", K::BitmapButton, QStringLiteral("cmdFive"),
         QRect(107, 323, 76, 23), true},
        {kKeySix, "key6Button", K::BitmapButton, QStringLiteral("cmdSix"), QRect(188, 323, 76, 23),
         true},
        {kKeySeven, "key7Button", K::BitmapButton, QStringLiteral("cmdSeven"),
         QRect(26, 349, 76, 23), true},
        {kKeyEight, "key8Button", K::BitmapButton, QStringLiteral("cmdEight"),
         QRect(107, 349, 76, 23), true},
        {kKeyNine, "key9Button", K::BitmapButton, QStringLiteral("cmdNine"),
         QRect(188, 349, 76, 23), true},
        {kKeyStar, "keyStarButton", K::BitmapButton, QStringLiteral("cmdStar"),
         QRect(26, 375, 76, 23), true},
        {kKeyZero, "key0Button", K::BitmapButton, QStringLiteral("cmdZero"),
         QRect(107, 375, 76, 23), true},
        {kKeyPound, "keyPoundButton", K::BitmapButton, QStringLiteral("cmdPound"),
         QRect(188, 375, 76, 23), true},
        {kMicSlider, "microphoneSlider", K::Slider, QStringLiteral("SliderMicrophone"),
         QRect(48, 413, 84, 9), true},
        {kSpeakerSlider, "speakerSlider", K::Slider, QStringLiteral("sliderSpeaker"),
         QRect(176, 413, 84, 9), true},
        {kPromotionBrowser, "promotionBrowser", K::Browser, {}, QRect(45, 440, 204, 60), true},

        {kUserNameEdit, "userNameEdit", K::Edit, {}, Hidden(0), true},
        {kPasswordEdit, "passwordEdit", K::PasswordEdit, {}, Hidden(1), true},
        {kSipDomainEdit, "sipDomainEdit", K::Edit, {}, Hidden(2), true},
        {kAccountNumberEdit, "accountNumberEdit", K::Edit, {}, Hidden(3), true},
        {kAccountPasswordEdit, "accountPasswordEdit", K::PasswordEdit, {}, Hidden(4), true},
        {kSipDomainCaption, "sipDomainCaption", K::Label, QStringLiteral("SipIp/Domain"),
         Hidden(0, 150, 20, kHiddenColumn2), true},
        {kUserNameCaption, "userNameCaption", K::Label, QStringLiteral("Username"),
         Hidden(1, 150, 20, kHiddenColumn2), true},
        {kPasswordCaption, "passwordCaption", K::Label, QStringLiteral("Password"),
         Hidden(2, 150, 20, kHiddenColumn2), true},
        {kPhoneNoCaption, "phoneNumberCaption", K::Label, QStringLiteral("PhoneNo"),
         Hidden(3, 150, 20, kHiddenColumn2), true},
        {kAccountNumberCaption, "accountNumberCaption", K::Label, QStringLiteral("Acc. Number"),
         Hidden(4, 150, 20, kHiddenColumn2), true},
        {kAccountPasswordCaption, "accountPasswordCaption", K::Label,
         QStringLiteral("Acc. Password"), Hidden(5, 150, 20, kHiddenColumn2), true},
        {kPlaceholderLabel, "placeholderLabel", K::Label, QStringLiteral("Static"), Hidden(5),
         true},
        {kHelpFileLink, "helpFileLink", K::NotifyLabel, QStringLiteral("Help"), Hidden(6), true},
        {kFeedbackButton, "feedbackButton", K::BitmapButton, QStringLiteral("feedback"), Hidden(7),
         true},
        {kClearNumberButton, "clearNumberButton", K::PlainButton, QStringLiteral("cmdClear"),
         Hidden(8), true},
        {kBackButton, "backButton", K::PlainButton, QStringLiteral("cmdBack"), Hidden(9), true},
        {kPlainClearButton, "plainClearButton", K::BitmapButton, QStringLiteral("clear"),
         Hidden(10), true},
        {kRegisterButton, "registerButton", K::BitmapButton, QStringLiteral("cmdRegister"),
         Hidden(11), false},
        {kLogOffCommandButton, "logOffCommandButton", K::BitmapButton, QStringLiteral("cmdLogOff"),
         Hidden(12), false},
        {kSpeakerLevelBar, "speakerLevelBar", K::LevelBar, {}, Hidden(14), false},
        {kMicLevelBar, "microphoneLevelBar", K::LevelBar, {}, Hidden(15), false},
    };
    // The one static table comes back by reference, so each caller sees the same vector.
    return controls;
}

// Exactly 29 entries: 17 for the handset's other controls and 12 for the keypad keys. Of the two
// hang-up buttons only kHangupButton has a tooltip. Among labels and edits, only the home-page and
// help links have one.
const std::vector<ToolTipSpec>& DialerWindowToolTips() {
    using namespace ctl;
    static const std::vector<ToolTipSpec> tips = {
        {kHomePageLink, QStringLiteral("Click for Norvexa Softphone URL")},
        {kRatesButton, QStringLiteral("Click for Rates")},
        {kMicSlider, QStringLiteral("Mic")},
        {kSpeakerSlider, QStringLiteral("Speaker")},
        {kHelpFileLink, QStringLiteral("Click for Open Help File")},
        {kFeedbackButton, QStringLiteral("Click for Feedback")},
        {kAccountPageButton, QStringLiteral("Click for Account")},
        {kClearNumberButton, QStringLiteral("Clear Current Number")},
        {kBackButton, QStringLiteral("Clear Current Number One by One")},
        {kRedialButton, QStringLiteral("Click for Redial Number")},
        {kPickupButton, QStringLiteral("Click to Make Call")},
        {kHangupButton, QStringLiteral("Click to End Call")},
        {kRechargeButton, QStringLiteral("Click for Recharge")},
        {kOptionButton, QStringLiteral("Click for Options")},
        {kCloseButton, QStringLiteral("Close and Exit Application")},
        {kMinimiseButton, QStringLiteral("Hide Application to System Tray")},
        {kLoginButton, QStringLiteral("Open for Relogin Server")},
        {kKeyOne, QStringLiteral("One")},
        {kKeyTwo, QStringLiteral("Two")},
        {kKeyThree, QStringLiteral("Three")},
        {kKeyFour, QStringLiteral("Four")},
        {kKeyFive, QStringLiteral("Five")},
        {kKeySix, QStringLiteral("Six")},
        {kKeySeven, QStringLiteral("Seven")},
        {kKeyEight, QStringLiteral("Eight")},
        {kKeyNine, QStringLiteral("Nine")},
        {kKeyZero, QStringLiteral("Zero")},
        {kKeyStar, QStringLiteral("Star")},
        {kKeyPound, QStringLiteral("Hash")},
    };
    return tips;
}

// Covers every control in DialerWindowControls except the two background pictures. Each entry with
// an empty description here has a tooltip in DialerWindowToolTips, and every entry without a
// tooltip carries its own description. kHangupLoggedInButton, which has no tooltip, repeats the
// hang-up tooltip's text as its description.
const std::vector<SpokenSpec>& DialerWindowSpokenTexts() {
    using namespace ctl;
    static const std::vector<SpokenSpec> texts = {
        {kHomePageLink, QStringLiteral("Home page"), {}},
        {kBalanceLabel, QStringLiteral("Balance"), QStringLiteral("Your account balance")},
        {kStatusLabel, QStringLiteral("Status"),
         QStringLiteral("Whether you are logged in to your provider")},
        {kDurationLabel, QStringLiteral("Call time"),
         QStringLiteral("How long the call has lasted")},
        {kCallStatusLabel, QStringLiteral("Call"),
         QStringLiteral("The state of the call and who is calling")},
        {kNumberEdit, QStringLiteral("Number"), QStringLiteral("The number to call")},
        {kMinimiseButton, QStringLiteral("Minimise"), {}},
        {kCloseButton, QStringLiteral("Close"), {}},
        {kAccountPageButton, QStringLiteral("Account"), {}},
        {kRechargeButton, QStringLiteral("Recharge"), {}},
        {kRatesButton, QStringLiteral("Rates"), {}},
        {kOptionButton, QStringLiteral("Options"), {}},
        {kClearButton, QStringLiteral("Clear"), QStringLiteral("Clear the box you are typing in")},
        {kLoginButton, QStringLiteral("Log in"), {}},
        {kLogoffButton, QStringLiteral("Log off"), QStringLiteral("Log off from your provider")},
        {kRedialButton, QStringLiteral("Redial"), {}},
        {kPickupButton, QStringLiteral("Pickup"), {}},
        {kHangupLoggedInButton, QStringLiteral("Hang up"), QStringLiteral("Click to End Call")},
        {kHangupButton, QStringLiteral("Hang up"), {}},
        {kKeyOne, QStringLiteral("Digit 1"), {}},
        {kKeyTwo, QStringLiteral("Digit 2"), {}},
        {kKeyThree, QStringLiteral("Digit 3"), {}},
        {kKeyFour, QStringLiteral("Digit 4"), {}},
        {kKeyFive, QStringLiteral("Digit 5"), {}},
        {kKeySix, QStringLiteral("Digit 6"), {}},
        {kKeySeven, QStringLiteral("Digit 7"), {}},
        {kKeyEight, QStringLiteral("Digit 8"), {}},
        {kKeyNine, QStringLiteral("Digit 9"), {}},
        {kKeyStar, QStringLiteral("Star"), {}},
        {kKeyZero, QStringLiteral("Digit 0"), {}},
        {kKeyPound, QStringLiteral("Hash"), {}},
        {kMicSlider, QStringLiteral("Microphone volume"), {}},
        {kSpeakerSlider, QStringLiteral("Speaker volume"), {}},
        {kPromotionBrowser, QStringLiteral("News"), QStringLiteral("News from your provider")},
        {kUserNameEdit, QStringLiteral("User name"),
         QStringLiteral("The user name you log in with")},
        {kPasswordEdit, QStringLiteral("Password"), QStringLiteral("The password you log in with")},
        {kSipDomainEdit, QStringLiteral("SIP domain"),
         QStringLiteral("Your provider's SIP domain")},
        {kAccountNumberEdit, QStringLiteral("Account number"),
         QStringLiteral("The number of your account")},
        {kAccountPasswordEdit, QStringLiteral("Account password"),
         QStringLiteral("The password of your account")},
        {kSipDomainCaption, QStringLiteral("SIP domain"),
         QStringLiteral("Names the SIP domain box")},
        {kUserNameCaption, QStringLiteral("User name"), QStringLiteral("Names the user name box")},
        {kPasswordCaption, QStringLiteral("Password"), QStringLiteral("Names the password box")},
        {kPhoneNoCaption, QStringLiteral("Phone number"), QStringLiteral("Names the number box")},
        {kAccountNumberCaption, QStringLiteral("Account number"),
         QStringLiteral("Names the account number box")},
        {kAccountPasswordCaption, QStringLiteral("Account password"),
         QStringLiteral("Names the account password box")},
        {kPlaceholderLabel, QStringLiteral("Note"), QStringLiteral("A note from the dialer")},
        {kHelpFileLink, QStringLiteral("Help"), {}},
        {kFeedbackButton, QStringLiteral("Feedback"), {}},
        {kClearNumberButton, QStringLiteral("Clear number"), {}},
        {kBackButton, QStringLiteral("Back"), {}},
        {kPlainClearButton, QStringLiteral("Clear"),
         QStringLiteral("Clear the box you are typing in")},
        {kRegisterButton, QStringLiteral("Register"), QStringLiteral("Log in to your provider")},
        {kLogOffCommandButton, QStringLiteral("Log off"),
         QStringLiteral("Log off from your provider")},
        {kSpeakerLevelBar, QStringLiteral("Speaker level"), QStringLiteral("How loud the call is")},
        {kMicLevelBar, QStringLiteral("Microphone level"),
         QStringLiteral("How loud your voice is")},
    };
    return texts;
}

// 28 ids. Both controls of each shared place (login and logoff, the two hang-ups) are listed in
// turn. Qt gives no focus to hidden widgets, so Tab reaches whichever one of a pair is shown.
// Nothing from the hidden columns is in the list.
const std::vector<int>& DialerWindowTabOrder() {
    using namespace ctl;
    static const std::vector<int> order = {
        kNumberEdit,     kPickupButton,  kHangupLoggedInButton,
        kHangupButton,   kKeyOne,        kKeyTwo,
        kKeyThree,       kKeyFour,       kKeyFive,
        kKeySix,         kKeySeven,      kKeyEight,
        kKeyNine,        kKeyStar,       kKeyZero,
        kKeyPound,       kClearButton,   kRedialButton,
        kLoginButton,    kLogoffButton,  kAccountPageButton,
        kRechargeButton, kRatesButton,   kOptionButton,
        kMicSlider,      kSpeakerSlider, kMinimiseButton,
        kCloseButton,
    };
    return order;
}

// 30 entries naming all 29 bitmap buttons of DialerWindowControls. kRatesButton is the one listed
// twice, at the 18th and 25th places. kPlainClearButton and kRegisterButton are listed here even
// though ButtonFaceOf returns nothing for them.
const std::vector<int>& BitmapButtonLoadOrder() {
    using namespace ctl;
    static const std::vector<int> order = {
        kClearButton,
        kPlainClearButton,
        kFeedbackButton,
        kRedialButton,
        kKeyOne,
        kKeyTwo,
        kKeyThree,
        kKeyFour,
        kKeyFive,
        kKeySix,
        kKeySeven,
        kKeyEight,
        kKeyNine,
        kPickupButton,
        kHangupButton,
        kOptionButton,
        kAccountPageButton,
        kRatesButton,
        kKeyStar,
        kKeyPound,
        kKeyZero,
        kRegisterButton,
        kMinimiseButton,
        kCloseButton,
        kRatesButton,
        kRechargeButton,
        kLogOffCommandButton,
        kLoginButton,
        kLogoffButton,
        kHangupLoggedInButton,
    };
    return order;
}

// Only the two background pictures map to a picture. Every other id, whether a control or not,
// gets nothing.
std::optional<SkinPicture> PictureOf(int controlId) {
    switch (controlId) {
        case ctl::kUpperBackground:
            return SkinPicture::HandsetTop;
        case ctl::kLowerBackground:
            return SkinPicture::HandsetBottom;
        default:
            return std::nullopt;
    }
}

// 27 bitmap buttons have faces. kPlainClearButton and kRegisterButton are left out and get
// nothing, as does any id that is not a bitmap button. kHangupButton wears the logged-out hang-up
// face and kHangupLoggedInButton the logged-in one.
std::optional<ButtonFace> ButtonFaceOf(int controlId) {
    using namespace ctl;
    using F = ButtonFace;
    // A sorted map built once, so each lookup is a logarithmic search rather than a scan of the
    // list.
    static const std::map<int, ButtonFace> faces = {
        {kMinimiseButton, F::HandsetMinimise},
        {kCloseButton, F::HandsetClose},
        {kAccountPageButton, F::HandsetAccount},
        {kRechargeButton, F::HandsetRecharge},
        {kRatesButton, F::HandsetRates},
        {kOptionButton, F::HandsetOption},
        {kClearButton, F::HandsetClear},
        {kRedialButton, F::HandsetRedial},
        {kLoginButton, F::HandsetLogin},
        {kLogoffButton, F::HandsetLogoff},
        {kPickupButton, F::HandsetPickup},
        {kHangupButton, F::HandsetHangupLoggedOut},
        {kHangupLoggedInButton, F::HandsetHangupLoggedIn},
        {kKeyOne, F::HandsetKey1},
        {kKeyTwo, F::HandsetKey2},
        {kKeyThree, F::HandsetKey3},
        {kKeyFour, F::HandsetKey4},
        {kKeyFive, F::HandsetKey5},
        {kKeySix, F::HandsetKey6},
        {kKeySeven, F::HandsetKey7},
        {kKeyEight, F::HandsetKey8},
        {kKeyNine, F::HandsetKey9},
        {kKeyStar, F::HandsetKeyStar},
        {kKeyZero, F::HandsetKey0},
        {kKeyPound, F::HandsetKeyPound},
        {kFeedbackButton, F::HandsetFeedback},
        {kLogOffCommandButton, F::HandsetSmallLogoff},
    };
    // find returns end() for an id the map lacks, which is the nothing case.
    const auto found = faces.find(controlId);
    // Class template argument deduction makes std::optional(found->second) a
    // std::optional<ButtonFace>. std::nullopt converts to that type, which gives both branches of
    // the conditional one type.
    return found == faces.end() ? std::nullopt : std::optional(found->second);
}

// A plain comparison against the four status labels; any other id, including ids of other kinds of
// control, gives false.
bool HasWhiteText(int controlId) {
    using namespace ctl;
    return controlId == kStatusLabel || controlId == kBalanceLabel ||
           controlId == kCallStatusLabel || controlId == kDurationLabel;
}

// Microphone first, then speaker. Each entry pairs a slider id with its thumb and channel
// pictures.
const std::vector<SliderSpec>& DialerWindowSliders() {
    static const std::vector<SliderSpec> sliders = {
        {ctl::kMicSlider, SkinPicture::MicrophoneThumb, SkinPicture::MicrophoneChannel},
        {ctl::kSpeakerSlider, SkinPicture::SpeakerThumb, SkinPicture::SpeakerChannel},
    };
    return sliders;
}

// Built once and returned by reference, so callers may keep the reference.
const QString& OptionMenuTitle() {
    static const QString title = QStringLiteral("Option");
    return title;
}

// Four entries, each pairing a menu command id with the text shown for it, in the order of the
// menu.
const std::vector<MenuItemSpec>& OptionMenuItems() {
    using namespace ctl;
    static const std::vector<MenuItemSpec> items = {
        {kMenuPhoneBook, QStringLiteral("PhoneBook")},
        {kMenuRecentCall, QStringLiteral("RecentCall")},
        {kMenuAudioWizard, QStringLiteral("AudioWizard")},
        {kMenuCallHistory, QStringLiteral("CallHistory")},
    };
    return items;
}
