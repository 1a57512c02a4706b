/*
 * Paints the skins of the login, call history and phone book dialogs. Each skin is a SkinArt whose
 * paint function draws a shared shell of body, display glass, wordmark, divider and, if asked, an
 * engraved name, and then the dialog's own field wells, recesses or tab strip at the places
 * dialog_skin_layout gives. Buttons are added as FaceArt entries naming an up and a down picture
 * at the button's rect, with a paint callback that takes a pressed flag. DialogArt returns the
 * three skins in a fixed order.
 */
#include "dialog_art.h"

#include <QLinearGradient>

#include "palette.h"
#include "parts.h"
#include "shapes.h"
#include "ui/skin/dialog_skin_layout.h"

namespace {

constexpr int kDialogWidth = 288;

struct DialogFrame {
    QSize size;
    // Y where the display glass ends; the glass always starts at y 16.
    qreal glassBottom;
    bool engravedName;  // only where the keys leave room for it under the display
};

// Body, display glass and name: what every dialog skin starts from.
void DrawDialogShell(QPainter& painter, const DialogFrame& frame) {
    // For the 288 by 329 login skin the body is (3.5, 2.5, 281, 324) and the glass (18, 16, 252,
    // 196); the engraved name sits 36 above the body's bottom, at y 290.5.
    const QRectF body(3.5, 2.5, frame.size.width() - 7, frame.size.height() - 5);
    DrawBody(painter, body, 36);
    const QRectF glass(18, 16, frame.size.width() - 36, frame.glassBottom - 16);
    DrawScreen(painter, glass, 14);
    DrawWordmark(painter, kDialogLogo);
    DrawDivider(painter, 63, glass.left() + 12, glass.right() - 12);
    if (frame.engravedName) {
        DrawEngravedName(painter, QRectF(body.left(), body.bottom() - 36, body.width(), 20));
    }
}

// A dialog skin: the shell, furnished with what the dialog keeps on its display.
SkinArt DialogSkin(const QString& name, const DialogFrame& frame,
                   const std::function<void(QPainter&)>& furnish) {
    return {name,
            frame.size,
            [frame, furnish](QPainter& painter) {
                DrawDialogShell(painter, frame);
                furnish(painter);
            },
            {}};
}

// The faces the dialog loads for the button at this place, not yet drawn.
FaceArt PlaceFaces(const SkinButtonPlace& place) {
    // paint is left empty for the caller to fill.
    return {FaceName(place.face, FaceState::Up),
            FaceName(place.face, FaceState::Down),
            place.rect,
            Layout::Both,
            {}};
}

FaceArt TextButtonFace(const SkinButtonPlace& place, const QString& text, KeyColours colours) {
    FaceArt face = PlaceFaces(place);
    const QRect rect = place.rect;
    face.paint = [=](QPainter& painter, bool pressed) {
        DrawTextKey(painter, QRectF(rect).adjusted(1, 1, -1, -1), 9, text, 11, colours, pressed);
    };
    return face;
}

// The phone book's Call key carries the handset beside its word.
FaceArt CallButtonFace(const SkinButtonPlace& place) {
    FaceArt face = PlaceFaces(place);
    const QRect rect = place.rect;
    face.paint = [=](QPainter& painter, bool pressed) {
        const KeyColours colours = CallKeyColours();
        const QRectF keyRect = QRectF(rect).adjusted(1, 1, -1, -1);
        DrawKey(painter, RoundedRect(keyRect, 9), colours, pressed);
        // An 11-pixel handset glyph sits 7 in from the key's left and is centred on its middle;
        // the word starts 16 in so it clears the glyph.
        const QRectF glyph(keyRect.left() + 7, keyRect.center().y() - 5.5, 11, 11);
        DrawKeyGlyph(painter, HandsetGlyph(glyph), colours.text, pressed);
        DrawKeyText(painter, keyRect.adjusted(16, 0, 0, 0), QStringLiteral("Call"),
                    UiFont(11, QFont::Bold, true), colours.text, pressed);
    };
    return face;
}

SkinArt LoginArt() {
    using namespace login_skin;
    // A 329-high skin with the glass down to 212 leaves room for the engraved name; the two
    // 468-high skins below do not.
    const DialogFrame frame{QSize(kDialogWidth, 329), 212, true};
    SkinArt skin = DialogSkin(PictureName(SkinPicture::LoginDialog), frame, [](QPainter& painter) {
        DrawFieldWell(painter, kUserNameField);
        DrawFieldWell(painter, kPasswordField);
    });
    skin.faces.push_back(TextButtonFace(kButtons[0], QStringLiteral("Login"), LoginKeyColours()));
    skin.faces.push_back(TextButtonFace(kButtons[1], QStringLiteral("Exit"), FunctionKeyColours()));
    return skin;
}

void DrawTabStrip(QPainter& painter) {
    using namespace call_history_skin;
    // The strip spans the dialled to missed tabs, grown half a pixel each way, and is rounded at
    // half its height.
    const QRectF strip = QRectF(kDialledTab.united(kMissedTab)).adjusted(-0.5, -0.5, 0.5, 0.5);
    painter.fillPath(RoundedRect(strip, strip.height() / 2), QColor(0x04, 0x08, 0x0d));
    QColor edge = palette::kAccent;
    edge.setAlpha(70);
    painter.strokePath(RoundedRect(strip, strip.height() / 2), QPen(edge, 1));
    // A thin line at the left edge of the received and missed tabs, 4 pixels short of each end,
    // separates each tab from the one before.
    for (const QRect& tab : {kReceivedTab, kMissedTab}) {
        painter.fillRect(QRectF(tab.left() - 0.5, strip.top() + 4, 1, strip.height() - 8), edge);
    }
}

SkinArt CallHistoryArt() {
    using namespace call_history_skin;
    const DialogFrame frame{QSize(kDialogWidth, 468), 406, false};
    SkinArt skin =
        DialogSkin(PictureName(SkinPicture::CallHistoryDialog), frame, [](QPainter& painter) {
            DrawTabStrip(painter);
            DrawRecess(painter, QRectF(kList).adjusted(-2, -2, 2, 2), 5);
        });
    skin.faces.push_back(
        TextButtonFace(kButtons[0], QStringLiteral("Close"), FunctionKeyColours()));
    skin.faces.push_back(
        TextButtonFace(kButtons[1], QStringLiteral("Clear"), FunctionKeyColours()));
    return skin;
}

SkinArt PhoneBookArt() {
    using namespace phone_book_skin;
    const DialogFrame frame{QSize(kDialogWidth, 468), 406, false};
    SkinArt skin =
        DialogSkin(PictureName(SkinPicture::PhoneBookDialog), frame, [](QPainter& painter) {
            DrawFieldWell(painter, kNameField);
            DrawFieldWell(painter, kNumberField);
            DrawRecess(painter, QRectF(kList).adjusted(-2, -2, 2, 2), 5);
        });
    // The close face names only an up picture, its down name left empty, though its paint still
    // takes the pressed flag.
    FaceArt close{PictureName(SkinPicture::PhoneBookClose), {}, kClosePicture, Layout::Both, {}};
    close.paint = [](QPainter& painter, bool pressed) {
        DrawWindowKey(painter, QRectF(kClosePicture).adjusted(0.5, 0.5, -0.5, -0.5),
                      CloseKeyColours(), true, pressed);
    };
    skin.faces.push_back(close);
    skin.faces.push_back(TextButtonFace(kButtons[0], QStringLiteral("Add"), FunctionKeyColours()));
    skin.faces.push_back(TextButtonFace(kButtons[1], QStringLiteral("Edit"), FunctionKeyColours()));
    skin.faces.push_back(
        TextButtonFace(kButtons[2], QStringLiteral("Delete"), FunctionKeyColours()));
    skin.faces.push_back(CallButtonFace(kButtons[3]));
    return skin;
}

}  // namespace

std::vector<SkinArt> DialogArt() {
    return {LoginArt(), CallHistoryArt(), PhoneBookArt()};
}
