#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <linphone++/linphone.hh>
#include <map>
#include <memory>
#include <vector>

#include "platform/rtc/sip_socket.h"

class QSocketNotifier;

// Runs the core's work from the Qt event loop of the thread that created the driver, so every
// engine callback arrives on that thread. The core is worked as often as it needs: at once when
// a SIP message arrives or the dialer has asked it for something, briskly while a call is being
// set up, a registration is under way or a transaction may still be open, a few times a second
// while calls are established, and seldom when idle, where the core's own timers (registration
// refreshes, keep-alives) fire up to one idle period late.
// When the core comes to rest it hands the memory freed meanwhile back to the system.
class CoreIterationDriver : public QObject {
    Q_OBJECT
  public:
    explicit CoreIterationDriver(std::shared_ptr<linphone::Core> core);
    ~CoreIterationDriver() override;

    void Stop();
    // The dialer asked the core for something it does on its next iteration: iterate at the
    // next turn of the event loop and stay brisk for a while.
    void Hurry();

    // The pause before the next iteration, as it stands.
    std::chrono::milliseconds Period() const;
    // Whether a SIP message wakes the driver at once (otherwise it waits for the next period):
    // the UDP SIP socket is watched, or over TCP and TLS the connections to the provider.
    bool WatchesSipSocket() const;

  signals:
    // The core came to hold a call, or let go of its last one.
    void callsPresentChanged(bool present);

  private:
    void OnSipTraffic();
    void Work();
    std::chrono::milliseconds NextPeriod(const std::list<std::shared_ptr<linphone::Call>>& calls);
    bool SipMessageWaits() const;
    void FollowSipSockets();
    void FollowUdpSocket();
    // The core makes its connections to the provider when it needs them and makes them anew
    // when they break: each one found open is watched until it closes.
    void FollowConnections();
    void ForgetClosedConnections();

    std::shared_ptr<linphone::Core> core_;
    QTimer timer_;
    QTimer transactionsEnded_;
    std::unique_ptr<QSocketNotifier> sipSocket_;
    std::vector<SipServerEndpoint> servers_;
    std::map<int, std::unique_ptr<QSocketNotifier>> connections_;  // by descriptor
    bool overStreams_ = false;  // SIP goes over TCP or TLS connections, not UDP
    QElapsedTimer sinceActivity_;
    bool callsPresent_ = false;
    bool resting_ = false;  // idle: no call, nothing in flight
    bool stopped_ = false;
};
