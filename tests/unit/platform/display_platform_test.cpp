/*
 * Tests QtPlatformForSession, which takes the user's chosen platform and the Wayland and X11
 * display values and returns the Qt platform to ask for. It returns "xcb" only when nothing was
 * chosen and both displays exist; in every other case it returns empty, leaving the choice to Qt.
 */
#include <gtest/gtest.h>

#include "platform/ui/display_platform.h"

namespace {

// The user's choice, the Wayland display, the X display, and the expected answer.
struct SessionCase {
    const char* chosen;
    const char* wayland;
    const char* x11;
    const char* asked;
};

class DisplayPlatformTest : public ::testing::TestWithParam<SessionCase> {};

TEST_P(DisplayPlatformTest, AWaylandSessionWithXWaylandDrawsThroughX11UnlessTheUserChose) {
    const SessionCase& c = GetParam();
    EXPECT_EQ(QtPlatformForSession(c.chosen, c.wayland, c.x11), QByteArray(c.asked));
}

INSTANTIATE_TEST_SUITE_P(Table, DisplayPlatformTest,
                         ::testing::Values(SessionCase{"", "wayland-0", ":0", "xcb"},
                                           // Wayland alone: Qt's own choice, the only one left.
                                           SessionCase{"", "wayland-0", "", ""},
                                           SessionCase{"", "", ":0", ""},
                                           SessionCase{"", "", "", ""},
                                           SessionCase{"wayland", "wayland-0", ":0", ""},
                                           SessionCase{"offscreen", "wayland-0", ":0", ""}));

}  // namespace
