#pragma once

#include <QString>

// Every picture of the skin by what it shows. A picture is stored under its name
// (resources/skin/<name>.png), and every name follows one rule: the window it belongs to
// ("handset", "login-dialog", "call-history-dialog", "phone-book-dialog"), then the part of it,
// then, for a button's face, the state it is drawn in ("-up" or "-down").

// The windows' skins and the pictures that are not button faces.
enum class SkinPicture {
    Handset,        // the main window's skin, whose key colour cuts its outline
    HandsetTop,     // the handset's upper rows, as the background picture over them
    HandsetBottom,  // its lower rows
    LoginDialog,
    CallHistoryDialog,
    PhoneBookDialog,
    PhoneBookClose,  // the phone book's close cross
    MicrophoneChannel,
    MicrophoneThumb,
    SpeakerChannel,
    SpeakerThumb,
};

// What a button shows; each has an up face and, unless said otherwise, a pressed one.
enum class ButtonFace {
    HandsetMinimise,  // up face only
    HandsetClose,     // up face only
    HandsetAccount,
    HandsetRecharge,
    HandsetRates,
    HandsetOption,
    HandsetClear,
    HandsetRedial,
    HandsetLogin,   // the round cap in the middle while logged out
    HandsetLogoff,  // the same cap while logged in
    HandsetPickup,
    HandsetHangupLoggedOut,  // beside the LOGIN cap
    HandsetHangupLoggedIn,   // beside the LOGOFF cap
    HandsetKey0,
    HandsetKey1,
    HandsetKey2,
    HandsetKey3,
    HandsetKey4,
    HandsetKey5,
    HandsetKey6,
    HandsetKey7,
    HandsetKey8,
    HandsetKey9,
    HandsetKeyStar,
    HandsetKeyPound,
    HandsetFeedback,
    HandsetSmallLogoff,  // a small "Log off" key; up face only
    LoginDialogLogin,
    LoginDialogExit,
    CallHistoryDialogClose,
    CallHistoryDialogClear,
    PhoneBookDialogAdd,
    PhoneBookDialogEdit,
    PhoneBookDialogDelete,
    PhoneBookDialogCall,
};

enum class FaceState { Up, Down };

QString PictureName(SkinPicture picture);
QString FaceName(ButtonFace face, FaceState state);
