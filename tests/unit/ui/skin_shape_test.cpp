#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <cstring>
#include <vector>

#include "ui/skin/key_colour.h"
#include "ui/skin/skin_region.h"
#include "ui/skin/skin_resources.h"

namespace {

constexpr QRgb kKey = 0xffff30ffu;  // magenta 255, 48, 255
constexpr QRgb kInk = 0xff203040u;

// A picture from rows of text: '#' is skin, '.' the key colour, whatever the top-left holds.
QImage Picture(const std::vector<const char*>& rows) {
    const int width = static_cast<int>(std::strlen(rows.front()));
    QImage picture(width, static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < width; ++x) {
            picture.setPixel(x, y, rows[y][x] == '#' ? kInk : kKey);
        }
    }
    return picture;
}

QRegion Rows(const std::vector<QRect>& runs) {
    QRegion region;
    for (const QRect& run : runs) {
        region += run;
    }
    return region;
}

TEST(SkinRegion, TakesEveryRunOfSkinRowByRowAndLeavesKeyColourOut) {
    const QImage picture = Picture({
        "..##..",  // a row ending in key colour
        ".####.",
        "##..##",  // a hole inside the skin
        "......",  // a row all of key colour adds nothing
        ".#.#.#",  // runs reaching the right edge
    });
    EXPECT_EQ(SkinRegion(picture), Rows({{2, 0, 2, 1},
                                         {1, 1, 4, 1},
                                         {0, 2, 2, 1},
                                         {4, 2, 2, 1},
                                         {1, 4, 1, 1},
                                         {3, 4, 1, 1},
                                         {5, 4, 1, 1}}));
}

TEST(SkinRegion, TheKeyIsWhateverColourTheTopLeftPixelHas) {
    QImage picture = Picture({"#..", "..#"});
    // Now the top-left is skin-coloured, so the skin colour is the key and magenta is inside.
    EXPECT_EQ(SkinRegion(picture), Rows({{1, 0, 2, 1}, {0, 1, 2, 1}}));
    EXPECT_TRUE(SkinRegion(QImage()).isEmpty());
}

TEST(SkinRegion, TheHandsetsOutlineLeavesItsCornersOutAndFitsThePicture) {
    const QImage handset = LoadSkinPicture(SkinPicture::Handset);
    const QRegion outline = SkinRegion(handset);
    EXPECT_TRUE(QRect(0, 0, 288, 547).contains(outline.boundingRect()));
    for (const QPoint corner : {QPoint(0, 0), QPoint(287, 0), QPoint(0, 546), QPoint(287, 546)}) {
        EXPECT_FALSE(outline.contains(corner)) << corner.x() << "," << corner.y();
    }
    EXPECT_TRUE(outline.contains(QPoint(144, 273)));
    // Every pixel inside is a pixel not of the key colour, and every other pixel is.
    for (int y = 0; y < handset.height(); y += 7) {
        for (int x = 0; x < handset.width(); ++x) {
            EXPECT_EQ(outline.contains(QPoint(x, y)), handset.pixel(x, y) != handset.pixel(0, 0))
                << x << "," << y;
        }
    }
}

TEST(CentredTopLeft, HalvesTruncateTowardZero) {
    const struct {
        QSize screen;
        QSize window;
        QPoint expected;
    } cases[] = {
        {{1366, 768}, {288, 547}, {539, 111}},  // the handset
        {{1366, 768}, {288, 329}, {539, 220}},  // the login dialog
        {{1366, 768}, {288, 468}, {539, 150}},  // call history and phone book
        {{1024, 768}, {288, 547}, {512 - 144, 384 - 273}},
        {{800, 500}, {288, 547}, {256, -23}},  // a screen smaller than the window
        {{101, 101}, {11, 11}, {45, 45}},      // odd sizes: 50 - 5 each way
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CentredTopLeft(c.screen, c.window), c.expected)
            << c.screen.width() << "x" << c.screen.height();
    }
}

TEST(KeyColour, TopLeftColourBecomesSeeThroughAndEverythingElseOpaque) {
    QImage picture(3, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    picture.setPixel(1, 0, qRgb(10, 200, 30));
    picture.setPixel(2, 0, qRgb(0, 0, 0));
    const QImage prepared = WithKeyColourTransparent(picture);
    EXPECT_EQ(qAlpha(prepared.pixel(0, 0)), 0);
    EXPECT_EQ(prepared.pixel(1, 0), qRgb(10, 200, 30));
    EXPECT_EQ(qAlpha(prepared.pixel(2, 0)), 0);
    EXPECT_TRUE(WithKeyColourTransparent(QImage()).isNull());
}

TEST(KeyColour, TheSliderThumbsKeepTheirKnobAndLoseTheirBlack) {
    for (const SkinPicture slider : {SkinPicture::SpeakerThumb, SkinPicture::MicrophoneThumb,
                                     SkinPicture::MicrophoneChannel, SkinPicture::SpeakerChannel}) {
        const QImage picture = LoadSkinPicture(slider);
        const QImage prepared = WithKeyColourTransparent(picture);
        int opaque = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const bool key = (picture.pixel(x, y) & 0xffffffu) == 0;
                EXPECT_EQ(qAlpha(prepared.pixel(x, y)), key ? 0 : 255)
                    << PictureName(slider).toStdString() << " " << x << "," << y;
                opaque += key ? 0 : 1;
            }
        }
        EXPECT_GT(opaque, 0) << PictureName(slider).toStdString();
    }
}

}  // namespace
