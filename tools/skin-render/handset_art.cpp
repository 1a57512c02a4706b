/*
 * Builds the main window's skin: a painter for the handset shell and one FaceArt per button, each
 * placed at the rectangle that the window's layout gives that control id. ButtonFaces looks up a
 * control's face names and rectangle, and helpers such as TextKey, KeypadKey, CallKey, LoginCap
 * and WindowKey attach a paint lambda that captures its geometry by value and draws the up or
 * pressed state. The LOGIN well is derived from the login button's layout rectangle, and the call
 * keys cut a slightly larger oval out of their shape so they keep a gap around it. A control id
 * that is missing from the layout, or that has no faces, ends the program with status 2.
 * LooseButtonArt gives each button that sits off the handset a small picture of its own.
 */
#include "handset_art.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <cstdio>
#include <cstdlib>

#include "palette.h"
#include "parts.h"
#include "shapes.h"
#include "ui/control_ids.h"
#include "ui/main_layout.h"
#include "ui/skin/picture_names.h"

namespace {

const QRectF kBody(3.5, 2.5, 281, 542);
constexpr qreal kBodyRadius = 40;
const QRectF kGlass(18, 16, 252, 189);
// Window pixels at standard density: the strap slot sits in the chin, and PunchHole clears it to
// transparency.
const QRectF kStrapSlot(252, 526, 13, 5);

// Being [[noreturn]] lets HandsetControlRect end with this call and no return statement.
[[noreturn]] void MissingControl(const QString& what) {
    std::fprintf(stderr, "the window's layout has no control %s\n", qPrintable(what));
    std::exit(2);
}

// The oval well of the LOGIN key; the keys around it keep a gap to it.
QRectF LoginWell() {
    // Insets by half a pixel on each side, so an edge that spans 0..62 becomes 0.5..61.5 and lies
    // on the centres of the outermost pixels.
    return QRectF(HandsetControlRect(ctl::kLoginButton)).adjusted(0.5, 0.5, -0.5, -0.5);
}

QPainterPath ClearOfLoginWell(const QPainterPath& key) {
    QPainterPath well;
    // Grows the well by 3.5 on every side, so subtracting it leaves a 3.5-pixel gap between a key
    // and the well's edge.
    well.addEllipse(LoginWell().adjusted(-3.5, -3.5, 3.5, 3.5));
    return key.subtracted(well);
}

// The faces the window loads for the button with this id, at the button's place, not yet drawn.
FaceArt ButtonFaces(int id, Layout layout, bool withDown = true) {
    // An empty optional means the id has no faces, and the run stops rather than drawing nothing.
    const std::optional<ButtonFace> face = ButtonFaceOf(id);
    if (!face) {
        MissingControl(QStringLiteral("with faces, id %1").arg(id));
    }
    // Fields in order: up name, down name, rectangle, layout, and an empty painter that the caller
    // fills in. With withDown false the down name is an empty QString.
    return {FaceName(*face, FaceState::Up),
            withDown ? FaceName(*face, FaceState::Down) : QString(),
            HandsetControlRect(id),
            layout,
            {}};
}

FaceArt TextKey(int id, const QRectF& keyRect, const QString& text, qreal fontSize,
                KeyColours colours) {
    FaceArt face = ButtonFaces(id, Layout::Both);
    // Everything is captured by value, so the lambda outlives this call. A radius of half the
    // height gives fully round ends.
    face.paint = [=](QPainter& painter, bool pressed) {
        DrawTextKey(painter, keyRect, keyRect.height() / 2, text, fontSize, colours, pressed);
    };
    return face;
}

FaceArt FunctionKey(int id, const QString& text) {
    // The 1-pixel inset leaves room for the outline stroke and for the drop shadow that DrawKey
    // adds below an up key.
    const QRectF keyRect = QRectF(HandsetControlRect(id)).adjusted(1, 1, -1, -1);
    return TextKey(id, keyRect, text, 10.5, FunctionKeyColours());
}

struct KeypadLabel {
    int id;
    const char* digit;
    const char* letters;
};

FaceArt KeypadKey(const KeypadLabel& label) {
    FaceArt face = ButtonFaces(label.id, Layout::Both);
    const QRectF keyRect = QRectF(face.rect).adjusted(1, 1, -1, -1);
    const QString digit = QString::fromLatin1(label.digit);
    const QString letters = QString::fromLatin1(label.letters);
    face.paint = [=](QPainter& painter, bool pressed) {
        const KeyColours colours = KeypadKeyColours();
        DrawKey(painter, RoundedRect(keyRect, 7), colours, pressed);
        // Star is checked before any text metrics, so "*" never reaches the digit-and-letters
        // layout.
        if (digit == QStringLiteral("*")) {
            // The font's asterisk sits high and small; draw one at the digits' size.
            DrawKeyGlyph(painter, StarGlyph(keyRect.center(), 5.5, 2.2), colours.text, pressed);
            return;
        }
        const QFont digitFont = UiFont(16, QFont::Bold);
        // A single letter ("+" on zero) gets 12 px. Longer groups such as "WXYZ" get 9 px,
        // condensed.
        const QFont letterFont = UiFont(letters.size() == 1 ? 12 : 9, QFont::Bold, true);
        // No gap when there are no letters, so "1" and "#" centre on the digit alone.
        const qreal gap = letters.isEmpty() ? 0 : 6;
        const qreal digitWidth = QFontMetricsF(digitFont).horizontalAdvance(digit);
        const qreal lettersWidth = QFontMetricsF(letterFont).horizontalAdvance(letters);
        // Centres digit, gap and letters as one run. For example, a digit 10 wide, a gap of 6 and
        // letters 20 wide give left = centre − 18.
        const qreal left = keyRect.center().x() - (digitWidth + gap + lettersWidth) / 2;
        // Half the cap height below the centre puts capitals in the middle of the key. Pressed
        // adds 1 px, which matches PressOffset for the other keys, and the letters share this
        // baseline.
        const qreal baseline =
            keyRect.center().y() + QFontMetricsF(digitFont).capHeight() / 2 + (pressed ? 1 : 0);
        painter.setFont(digitFont);
        painter.setPen(colours.text);
        painter.drawText(QPointF(left, baseline), digit);
        painter.setFont(letterFont);
        painter.setPen(palette::kKeyLetters);
        painter.drawText(QPointF(left + digitWidth + gap, baseline), letters);
    };
    return face;
}

FaceArt CallKey(int id, const QRectF& keyRect, const QPointF& glyphCentre, qreal turn,
                KeyColours colours, Layout layout) {
    FaceArt face = ButtonFaces(id, layout);
    face.paint = [=](QPainter& painter, bool pressed) {
        // Cutting out the well keeps the call keys clear of the LOGIN oval.
        DrawKey(painter, ClearOfLoginWell(RoundedRect(keyRect, 12)), colours, pressed);
        // A 26 × 24 box centred on glyphCentre.
        const QRectF glyphBox(glyphCentre - QPointF(13, 12), QSizeF(26, 24));
        DrawKeyGlyph(painter, HandsetGlyph(glyphBox, turn), colours.text, pressed);
    };
    return face;
}

FaceArt LoginCap(int id, const QString& text, KeyColours colours, Layout layout) {
    FaceArt face = ButtonFaces(id, layout);
    face.paint = [=](QPainter& painter, bool pressed) {
        // The cap is centred on the well, not on the button's own rectangle. LOGIN and LOGOFF
        // share the same oval, and their Layout decides which one shows.
        const QPointF centre = LoginWell().center();
        QPainterPath cap;
        // Radii 31 and 26 make a 62 × 52 oval.
        cap.addEllipse(centre, 31, 26);
        DrawKey(painter, cap, colours, pressed);
        // "LOGOFF" has 6 characters and gets 10 px. "LOGIN" has 5 and gets 11 px.
        const qreal fontSize = text.size() > 5 ? 10 : 11;
        DrawKeyText(painter, cap.boundingRect(), text, UiFont(fontSize, QFont::Bold), colours.text,
                    pressed);
    };
    return face;
}

// The small window keys on the display: minimise and close. They have no pressed face.
FaceArt WindowKey(int id, KeyColours colours, bool cross) {
    FaceArt face = ButtonFaces(id, Layout::Both, false);
    // The rectangle is copied out so the lambda captures it by value.
    const QRect rect = face.rect;
    face.paint = [=](QPainter& painter, bool pressed) {
        DrawWindowKey(painter, QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), colours, cross,
                      pressed);
    };
    return face;
}

// The fill runs dark at the top to light at the bottom, and the lip stroke runs the same way, so
// the oval reads as a hollow in the body.
void DrawLoginWell(QPainter& painter) {
    const QRectF well = LoginWell();
    QPainterPath oval;
    oval.addEllipse(well);
    QLinearGradient depth(well.topLeft(), well.bottomLeft());
    depth.setColorAt(0, palette::kRing.darker(130));
    depth.setColorAt(1, palette::kRing.lighter(135));
    painter.fillPath(oval, depth);
    QLinearGradient lip(well.topLeft(), well.bottomLeft());
    lip.setColorAt(0, QColor(0, 0, 0, 120));
    lip.setColorAt(1, QColor(255, 255, 255, 50));
    painter.strokePath(oval, QPen(QBrush(lip), 1.2));
}

void DrawSliderGlyphs(QPainter& painter) {
    // The text colour at alpha 170 of 255.
    const QColor ink(palette::kTextOnDark.red(), palette::kTextOnDark.green(),
                     palette::kTextOnDark.blue(), 170);
    const QRect mic = HandsetControlRect(ctl::kMicSlider);
    const QRect speaker = HandsetControlRect(ctl::kSpeakerSlider);
    // Each glyph sits left of its slider: the microphone box starts 16 px left and is 10 wide, a 6
    // px gap; the speaker starts 21 px left and is 17 wide, a 4 px gap.
    painter.fillPath(MicrophoneGlyph(QRectF(mic.left() - 16, mic.center().y() - 6.5, 10, 14)), ink);
    painter.fillPath(SpeakerGlyph(QRectF(speaker.left() - 21, speaker.center().y() - 7, 17, 14)),
                     ink);
}

void DrawChin(QPainter& painter) {
    // A 20 px band from y 508 to 528 across the body's width.
    DrawEngravedName(painter, QRectF(kBody.left(), 508, kBody.width(), 20));
    PunchHole(painter, kStrapSlot);
}

// Order matters: the body goes first and everything else paints over it. The chin comes last, so
// the strap slot is cleared through all the layers beneath it.
void PaintHandsetShell(QPainter& painter) {
    DrawBody(painter, kBody, kBodyRadius);
    DrawScreen(painter, kGlass, 14);
    DrawSignalBars(painter, QRectF(29, 25, 13, 10));
    DrawWordmark(painter, HandsetControlRect(ctl::kHomePageLink));
    DrawDivider(painter, 63, kGlass.left() + 12, kGlass.right() - 12);
    DrawFieldWell(painter, HandsetControlRect(ctl::kNumberEdit));
    DrawLoginWell(painter);
    DrawSliderGlyphs(painter);
    const QRect banner = HandsetControlRect(ctl::kPromotionBrowser);
    DrawRecess(painter, QRectF(banner).adjusted(-2, -2, 2, 2), 6);
    DrawChin(painter);
}

}  // namespace

// Linear search over the layout. For a duplicate id the first match wins, and a missing id exits.
QRect HandsetControlRect(int id) {
    for (const ControlSpec& control : DialerWindowControls()) {
        if (control.id == id) {
            return control.rect;
        }
    }
    MissingControl(QString::number(id));
}

SkinArt HandsetArt() {
    // Name, size, shell painter and an empty face list, which the calls below fill.
    SkinArt skin{PictureName(SkinPicture::Handset),
                 QSize(kDialerWindowWidth, kDialerWindowHeight),
                 PaintHandsetShell,
                 {}};
    using namespace ctl;
    skin.faces.push_back(WindowKey(kMinimiseButton, GlassKeyColours(), false));
    skin.faces.push_back(WindowKey(kCloseButton, CloseKeyColours(), true));

    skin.faces.push_back(FunctionKey(kAccountPageButton, QStringLiteral("Account")));
    skin.faces.push_back(FunctionKey(kRechargeButton, QStringLiteral("Recharge")));
    skin.faces.push_back(FunctionKey(kRatesButton, QStringLiteral("Rates")));
    skin.faces.push_back(FunctionKey(kOptionButton, QStringLiteral("Option")));

    // Clear and Redial keep clear of the LOGIN key's rectangle, which lies over Clear's.
    skin.faces.push_back(TextKey(kClearButton, QRectF(26, 236, 57, 17), QStringLiteral("Clear"), 10,
                                 FunctionKeyColours()));
    skin.faces.push_back(TextKey(kRedialButton, QRectF(205, 236, 57, 17), QStringLiteral("Redial"),
                                 10, FunctionKeyColours()));

    // Both caps use the same well. LoggedOut and LoggedIn decide which one the window loads.
    skin.faces.push_back(
        LoginCap(kLoginButton, QStringLiteral("LOGIN"), LoginKeyColours(), Layout::LoggedOut));
    skin.faces.push_back(
        LoginCap(kLogoffButton, QStringLiteral("LOGOFF"), LogoffKeyColours(), Layout::LoggedIn));

    skin.faces.push_back(CallKey(kPickupButton, QRectF(26, 259.5, 82, 33), QPointF(55, 276), 0,
                                 CallKeyColours(), Layout::Both));
    skin.faces.push_back(CallKey(kHangupButton, QRectF(180, 259.5, 82, 33), QPointF(234, 276), 135,
                                 EndKeyColours(), Layout::LoggedOut));
    // Hang-up has one id per login state with identical art. Only the Layout differs.
    skin.faces.push_back(CallKey(kHangupLoggedInButton, QRectF(180, 259.5, 82, 33),
                                 QPointF(234, 276), 135, EndKeyColours(), Layout::LoggedIn));

    // An empty letters string centres the digit alone. "*" is drawn as a star glyph instead of
    // text.
    const KeypadLabel keypad[] = {
        {kKeyOne, "1", ""},       {kKeyTwo, "2", "ABC"},   {kKeyThree, "3", "DEF"},
        {kKeyFour, "4", "GHI"},   {kKeyFive, "5", "JKL"},  {kKeySix, "6", "MNO"},
        {kKeySeven, "7", "PQRS"}, {kKeyEight, "8", "TUV"}, {kKeyNine, "9", "WXYZ"},
        {kKeyStar, "*", ""},      {kKeyZero, "0", "+"},    {kKeyPound, "#", ""},
    };
    for (const KeypadLabel& label : keypad) {
        skin.faces.push_back(KeypadKey(label));
    }
    return skin;
}

std::vector<SkinArt> LooseButtonArt() {
    // Each loose button gets its own unnamed 72 × 20 picture filled with the body's bottom colour.
    const auto loose = [](int id, const QString& text, bool withDown) {
        const QRect rect(0, 0, 72, 20);
        SkinArt art{{},
                    rect.size(),
                    [rect](QPainter& painter) { painter.fillRect(rect, palette::kBodyBottom); },
                    {}};
        // ButtonFaces still looks up HandsetControlRect(id), so these ids must exist in the
        // window's layout or the run exits.
        FaceArt face = ButtonFaces(id, Layout::Both, withDown);
        // Replacing the layout rectangle moves the face to the picture's origin.
        face.rect = rect;
        face.paint = [=](QPainter& painter, bool pressed) {
            const QRectF keyRect = QRectF(rect).adjusted(1, 1, -1, -1);
            DrawTextKey(painter, keyRect, keyRect.height() / 2, text, 10, FunctionKeyColours(),
                        pressed);
        };
        art.faces.push_back(face);
        return art;
    };
    // "Log off" has no pressed face.
    return {loose(ctl::kFeedbackButton, QStringLiteral("Feedback"), true),
            loose(ctl::kLogOffCommandButton, QStringLiteral("Log off"), false)};
}
