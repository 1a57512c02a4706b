#include "platform/rtc/core_iteration_driver.h"

#include <QSocketNotifier>
#include <algorithm>

#include "platform/memory_release.h"
#include "platform/rtc/sip_socket.h"

using std::chrono::milliseconds;

namespace {

// While something is in flight: timers of transactions and call set-up stay close to due.
constexpr milliseconds kBriskPeriod{10};
// During established calls: the media runs on its own threads and SIP messages wake the
// driver at once; the core only keeps watch (an iteration costs more during a call, and the
// call's cost is paid for as long as it lasts).
constexpr milliseconds kCallPeriod{250};
// Idle, with SIP messages waking the driver: only the core's slow timers are waited for (the
// registration's refresh, the keep-alive every 15 s), and each may fall due this much late. Each
// turn wakes the whole process, which otherwise sleeps while idle.
constexpr milliseconds kIdlePeriod{2500};
// Without every SIP socket watched, idle or in a call: a SIP message waits at most this long (an
// incoming call to ring, a hang-up to end the call).
constexpr milliseconds kUnwatchedIdlePeriod{100};
// How long a request or a message may leave a transaction open that no state shows.
constexpr milliseconds kLinger{1000};
// A SIP stack keeps a finished transaction up to 32 s (timers J and K over UDP), then frees it.
constexpr milliseconds kTransactionsEnded{33000};
// Messages that arrive together are taken in one go, up to this many iterations.
constexpr int kMostIterationsAtOnce = 4;

bool IsEstablished(linphone::Call::State state) {
    return state == linphone::Call::State::StreamsRunning ||
           state == linphone::Call::State::Paused || state == linphone::Call::State::PausedByRemote;
}

bool RegistrationUnderWay(linphone::Core& core) {
    const auto accounts = core.getAccountList();
    return std::any_of(accounts.begin(), accounts.end(), [](const auto& account) {
        return account->getState() == linphone::RegistrationState::Progress;
    });
}

// The port a SIP address names, or the one its transport defaults to.
int PortOf(const linphone::Address& address) {
    if (address.getPort() > 0) {
        return address.getPort();
    }
    return address.getTransport() == linphone::TransportType::Tls ? 5061 : 5060;
}

// The servers the accounts' registrations and calls go to: where the engine's stream
// connections lead.
std::vector<SipServerEndpoint> SipServers(linphone::Core& core) {
    std::vector<SipServerEndpoint> servers;
    const auto add = [&](const linphone::Address& address) {
        servers.push_back({address.getDomain(), PortOf(address)});
    };
    for (const auto& account : core.getAccountList()) {
        const auto params = account->getParams();
        if (const auto server = params->getServerAddress()) {
            add(*server);
        }
        for (const auto& route : params->getRoutesAddresses()) {
            add(*route);
        }
    }
    return servers;
}

bool OpensStreams(linphone::Core& core) {
    const auto transports = core.getTransports();
    return transports->getTcpPort() != 0 || transports->getTlsPort() != 0;
}

}  // namespace

CoreIterationDriver::CoreIterationDriver(std::shared_ptr<linphone::Core> core)
    : core_(std::move(core)) {
    connect(&timer_, &QTimer::timeout, this, &CoreIterationDriver::Work);
    transactionsEnded_.setSingleShot(true);
    connect(&transactionsEnded_, &QTimer::timeout, this, [] { ReturnFreedMemoryToSystem(); });
    sinceActivity_.start();
    FollowSipSockets();
    timer_.start(0);
}

CoreIterationDriver::~CoreIterationDriver() = default;

void CoreIterationDriver::Stop() {
    stopped_ = true;
    timer_.stop();
    transactionsEnded_.stop();
    sipSocket_.reset();
    connections_.clear();
}

bool CoreIterationDriver::WatchesSipSocket() const {
    return overStreams_ ? !connections_.empty() : sipSocket_ != nullptr;
}

void CoreIterationDriver::Hurry() {
    if (stopped_) {
        return;
    }
    sinceActivity_.restart();
    timer_.start(0);
}

milliseconds CoreIterationDriver::Period() const {
    return milliseconds(timer_.interval());
}

void CoreIterationDriver::OnSipTraffic() {
    sinceActivity_.restart();
    Work();
}

void CoreIterationDriver::Work() {
    if (stopped_) {
        return;
    }
    // A provider's ringing and answer often arrive together: the answer is acknowledged before
    // the dialer reacts to the ringing.
    for (int round = 0; round < kMostIterationsAtOnce; ++round) {
        core_->iterate();
        // A connection the core closed is let go of before the event loop watches it again.
        ForgetClosedConnections();
        if (!SipMessageWaits()) {
            break;
        }
    }
    const auto calls = core_->getCalls();
    if (calls.empty() == callsPresent_) {
        callsPresent_ = !calls.empty();
        emit callsPresentChanged(callsPresent_);
    }
    const milliseconds period = NextPeriod(calls);
    // What a call or a registration freed goes back to the system once the core rests, and
    // again once their last transactions have ended; so do the libraries' loading tables that
    // the start-up or a call's first use of a library read.
    const bool resting = calls.empty() && period != kBriskPeriod;
    if (resting && !resting_) {
        ReturnFreedMemoryToSystem();
        ReturnLoadingTablesToSystem();
        transactionsEnded_.start(kTransactionsEnded);
    }
    resting_ = resting;
    if (period != Period() || !timer_.isActive()) {
        timer_.start(period);
    }
}

milliseconds CoreIterationDriver::NextPeriod(
    const std::list<std::shared_ptr<linphone::Call>>& calls) {
    const bool callsSettled = std::all_of(calls.begin(), calls.end(), [](const auto& call) {
        return IsEstablished(call->getState());
    });
    if (!callsSettled || RegistrationUnderWay(*core_) ||
        milliseconds(sinceActivity_.elapsed()) < kLinger) {
        return kBriskPeriod;
    }
    if (!calls.empty()) {
        return WatchesSipSocket() ? kCallPeriod : kUnwatchedIdlePeriod;
    }
    // Idle is when the SIP socket may have been replaced (a change of transports) or a
    // connection made anew.
    FollowSipSockets();
    return WatchesSipSocket() ? kIdlePeriod : kUnwatchedIdlePeriod;
}

bool CoreIterationDriver::SipMessageWaits() const {
    if (sipSocket_ && IsReadable(static_cast<int>(sipSocket_->socket()))) {
        return true;
    }
    return std::any_of(connections_.begin(), connections_.end(),
                       [](const auto& connection) { return IsReadable(connection.first); });
}

void CoreIterationDriver::FollowSipSockets() {
    FollowUdpSocket();
    overStreams_ = OpensStreams(*core_);
    if (overStreams_) {
        FollowConnections();
    }
}

void CoreIterationDriver::FollowUdpSocket() {
    const int port = core_->getTransportsUsed()->getUdpPort();
    if (sipSocket_ && IsUdpSocketBoundTo(static_cast<int>(sipSocket_->socket()), port)) {
        return;
    }
    sipSocket_.reset();
    const int descriptor = FindUdpSocketBoundTo(port);
    if (descriptor < 0) {
        return;
    }
    sipSocket_ = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    connect(sipSocket_.get(), &QSocketNotifier::activated, this,
            &CoreIterationDriver::OnSipTraffic);
}

void CoreIterationDriver::FollowConnections() {
    servers_ = SipServers(*core_);
    ForgetClosedConnections();
    for (const int descriptor : FindStreamsConnectedTo(servers_)) {
        if (connections_.count(descriptor) != 0) {
            continue;
        }
        auto notifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
        connect(notifier.get(), &QSocketNotifier::activated, this,
                &CoreIterationDriver::OnSipTraffic);
        connections_.emplace(descriptor, std::move(notifier));
    }
}

void CoreIterationDriver::ForgetClosedConnections() {
    for (auto connection = connections_.begin(); connection != connections_.end();) {
        const bool open =
            std::any_of(servers_.begin(), servers_.end(), [&](const SipServerEndpoint& server) {
                return IsStreamConnectedTo(connection->first, server);
            });
        if (open) {
            ++connection;
            continue;
        }
        // The closed connection's notifier may be the one whose signal is being delivered.
        connection->second->setEnabled(false);
        connection->second.release()->deleteLater();
        connection = connections_.erase(connection);
    }
}
