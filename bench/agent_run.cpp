/*
 * Drives one measured run of one user agent against a SIPp provider. The provider is started
 * first, then the agent process, and the run waits for the first REGISTER the provider grants
 * before it reads the start-up figures. Next comes either a day's run of back-to-back calls and
 * refreshes, or the idle window, one long call and a series of short calls, each step adding to
 * the same RunFigures and writing any failure into its problems. Call set-up and tear-down come
 * from the provider's message trace, which is parsed again only when it has grown. Dial and
 * hang-up moments come either from the agent's own output lines or from when the commands were
 * sent.
 */
#include "agent_run.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <tuple>

#include "dialer_options.h"
#include "process_probe.h"
#include "sip_trace.h"
#include "sound_length.h"
#include "support/rtp_receiver.h"
#include "support/sipp_process.h"
#include "wall_clock.h"

using namespace std::chrono_literals;

namespace {

// The number that the one long call and every short call dial by default.
const QString kNumber = QStringLiteral("5551234");
// A day's calls go to a one-digit number: its tone preview is short.
const QString kDayNumber = QStringLiteral("5");
// The day's calls before its memory, threads and descriptors are first read.
constexpr int kDayWarmUpCalls = 50;
// One account is handed both to the provider's scenario keys and to the agent's setup, so the
// agent registers with the same user and password the provider is given.
const QString kUser = QStringLiteral("alice");
const QString kPassword = QStringLiteral("s3cret");
// The longest wait for the first granted registration; the wait also ends early if the agent
// process exits.
constexpr std::chrono::milliseconds kRegistrationBound = 30s;
// What the provider grants a registration outside a day's run.
constexpr std::chrono::seconds kUsualExpiry = 600s;
// The bound for each step of a call to show in the trace: the ACK after dialling, and the BYE's
// answer after hanging up.
constexpr std::chrono::milliseconds kCallStepBound = 30s;
// The time the agent gets to exit after its quit command before it is killed.
constexpr std::chrono::milliseconds kQuitBound = 15s;
// A SIP stack keeps a finished call's transactions for up to 32 s (timers J and M over UDP):
// memory read sooner counts them as growth.
constexpr std::chrono::milliseconds kTransactionsLinger = 35s;
// Left to a call's media threads to start before its CPU is measured.
constexpr std::chrono::milliseconds kMediaSettles = 1s;
// Left past the ringback's playing time for the ringback's own start and end.
constexpr std::chrono::milliseconds kRingbackMargin = 1s;

// Turns wall-clock microsecond differences into milliseconds: 2500 gives 2.5.
double Millis(qint64 micros) {
    return static_cast<double>(micros) / 1000.0;
}

// The state of one run: the agent process, its provider, the moments seen so far and the figures
// built from them. The agent and settings are borrowed, so they must outlive the run.
class AgentRun {
  public:
    AgentRun(const UserAgent& agent, const RunSettings& settings)
        : agent_(agent), settings_(settings) {}
    // Ending the agent here as well means a run that returns early, or is destroyed on any path,
    // still asks a running agent to quit.
    ~AgentRun() { EndAgent(); }

    RunFigures Measure();

  private:
    bool StartProvider();
    bool StartAgent();
    void MeasureIdle();
    void MeasureOneCall();
    void MeasureShortCalls();
    void MeasureDay();
    void CollectCallFigures();

    bool PlaceCall(const QString& number = kNumber);
    bool EndCall();
    double CpuPercentOver(std::chrono::milliseconds window);
    // CPU in per cent of a core and wake-ups a second over the idle window; with --keep, the
    // threads that woke are named on standard error.
    std::pair<double, double> MeasureIdleWindow();
    void ReadAgentOutput();
    const std::vector<CallMoments>& Calls();
    bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound);
    void Problem(const QString& what) { figures_.problems << what; }
    void EndAgent();

    // Borrowed from the caller; MeasureOneRun keeps both alive for the whole run.
    const UserAgent& agent_;
    const RunSettings& settings_;
    // The agent's working files and logs; the directory is removed with the run unless --keep
    // asked for it to stay.
    QTemporaryDir work_;
    // Where the far end takes the calls' RTP, as a far end on a network would: sent to a port
    // nobody listens on, each packet would cost the sender an ICMP error on loopback.
    RtpReceiver media_;
    std::unique_ptr<SippProcess> provider_;
    QProcess process_;
    // Wall-clock microseconds taken just before the process starts; every start-up figure counts
    // from it.
    qint64 spawned_ = 0;
    // Moments in microseconds, by call index: the nth entry pairs with the nth call in the trace.
    // PlaceCall and EndCall fill them from the commands sent, or ReadAgentOutput fills them from
    // the agent's own reports.
    std::vector<qint64> dialMoments_;
    std::vector<qint64> hangUpMoments_;
    // Dial failures the agent reported; PlaceCall compares this against the count it had before
    // dialling.
    int dialsFailed_ = 0;
    // Standard output already received but not yet ended by a newline.
    QByteArray unreadOutput_;
    // The trace's size when calls_ was last parsed; starting at -1 makes the first Calls() parse.
    int traceSize_ = -1;
    std::vector<CallMoments> calls_;
    RunFigures figures_;
};

// The provider must run before the agent starts, because the agent is prepared with the provider's
// address. Each step below records its own problems, and the run goes on past most of them.
RunFigures AgentRun::Measure() {
    // If either start fails, its reason is already in problems and every figure stays empty.
    if (!StartProvider() || !StartAgent()) {
        return figures_;
    }
    std::optional<qint64> registered;
    WaitFor(
        [&] {
            // The whole trace is parsed on each poll. The granted moment is in the same
            // microseconds as spawned_; for example, 1,234,000 µs after the spawn gives 1234 ms
            // below.
            registered = FirstRegistrationGranted(ParseSippTrace(provider_->Messages()));
            return registered.has_value() || process_.state() == QProcess::NotRunning;
        },
        kRegistrationBound);
    if (!registered) {
        Problem(QStringLiteral("did not register"));
        return figures_;
    }
    figures_.startToRegisteredMs = Millis(*registered - spawned_);
    // This share covers everything since the process started, so it is read right after
    // registration, before any later step adds to it.
    const ProcessorShare share = ReadProcessorShare(process_.processId());
    figures_.startUpCpuMs = share.cpuMs;
    figures_.startUpWaitedMs = share.waitedMs;
    figures_.startToWindowMappedMs = agent_.StartToWindowMappedMs(spawned_);
    figures_.startToLoginShownMs = agent_.StartToLoginShownMs(spawned_);
    // A day's run takes the place of the idle, call and short-call figures: none of those is
    // taken.
    if (settings_.dayCalls > 0) {
        MeasureDay();
        EndAgent();
        return figures_;
    }
    // The idle figures come first, while no call has yet run; the short calls are skipped if
    // anything before them recorded a problem.
    MeasureIdle();
    MeasureOneCall();
    MeasureShortCalls();
    EndAgent();
    CollectCallFigures();
    return figures_;
}

bool AgentRun::StartProvider() {
    SippOptions options;
    options.scenario = QStringLiteral(NORVEXA_BENCH_SCENARIOS "/provider.xml");
    // In a day's run the provider grants only dayExpiry (1 s by default), so refreshes come as
    // often as calls.
    const auto expiry = settings_.dayCalls > 0 ? settings_.dayExpiry : kUsualExpiry;
    // The far end's media goes to media_'s port, so RTP sent by the agent reaches a listener.
    options.keys = {{"user", kUser},
                    {"password", kPassword},
                    {"rtp_port", QString::number(media_.Port())},
                    {"expires", QString::number(expiry.count())}};
    // The provider's own time limit is sized from the run. With the defaults: 10 + 10 + 4 × 3 = 32
    // s of windows, plus 120 s, plus 50 short calls × 10 s, gives 652 s.
    const auto windows = settings_.idleWindow + settings_.callWindow + 4 * settings_.settle;
    options.port = agent_.ProviderPort();
    options.bound = std::chrono::duration_cast<std::chrono::seconds>(
        windows + 120s + settings_.shortCalls * 10s + settings_.dayCalls * 10s);
    provider_ = std::make_unique<SippProcess>(options);
    if (!provider_->Start()) {
        Problem(QStringLiteral("SIPp did not start: ") +
                QString::fromStdString(provider_->Diagnostics()));
        return false;
    }
    return true;
}

bool AgentRun::StartAgent() {
    // With --keep the temporary directory survives the run, and its path is printed so the logs
    // can be found.
    if (settings_.keepWorkDirectories) {
        work_.setAutoRemove(false);
        std::fprintf(stderr, "  %s works in %s\n", qPrintable(agent_.Name()),
                     qPrintable(work_.path()));
    }
    agent_.Prepare(
        AgentSetup{work_.path(), provider_->Address(), kUser, kPassword, settings_.accountService},
        process_);
    // An agent that reports its own moments has its output read line by line as it arrives. Any
    // other agent's output goes to a log file, and its moments are the moments its commands were
    // sent.
    if (agent_.ReportsItsOwnMoments()) {
        QObject::connect(&process_, &QProcess::readyReadStandardOutput,
                         [this] { ReadAgentOutput(); });
    } else {
        process_.setStandardOutputFile(work_.filePath("output.log"));
    }
    process_.setStandardErrorFile(work_.filePath("errors.log"));
    agent_.Starting();
    figures_.loadAtStart = LoadAverage();
    // Taken just before start(), so the start-up figures include creating the process.
    spawned_ = WallMicros();
    process_.start();
    // The process gets 10 s to be running; otherwise the run stops with the error as its problem.
    if (!process_.waitForStarted(10000)) {
        Problem(QStringLiteral("could not start: ") + process_.errorString());
        return false;
    }
    return true;
}

// The agent is turned away and left to settle before the idle window. Memory is read only after
// the window, so the idle figures are for a process at rest.
void AgentRun::MeasureIdle() {
    agent_.TurnAway();
    QTest::qWait(static_cast<int>(std::chrono::milliseconds(settings_.settle).count()));
    std::tie(figures_.idleCpuPercent, figures_.idleWakeUpsPerSecond) = MeasureIdleWindow();
    const MemoryUse memory = ReadMemoryUse(process_.processId());
    figures_.peakKiB = static_cast<double>(memory.peakKiB);
    figures_.residentIdleKiB = static_cast<double>(memory.residentKiB);
    figures_.anonymousIdleKiB = static_cast<double>(memory.anonymousKiB);
    figures_.processes = memory.processes;
}

// A call that is not set up leaves both call figures empty, and its problem is already recorded.
void AgentRun::MeasureOneCall() {
    if (!PlaceCall()) {
        return;
    }
    QTest::qWait(static_cast<int>(kMediaSettles.count()));
    // The call's first seconds (media set-up, the ringback's player closing as the call
    // connects) are measured apart, and the call's own cost once only the call runs.
    const auto ringback = WavPlayingTime(QStringLiteral(NORVEXA_BENCH_RINGBACK));
    if (!ringback) {
        Problem(QStringLiteral("could not read the ringback's length"));
    } else {
        // The call's start window ends one margin after the ringback should have stopped. That
        // moment is the ACK plus the ringback's length plus 1 s, in microseconds: with a 9 s
        // ringback, 10,000,000 µs after the ACK.
        const qint64 ringbackEnded =
            Calls().back().ack + (*ringback + kRingbackMargin).count() * 1000;
        // The time from now until then; kMediaSettles and the set-up have already used part of it.
        const auto untilThen = std::chrono::milliseconds((ringbackEnded - WallMicros()) / 1000);
        // If that moment has already passed, callStartCpuPercent stays empty and the call window
        // starts at once.
        if (untilThen > 0ms) {
            figures_.callStartCpuPercent = CpuPercentOver(untilThen);
        }
    }
    figures_.callCpuPercent = CpuPercentOver(settings_.callWindow);
    EndCall();
}

// After any earlier problem the short calls are not measured, so growth and counts never come from
// a broken run.
void AgentRun::MeasureShortCalls() {
    if (figures_.problems.size() > 0) {
        return;
    }
    QTest::qWait(static_cast<int>(std::chrono::milliseconds(settings_.settle).count()));
    const MemoryUse before = ReadMemoryUse(process_.processId());
    // Only calls placed from here on count as short calls; the long call before them is already in
    // the trace.
    const std::size_t callsBefore = Calls().size();
    for (int call = 0; call < settings_.shortCalls; ++call) {
        // The first call that fails stops the series; its problem is recorded by PlaceCall or
        // EndCall.
        if (!PlaceCall() || !EndCall()) {
            break;
        }
    }
    agent_.TurnAway();
    // Memory is read no sooner than the transactions' linger time, so finished calls' transactions
    // do not show as growth.
    QTest::qWait(static_cast<int>(
        std::max(std::chrono::milliseconds(settings_.settle), kTransactionsLinger).count()));
    const MemoryUse after = ReadMemoryUse(process_.processId());
    figures_.residentGrowthKiB = static_cast<double>(after.residentKiB - before.residentKiB);
    // What a call leaves running costs for the rest of the day.
    std::tie(figures_.idleAfterCallsCpuPercent, figures_.idleAfterCallsWakeUpsPerSecond) =
        MeasureIdleWindow();
    // A call counts only if the trace shows it complete; a series that broke off counts fewer.
    for (std::size_t index = callsBefore; index < Calls().size(); ++index) {
        figures_.shortCallsCompleted += Calls()[index].Completed() ? 1 : 0;
    }
}

// How often, in calls, the day's end checks the refreshes: reading them parses the whole trace.
constexpr int kDayRefreshCheckEvery = 20;

void AgentRun::MeasureDay() {
    DayFigures day;
    const qint64 start = WallMicros();
    const std::size_t callsBefore = Calls().size();
    MemoryUse warm;
    // The day is as many refreshes as calls: with the shortest grant SIP has (1 s) the refreshes
    // are the slower count, and the calls go on until they are done too.
    const auto dayDone = [&](int call) {
        return call >= settings_.dayCalls && call % kDayRefreshCheckEvery == 0 &&
               RegistrationsGranted(ParseSippTrace(provider_->Messages())) - 1 >=
                   settings_.dayCalls;
    };
    for (int call = 0; !dayDone(call); ++call) {
        // A day that ends before the 50th call never takes this reading, and its warm-up figures
        // stay default-constructed. The 35 s wait here lets refreshes go on without calls.
        if (call == kDayWarmUpCalls) {
            // Read at rest, as at the end: the calls' threads and transactions gone.
            QTest::qWait(static_cast<int>(kTransactionsLinger.count()));
            warm = ReadMemoryUse(process_.processId());
        }
        // Every call of the day dials the short number; the first failure ends the day, with its
        // problem already recorded.
        if (!PlaceCall(kDayNumber) || !EndCall()) {
            break;
        }
    }
    // Waited for the same reason as the warm-up reading, so the two memory readings compare like
    // with like.
    QTest::qWait(static_cast<int>(kTransactionsLinger.count()));
    const MemoryUse end = ReadMemoryUse(process_.processId());
    for (std::size_t index = callsBefore; index < Calls().size(); ++index) {
        day.callsCompleted += Calls()[index].Completed() ? 1 : 0;
    }
    day.refreshes = RegistrationsGranted(ParseSippTrace(provider_->Messages())) - 1;
    // Wall-clock microseconds over 60e6 give minutes: 150,000,000 µs is 2.5.
    day.minutes = static_cast<double>(WallMicros() - start) / 60e6;
    day.residentAfterWarmUpKiB = warm.residentKiB;
    day.residentAtEndKiB = end.residentKiB;
    day.anonymousAfterWarmUpKiB = warm.anonymousKiB;
    day.anonymousAtEndKiB = end.anonymousKiB;
    day.threadsAfterWarmUp = warm.threads;
    day.threadsAtEnd = end.threads;
    day.descriptorsAfterWarmUp = warm.descriptors;
    day.descriptorsAtEnd = end.descriptors;
    figures_.day = day;
}

bool AgentRun::PlaceCall(const QString& number) {
    // The new call's index is the count of dial moments before it, so it relies on the trace
    // listing calls in dialling order, one dial moment per call.
    const std::size_t call = dialMoments_.size();
    const int failedBefore = dialsFailed_;
    const qint64 dialled =
        agent_.Perform(process_, agent_.DialCommand(number, provider_->Address()));
    if (!agent_.ReportsItsOwnMoments()) {
        dialMoments_.push_back(dialled);
    }
    const bool answered = WaitFor(
        [&] {
            // Set-up ends on a reported dial failure, or once this call's dial moment exists and
            // the trace's call at the same index carries an ACK.
            return dialsFailed_ > failedBefore ||
                   (dialMoments_.size() > call && Calls().size() > call && Calls()[call].ack);
        },
        kCallStepBound);
    if (!answered || dialsFailed_ > failedBefore) {
        // Calls are numbered from 1 in problems.
        Problem(QStringLiteral("call %1 was not set up").arg(call + 1));
        return false;
    }
    return true;
}

bool AgentRun::EndCall() {
    // Indexed like PlaceCall, from the hang-up moments: the nth hang-up pairs with the nth call in
    // the trace.
    const std::size_t call = hangUpMoments_.size();
    const qint64 pressed = agent_.Perform(process_, agent_.HangUpCommand());
    if (!agent_.ReportsItsOwnMoments()) {
        hangUpMoments_.push_back(pressed);
    }
    // The call is ended once the trace shows its BYE answered (byeOk).
    if (!WaitFor([&] { return Calls().size() > call && Calls()[call].byeOk; }, kCallStepBound)) {
        Problem(QStringLiteral("call %1 was not hung up").arg(call + 1));
        return false;
    }
    return true;
}

// Each figure needs both of its moments, so a call missing either one is left out, and the three
// lists can be shorter than the calls.
void AgentRun::CollectCallFigures() {
    const std::vector<CallMoments>& calls = Calls();
    for (std::size_t index = 0; index < calls.size(); ++index) {
        const CallMoments& call = calls[index];
        if (index < dialMoments_.size() && call.invite) {
            figures_.dialToInviteMs.push_back(Millis(call.invite - dialMoments_[index]));
        }
        if (call.ok && call.ack) {
            figures_.okToAckMs.push_back(Millis(call.ack - call.ok));
        }
        if (index < hangUpMoments_.size() && call.bye) {
            figures_.hangUpToByeMs.push_back(Millis(call.bye - hangUpMoments_[index]));
        }
    }
}

// The elapsed time is measured rather than taken from the window, since the wait can overrun.
// Reading the CPU counts as nanoseconds, 50,000,000 ns over 10,000,000 µs elapsed gives 5 / 10 =
// 0.5 % of a core.
double AgentRun::CpuPercentOver(std::chrono::milliseconds window) {
    const ThreadCpu before = ReadThreadCpu(process_.processId());
    const qint64 start = WallMicros();
    QTest::qWait(static_cast<int>(window.count()));
    const ThreadCpu after = ReadThreadCpu(process_.processId());
    const qint64 elapsed = WallMicros() - start;
    if (settings_.keepWorkDirectories) {
        for (const auto& [tid, spent] : PerThreadBetween(before, after)) {
            if (spent > 0) {
                std::fprintf(stderr, "  cpu over %lld ms: thread %lld (%s) %.3f %%\n",
                             static_cast<long long>(window.count()), static_cast<long long>(tid),
                             qPrintable(ThreadName(tid)),
                             static_cast<double>(spent) / static_cast<double>(elapsed) / 10.0);
            }
        }
    }
    return static_cast<double>(CpuBetween(before, after)) / static_cast<double>(elapsed) / 10.0;
}

// Context switches are read around the CPU window. For example, 200 switches over 10.0 s give 20
// wake-ups a second.
std::pair<double, double> AgentRun::MeasureIdleWindow() {
    const ThreadSwitches before = ReadThreadSwitches(process_.processId());
    const qint64 start = WallMicros();
    const double cpu = CpuPercentOver(settings_.idleWindow);
    const ThreadSwitches after = ReadThreadSwitches(process_.processId());
    const double seconds = static_cast<double>(WallMicros() - start) / 1e6;
    if (settings_.keepWorkDirectories) {
        for (const auto& [tid, woke] : PerThreadBetween(before, after)) {
            if (woke > 0) {
                std::fprintf(stderr, "  idle: thread %lld (%s) woke %lld times\n",
                             static_cast<long long>(tid), qPrintable(ThreadName(tid)),
                             static_cast<long long>(woke));
            }
        }
    }
    return {cpu, static_cast<double>(SwitchesBetween(before, after)) / seconds};
}

void AgentRun::ReadAgentOutput() {
    // Output can arrive in pieces: only complete lines are taken, and any tail stays buffered
    // until its newline comes.
    unreadOutput_.append(process_.readAllStandardOutput());
    for (qsizetype end = unreadOutput_.indexOf('\n'); end >= 0; end = unreadOutput_.indexOf('\n')) {
        // A line is a word, a moment and sometimes a value. A missing field reads as an empty
        // value and parses as 0, and a word not listed below is dropped.
        const QList<QByteArray> words = unreadOutput_.left(end).trimmed().split(' ');
        unreadOutput_.remove(0, end + 1);
        const QByteArray what = words.value(0);
        const qint64 moment = words.value(1).toLongLong();
        if (what == dialer_report::kDialled) {
            dialMoments_.push_back(moment);
            // A dial report also carries the tone preview's duration as its third word.
            figures_.previewMs.push_back(words.value(2).toDouble());
        } else if (what == dialer_report::kDialFailed) {
            ++dialsFailed_;
        } else if (what == dialer_report::kHungUp) {
            hangUpMoments_.push_back(moment);
        } else if (what == dialer_report::kMain) {
            figures_.startToMainMs = Millis(moment - spawned_);
        } else if (what == dialer_report::kPainted) {
            figures_.startToPaintedMs = Millis(moment - spawned_);
        } else if (what == dialer_report::kInitialised) {
            figures_.startToInitialisedMs = Millis(moment - spawned_);
        }
    }
}

// The trace is parsed again only when its size has changed. The reference returned is to calls_,
// which the next parse replaces.
const std::vector<CallMoments>& AgentRun::Calls() {
    const QString text = provider_->Messages();
    if (text.size() != traceSize_) {
        traceSize_ = static_cast<int>(text.size());
        calls_ = CallsInTrace(ParseSippTrace(text));
    }
    return calls_;
}

bool AgentRun::WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound) {
    // Qt events are processed while waiting, so the agent's output is read, and its moments
    // recorded, during every wait. Returns whether the condition came true in time.
    return QTest::qWaitFor(condition, static_cast<int>(bound.count()));
}

void AgentRun::EndAgent() {
    // Nothing to do after a failed start or once the agent has exited, which also makes the
    // destructor's second call harmless.
    if (process_.state() == QProcess::NotRunning) {
        return;
    }
    agent_.Perform(process_, agent_.QuitCommand());
    // Closing stdin after the quit command lets an agent that reads commands from it see the end
    // of its input.
    process_.closeWriteChannel();
    if (!process_.waitForFinished(static_cast<int>(kQuitBound.count()))) {
        Problem(QStringLiteral("did not quit; killed"));
        // A killed agent gets 5 more seconds to be reaped.
        process_.kill();
        process_.waitForFinished(5000);
    }
}

}  // namespace

// The first field of /proc/loadavg, or "unknown" where the file can't be opened.
QString LoadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(' ', 0, 0)
                                          : QStringLiteral("unknown");
}

RunFigures MeasureOneRun(const UserAgent& agent, const RunSettings& settings) {
    // The run lives only for this call; its destructor ends the agent if it is still running.
    AgentRun run(agent, settings);
    return run.Measure();
}
