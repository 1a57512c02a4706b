/*
 * Object names for the controls of the login, call history and phone book dialogs, one namespace
 * per dialog, so the same short words can recur across dialogs. Each name is an inline constexpr
 * char array, so every translation unit shares one definition. A widget receives the value through
 * setObjectName, and a lookup by name must match it exactly, case included. Changing a value
 * breaks every lookup that still uses the old one, and within one dialog no two controls may share
 * a name.
 */
#pragma once

// The object names of the login, call history and phone book dialogs' controls: each says what
// the control is. Tests find the controls by them.

namespace login_ctl {
inline constexpr char kUserNameField[] = "userNameField";
inline constexpr char kPasswordField[] = "passwordField";
inline constexpr char kAccountNumberField[] = "accountNumberField";
inline constexpr char kAccountPasswordField[] = "accountPasswordField";
inline constexpr char kSipDomainField[] = "sipDomainField";
inline constexpr char kSaveBox[] = "saveBox";
inline constexpr char kUserNameCaption[] = "userNameCaption";
inline constexpr char kPasswordCaption[] = "passwordCaption";
inline constexpr char kAccountNumberCaption[] = "accountNumberCaption";
inline constexpr char kAccountPasswordCaption[] = "accountPasswordCaption";
// The value spells logIn with a capital I, unlike the constant's name.
inline constexpr char kLoginButton[] = "logInButton";
inline constexpr char kExitButton[] = "exitButton";
inline constexpr char kSipDomainCaption[] = "sipDomainCaption";
inline constexpr char kSaveCaption[] = "saveCaption";
}  // namespace login_ctl

namespace history_ctl {
inline constexpr char kDialledList[] = "dialledList";
inline constexpr char kReceivedList[] = "receivedList";
inline constexpr char kMissedList[] = "missedList";
inline constexpr char kReceivedTab[] = "receivedTab";
inline constexpr char kDialledTab[] = "dialledTab";
inline constexpr char kMissedTab[] = "missedTab";
// A string object name, unrelated to the integer id ctl::kClearButton of the main window.
inline constexpr char kClearButton[] = "clearButton";
inline constexpr char kCloseButton[] = "closeButton";
}  // namespace history_ctl

namespace phonebook_ctl {
// The phone book's list is named "entryList", not after the constant.
inline constexpr char kList[] = "entryList";
inline constexpr char kNameBox[] = "nameBox";
inline constexpr char kNumberBox[] = "numberBox";
inline constexpr char kAddButton[] = "addButton";
inline constexpr char kEditButton[] = "editButton";
inline constexpr char kDeleteButton[] = "deleteButton";
inline constexpr char kCallButton[] = "callButton";
inline constexpr char kNameCaption[] = "nameCaption";
inline constexpr char kNumberCaption[] = "numberCaption";
inline constexpr char kClosePicture[] = "closePicture";
}  // namespace phonebook_ctl
