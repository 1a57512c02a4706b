#pragma once

#include <QRect>
#include <array>

#include "ui/skin/picture_names.h"

// Where the skins of the login, call history and phone book dialogs leave room for their
// controls. The artwork is drawn around these rectangles (field wells, tab strip, button faces),
// so a dialog that places its controls here lines them up with the picture. Bitmap buttons take
// the size of their up face, which is drawn at exactly the size given here.
struct SkinButtonPlace {
    const char* caption;
    ButtonFace face;
    QRect rect;
    const char* spokenName;   // what a screen reader calls it
    const char* description;  // and what it says the button does
};

// The wordmark, at the same place on every dialog's display.
constexpr QRect kDialogLogo(41, 37, 204, 21);

namespace login_skin {
constexpr QRect kUserNameCaption(38, 86, 120, 16);
constexpr QRect kUserNameField(38, 104, 212, 22);
constexpr QRect kPasswordCaption(38, 134, 120, 16);
constexpr QRect kPasswordField(38, 152, 212, 22);
constexpr QRect kSaveBox(38, 185, 14, 14);
constexpr QRect kSaveCaption(58, 184, 80, 16);
inline constexpr std::array<SkinButtonPlace, 2> kButtons{{
    {"cmdLogin", ButtonFace::LoginDialogLogin, QRect(38, 226, 104, 32), "Log in",
     "Log in with this user name and password"},
    {"cmdExit", ButtonFace::LoginDialogExit, QRect(146, 226, 104, 32), "Exit",
     "Close the dialer without logging in"},
}};
}  // namespace login_skin

namespace call_history_skin {
// The three tab captions, left to right.
constexpr QRect kDialledTab(30, 68, 76, 20);
constexpr QRect kReceivedTab(106, 68, 76, 20);
constexpr QRect kMissedTab(182, 68, 76, 20);
// The three lists lie on top of each other here.
constexpr QRect kList(30, 96, 228, 296);
inline constexpr std::array<SkinButtonPlace, 2> kButtons{{
    {"cmdClose", ButtonFace::CallHistoryDialogClose, QRect(38, 418, 104, 30), "Close",
     "Save the lists and close"},
    {"cmdClear", ButtonFace::CallHistoryDialogClear, QRect(146, 418, 104, 30), "Clear",
     "Remove the selected calls from the list"},
}};
}  // namespace call_history_skin

namespace phone_book_skin {
constexpr QRect kClosePicture(227, 24, 17, 12);  // where the handset has its close key
constexpr QRect kNameCaption(30, 66, 120, 16);
constexpr QRect kNameField(30, 83, 228, 22);
constexpr QRect kNumberCaption(30, 110, 120, 16);
constexpr QRect kNumberField(30, 127, 228, 22);
constexpr QRect kList(30, 158, 228, 234);
inline constexpr std::array<SkinButtonPlace, 4> kButtons{{
    {"cmdAdd", ButtonFace::PhoneBookDialogAdd, QRect(30, 416, 54, 30), "Add",
     "Add the name and number as a new entry"},
    {"cmdEdit", ButtonFace::PhoneBookDialogEdit, QRect(88, 416, 54, 30), "Edit",
     "Save the name and number into the selected entry"},
    {"cmdDelete", ButtonFace::PhoneBookDialogDelete, QRect(146, 416, 54, 30), "Delete",
     "Delete the selected entry"},
    {"cmdCall", ButtonFace::PhoneBookDialogCall, QRect(204, 416, 54, 30), "Call",
     "Call the selected entry's number"},
}};
}  // namespace phone_book_skin
