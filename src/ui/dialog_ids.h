#pragma once

// Control ids of the login, call history and phone book dialogs. Tests address the controls by
// these numbers, which are also the controls' object names.

namespace login_ctl {
constexpr int kUserNameField = 1055;
constexpr int kPasswordField = 1002;
constexpr int kAccountNumberField = 1051;
constexpr int kAccountPasswordField = 1052;
constexpr int kSipDomainField = 1005;
constexpr int kSaveBox = 1059;
constexpr int kUserNameCaption = 1060;
constexpr int kPasswordCaption = 1061;
constexpr int kAccountNumberCaption = 1062;
constexpr int kAccountPasswordCaption = 1063;
constexpr int kLoginButton = 1064;
constexpr int kExitButton = 1065;
constexpr int kSipDomainCaption = 1082;
constexpr int kSaveCaption = 1084;
}  // namespace login_ctl

namespace history_ctl {
constexpr int kDialledList = 1066;
constexpr int kReceivedList = 1099;
constexpr int kMissedList = 1103;
constexpr int kReceivedTab = 1101;
constexpr int kDialledTab = 1102;
constexpr int kMissedTab = 1104;
constexpr int kClearButton = 1014;
constexpr int kCloseButton = 1073;
}  // namespace history_ctl

namespace phonebook_ctl {
constexpr int kList = 1066;
constexpr int kNameBox = 1067;
constexpr int kNumberBox = 1069;
constexpr int kAddButton = 1070;
constexpr int kEditButton = 1071;
constexpr int kDeleteButton = 1072;
constexpr int kCallButton = 1073;
constexpr int kNameCaption = 1076;
constexpr int kNumberCaption = 1077;
constexpr int kClosePicture = 350;
}  // namespace phonebook_ctl
