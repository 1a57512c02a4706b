#pragma once

#include <QObject>
#include <chrono>

#include "platform/network/network_snapshot.h"
#include "platform/network/network_watch.h"

class QSocketNotifier;
class QTimer;

// The machine's network as the kernel announces it: a routing netlink socket wakes the watch
// when a link, an IPv4 address or an IPv4 route changes, and the watch then reads the addresses
// and the default route again. Nothing is polled.
class NetlinkNetworkWatch : public QObject, public INetworkWatch {
    Q_OBJECT
  public:
    explicit NetlinkNetworkWatch(QObject* parent = nullptr);
    ~NetlinkNetworkWatch() override;

    bool Reachable() const override;
    void Watch(std::function<void(NetworkChange)> onChange) override;

    // The addresses and default route as the system has them now.
    static NetworkSnapshot ReadSnapshot();

  private:
    void DrainAnnouncements();
    void Compare();

    int socket_ = -1;
    QSocketNotifier* notifier_ = nullptr;  // a child of the watch
    QTimer* settle_ = nullptr;             // a child of the watch
    NetworkSnapshot current_;
    std::function<void(NetworkChange)> onChange_;
};
