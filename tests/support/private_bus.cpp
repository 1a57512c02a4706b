/*
 * Runs a private dbus-daemon for one test. It writes a session-bus config into a temporary
 * directory that listens on a unix socket there and lets any connection send, receive and own any
 * name. It then reads the address the daemon prints; the destructor kills the daemon and waits for
 * it.
 */
#include "support/private_bus.h"

#include <QFile>
#include <QTest>

namespace {

constexpr int kStartBoundMs = 20000;

}  // namespace

bool PrivateBus::Start() {
    const QString config = directory_.filePath("bus.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(QStringLiteral("<busconfig><type>session</type>"
                              "<listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                              "<policy context=\"default\"><allow send_destination=\"*\"/>"
                              "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy>"
                              "</busconfig>")
                   .arg(directory_.path())
                   .toUtf8());
    file.close();
    daemon_.start("dbus-daemon", {"--config-file=" + config, "--print-address", "--nofork"});
    // With --print-address the daemon writes its bus address as one line on stdout; qWaitFor pumps
    // the event loop until a whole line is there or 20 s pass.
    if (!daemon_.waitForStarted() ||
        !QTest::qWaitFor([this] { return daemon_.canReadLine(); }, kStartBoundMs)) {
        return false;
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    return !address_.isEmpty();
}

PrivateBus::~PrivateBus() {
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.kill();
        daemon_.waitForFinished();
    }
}
