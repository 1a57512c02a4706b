#pragma once

// Control ids of the main window and the numbers of its menu commands. They stay inside the
// widgets layer and its tests, which reach a control by its id through DialerWindow::Control;
// each control's object name says what it is (main_layout.cpp).
namespace ctl {

// Main window: edits.
constexpr int kNumberEdit = 1000;
constexpr int kPasswordEdit = 1002;
constexpr int kUserNameEdit = 1004;
constexpr int kSipDomainEdit = 1005;
constexpr int kAccountNumberEdit = 1051;
constexpr int kAccountPasswordEdit = 1052;

// Main window: labels.
constexpr int kStatusLabel = 1028;
constexpr int kBalanceLabel = 1029;
constexpr int kCallStatusLabel = 1030;
constexpr int kDurationLabel = 1031;
constexpr int kSipDomainCaption = 1032;
constexpr int kUserNameCaption = 1033;
constexpr int kPasswordCaption = 1034;
constexpr int kPhoneNoCaption = 1035;
constexpr int kAccountNumberCaption = 1053;
constexpr int kAccountPasswordCaption = 1054;
constexpr int kPlaceholderLabel = 1079;
constexpr int kHomePageLink = 1080;
constexpr int kHelpFileLink = 1083;

// Main window: buttons.
constexpr int kPickupButton = 1001;
constexpr int kAccountPageButton = 1007;  // face "Account"
constexpr int kRatesButton = 1008;
constexpr int kOptionButton = 1009;
constexpr int kRedialButton = 1010;
constexpr int kClearNumberButton = 1014;  // "cmdClear", outside the shape
constexpr int kHangupButton = 1023;
constexpr int kRegisterButton = 1024;       // hidden, owns the Register command
constexpr int kBackButton = 1026;           // "cmdBack", outside the shape
constexpr int kLogOffCommandButton = 1006;  // hidden, owns the LogOff command
constexpr int kLogoffButton = 1037;         // face "LOGOFF"
constexpr int kRechargeButton = 1038;
constexpr int kLoginButton = 1039;  // face "LOGIN"
constexpr int kMinimiseButton = 1049;
constexpr int kCloseButton = 1050;
constexpr int kFeedbackButton = 1085;
constexpr int kPlainClearButton = 1096;
constexpr int kClearButton = 1097;  // face "Clear"
constexpr int kHangupLoggedInButton = 1105;

// Main window: keypad.
constexpr int kKeyOne = 1015;
constexpr int kKeyTwo = 1025;
constexpr int kKeyThree = 1012;
constexpr int kKeyFour = 1013;
constexpr int kKeyFive = 1011;
constexpr int kKeySix = 1017;
constexpr int kKeySeven = 1019;
constexpr int kKeyEight = 1016;
constexpr int kKeyNine = 1018;
constexpr int kKeyStar = 1020;
constexpr int kKeyZero = 1021;
constexpr int kKeyPound = 1022;

// Main window: sliders, level bars, browser, background pictures.
constexpr int kSpeakerLevelBar = 1040;
constexpr int kMicLevelBar = 1041;
constexpr int kMicSlider = 1042;
constexpr int kSpeakerSlider = 1043;
constexpr int kPromotionBrowser = 1106;
constexpr int kLowerBackground = 1107;
constexpr int kUpperBackground = 1108;

// Option menu commands and the window menu's About entry.
constexpr int kMenuPhoneBook = 32771;
constexpr int kMenuRecentCall = 32772;
constexpr int kMenuAudioWizard = 32773;
constexpr int kMenuCallHistory = 32774;
constexpr int kSysCommandAbout = 16;

}  // namespace ctl
