/*
 * Builds preview sheets from the PNGs already written to a skin folder. Each panel function paints
 * controls, at the positions the UI layout tables give, into a transparent window or onto a copy
 * of a dialog skin. CutToSkin then clears every pixel where the skin picture shows its top-left
 * key colour. SideBySide lays the panels on a grey desktop with equal margins. HandsetPreview
 * shows the dialer in three states, and DialogPreview shows the three dialogs.
 */
#include "preview.h"

#include <QPainter>
#include <QSet>
#include <algorithm>
#include <vector>

#include "palette.h"
#include "parts.h"
#include "ui/control_ids.h"
#include "ui/main_layout.h"
#include "ui/skin/dialog_skin_layout.h"

namespace {

// This grey fills the sheet, so cut-out parts of each panel show it, as a desktop would.
const QColor kDesktop(0x6b, 0x74, 0x80);
constexpr int kMargin = 20;

// Every picture is converted to ARGB32, so pixel reads and comparisons across pictures use one
// format.
QImage Load(const QString& folder, const QString& name) {
    return QImage(folder + '/' + name + ".png").convertToFormat(QImage::Format_ARGB32);
}

// The id must name one of DialerWindowSliders, because the search result is dereferenced directly.
const SliderSpec& SliderOf(int id) {
    const std::vector<SliderSpec>& sliders = DialerWindowSliders();
    return *std::find_if(sliders.begin(), sliders.end(),
                         [id](const SliderSpec& slider) { return slider.id == id; });
}

// Cuts a composed window to the outline of its skin picture.
QImage CutToSkin(const QImage& window, const QImage& skin) {
    QImage out = window.convertToFormat(QImage::Format_ARGB32);
    // The top-left pixel of the skin serves as its key colour. The skin must be at least as large
    // as the window, because its pixel is read at every window position.
    const QRgb key = skin.pixel(0, 0);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            // The comparison is exact, so only pixels identical to the key are cleared; near-key
            // colours that AvoidKey produced stay visible.
            if (skin.pixel(x, y) == key) {
                out.setPixel(x, y, qRgba(0, 0, 0, 0));
            }
        }
    }
    return out;
}

// Pixels of the picture's own top-left colour become transparent, as the slider masks make them.
QImage KeyedOut(const QImage& picture) {
    // The picture acts as its own skin, so each pixel matching its top-left corner is cleared, as
    // the window does for slider channels and thumbs.
    return CutToSkin(picture, picture);
}

void DrawSampleText(QPainter& painter, const QPoint& at, const QString& text, const QFont& font,
                    const QColor& colour) {
    painter.setFont(font);
    painter.setPen(colour);
    // Text is placed at the control's top-left in a fixed 240×20 box rather than in the control's
    // own rectangle.
    painter.drawText(QRect(at, QSize(240, 20)), Qt::AlignLeft | Qt::AlignTop, text);
}

// Only the four listed labels get sample text. Any other label id gets an empty string and shows
// nothing.
QString SampleLabel(int id) {
    switch (id) {
        case ctl::kBalanceLabel:
            return QStringLiteral("Balance: 12.40 USD");
        case ctl::kStatusLabel:
            return QStringLiteral("Ready to call...");
        case ctl::kDurationLabel:
            return QStringLiteral("Duration 00:01:27");
        case ctl::kCallStatusLabel:
            return QStringLiteral("Connected...");
        default:
            return {};
    }
}

QFont SampleLabelFont(int id) {
    // The balance label uses 13 px at Black weight. Every other label uses 11 px Normal.
    return id == ctl::kBalanceLabel ? UiFont(13, QFont::Black) : UiFont(11, QFont::Normal);
}

// LOGIN and hang-up are shown only when logged out, and log-off only when logged in. Every other
// control follows its own visible flag.
bool ShownIn(const ControlSpec& control, bool loggedIn) {
    switch (control.id) {
        case ctl::kLoginButton:
        case ctl::kHangupButton:
            return !loggedIn;
        case ctl::kLogoffButton:
            return loggedIn;
        default:
            return control.visible;
    }
}

// The window starts transparent, so areas without a control stay clear in the final panel.
QImage HandsetPanel(const QString& folder, bool loggedIn, const QSet<int>& pressed) {
    QImage window(kDialerWindowWidth, kDialerWindowHeight, QImage::Format_ARGB32_Premultiplied);
    window.fill(Qt::transparent);
    QPainter painter(&window);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const ControlSpec& control : DialerWindowControls()) {
        // Controls whose left edge lies at or past the window width are not drawn.
        if (!ShownIn(control, loggedIn) || control.rect.left() >= kDialerWindowWidth) {
            continue;
        }
        const QPoint at = control.rect.topLeft();
        switch (control.kind) {
            case ControlKind::Picture:
                // The result of PictureOf here, and of ButtonFaceOf below, is dereferenced, so
                // every Picture and BitmapButton control must have a picture or face mapped to it.
                painter.drawImage(at, Load(folder, PictureName(*PictureOf(control.id))));
                break;
            case ControlKind::BitmapButton: {
                const FaceState state =
                    pressed.contains(control.id) ? FaceState::Down : FaceState::Up;
                painter.drawImage(at, Load(folder, FaceName(*ButtonFaceOf(control.id), state)));
                break;
            }
            case ControlKind::Slider: {
                const SliderSpec& slider = SliderOf(control.id);
                // The thumbs sit at fixed sample positions: 55% of the travel for the microphone
                // and 80% for the other sliders. For example, a 60-wide slider with a 5-wide thumb
                // has 55 px of travel, so the thumb sits at 0.8 × 55 = 44.
                const double fraction = control.id == ctl::kMicSlider ? 0.55 : 0.8;
                // Channel and thumb are keyed out first, so their key-coloured background does not
                // paint over the body beneath them.
                painter.drawImage(at, KeyedOut(Load(folder, PictureName(slider.channel))));
                const QImage thumb = KeyedOut(Load(folder, PictureName(slider.thumb)));
                const int travel = control.rect.width() - thumb.width();
                painter.drawImage(at + QPoint(static_cast<int>(fraction * travel), 0), thumb);
                break;
            }
            case ControlKind::Edit:
                painter.fillRect(control.rect, palette::kNumberField);
                painter.setFont(UiFont(15, QFont::Black));
                painter.setPen(Qt::black);
                painter.drawText(control.rect, Qt::AlignCenter, QStringLiteral("5551234"));
                break;
            case ControlKind::Label:
                DrawSampleText(painter, at, SampleLabel(control.id), SampleLabelFont(control.id),
                               Qt::white);
                break;
            case ControlKind::Browser:
                painter.fillRect(control.rect, QColor(0xfa, 0xfa, 0xfa));
                painter.setFont(UiFont(12, QFont::Bold));
                painter.setPen(QColor(0xd9, 0x3b, 0x30));
                painter.drawText(control.rect, Qt::AlignCenter,
                                 QStringLiteral("Call abroad from 1c/min"));
                break;
            default:
                break;
        }
    }
    painter.end();
    // The cut comes after every control is drawn, so anything painted past the handset outline is
    // cleared as well.
    return CutToSkin(window, Load(folder, PictureName(SkinPicture::Handset)));
}

// The width is a margin plus each panel's width and a margin after it, and the height is the
// tallest panel plus a top and bottom margin. For example, panels 200 and 300 wide give 20 + 220 +
// 320 = 560.
QImage SideBySide(const std::vector<QImage>& panels) {
    int width = kMargin;
    int height = 0;
    for (const QImage& panel : panels) {
        width += panel.width() + kMargin;
        height = std::max(height, panel.height());
    }
    QImage sheet(width, height + 2 * kMargin, QImage::Format_RGB32);
    sheet.fill(kDesktop);
    QPainter painter(&sheet);
    int x = kMargin;
    for (const QImage& panel : panels) {
        painter.drawImage(x, kMargin, panel);
        x += panel.width() + kMargin;
    }
    return sheet;
}

void DrawCaption(QPainter& painter, const QRect& place, const QString& text, const QColor& colour) {
    painter.setFont(UiFont(11, QFont::Normal));
    painter.setPen(colour);
    painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter, text);
}

void DrawEdit(QPainter& painter, const QRect& place, const QString& text) {
    painter.fillRect(place, Qt::white);
    painter.setFont(UiFont(11, QFont::Normal));
    painter.setPen(Qt::black);
    painter.drawText(place.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void DrawList(QPainter& painter, const QRect& place, const QStringList& rows) {
    painter.fillRect(place, Qt::white);
    painter.setFont(UiFont(11, QFont::Normal));
    painter.setPen(QColor(0, 0, 255));
    for (int i = 0; i < rows.size(); ++i) {
        // Each row starts 16 px below the previous one, beginning 2 px from the top and 4 px from
        // the left.
        painter.drawText(place.adjusted(4, 2 + i * 16, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                         rows[i]);
    }
}

// Every button is drawn with its up face at its rectangle's top-left. Pressed faces appear only in
// the handset preview.
template <std::size_t N>
void DrawButtons(QPainter& painter, const QString& folder,
                 const std::array<SkinButtonPlace, N>& buttons) {
    for (const SkinButtonPlace& button : buttons) {
        painter.drawImage(button.rect.topLeft(),
                          Load(folder, FaceName(button.face, FaceState::Up)));
    }
}

QImage LoginPanel(const QString& folder) {
    using namespace login_skin;
    const QImage skin = Load(folder, PictureName(SkinPicture::LoginDialog));
    // Controls are drawn on a copy, so CutToSkin still reads the key from the unmodified skin.
    QImage window = skin.copy();
    QPainter painter(&window);
    painter.setRenderHint(QPainter::TextAntialiasing);
    DrawCaption(painter, kUserNameCaption, QStringLiteral("Username"), Qt::white);
    DrawEdit(painter, kUserNameField, QStringLiteral("alice"));
    DrawCaption(painter, kPasswordCaption, QStringLiteral("Password"), Qt::white);
    DrawEdit(painter, kPasswordField, QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022"));
    painter.fillRect(kSaveBox, Qt::white);
    DrawCaption(painter, kSaveCaption, QStringLiteral("Save"), Qt::white);
    DrawButtons(painter, folder, kButtons);
    painter.end();
    return CutToSkin(window, skin);
}

QImage CallHistoryPanel(const QString& folder) {
    using namespace call_history_skin;
    const QImage skin = Load(folder, PictureName(SkinPicture::CallHistoryDialog));
    QImage window = skin.copy();
    QPainter painter(&window);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Tabs are centred in bold. Only the first tab is drawn red, apparently marking it as the
    // selected one, while the others are white.
    const auto tab = [&](const QRect& place, const QString& text, const QColor& colour) {
        painter.setFont(UiFont(11, QFont::Bold));
        painter.setPen(colour);
        painter.drawText(place, Qt::AlignCenter, text);
    };
    tab(kDialledTab, QStringLiteral("Dialed"), QColor(255, 0, 0));
    tab(kReceivedTab, QStringLiteral("Recieved"), Qt::white);
    tab(kMissedTab, QStringLiteral("Missed"), Qt::white);
    DrawList(painter, kList,
             {QStringLiteral("5551234  12/03 10:14"), QStringLiteral("5559876  12/03 11:02")});
    DrawButtons(painter, folder, kButtons);
    painter.end();
    return CutToSkin(window, skin);
}

QImage PhoneBookPanel(const QString& folder) {
    using namespace phone_book_skin;
    const QImage skin = Load(folder, PictureName(SkinPicture::PhoneBookDialog));
    QImage window = skin.copy();
    QPainter painter(&window);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The close picture is drawn first, before the captions, edits, list and buttons.
    painter.drawImage(kClosePicture.topLeft(),
                      Load(folder, PictureName(SkinPicture::PhoneBookClose)));
    DrawCaption(painter, kNameCaption, QStringLiteral("Name"), Qt::white);
    DrawEdit(painter, kNameField, QStringLiteral("Bob"));
    DrawCaption(painter, kNumberCaption, QStringLiteral("Phone No."), Qt::white);
    DrawEdit(painter, kNumberField, QStringLiteral("123"));
    DrawList(painter, kList, {QStringLiteral(" NEW ITEM"), QStringLiteral("Bob--123")});
    DrawButtons(painter, folder, kButtons);
    painter.end();
    return CutToSkin(window, skin);
}

}  // namespace

QImage HandsetPreview(const QString& skinFolder) {
    // These five controls are drawn with their pressed faces in the third panel. Because that
    // panel is logged out, the LOGIN key appears and can show its pressed face.
    const QSet<int> held = {ctl::kPickupButton, ctl::kKeyFive, ctl::kAccountPageButton,
                            ctl::kLoginButton, ctl::kRedialButton};
    // The three panels are logged out, logged in, and logged out with the held keys pressed.
    return SideBySide({HandsetPanel(skinFolder, false, {}), HandsetPanel(skinFolder, true, {}),
                       HandsetPanel(skinFolder, false, held)});
}

QImage DialogPreview(const QString& skinFolder) {
    return SideBySide(
        {LoginPanel(skinFolder), CallHistoryPanel(skinFolder), PhoneBookPanel(skinFolder)});
}
