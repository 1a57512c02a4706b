/*
 * Decides whether to force Qt's X11 platform, then sets or clears QT_QPA_PLATFORM.
 */
#include "platform/ui/display_platform.h"

#include <QtGlobal>

namespace {

constexpr char kPlatformVariable[] = "QT_QPA_PLATFORM";

}  // namespace

QByteArray QtPlatformForSession(const QByteArray& chosenPlatform, const QByteArray& waylandDisplay,
                                const QByteArray& x11Display) {
    // Only a session with both WAYLAND_DISPLAY and DISPLAY and no user choice gets xcb; an empty
    // DISPLAY, say, yields empty.
    if (!chosenPlatform.isEmpty() || waylandDisplay.isEmpty() || x11Display.isEmpty()) {
        return {};
    }
    return QByteArrayLiteral("xcb");
}

bool RequestDisplayPlatform() {
    const QByteArray platform = QtPlatformForSession(
        qgetenv(kPlatformVariable), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"));
    return !platform.isEmpty() && qputenv(kPlatformVariable, platform);
}

void WithdrawDisplayPlatform() {
    qunsetenv(kPlatformVariable);
}
