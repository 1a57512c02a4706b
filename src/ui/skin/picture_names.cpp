/*
 * Maps skin pictures and button faces to the names their PNG resources are stored under. Each
 * function is a switch over its enum. FaceName joins a face's base name with its state, so
 * PhoneBookDialogCall pressed becomes "phone-book-dialog-call-down" and HandsetKeyStar up becomes
 * "handset-key-star-up". PictureName gives the names of the windows' skins and of pictures that
 * are not button faces, which carry no state suffix.
 */
#include "ui/skin/picture_names.h"

namespace {

// Each ButtonFace enumerator has a case; the final return "" is reached only for a value outside
// the enum, and FaceName then yields just "-up" or "-down".
const char* FaceBaseName(ButtonFace face) {
    switch (face) {
        // Handset faces start with "handset-", then the part of the handset the face belongs to.
        case ButtonFace::HandsetMinimise:
            return "handset-minimise";
        case ButtonFace::HandsetClose:
            return "handset-close";
        case ButtonFace::HandsetAccount:
            return "handset-account";
        case ButtonFace::HandsetRecharge:
            return "handset-recharge";
        case ButtonFace::HandsetRates:
            return "handset-rates";
        case ButtonFace::HandsetOption:
            return "handset-option";
        case ButtonFace::HandsetClear:
            return "handset-clear";
        case ButtonFace::HandsetRedial:
            return "handset-redial";
        case ButtonFace::HandsetLogin:
            return "handset-login";
        case ButtonFace::HandsetLogoff:
            return "handset-logoff";
        case ButtonFace::HandsetPickup:
            return "handset-pickup";
        case ButtonFace::HandsetHangupLoggedOut:
            return "handset-hangup-logged-out";
        case ButtonFace::HandsetHangupLoggedIn:
            return "handset-hangup-logged-in";
        // The keypad digits and the star and pound keys share the "handset-key-" prefix.
        case ButtonFace::HandsetKey0:
            return "handset-key-0";
        case ButtonFace::HandsetKey1:
            return "handset-key-1";
        case ButtonFace::HandsetKey2:
            return "handset-key-2";
        case ButtonFace::HandsetKey3:
            return "handset-key-3";
        case ButtonFace::HandsetKey4:
            return "handset-key-4";
        case ButtonFace::HandsetKey5:
            return "handset-key-5";
        case ButtonFace::HandsetKey6:
            return "handset-key-6";
        case ButtonFace::HandsetKey7:
            return "handset-key-7";
        case ButtonFace::HandsetKey8:
            return "handset-key-8";
        case ButtonFace::HandsetKey9:
            return "handset-key-9";
        case ButtonFace::HandsetKeyStar:
            return "handset-key-star";
        case ButtonFace::HandsetKeyPound:
            return "handset-key-pound";
        case ButtonFace::HandsetFeedback:
            return "handset-feedback";
        case ButtonFace::HandsetSmallLogoff:
            return "handset-small-logoff";
        // Dialog buttons start with their dialog's picture name, then the button, so each face
        // sits beside its dialog's skin.
        case ButtonFace::LoginDialogLogin:
            return "login-dialog-login";
        case ButtonFace::LoginDialogExit:
            return "login-dialog-exit";
        case ButtonFace::CallHistoryDialogClose:
            return "call-history-dialog-close";
        case ButtonFace::CallHistoryDialogClear:
            return "call-history-dialog-clear";
        case ButtonFace::PhoneBookDialogAdd:
            return "phone-book-dialog-add";
        case ButtonFace::PhoneBookDialogEdit:
            return "phone-book-dialog-edit";
        case ButtonFace::PhoneBookDialogDelete:
            return "phone-book-dialog-delete";
        case ButtonFace::PhoneBookDialogCall:
            return "phone-book-dialog-call";
    }
    return "";
}

}  // namespace

// A value outside the enum gives an empty QString.
QString PictureName(SkinPicture picture) {
    switch (picture) {
        case SkinPicture::Handset:
            return QStringLiteral("handset");
        case SkinPicture::HandsetTop:
            return QStringLiteral("handset-top");
        case SkinPicture::HandsetBottom:
            return QStringLiteral("handset-bottom");
        case SkinPicture::LoginDialog:
            return QStringLiteral("login-dialog");
        case SkinPicture::CallHistoryDialog:
            return QStringLiteral("call-history-dialog");
        case SkinPicture::PhoneBookDialog:
            return QStringLiteral("phone-book-dialog");
        // A plain picture, not a face, so it has no "-up" or "-down" form.
        case SkinPicture::PhoneBookClose:
            return QStringLiteral("phone-book-dialog-close");
        // The level controls' pictures take the "handset-" prefix, although their enumerators lack
        // it.
        case SkinPicture::MicrophoneChannel:
            return QStringLiteral("handset-microphone-channel");
        case SkinPicture::MicrophoneThumb:
            return QStringLiteral("handset-microphone-thumb");
        case SkinPicture::SpeakerChannel:
            return QStringLiteral("handset-speaker-channel");
        case SkinPicture::SpeakerThumb:
            return QStringLiteral("handset-speaker-thumb");
    }
    return {};
}

QString FaceName(ButtonFace face, FaceState state) {
    // fromLatin1 is enough because the base names are ASCII literals.
    return QString::fromLatin1(FaceBaseName(face)) +
           (state == FaceState::Up ? QStringLiteral("-up") : QStringLiteral("-down"));
}
