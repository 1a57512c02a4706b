#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <vector>

#include "ui/skin/key_colour.h"
#include "ui/skin/skin_resources.h"
#include "ui/skin/skin_slider.h"

namespace {

// A signal the slider emitted, and the position it carried.
struct Emission {
    bool changing;  // positionChanging; otherwise positionChanged
    int position;
    bool operator==(const Emission&) const = default;
};

void PrintTo(const Emission& emission, std::ostream* out) {
    *out << (emission.changing ? "changing(" : "changed(") << emission.position << ")";
}

Emission Changing(int position) {
    return {true, position};
}
Emission Changed(int position) {
    return {false, position};
}

// A microphone slider as the handset sets it up: 84-pixel channel, 5-pixel thumb, 0 to 65535,
// standing with room around it on a plain window.
class BitmapSliderTest : public ::testing::Test {
  protected:
    BitmapSliderTest() {
        parent.setFixedSize(400, 60);
        slider = new SkinSlider(&parent);
        slider->move(100, 20);
        slider->ShowFocusRectangle(false);
        slider->LoadThumbPicture(SkinPicture::MicrophoneThumb);
        slider->LoadChannelPicture(SkinPicture::MicrophoneChannel);
        slider->SetRange(0, 65535);
        QObject::connect(slider, &SkinSlider::positionChanging, &parent,
                         [this](int position) { emitted.push_back(Changing(position)); });
        QObject::connect(slider, &SkinSlider::positionChanged, &parent,
                         [this](int position) { emitted.push_back(Changed(position)); });
        parent.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    // What the slider has emitted since last asked, in order.
    std::vector<Emission> Emitted() {
        std::vector<Emission> since;
        since.swap(emitted);
        return since;
    }

    static QPoint At(int x) { return {x, 4}; }

    QWidget parent;
    SkinSlider* slider = nullptr;
    std::vector<Emission> emitted;
};

TEST_F(BitmapSliderTest, TheChannelSizesTheControlAndTheThumbTravelsItsWholeLength) {
    EXPECT_EQ(slider->size(), QSize(84, 9));
    EXPECT_EQ(slider->pos(), QPoint(100, 20));
    slider->SetPos(0);
    EXPECT_EQ(slider->ThumbTopLeft(), QPoint(0, 0));
    slider->SetPos(65535);
    EXPECT_EQ(slider->ThumbTopLeft(), QPoint(79, 0));

    // Painted there, see-through where the thumb has its key colour.
    const QImage painted = slider->grab().toImage();
    const QImage thumb = WithKeyColourTransparent(LoadSkinPicture(SkinPicture::MicrophoneThumb));
    for (int y = 0; y < thumb.height(); ++y) {
        for (int x = 0; x < thumb.width(); ++x) {
            if (qAlpha(thumb.pixel(x, y)) == 255) {
                EXPECT_EQ(painted.pixel(79 + x, y), thumb.pixel(x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(Emitted().empty());
}

TEST_F(BitmapSliderTest, SetPosClampsToTheRangeAndEmitsNothing) {
    slider->SetPos(70000);
    EXPECT_EQ(slider->GetPos(), 65535);
    slider->SetPos(-1);
    EXPECT_EQ(slider->GetPos(), 0);
    EXPECT_TRUE(Emitted().empty());
}

struct DragCase {
    const char* name;
    int startPosition;
    int pressX;
    std::vector<int> movesX;
    std::vector<Emission> expected;
    int finalPosition;
};

class SliderDragTest : public BitmapSliderTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(SliderDragTest, TellsChangingAtEveryNewPixelAndChangedOnRelease) {
    const DragCase& c = GetParam();
    slider->SetPos(c.startPosition);
    QTest::mousePress(slider, Qt::LeftButton, {}, At(c.pressX));
    for (const int x : c.movesX) {
        QTest::mouseMove(slider, At(x));
    }
    QTest::mouseRelease(slider, Qt::LeftButton, {},
                        At(c.movesX.empty() ? c.pressX : c.movesX.back()));
    EXPECT_EQ(Emitted(), c.expected);
    EXPECT_EQ(slider->GetPos(), c.finalPosition);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SliderDragTest,
    ::testing::Values(
        // A press within two pixels of the thumb's centre keeps the grip: nothing until release.
        DragCase{"click_on_thumb", 0, 4, {}, {Changed(0)}, 0},
        // Three pixels or more away, the centre jumps to the pointer at once.
        DragCase{"click_beside_thumb", 0, 42, {}, {Changing(33182), Changed(33182)}, 33182},
        DragCase{"drag_to_81", 0, 2, {81}, {Changing(65535), Changed(65535)}, 65535},
        // Past the end the centre stops at 82, which still differs from the thumb's 81.
        DragCase{"drag_past_end",
                 0,
                 2,
                 {81, 150, 200},
                 {Changing(65535), Changing(65535), Changing(65535), Changed(65535)},
                 65535},
        DragCase{"drag_to_2", 65535, 81, {2}, {Changing(0), Changed(0)}, 0},
        DragCase{"drag_before_start", 65535, 81, {-20, 1}, {Changing(0), Changed(0)}, 0},
        // The grip holds: pressed one pixel right of the centre, the centre follows one behind.
        DragCase{"grip_kept", 0, 3, {43}, {Changing(33182), Changed(33182)}, 33182}),
    [](const auto& info) { return std::string(info.param.name); });

// A receiver that must act only after the slider is done with the mouse connects queued: the
// signals come while the press and the release are still being handled.
TEST_F(BitmapSliderTest, APressTakesTheFocusAndEachSignalComesDuringItsMouseEvent) {
    QTest::mousePress(slider, Qt::LeftButton, {}, At(60));
    EXPECT_EQ(Emitted(), std::vector<Emission>{Changing(slider->GetPos())});
    QTest::mouseRelease(slider, Qt::LeftButton, {}, At(60));
    EXPECT_EQ(Emitted(), std::vector<Emission>{Changed(slider->GetPos())});
    EXPECT_TRUE(slider->hasFocus());
}

TEST_F(BitmapSliderTest, NavigationKeysTellChangedEvenAtTheLimits) {
    const struct {
        Qt::Key key;
        int from;
        int to;
    } cases[] = {
        {Qt::Key_Right, 100, 101},     {Qt::Key_Down, 100, 101},     {Qt::Key_Left, 100, 99},
        {Qt::Key_Up, 100, 99},         {Qt::Key_PageDown, 100, 120}, {Qt::Key_PageUp, 100, 80},
        {Qt::Key_Home, 100, 0},        {Qt::Key_End, 100, 65535},    {Qt::Key_Home, 0, 0},
        {Qt::Key_Left, 0, 0},          {Qt::Key_PageUp, 10, 0},      {Qt::Key_End, 65535, 65535},
        {Qt::Key_Right, 65535, 65535},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        slider->SetPos(c.from);
        QTest::keyClick(slider, c.key);
        EXPECT_EQ(slider->GetPos(), c.to);
        EXPECT_EQ(Emitted(), std::vector<Emission>{Changed(c.to)});
    }
    QTest::keyClick(slider, Qt::Key_A);
    QTest::keyClick(slider, Qt::Key_5);
    EXPECT_TRUE(Emitted().empty());
}

TEST_F(BitmapSliderTest, ADisabledSliderNeitherMovesNorTellsAndDrawsNoThumb) {
    slider->SetPos(65535);
    slider->setEnabled(false);
    QTest::mousePress(slider, Qt::LeftButton, {}, At(10));
    QTest::mouseMove(slider, At(20));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, At(20));
    QTest::keyClick(slider, Qt::Key_Home);
    EXPECT_EQ(slider->GetPos(), 65535);
    EXPECT_TRUE(Emitted().empty());

    // The channel alone: no thumb.
    const QImage painted = slider->grab().toImage();
    EXPECT_TRUE(painted.convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
                WithKeyColourTransparent(LoadSkinPicture(SkinPicture::MicrophoneChannel)));
}

TEST_F(BitmapSliderTest, APictureThatCannotBeLoadedTakesTheOldOneAwayAndKeepsTheSize) {
    const auto notInTheSkin = static_cast<SkinPicture>(-1);
    slider->LoadChannelPicture(notInTheSkin);
    slider->LoadThumbPicture(notInTheSkin);
    EXPECT_EQ(slider->size(), QSize(84, 9));
    slider->SetPos(65535);
    EXPECT_EQ(slider->ThumbTopLeft(), QPoint(79, 0));
    // Nothing is drawn: the control shows only what lies under it.
    const QImage painted = slider->grab().toImage();
    int drawn = 0;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            drawn += qAlpha(painted.pixel(x, y)) != 0;
        }
    }
    EXPECT_EQ(drawn, 0);
}

}  // namespace
