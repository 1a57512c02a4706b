/*
 * Exercises CBitmapSlider on its own: size from its bitmaps, position clamping, mouse drags,
 * navigation keys, and the disabled and missing-bitmap states. The slider reports through
 * SliderPositionMessage events posted to its parent, a MessageRecorder that keeps each one as a
 * Posted value. Delivered flushes the posted queue and takes the recorded list, so each check sees
 * only what happened since the one before. Positions map onto 79 pixels of thumb travel, the
 * 84-pixel channel less the 5-pixel thumb: a thumb centre at 42 puts the left edge at 40, and
 * 40×65535/79 ≈ 33182.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <memory>
#include <vector>

#include "skin/bitmap_slider.h"
#include "skin/key_colour.h"
#include "skin/skin_resources.h"
#include "skin/slider_messages.h"

namespace {

// One slider message, cut down to fields that can be compared; the defaulted == compares type, id
// and position, so whole lists can be checked with EXPECT_EQ.
struct Posted {
    QEvent::Type type;
    int sliderId;
    int position;
    bool operator==(const Posted&) const = default;
};

// Lets gtest print a mismatching message as changing(id, position) or changed(id, position).
void PrintTo(const Posted& message, std::ostream* out) {
    *out << (message.type == SliderPositionMessage::kChanging ? "changing(" : "changed(")
         << message.sliderId << ", " << message.position << ")";
}

// 1042 is the id the fixture gives the slider.
Posted Changing(int position) {
    return {SliderPositionMessage::kChanging, 1042, position};
}
Posted Changed(int position) {
    return {SliderPositionMessage::kChanged, 1042, position};
}

// The slider's parent window: keeps every slider message it is given.
class MessageRecorder : public QWidget {
  public:
    std::vector<Posted> messages;

  protected:
    // Slider messages are recorded and accepted, so QWidget never handles them; every other event
    // takes the normal path.
    bool event(QEvent* event) override {
        if (SliderPositionMessage::IsSliderMessage(*event)) {
            const auto* message = static_cast<SliderPositionMessage*>(event);
            messages.push_back({event->type(), message->SliderId(), message->Position()});
            return true;
        }
        return QWidget::event(event);
    }
};

// A microphone slider as the handset sets it up: 84-pixel channel, 5-pixel thumb, 0 to 65535,
// standing with room around it on a plain window.
class BitmapSliderTest : public ::testing::Test {
  protected:
    // Bitmap 320 is the thumb and bitmap 1042 the channel, which sets the 84×9 size. Waiting for
    // the window to be exposed lets mouse, key and grab calls reach a visible widget.
    BitmapSliderTest() {
        parent.setFixedSize(400, 60);
        slider = new CBitmapSlider(1042, &parent);
        slider->move(100, 20);
        slider->ShowFocusRectangle(false);
        slider->LoadThumbBitmap(320);
        slider->LoadChannelBitmap(1042);
        slider->SetRange(0, 65535);
        parent.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    // What the parent has been posted once the posted events are delivered.
    std::vector<Posted> Delivered() {
        // Posted messages arrive only once they are flushed; the swap hands them back and leaves
        // the recorder empty for the next check.
        QCoreApplication::sendPostedEvents(&parent);
        std::vector<Posted> delivered;
        delivered.swap(parent.messages);
        return delivered;
    }

    // y 4 lies inside the 9-pixel-high control; only x moves the thumb.
    static QPoint At(int x) { return {x, 4}; }

    MessageRecorder parent;
    CBitmapSlider* slider = nullptr;
};

TEST_F(BitmapSliderTest, TheChannelSizesTheControlAndTheThumbTravelsItsWholeLength) {
    EXPECT_EQ(slider->size(), QSize(84, 9));
    EXPECT_EQ(slider->pos(), QPoint(100, 20));
    slider->SetPos(0);
    EXPECT_EQ(slider->ThumbTopLeft(), QPoint(0, 0));
    slider->SetPos(65535);
    // 79 is 84 less the 5-pixel thumb, so at the full range the thumb's right edge meets the
    // channel's end.
    EXPECT_EQ(slider->ThumbTopLeft(), QPoint(79, 0));

    // Painted there, see-through where the thumb has its key colour.
    const QImage painted = slider->grab().toImage();
    const QImage thumb = WithKeyColourTransparent(LoadSkinBitmap(320));
    for (int y = 0; y < thumb.height(); ++y) {
        for (int x = 0; x < thumb.width(); ++x) {
            // Key-coloured pixels are transparent in thumb and the channel shows there, so only
            // opaque pixels are compared.
            if (qAlpha(thumb.pixel(x, y)) == 255) {
                EXPECT_EQ(painted.pixel(79 + x, y), thumb.pixel(x, y)) << x << "," << y;
            }
        }
    }
    // Setting the position from code posts no message.
    EXPECT_TRUE(Delivered().empty());
}

TEST_F(BitmapSliderTest, SetPosClampsToTheRangeAndPostsNothing) {
    slider->SetPos(70000);
    EXPECT_EQ(slider->GetPos(), 65535);
    slider->SetPos(-1);
    EXPECT_EQ(slider->GetPos(), 0);
    EXPECT_TRUE(Delivered().empty());
}

// startPosition is set from code before the press; movesX holds the pointer's x values in order;
// expected is the whole message list after release.
struct DragCase {
    const char* name;
    int startPosition;
    int pressX;
    std::vector<int> movesX;
    std::vector<Posted> expected;
    int finalPosition;
};

class SliderDragTest : public BitmapSliderTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(SliderDragTest, PostsChangingAtEveryNewPixelAndChangedOnRelease) {
    const DragCase& c = GetParam();
    slider->SetPos(c.startPosition);
    QTest::mousePress(slider, Qt::LeftButton, {}, At(c.pressX));
    for (const int x : c.movesX) {
        QTest::mouseMove(slider, At(x));
    }
    // Releases where the pointer last was, or at the press point if nothing moved.
    QTest::mouseRelease(slider, Qt::LeftButton, {},
                        At(c.movesX.empty() ? c.pressX : c.movesX.back()));
    EXPECT_EQ(Delivered(), c.expected);
    EXPECT_EQ(slider->GetPos(), c.finalPosition);
}

// click_on_thumb: a thumb at 0 has its centre at 2, and 4 is within two pixels of it. drag_to_81:
// a centre at 81 puts the left edge at 79, the full 65535. drag_before_start: -20 drives the thumb
// to 0, and the move to 1 lands on the same clamped pixel, so there is no second changing.
// grip_kept: the one-pixel offset turns 43 into a centre at 42, as in click_beside_thumb.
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

TEST_F(BitmapSliderTest, MessagesArePostedNotSent) {
    QTest::mousePress(slider, Qt::LeftButton, {}, At(60));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, At(60));
    // Nothing arrives before the flush. After it, the press beside the thumb (centre 2, pointer
    // 60) and the release give one changing and one changed, and the press leaves the slider
    // focused.
    EXPECT_TRUE(parent.messages.empty());
    EXPECT_EQ(Delivered().size(), 2u);
    EXPECT_TRUE(slider->hasFocus());
}

TEST_F(BitmapSliderTest, NavigationKeysPostChangedEvenAtTheLimits) {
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
        // Tags any failure with the key being tried.
        SCOPED_TRACE(static_cast<int>(c.key));
        slider->SetPos(c.from);
        QTest::keyClick(slider, c.key);
        EXPECT_EQ(slider->GetPos(), c.to);
        // Each key posts exactly one changed and no changing, even when the position cannot move.
        EXPECT_EQ(Delivered(), std::vector<Posted>{Changed(c.to)});
    }
    // Keys other than the navigation ones post nothing.
    QTest::keyClick(slider, Qt::Key_A);
    QTest::keyClick(slider, Qt::Key_5);
    EXPECT_TRUE(Delivered().empty());
}

TEST_F(BitmapSliderTest, ADisabledSliderNeitherMovesNorPostsAndDrawsNoThumb) {
    slider->SetPos(65535);
    // Disabled after SetPos, so the position stays at 65535 while the mouse and Home try to move
    // it.
    slider->setEnabled(false);
    QTest::mousePress(slider, Qt::LeftButton, {}, At(10));
    QTest::mouseMove(slider, At(20));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, At(20));
    QTest::keyClick(slider, Qt::Key_Home);
    EXPECT_EQ(slider->GetPos(), 65535);
    EXPECT_TRUE(Delivered().empty());

    // The channel alone: no thumb.
    const QImage painted = slider->grab().toImage();
    // The grab is converted to the premultiplied format before it is compared with the channel
    // image alone, so any thumb pixel would make the two differ.
    EXPECT_TRUE(painted.convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
                WithKeyColourTransparent(LoadSkinBitmap(1042)));
}

TEST_F(BitmapSliderTest, APictureThatCannotBeLoadedTakesTheOldOneAwayAndKeepsTheSize) {
    // Neither load succeeds for id 9999; the checks below show that the size and the thumb's
    // geometry stay as before.
    slider->LoadChannelBitmap(9999);
    slider->LoadThumbBitmap(9999);
    EXPECT_EQ(slider->size(), QSize(84, 9));
    slider->SetPos(65535);
    EXPECT_EQ(slider->ThumbTopLeft(), QPoint(79, 0));
    // Nothing is drawn: the control shows only what lies under it.
    const QImage painted = slider->grab().toImage();
    int drawn = 0;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            // Counts every pixel that is not fully transparent.
            drawn += qAlpha(painted.pixel(x, y)) != 0;
        }
    }
    EXPECT_EQ(drawn, 0);
}

}  // namespace
