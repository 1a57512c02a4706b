/*
 * Checks that the dialer window and its dialogs look and behave like the skinned handset: each
 * takes its skin picture's outline as mask, its size and a place centred on the primary screen,
 * buttons wear their up or down faces, and labels their colours. Tests on DialerWindowFixture call
 * Window() or StartedWindow() first, then reach controls by id through Control and ControlAs.
 * Pointer tests check that only bare skin drags the window and gives focus to the number edit, and
 * the Option menu tests read the commands it ran back from the fake platform's journal.
 */
#include <QApplication>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "support/dialer_window_fixture.h"
#include "ui/control_factory.h"
#include "ui/login_dialog.h"
#include "ui/main_layout.h"
#include "ui/phone_book_dialog.h"
#include "ui/skin/skin_button.h"
#include "ui/skin/skin_region.h"
#include "ui/skin/skin_resources.h"
#include "ui/skin/skin_slider.h"

namespace {

using SkinWindowTest = DialerWindowFixture;

// QImage equality also compares pixel formats, so both sides are converted to ARGB32 first and a
// picture loaded in another format still matches one grabbed from the screen.
bool SamePicture(const QImage& a, const QImage& b) {
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// CentredTopLeft gives the offset inside the screen; adding the screen's top-left turns it into
// the global position, which differs when the primary screen does not start at the origin.
QPoint CentreOfPrimaryScreen(const QSize& window) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return screen.topLeft() + CentredTopLeft(screen.size(), window);
}

TEST_F(SkinWindowTest, TheWindowTakesTheHandsetsOutlineSizeAndPlaceOnce) {
    Window();
    EXPECT_EQ(window->mask(), SkinRegion(LoadSkinPicture(SkinPicture::Handset)));
    EXPECT_EQ(window->size(), QSize(288, 547));
    EXPECT_EQ(window->pos(), CentreOfPrimaryScreen({288, 547}));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Norvexa Softphone"));

    // Moved, minimised and restored, it keeps its outline and where it was put.
    window->move(40, 30);
    window->showMinimized();
    window->showNormal();
    // A resize event of unchanged size is sent by hand so whatever the window does on resize runs
    // again after the restore; neither its place nor its mask may change.
    QResizeEvent resized(window->size(), window->size());
    QApplication::sendEvent(window.get(), &resized);
    EXPECT_EQ(window->pos(), QPoint(40, 30));
    EXPECT_EQ(window->mask(), SkinRegion(LoadSkinPicture(SkinPicture::Handset)));
}

TEST_F(SkinWindowTest, TheBareSkinShowsTheHandsetPicture) {
    StartedWindow();
    const QImage handset = LoadSkinPicture(SkinPicture::Handset);
    const QImage shown = window->grab().toImage();
    QRegion covered;
    // Every visible control that is not a picture hides part of the skin; what is left of the
    // handset's outline is bare skin, where the grabbed window must equal the picture.
    for (const ControlSpec& entry : DialerWindowControls()) {
        QWidget* control = window->Control(entry.id);
        if (entry.kind != ControlKind::Picture && control->isVisible()) {
            covered += control->geometry();
        }
    }
    const QRegion bare = SkinRegion(handset) - covered;
    int differing = 0;
    // QRegion iterates as rectangles; each is compared along its top row, and the bool difference
    // adds one per mismatching pixel.
    for (const QRect& run : bare) {
        for (int x = run.left(); x <= run.right(); ++x) {
            differing += shown.pixel(x, run.top()) != handset.pixel(x, run.top());
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(SkinWindowTest, ButtonsWearTheirFacesAndTakeTheirSize) {
    StartedWindow();
    for (const ControlSpec& entry : DialerWindowControls()) {
        auto* button = window->ControlAs<SkinButton>(entry.id);
        if (!button) {
            continue;
        }
        SCOPED_TRACE(entry.caption.toStdString());
        // A click leaves the focus in the box being typed in.
        EXPECT_FALSE(button->focusPolicy() & Qt::ClickFocus);
        // Without a face for this id, or when its up picture does not load, the button is drawn
        // faceless at the size the control table gives it; otherwise it takes the size of its up
        // picture.
        const std::optional<ButtonFace> face = ButtonFaceOf(entry.id);
        const QImage up = face ? LoadButtonFace(*face, FaceState::Up) : QImage();
        if (up.isNull()) {
            EXPECT_FALSE(button->HasFace());
            EXPECT_EQ(button->size(), entry.rect.size());
            continue;
        }
        EXPECT_EQ(button->size(), up.size());
        EXPECT_TRUE(SamePicture(button->CurrentFace().toImage(), up));
    }
    EXPECT_FALSE(window->ControlAs<SkinButton>(ctl::kPlainClearButton)->HasFace());
}

TEST_F(SkinWindowTest, APressedButtonShowsItsDownFaceAndOneWithoutKeepsItsUpFace) {
    StartedWindow();
    // The close button is expected to show its up face even while pressed.
    const struct {
        int id;
        ButtonFace face;
        FaceState shownWhilePressed;
    } cases[] = {{ctl::kPickupButton, ButtonFace::HandsetPickup, FaceState::Down},
                 {ctl::kKeyFive, ButtonFace::HandsetKey5, FaceState::Down},
                 {ctl::kCloseButton, ButtonFace::HandsetClose, FaceState::Up}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto* button = window->ControlAs<SkinButton>(c.id);
        // setDown shows the pressed state without emitting clicked, so no command runs while the
        // face is read; it is released before the next case.
        button->setDown(true);
        const QImage face = button->CurrentFace().toImage();
        EXPECT_TRUE(SamePicture(face, LoadButtonFace(c.face, c.shownWhilePressed)));
        // What is drawn is that face.
        EXPECT_TRUE(SamePicture(button->grab().toImage(), face));
        button->setDown(false);
    }
}

TEST_F(SkinWindowTest, SlidersStandOnTheirChannelsAndStatusLinesAreWhite) {
    StartedWindow();
    EXPECT_EQ(window->Control(ctl::kMicSlider)->geometry(), QRect(48, 413, 84, 9));
    EXPECT_EQ(window->Control(ctl::kSpeakerSlider)->geometry(), QRect(176, 413, 84, 9));
    EXPECT_EQ(window->ControlAs<SkinSlider>(ctl::kMicSlider)->GetRangeMax(), 65535);
    for (const int id :
         {ctl::kStatusLabel, ctl::kBalanceLabel, ctl::kCallStatusLabel, ctl::kDurationLabel}) {
        EXPECT_EQ(window->Control(id)->palette().color(QPalette::WindowText), QColor(Qt::white))
            << id;
    }
    EXPECT_EQ(window->Control(ctl::kPhoneNoCaption)->palette().color(QPalette::WindowText),
              QColor(Qt::black));
    EXPECT_FALSE(window->windowIcon().isNull());
}

TEST_F(SkinWindowTest, DialogsTakeTheirSkinsOutlineOpenCentredAndMoveFromTheirBackground) {
    Window();
    LoginDialog login(window->dialer().credentials(), platform.Services(), window.get());
    PhoneBookDialog book(platform.Services(), window.get());
    const struct {
        QDialog* dialog;
        SkinPicture skin;
        // A point in the dialog that must hit no child, so the drag below presses on the dialog's
        // own background.
        QPoint bare;
    } cases[] = {{&login, SkinPicture::LoginDialog, {20, 60}},
                 {&book, SkinPicture::PhoneBookDialog, {20, 60}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(PictureName(c.skin).toStdString());
        c.dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c.dialog));
        const QImage skin = LoadSkinPicture(c.skin);
        EXPECT_EQ(c.dialog->mask(), SkinRegion(skin));
        EXPECT_EQ(c.dialog->size(), skin.size());
        EXPECT_EQ(c.dialog->pos(), CentreOfPrimaryScreen(skin.size()));
        ASSERT_EQ(c.dialog->childAt(c.bare), nullptr);
        const QPoint before = c.dialog->pos();
        QTest::mousePress(c.dialog, Qt::LeftButton, {}, c.bare);
        QTest::mouseMove(c.dialog, c.bare + QPoint(-15, 25));
        QTest::mouseRelease(c.dialog, Qt::LeftButton, {}, c.bare + QPoint(-15, 25));
        // The dialog follows the pointer by the same (-15, 25) offset it was dragged.
        EXPECT_EQ(c.dialog->pos(), before + QPoint(-15, 25));
        c.dialog->hide();
    }
}

// Each requested line height is a ceiling with three pixels' slack below, and the average width
// may be off by one: Verdana asked for 13 must measure between 10 and 13 high.
TEST(SkinFonts, FitTheLineHeightAndAverageWidthTheyAreAskedFor) {
    const struct {
        const char* face;
        int height;
        int width;
    } cases[] = {{"ArialBlack", 16, 6}, {"Verdana", 13, 7}, {"Verdana", 12, 5}, {"Arial", 15, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face + std::to_string(c.height));
        const QFont font = MakeSkinFont(QString::fromLatin1(c.face), c.height, c.width, true);
        const QFontMetricsF metrics(font);
        EXPECT_LE(metrics.height(), c.height);
        EXPECT_GE(metrics.height(), c.height - 3);
        EXPECT_NEAR(metrics.averageCharWidth(), c.width, 1.0);
    }
    // The balance fits the label the handset keeps for it.
    const QFont balance = MakeSkinFont(QStringLiteral("ArialBlack"), 16, 6, false);
    // A balance text of this length must fit in 150 pixels of advance.
    EXPECT_LE(QFontMetrics(balance).horizontalAdvance(QStringLiteral("Balance:125.00 USD")), 150);
}

// Runs the press in `place` and a move of (30, 20) from there; says whether the window moved.
bool DragMoves(DialerWindow& window, QWidget* target, const QPoint& place) {
    const QPoint before = window.pos();
    QTest::mousePress(target, Qt::LeftButton, {}, place);
    QTest::mouseMove(target, place + QPoint(30, 20));
    QTest::mouseRelease(target, Qt::LeftButton, {}, place + QPoint(30, 20));
    // Only a move by exactly the drag offset counts, and the window is put back so each case
    // starts from the same place.
    const bool moved = window.pos() == before + QPoint(30, 20);
    window.move(before);
    return moved;
}

TEST_F(SkinWindowTest, ThePointerMovesTheWindowFromBareSkinOnly) {
    StartedWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Labels such as the status line let a drag through to the window, while the keypad, the
    // number edit, the slider and the logo link keep the press.
    const struct {
        const char* where;
        QPoint point;  // in the window
        bool moves;
    } cases[] = {
        {"bare skin", {10, 150}, true}, {"status line", {60, 90}, true},
        {"keypad", {60, 305}, false},   {"number edit", {100, 185}, false},
        {"slider", {60, 417}, false},   {"logo link", {100, 45}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // childAt gives null over the window's own area, in which case the press goes to the
        // window itself; the point is then mapped into the target's coordinates.
        QWidget* target = window->childAt(c.point);
        target = target ? target : window.get();
        EXPECT_EQ(DragMoves(*window, target, target->mapFrom(window.get(), c.point)), c.moves);
    }
}

TEST_F(SkinWindowTest, APressOnBareSkinGivesTheNumberTheFocus) {
    StartedWindow();
    // Focus is put on the mic slider first, so the click on bare skin at (10, 150) visibly moves
    // it to the number edit.
    window->ControlAs<SkinSlider>(ctl::kMicSlider)->setFocus();
    ASSERT_EQ(window->focusWidget(), window->Control(ctl::kMicSlider));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(10, 150));
    EXPECT_EQ(window->focusWidget(), window->Control(ctl::kNumberEdit));
}

TEST_F(SkinWindowTest, TheMinimiseButtonMinimisesAndAnIncomingCallBringsItBack) {
    StartedWindow();
    Click(ctl::kMinimiseButton);
    // Minimised, the window still counts as visible; an incoming call restores it with its outline
    // intact.
    EXPECT_TRUE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
    IncomingFrom("sip:555@host");
    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(window->mask(), SkinRegion(LoadSkinPicture(SkinPicture::Handset)));
}

// Clicks the Option button and, from its menu's loop, chooses `item` (nothing: Escape).
QStringList ChooseFromOptionMenu(DialerWindow& window, const QString& item,
                                 QPoint* shownAt = nullptr) {
    QStringList texts;
    // The choice is queued before the click because the menu runs its own event loop while the
    // click is delivered; the zero timer fires inside that loop, waits up to 10 seconds for the
    // popup, records its entries and place, then clicks the matching entry or presses Escape.
    QTimer::singleShot(0, &window, [&] {
        QMenu* menu = nullptr;
        if (!QTest::qWaitFor(
                [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); },
                10000)) {
            ADD_FAILURE() << "no menu";
            return;
        }
        if (shownAt) {
            *shownAt = menu->pos();
        }
        for (QAction* action : menu->actions()) {
            texts.append(action->text());
        }
        EXPECT_EQ(menu->title(), QStringLiteral("Option"));
        for (QAction* action : menu->actions()) {
            if (action->text() == item) {
                // Clicking the centre of the entry's geometry chooses it as a user would and
                // closes the menu.
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        }
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    QTest::mouseClick(window.ControlAs<QAbstractButton>(ctl::kOptionButton), Qt::LeftButton);
    // texts is filled through the lambda's reference before the menu loop ends, so it holds the
    // entries when returned; it stays empty if no menu appeared.
    return texts;
}

TEST_F(SkinWindowTest, TheOptionMenuOpensUnderItsButtonWithItsFourEntries) {
    StartedWindow();
    QPoint shownAt;
    const QStringList texts = ChooseFromOptionMenu(*window, {}, &shownAt);
    EXPECT_EQ(texts, (QStringList{"PhoneBook", "RecentCall", "AudioWizard", "CallHistory"}));
    const QWidget* button = window->Control(ctl::kOptionButton);
    // The menu's top-left is the button's bottom-left in global coordinates.
    EXPECT_EQ(shownAt, button->mapToGlobal(QPoint(0, button->height())));
    EXPECT_TRUE(platform.journal.Matching(QStringLiteral("rtc.InvokeTuningWizard")).isEmpty());
}

TEST_F(SkinWindowTest, EachOptionEntryRunsItsCommand) {
    StartedWindow();
    const struct {
        const char* item;
        const char* journalled;
    } cases[] = {{"PhoneBook", "dialog:PhoneBookDialog"},
                 {"RecentCall", "dialog:CallHistoryDialog"},
                 {"AudioWizard", "rtc.InvokeTuningWizard()"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        ChooseFromOptionMenu(*window, QString::fromLatin1(c.item));
        // Each case's journalled text differs from the others', so counting exactly one per case
        // holds without clearing the journal.
        EXPECT_EQ(platform.journal.Matching(QString::fromLatin1(c.journalled)).size(), 1);
    }
}

}  // namespace
