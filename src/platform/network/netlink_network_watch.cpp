/*
 * Turns routing netlink announcements into network-change reports. The socket's notifier runs
 * DrainAnnouncements, which empties the socket and restarts the single-shot settle timer; when the
 * timer fires, Compare takes a fresh snapshot, compares it with current_ and reports any change
 * through onChange_. current_ is both what Reachable answers from and the baseline for the next
 * comparison.
 */
#include "platform/network/netlink_network_watch.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <net/route.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

namespace {

// Moving to another address comes as a burst of announcements (the old address goes, the new
// one comes, routes follow); the watch reads the outcome once the burst is over, so that a
// move is one change and not a loss and a return.
constexpr std::chrono::milliseconds kSettleTime{300};

int OpenRouteSocket() {
    // Non-blocking, so the drain loop ends when the socket is empty instead of waiting.
    const int descriptor =
        ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (descriptor < 0) {
        return -1;
    }
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    // Link, IPv4 address and IPv4 route groups only; IPv6 announcements never wake the watch.
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV4_ROUTE;
    if (::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

QStringList UsableIpv4Addresses() {
    QStringList addresses;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return addresses;
    }
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        // Only IPv4 on interfaces both up and running, not loopback; an entry with no address is
        // skipped before its family is read.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
            (flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0 || (flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        char text[INET_ADDRSTRLEN] = {};
        const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (::inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text) != nullptr) {
            addresses.append(QString::fromLatin1(text));
        }
    }
    ::freeifaddrs(list);
    // Sorted so that the same addresses compare equal whatever order the interfaces were listed
    // in.
    addresses.sort();
    return addresses;
}

// /proc/net/route: "Iface Destination Gateway Flags ..." with the destination in hex.
bool HasIpv4DefaultRoute() {
    QFile routes(QStringLiteral("/proc/net/route"));
    if (!routes.open(QIODevice::ReadOnly)) {
        return false;
    }
    routes.readLine();  // the heading
    while (!routes.atEnd()) {
        // simplified collapses the column padding to single spaces, so split gives the fields by
        // position.
        const QList<QByteArray> fields = routes.readLine().simplified().split(' ');
        if (fields.size() < 4) {
            continue;
        }
        bool ok = false;
        const unsigned flags = fields[3].toUInt(&ok, 16);
        // Only a row whose destination is zero and whose route is up counts as the default route.
        if (ok && fields[1] == "00000000" && (flags & RTF_UP) != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

NetlinkNetworkWatch::NetlinkNetworkWatch(QObject* parent)
    : QObject(parent),
      socket_(OpenRouteSocket()),
      settle_(new QTimer(this)),
      current_(ReadSnapshot()) {
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleTime);
    connect(settle_, &QTimer::timeout, this, &NetlinkNetworkWatch::Compare);
    // Without a socket no notifier is made: the watch keeps its first snapshot and never reports.
    if (socket_ >= 0) {
        notifier_ = new QSocketNotifier(socket_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this,
                &NetlinkNetworkWatch::DrainAnnouncements);
    }
}

NetlinkNetworkWatch::~NetlinkNetworkWatch() {
    delete notifier_;
    if (socket_ >= 0) {
        ::close(socket_);
    }
}

bool NetlinkNetworkWatch::Reachable() const {
    return IsReachable(current_);
}

void NetlinkNetworkWatch::Watch(std::function<void(NetworkChange)> onChange) {
    onChange_ = std::move(onChange);
}

NetworkSnapshot NetlinkNetworkWatch::ReadSnapshot() {
    return NetworkSnapshot{UsableIpv4Addresses(), HasIpv4DefaultRoute()};
}

void NetlinkNetworkWatch::DrainAnnouncements() {
    // What changed is read afresh from the system; the announcements only say when.
    char buffer[8192];
    while (::recv(socket_, buffer, sizeof buffer, 0) > 0) {
    }
    // start restarts a running timer, so a burst of announcements leads to one Compare, 300 ms
    // after its last one.
    settle_->start();
}

void NetlinkNetworkWatch::Compare() {
    const NetworkSnapshot now = ReadSnapshot();
    const std::optional<NetworkChange> change = ChangeBetween(current_, now);
    // The baseline moves even when nothing is reported, so the next comparison starts from this
    // reading.
    current_ = now;
    if (change && onChange_) {
        onChange_(*change);
    }
}
