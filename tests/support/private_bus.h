#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A D-Bus of the test's own, with a daemon of its own that anyone on it may talk to and own names
// on; the daemon is ended by its process id when the bus goes.
class PrivateBus {
  public:
    PrivateBus() = default;
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Starts the daemon and waits for its address; false when it could not be started.
    bool Start();
    QString Address() const { return address_; }

  private:
    QTemporaryDir directory_;
    QProcess daemon_;
    QString address_;
};
