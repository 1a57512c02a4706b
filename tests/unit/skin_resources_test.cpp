/*
 * Tests the skin pictures and button faces built into the program against the layouts that place
 * them. LoadSkinBitmap fetches a picture by number. LoadNamedBitmap fetches one by a name formed
 * from a button caption plus U for its up face or D for its pressed face. MainWindowControls and
 * the dialog skin tables give the rectangles each picture must fill. The checks cover sizes, key
 * colours at pixel (0,0), key-colour pixels inside controls, pressed faces being darker,
 * case-blind names, and null images for missing pictures.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QSize>
#include <ostream>

#include "mainwindow/main_layout.h"
#include "skin/dialog_skin_layout.h"
#include "skin/skin_resources.h"
#include "support/qt_printers.h"

// Lets failure messages print a size as "width x height".
static void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << " x " << size.height();
}

namespace {

// The key colour of window skins; sliders use black as theirs.
constexpr QRgb kSkinKey = qRgb(255, 48, 255);
constexpr QRgb kSliderKey = qRgb(0, 0, 0);

bool ContainsColour(const QImage& picture, QRgb colour) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Masks off the alpha byte, so only red, green and blue are compared.
            if ((picture.pixel(x, y) & 0xffffffu) == (colour & 0xffffffu)) {
                return true;
            }
        }
    }
    return false;
}

// Average lightness from 0 to 1 over every pixel.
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
void ExpectFacesFit(const QString& caption, const QRect& place, bool hasPressedFace) {
    SCOPED_TRACE(caption.toStdString());
    const QImage up = LoadNamedBitmap(caption + 'U');
    ASSERT_FALSE(up.isNull());
    EXPECT_EQ(up.size(), place.size());
    EXPECT_FALSE(ContainsColour(up, kSkinKey));
    const QImage down = LoadNamedBitmap(caption + 'D');
    if (!hasPressedFace) {
        EXPECT_TRUE(down.isNull());
        return;
    }
    ASSERT_FALSE(down.isNull());
    EXPECT_EQ(down.size(), up.size());
    EXPECT_FALSE(ContainsColour(down, kSkinKey));
    // A pushed-in look is checked as a darker average than the up face.
    EXPECT_LT(MeanLightness(down), MeanLightness(up));
}

TEST(SkinPictures, HaveTheSizesTheirWindowsAndControlsTake) {
    const struct {
        int id;
        QSize size;
    } cases[] = {
        {355, {288, 547}}, {387, {288, 440}}, {386, {288, 108}}, {329, {288, 329}},
        {332, {288, 468}}, {331, {288, 468}}, {350, {17, 12}},   {1042, {84, 9}},
        {1043, {84, 9}},   {319, {5, 9}},     {320, {5, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(LoadSkinBitmap(c.id).size(), c.size);
    }
}

TEST(SkinPictures, StartWithTheirKeyColour) {
    for (const int skin : {355, 329, 332, 331}) {
        SCOPED_TRACE(skin);
        // pixel() returns ARGB, so the key is compared with full alpha added.
        EXPECT_EQ(LoadSkinBitmap(skin).pixel(0, 0), kSkinKey | 0xff000000u);
    }
    for (const int slider : {319, 320, 1042, 1043}) {
        SCOPED_TRACE(slider);
        EXPECT_EQ(LoadSkinBitmap(slider).pixel(0, 0), kSliderKey | 0xff000000u);
    }
}

// The handset picture is 547 rows: 387 is its rows 0 to 439, and 386 is rows 439 to 546, so row
// 439 appears in both.
TEST(SkinPictures, BackgroundsAreTheHandsetsOwnRows) {
    const QImage handset = LoadSkinBitmap(355);
    EXPECT_TRUE(LoadSkinBitmap(387) == handset.copy(0, 0, 288, 440));
    EXPECT_TRUE(LoadSkinBitmap(386) == handset.copy(0, 439, 288, 108));
}

TEST(SkinPictures, EveryControlOnTheHandsetLiesInsideItsOutline) {
    const QImage handset = LoadSkinBitmap(355);
    for (const ControlSpec& control : MainWindowControls()) {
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
    for (const ControlSpec& control : MainWindowControls()) {
        // Only bitmap buttons starting left of kMainWindowWidth, meaning those on the handset.
        if (control.kind != ControlKind::BitmapButton || control.rect.left() >= kMainWindowWidth) {
            continue;
        }
        // Minimize and close have only an up face.
        const bool windowKey = control.caption == QStringLiteral("cmdMinimize") ||
                               control.caption == QStringLiteral("cmdCross");
        ExpectFacesFit(control.caption, control.rect, !windowKey);
        ++checked;
    }
    // Guards against the loop passing with nothing checked.
    EXPECT_GT(checked, 0);
}

TEST(ButtonFaces, EveryDialogButtonHasFacesOfItsPlacesSize) {
    for (const SkinButtonPlace& place : login_skin::kButtons) {
        ExpectFacesFit(QString::fromLatin1(place.caption), place.rect, true);
    }
    for (const SkinButtonPlace& place : call_history_skin::kButtons) {
        ExpectFacesFit(QString::fromLatin1(place.caption), place.rect, true);
    }
    for (const SkinButtonPlace& place : phone_book_skin::kButtons) {
        ExpectFacesFit(QString::fromLatin1(place.caption), place.rect, true);
    }
}

TEST(ButtonFaces, ButtonsOutsideTheOutlineHaveTheirFacesToo) {
    // FEEDBACK has both faces; cmdLogOff has only an up face.
    EXPECT_FALSE(LoadNamedBitmap(QStringLiteral("FEEDBACKU")).isNull());
    EXPECT_FALSE(LoadNamedBitmap(QStringLiteral("FEEDBACKD")).isNull());
    EXPECT_FALSE(LoadNamedBitmap(QStringLiteral("cmdLogOffU")).isNull());
    EXPECT_TRUE(LoadNamedBitmap(QStringLiteral("cmdLogOffD")).isNull());
}

TEST(PictureLookup, NamesCompareWithoutRegardToCase) {
    const QImage upper = LoadNamedBitmap(QStringLiteral("CMDPICKUPU"));
    ASSERT_FALSE(upper.isNull());
    for (const char* spelling : {"cmdPickupU", "cmdpickupu", "CmdPickUpU"}) {
        SCOPED_TRACE(spelling);
        EXPECT_TRUE(LoadNamedBitmap(QString::fromLatin1(spelling)) == upper);
    }
}

TEST(PictureLookup, MissingPicturesGiveANullImage) {
    // "clear" names a button that has no faces.
    for (const char* name : {"clearU", "cmdNowhereU", "", "../icons/norvexa-softphone-32"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(LoadNamedBitmap(QString::fromLatin1(name)).isNull());
    }
    // Unknown and negative numbers give a null image as well.
    EXPECT_TRUE(LoadSkinBitmap(9999).isNull());
    EXPECT_TRUE(LoadSkinBitmap(-355).isNull());
}

TEST(PictureLookup, TheApplicationIconComesInASmallAndALargeSize) {
    // The icon must offer both 32 x 32 and 256 x 256.
    const QList<QSize> sizes = LoadApplicationIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(sizes.contains(QSize(256, 256)));
}

}  // namespace
