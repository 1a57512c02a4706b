/*
 * Checks the skin's bitmaps against the windows that draw them. Each picture and button face must
 * have the size of the place it fills and start with the right key colour. Nothing drawn opaque
 * may hold the key colour, and the files stored under :/skin must match, name for name, what the
 * windows load. Places come from DialerWindowControls, DialerWindowSliders and the dialog skins'
 * kButtons tables; pictures come through LoadSkinPicture and LoadButtonFace. A second group holds
 * the copies under :/skin/2x to the same names at twice the size, and to the same outline once
 * scaled back.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QSize>
#include <QTransform>
#include <ostream>

#include "support/qt_printers.h"
#include "ui/control_ids.h"
#include "ui/main_layout.h"
#include "ui/skin/dialog_skin_layout.h"
#include "ui/skin/skin_region.h"
#include "ui/skin/skin_resources.h"

// Lets gtest print a mismatched QSize in a failure message as, for example, 288 x 547.
static void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << " x " << size.height();
}

namespace {

// The top-left colour of the window skins; SkinRegion leaves every pixel of the top-left colour
// out of a window's shape.
constexpr QRgb kSkinKey = qRgb(255, 48, 255);
// The top-left colour of the slider channel and thumb pictures, which become see-through where
// they hold it.
constexpr QRgb kSliderKey = qRgb(0, 0, 0);

// Stops at the first match; a null picture has no rows, so the answer is false.
bool ContainsColour(const QImage& picture, QRgb colour) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Alpha is masked off on both sides, so a pixel of the key's red, green and blue
            // counts whatever its alpha.
            if ((picture.pixel(x, y) & 0xffffffu) == (colour & 0xffffffu)) {
                return true;
            }
        }
    }
    return false;
}

// The average HSL lightness, from 0 for black to 1 for white, over every pixel; used to tell a
// pressed face from its up face.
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
    // Names the face in every failure below, since one helper serves many buttons.
    SCOPED_TRACE(FaceName(face, FaceState::Up).toStdString());
    const QImage up = LoadButtonFace(face, FaceState::Up);
    // An ASSERT here returns only from this helper, so the calling test goes on to its next
    // button.
    ASSERT_FALSE(up.isNull());
    EXPECT_EQ(up.size(), place.size());
    EXPECT_FALSE(ContainsColour(up, kSkinKey));
    const QImage down = LoadButtonFace(face, FaceState::Down);
    // A button without a pressed state must load as a null image rather than some other picture.
    if (!hasPressedFace) {
        EXPECT_TRUE(down.isNull());
        return;
    }
    ASSERT_FALSE(down.isNull());
    EXPECT_EQ(down.size(), up.size());
    EXPECT_FALSE(ContainsColour(down, kSkinKey));
    // Darker on average stands for pushed in: a down face of mean 0.40 against an up face of 0.55
    // passes.
    EXPECT_LT(MeanLightness(down), MeanLightness(up));
}

using P = SkinPicture;

// Top and bottom add up to 548 rows, one more than the handset's 547, because both hold row 439
// (see the next test).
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
        // A picture that fails to load is a null image and fails here as 0 x 0.
        EXPECT_EQ(LoadSkinPicture(c.picture).size(), c.size);
    }
}

TEST(SkinPictures, StartWithTheirKeyColour) {
    for (const SkinPicture skin :
         {P::Handset, P::LoginDialog, P::CallHistoryDialog, P::PhoneBookDialog}) {
        SCOPED_TRACE(PictureName(skin).toStdString());
        // Compares the whole ARGB value, so the first pixel must be opaque as well as
        // key-coloured.
        EXPECT_EQ(LoadSkinPicture(skin).pixel(0, 0), kSkinKey | 0xff000000u);
    }
    for (const SkinPicture slider :
         {P::MicrophoneChannel, P::MicrophoneThumb, P::SpeakerChannel, P::SpeakerThumb}) {
        SCOPED_TRACE(PictureName(slider).toStdString());
        EXPECT_EQ(LoadSkinPicture(slider).pixel(0, 0), kSliderKey | 0xff000000u);
    }
}

// The top picture is rows 0 to 439 and the bottom one rows 439 to 546; QImage equality compares
// every pixel.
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
        // A key-coloured pixel under a control would be cut out of the window's shape and leave a
        // hole in the control.
        EXPECT_FALSE(ContainsColour(handset.copy(control.rect), kSkinKey));
    }
}

// Bitmap buttons whose left edge lies at or beyond kDialerWindowWidth are outside the handset; a
// later test covers them.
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
        // Minimise and close are drawn with an up face only.
        const bool windowKey =
            face == ButtonFace::HandsetMinimise || face == ButtonFace::HandsetClose;
        ExpectFacesFit(*face, control.rect, !windowKey);
        ++checked;
    }
    // Guards against the filter skipping every control and the test passing with nothing checked.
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

// The feedback button has both faces; the log-off command button has an up face only.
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
    // A set, because the same name can come from several places, such as one face used by many
    // controls.
    QSet<QString> names;
    for (const SkinPicture picture : {P::Handset, P::LoginDialog, P::CallHistoryDialog,
                                      P::PhoneBookDialog, P::PhoneBookClose}) {
        names.insert(PictureName(picture));
    }
    const auto addFaces = [&](ButtonFace face) {
        for (const FaceState state : {FaceState::Up, FaceState::Down}) {
            // Only faces that load are counted, so a button with no pressed picture adds just its
            // up name.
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
    // A set has no order; sorting makes it comparable with the sorted list of stored files.
    QStringList sorted = names.values();
    sorted.sort();
    return sorted;
}

// The stored names must equal the loaded names exactly: a stray file fails as much as a missing
// one.
TEST(PictureLookup, EveryPictureInTheSkinIsOneAWindowLoadsByItsName) {
    QStringList stored;
    for (const QString& file : QDir(QStringLiteral(":/skin")).entryList(QDir::Files)) {
        EXPECT_TRUE(file.endsWith(QStringLiteral(".png"))) << file.toStdString();
        // Drops the four characters of ".png"; a file with another ending has already been flagged
        // above.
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

// Asking for a face the skin does not draw is not an error; it yields a null image.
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

// Sorted by name, so that two listings compare as lists; sub-folders such as 2x are not listed,
// being no files.
QStringList PictureFiles(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A HiDPI screen gets the same pictures drawn at twice the density: each covers the same window
// pixels as its standard picture, so the window's layout and outline stay as they are.
TEST(DoubleDensityPictures, EveryPictureHasOneOfTwiceItsSizeUnderTheSameName) {
    const QStringList standard = PictureFiles(QStringLiteral(":/skin"));
    ASSERT_FALSE(standard.isEmpty());
    // The same sorted names in both folders: none missing at double density and none extra.
    EXPECT_EQ(PictureFiles(QStringLiteral(":/skin/2x")), standard);
    for (const QString& file : standard) {
        SCOPED_TRACE(file.toStdString());
        const QImage dense(QStringLiteral(":/skin/2x/") + file);
        // A 288 x 547 handset, for example, must be 576 x 1094 at double density.
        EXPECT_EQ(dense.size(), QImage(QStringLiteral(":/skin/") + file).size() * 2);
    }
}

// Pictures loaded at double density carry a device pixel ratio of 2, so they lay out at their
// standard size: 576 x 1094 divided by 2 is 288 x 547.
TEST(DoubleDensityPictures, LoadForTheStandardPicturesWindowPixels) {
    const struct {
        QImage standard;
        QImage dense;
    } cases[] = {
        {LoadSkinPicture(P::Handset), LoadSkinPicture(P::Handset, PictureDensity::Double)},
        {LoadButtonFace(ButtonFace::HandsetPickup, FaceState::Down),
         LoadButtonFace(ButtonFace::HandsetPickup, FaceState::Down, PictureDensity::Double)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.dense.devicePixelRatio(), 2.0);
        EXPECT_EQ(c.dense.deviceIndependentSize(), QSizeF(c.standard.size()));
    }
    // A face the skin does not draw is missing at either density.
    EXPECT_TRUE(
        LoadButtonFace(ButtonFace::HandsetClose, FaceState::Down, PictureDensity::Double).isNull());
}

TEST(DoubleDensityPictures, SkinsKeepTheStandardOutlineAndSlidersTheirKeyColour) {
    // The window's shape is cut in window pixels from the standard picture; a dense pixel of the
    // key colour inside it would show as a pink dot, one outside it is never seen.
    const QTransform doubled = QTransform::fromScale(2, 2);
    // Only the four window skins give a window its shape; sliders are checked by their key colour
    // below.
    for (const SkinPicture skin :
         {P::Handset, P::LoginDialog, P::CallHistoryDialog, P::PhoneBookDialog}) {
        SCOPED_TRACE(PictureName(skin).toStdString());
        // The symmetric difference of the two regions is empty only when the dense outline equals
        // the standard one scaled by two.
        const QRegion differing = SkinRegion(LoadSkinPicture(skin, PictureDensity::Double)) ^
                                  doubled.map(SkinRegion(LoadSkinPicture(skin)));
        EXPECT_TRUE(differing.isEmpty())
            << "differing in " << differing.rectCount() << " runs, first at "
            << differing.boundingRect().x() << ", " << differing.boundingRect().y();
    }
    for (const SkinPicture slider :
         {P::MicrophoneChannel, P::MicrophoneThumb, P::SpeakerChannel, P::SpeakerThumb}) {
        SCOPED_TRACE(PictureName(slider).toStdString());
        EXPECT_EQ(LoadSkinPicture(slider, PictureDensity::Double).pixel(0, 0),
                  kSliderKey | 0xff000000u);
    }
}

TEST(DoubleDensityPictures, FacesShowNoKeyColour) {
    int faces = 0;
    // Faces are picked out of the dense folder by the -up and -down endings of their file names.
    for (const QString& file : PictureFiles(QStringLiteral(":/skin/2x"))) {
        if (file.endsWith(QStringLiteral("-up.png")) ||
            file.endsWith(QStringLiteral("-down.png"))) {
            SCOPED_TRACE(file.toStdString());
            EXPECT_FALSE(ContainsColour(QImage(QStringLiteral(":/skin/2x/") + file), kSkinKey));
            ++faces;
        }
    }
    // Guards against a naming change that would match no file and leave nothing checked.
    EXPECT_GT(faces, 0);
}

}  // namespace
