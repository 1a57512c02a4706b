/*
 * Drives an installed dialer through a desktop as a person would. The program comes from the Exec
 * line of the installed desktop entry. Prepare saves a login under the work directory and points
 * the process at the desktop's display and sound server. Windows are told apart only by size: the
 * mapped windows give the start-up timings and the handset's position, to which Perform adds fixed
 * control rectangles to click and type.
 */
#include "installed_dialer.h"

#include <QDir>
#include <QFile>
#include <QRect>
#include <QSettings>
#include <QTest>

#include "ui/main_layout.h"
#include "ui/skin/dialog_skin_layout.h"
#include "wall_clock.h"
#include "x_desktop.h"

namespace {

// Where the handset's controls are, in its own coordinates (src/ui/main_layout.cpp).
constexpr QRect kNumberEdit(42, 176, 203, 21);
constexpr QRect kClearButton(24, 234, 72, 20);
constexpr QRect kPickupButton(24, 257, 86, 38);
constexpr QRect kHangUpButton(176, 255, 88, 40);
constexpr QRect kCloseButton(227, 24, 17, 12);
constexpr QSize kHandset(kDialerWindowWidth, kDialerWindowHeight);
constexpr QSize kLoginDialog(288, 329);  // its skin picture
constexpr quint16 kDefaultSipPort = 5060;
// A person reads the window before dialling again: the benchmark learns of the last call's end
// from the far end's trace, which the dialer may not have finished showing yet.
constexpr int kReactionMs = 300;

// The first word of the first Exec line, so arguments are dropped: "Exec=phone %u" gives "phone".
// Empty when the file cannot be read or has no Exec line.
QString DesktopEntryExec(const QString& entry) {
    QFile file(entry);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("Exec=")) {
            return QString::fromUtf8(line.mid(5)).section(QLatin1Char(' '), 0, 0);
        }
    }
    return {};
}

}  // namespace

InstalledDialer::InstalledDialer(QString prefix, XDesktop& desktop, bool headset)
    : prefix_(std::move(prefix)), desktop_(desktop), headset_(headset) {}

bool InstalledDialer::Installed() const {
    // An empty prefix, or a desktop entry whose program does not exist, means not installed.
    return !prefix_.isEmpty() && QFile::exists(DesktopEntryProgram());
}

QString InstalledDialer::DesktopEntryProgram() const {
    const QString name =
        DesktopEntryExec(prefix_ + "/share/applications/norvexa-softphone.desktop");
    return name.isEmpty() ? QString() : prefix_ + "/bin/" + name;
}

void InstalledDialer::Prepare(const AgentSetup& setup, QProcess& process) const {
    QProcessEnvironment environment = AgentEnvironment(setup.workDirectory);
    // The login a provider provisions, saved: the dialer starts with it filled in.
    QSettings settings(QDir(setup.workDirectory).filePath("config/Tavro/SoftPhone.ini"),
                       QSettings::IniFormat);
    settings.setValue("UserName", setup.user);
    settings.setValue("Password1", setup.password);
    settings.setValue("SIPIP", setup.provider);
    settings.setValue("Save", "Y");
    settings.sync();
    if (headset_) {
        QSettings engine(
            QDir(setup.workDirectory).filePath("data/Tavro/SoftPhone/engine/engine.ini"),
            QSettings::IniFormat);
        engine.setValue("Devices/Headset", "Y");
        engine.sync();
    }
    // Removed so the dialer draws on the desktop's DISPLAY.
    environment.remove("QT_QPA_PLATFORM");
    environment.insert("DISPLAY", desktop_.Display());
    environment.insert("PULSE_SERVER", desktop_.SoundServer());
    environment.insert("PATH", prefix_ + "/bin:" + environment.value("PATH"));
    process.setProcessEnvironment(environment);
    process.setProgram(DesktopEntryProgram());
    process.setArguments({});
}

QByteArray InstalledDialer::DialCommand(const QString& number, const QString& /*provider*/) const {
    return "dial " + number.toUtf8();
}

quint16 InstalledDialer::ProviderPort() const {
    const QString domain = QStringLiteral(NORVEXA_BENCH_SIP_DOMAIN);
    const int colon = domain.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? kDefaultSipPort : domain.mid(colon + 1).toUShort();
}

void InstalledDialer::Starting() const {
    desktop_.ForgetWindows();
    // Called before the start: the login dialog's window is recognised by its size and clicked at
    // the centre of the first skin button.
    desktop_.ClickWhenMapped(kLoginDialog, login_skin::kButtons[0].rect.center());
}

void InstalledDialer::TurnAway() const {
    // A focused handset blinks its number box's caret, twice a second: the dialer idles beside
    // the user's other work.
    desktop_.FocusElsewhere();
}

// Takes the first mapped window of exactly this size and returns its moment minus the spawn
// moment, in milliseconds; e.g. 250,000 µs gives 250. Nothing when no window had that size.
std::optional<double> InstalledDialer::StartToMappedMs(QSize size, qint64 spawned) const {
    for (const XDesktop::MappedWindow& window : desktop_.MappedWindows()) {
        if (window.size == size) {
            return static_cast<double>(window.micros - spawned) / 1000.0;
        }
    }
    return std::nullopt;
}

std::optional<double> InstalledDialer::StartToWindowMappedMs(qint64 spawned) const {
    return StartToMappedMs(kHandset, spawned);
}

std::optional<double> InstalledDialer::StartToLoginShownMs(qint64 spawned) const {
    return StartToMappedMs(kLoginDialog, spawned);
}

// A control's screen point is the handset's origin plus the control's centre; before the handset
// is mapped, it is the centre alone.
QPoint InstalledDialer::OnHandset(const QRect& control) const {
    for (const XDesktop::MappedWindow& window : desktop_.MappedWindows()) {
        if (window.size == kHandset) {
            return window.position + control.center();
        }
    }
    return control.center();
}

qint64 InstalledDialer::Perform(QProcess& /*process*/, const QByteArray& command) const {
    if (command.startsWith("dial ")) {
        // Waits before dialling, as kReactionMs explains, then clicks the number box, clears it
        // and clicks the box again before typing the number.
        QTest::qWait(kReactionMs);
        desktop_.FocusFollowsPointer();
        desktop_.Click(OnHandset(kNumberEdit));
        desktop_.Click(OnHandset(kClearButton));
        desktop_.Click(OnHandset(kNumberEdit));
        desktop_.Type(QString::fromUtf8(command.mid(5)));
        // Taken before the Pickup click, so the figure includes the click itself.
        const qint64 moment = WallMicros();
        desktop_.Click(OnHandset(kPickupButton));
        return moment;
    }
    const qint64 moment = WallMicros();
    // "hangup" clicks the hang-up button; any other command clicks the close button.
    desktop_.Click(OnHandset(command == "hangup" ? kHangUpButton : kCloseButton));
    return moment;
}
