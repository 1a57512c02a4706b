#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QSize>
#include <ostream>

#include "support/qt_printers.h"
#include "ui/control_ids.h"
#include "ui/main_layout.h"
#include "ui/skin/dialog_skin_layout.h"
#include "ui/skin/skin_resources.h"

static void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << " x " << size.height();
}

namespace {

constexpr QRgb kSkinKey = qRgb(255, 48, 255);
constexpr QRgb kSliderKey = qRgb(0, 0, 0);

bool ContainsColour(const QImage& picture, QRgb colour) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if ((picture.pixel(x, y) & 0xffffffu) == (colour & 0xffffffu)) {
                return true;
            }
        }
    }
    return false;
}

double MeanLightness(const QImage& picture) {
    double sum = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            sum += QColor(picture.pixel(x, y)).lightnessF();
        }
    }
    return sum / (picture.width() * picture.height());
}

// A bitmap button takes the size of its up face, so the face must be drawn at exactly the size of
// the place the window keeps for it; the pressed face must match it and look pushed in. Faces are
// opaque, so a pixel of the window's key colour would show as a pink dot.
void ExpectFacesFit(ButtonFace face, const QRect& place, bool hasPressedFace) {
    SCOPED_TRACE(FaceName(face, FaceState::Up).toStdString());
    const QImage up = LoadButtonFace(face, FaceState::Up);
    ASSERT_FALSE(up.isNull());
    EXPECT_EQ(up.size(), place.size());
    EXPECT_FALSE(ContainsColour(up, kSkinKey));
    const QImage down = LoadButtonFace(face, FaceState::Down);
    if (!hasPressedFace) {
        EXPECT_TRUE(down.isNull());
        return;
    }
    ASSERT_FALSE(down.isNull());
    EXPECT_EQ(down.size(), up.size());
    EXPECT_FALSE(ContainsColour(down, kSkinKey));
    EXPECT_LT(MeanLightness(down), MeanLightness(up));
}

using P = SkinPicture;

TEST(SkinPictures, HaveTheSizesTheirWindowsAndControlsTake) {
    const struct {
        SkinPicture picture;
        QSize size;
    } cases[] = {
        {P::Handset, {288, 547}},           {P::HandsetTop, {288, 440}},
        {P::HandsetBottom, {288, 108}},     {P::LoginDialog, {288, 329}},
        {P::CallHistoryDialog, {288, 468}}, {P::PhoneBookDialog, {288, 468}},
        {P::PhoneBookClose, {17, 12}},      {P::MicrophoneChannel, {84, 9}},
        {P::SpeakerChannel, {84, 9}},       {P::MicrophoneThumb, {5, 9}},
        {P::SpeakerThumb, {5, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(PictureName(c.picture).toStdString());
        EXPECT_EQ(LoadSkinPicture(c.picture).size(), c.size);
    }
}

TEST(SkinPictures, StartWithTheirKeyColour) {
    for (const SkinPicture skin :
         {P::Handset, P::LoginDialog, P::CallHistoryDialog, P::PhoneBookDialog}) {
        SCOPED_TRACE(PictureName(skin).toStdString());
        EXPECT_EQ(LoadSkinPicture(skin).pixel(0, 0), kSkinKey | 0xff000000u);
    }
    for (const SkinPicture slider :
         {P::MicrophoneChannel, P::MicrophoneThumb, P::SpeakerChannel, P::SpeakerThumb}) {
        SCOPED_TRACE(PictureName(slider).toStdString());
        EXPECT_EQ(LoadSkinPicture(slider).pixel(0, 0), kSliderKey | 0xff000000u);
    }
}

TEST(SkinPictures, BackgroundsAreTheHandsetsOwnRows) {
    const QImage handset = LoadSkinPicture(P::Handset);
    EXPECT_TRUE(LoadSkinPicture(P::HandsetTop) == handset.copy(0, 0, 288, 440));
    EXPECT_TRUE(LoadSkinPicture(P::HandsetBottom) == handset.copy(0, 439, 288, 108));
}

TEST(SkinPictures, EveryControlOnTheHandsetLiesInsideItsOutline) {
    const QImage handset = LoadSkinPicture(P::Handset);
    for (const ControlSpec& control : DialerWindowControls()) {
        // The background pictures are the whole skin, outside included.
        if (control.kind == ControlKind::Picture || !control.rect.intersects(handset.rect())) {
            continue;
        }
        SCOPED_TRACE(control.id);
        EXPECT_FALSE(ContainsColour(handset.copy(control.rect), kSkinKey));
    }
}

TEST(ButtonFaces, EveryHandsetButtonHasFacesOfItsControlsSize) {
    int checked = 0;
    for (const ControlSpec& control : DialerWindowControls()) {
        if (control.kind != ControlKind::BitmapButton ||
            control.rect.left() >= kDialerWindowWidth) {
            continue;
        }
        SCOPED_TRACE(control.id);
        const std::optional<ButtonFace> face = ButtonFaceOf(control.id);
        ASSERT_TRUE(face.has_value());
        const bool windowKey =
            face == ButtonFace::HandsetMinimise || face == ButtonFace::HandsetClose;
        ExpectFacesFit(*face, control.rect, !windowKey);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(ButtonFaces, EveryDialogButtonHasFacesOfItsPlacesSize) {
    for (const SkinButtonPlace& place : login_skin::kButtons) {
        ExpectFacesFit(place.face, place.rect, true);
    }
    for (const SkinButtonPlace& place : call_history_skin::kButtons) {
        ExpectFacesFit(place.face, place.rect, true);
    }
    for (const SkinButtonPlace& place : phone_book_skin::kButtons) {
        ExpectFacesFit(place.face, place.rect, true);
    }
}

TEST(ButtonFaces, ButtonsOutsideTheOutlineHaveTheirFacesToo) {
    const std::optional<ButtonFace> feedback = ButtonFaceOf(ctl::kFeedbackButton);
    ASSERT_TRUE(feedback.has_value());
    EXPECT_FALSE(LoadButtonFace(*feedback, FaceState::Up).isNull());
    EXPECT_FALSE(LoadButtonFace(*feedback, FaceState::Down).isNull());
    const std::optional<ButtonFace> logOff = ButtonFaceOf(ctl::kLogOffCommandButton);
    ASSERT_TRUE(logOff.has_value());
    EXPECT_FALSE(LoadButtonFace(*logOff, FaceState::Up).isNull());
    EXPECT_TRUE(LoadButtonFace(*logOff, FaceState::Down).isNull());
}

// The name of every picture the windows load, pressed faces included where a button has one.
QStringList NamesTheWindowsLoad() {
    QSet<QString> names;
    for (const SkinPicture picture : {P::Handset, P::LoginDialog, P::CallHistoryDialog,
                                      P::PhoneBookDialog, P::PhoneBookClose}) {
        names.insert(PictureName(picture));
    }
    const auto addFaces = [&](ButtonFace face) {
        for (const FaceState state : {FaceState::Up, FaceState::Down}) {
            if (!LoadButtonFace(face, state).isNull()) {
                names.insert(FaceName(face, state));
            }
        }
    };
    for (const ControlSpec& control : DialerWindowControls()) {
        if (const std::optional<SkinPicture> picture = PictureOf(control.id)) {
            names.insert(PictureName(*picture));
        }
        if (const std::optional<ButtonFace> face = ButtonFaceOf(control.id)) {
            addFaces(*face);
        }
    }
    for (const SliderSpec& slider : DialerWindowSliders()) {
        names.insert(PictureName(slider.thumb));
        names.insert(PictureName(slider.channel));
    }
    for (const SkinButtonPlace& place : login_skin::kButtons) {
        addFaces(place.face);
    }
    for (const SkinButtonPlace& place : call_history_skin::kButtons) {
        addFaces(place.face);
    }
    for (const SkinButtonPlace& place : phone_book_skin::kButtons) {
        addFaces(place.face);
    }
    QStringList sorted = names.values();
    sorted.sort();
    return sorted;
}

TEST(PictureLookup, EveryPictureInTheSkinIsOneAWindowLoadsByItsName) {
    QStringList stored;
    for (const QString& file : QDir(QStringLiteral(":/skin")).entryList(QDir::Files)) {
        EXPECT_TRUE(file.endsWith(QStringLiteral(".png"))) << file.toStdString();
        const QString name = file.chopped(4);
        // One scheme: lower-case words joined by dashes.
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^[a-z0-9]+(-[a-z0-9]+)*$")).match(name).hasMatch())
            << file.toStdString();
        stored.append(name);
    }
    stored.sort();
    EXPECT_EQ(stored, NamesTheWindowsLoad());
}

TEST(PictureLookup, AFaceTheSkinDoesNotDrawGivesANullImage) {
    for (const ButtonFace face : {ButtonFace::HandsetMinimise, ButtonFace::HandsetClose}) {
        EXPECT_FALSE(LoadButtonFace(face, FaceState::Up).isNull());
        EXPECT_TRUE(LoadButtonFace(face, FaceState::Down).isNull());
    }
    // Two bitmap buttons of the template have no faces at all.
    EXPECT_FALSE(ButtonFaceOf(ctl::kPlainClearButton).has_value());
    EXPECT_FALSE(ButtonFaceOf(ctl::kRegisterButton).has_value());
}

TEST(PictureLookup, TheApplicationIconComesInASmallAndALargeSize) {
    const QList<QSize> sizes = LoadApplicationIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(sizes.contains(QSize(256, 256)));
}

}  // namespace
