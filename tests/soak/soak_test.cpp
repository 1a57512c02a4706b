#include <malloc.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <optional>

#include "support/real_engine_window.h"
#include "support/sipp_process.h"

namespace {

using namespace std::chrono_literals;

constexpr int kCalls = 500;
// The first calls load codecs, start the media threads' pools and fill caches: the memory the
// dialer keeps is measured from here on.
constexpr int kWarmUpCalls = 50;
// The benchmark allows 200 KiB of growth over 50 calls: 4 KiB a call.
constexpr long kGrowthPerCallKiB = 4;
// The SIP stack keeps each ended call's transaction for 32 seconds (64 times its round-trip
// estimate) before it lets go of it: memory is compared once that time has passed since the
// last call and the live heap has stopped falling.
constexpr int kTransactionLifetimeMs = 32000 + 1000;
constexpr int kSettledAfterUnchangedSamples = 3;
constexpr int kSettleBoundMs = 120000;

// The memory the process's main thread holds allocated, in KiB: the window, the engine's SIP
// stack and its calls (the media threads end with each call).
long LiveHeapKiB() {
    return static_cast<long>(mallinfo2().uordblks / 1024);
}

// The resident memory of this process in KiB, after returning what the allocator holds free.
long ResidentKiB() {
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QRegularExpression rss(QStringLiteral("VmRSS:\\s+(\\d+) kB"));
    const QRegularExpressionMatch match = rss.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLong() : -1;
}

// Lets the engine run idle until the SIP stack has let go of the calls that ended by
// `sinceLastCall`: its transactions' lifetime has passed and the live heap no longer falls from
// one second to the next. Returns the live heap then, or nothing when it did not settle.
std::optional<long> SettledLiveHeapKiB(const QElapsedTimer& sinceLastCall) {
    long lowest = LiveHeapKiB();
    int unchanged = 0;
    QElapsedTimer sample;
    sample.start();
    const bool settled = QTest::qWaitFor(
        [&] {
            if (sample.elapsed() < 1000) {
                return false;
            }
            sample.restart();
            const long now = LiveHeapKiB();
            unchanged = now < lowest ? 0 : unchanged + 1;
            lowest = std::min(lowest, now);
            return sinceLastCall.elapsed() > kTransactionLifetimeMs &&
                   unchanged >= kSettledAfterUnchangedSamples;
        },
        kSettleBoundMs);
    return settled ? std::optional(lowest) : std::nullopt;
}

qsizetype Entries(const QString& directory) {
    return QDir(directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
}

qsizetype OpenDescriptors() {
    return Entries(QStringLiteral("/proc/self/fd"));
}

qsizetype Threads() {
    return Entries(QStringLiteral("/proc/self/task"));
}

// The real window on the real engine places call after call at a SIPp provider that answers
// each one; the window hangs up each call itself.
class Soak : public RealEngineWindowTest {
  protected:
    // One call from Pickup to "Call Disconnected...", or a failure saying how far it got.
    ::testing::AssertionResult PlaceOneCall(int number) {
        window->SetText(ctl::kNumberEdit, QStringLiteral("555%1").arg(number));
        Click(ctl::kPickupButton);
        if (!WaitFor([&] { return Text(ctl::kCallStatusLabel) == "Connected..."; })) {
            return ::testing::AssertionFailure()
                   << "call " << number
                   << " not answered: " << Text(ctl::kCallStatusLabel).toStdString();
        }
        Click(ctl::kHangupLoggedInButton);
        if (!WaitFor([&] { return Text(ctl::kCallStatusLabel) == "Call Disconnected..."; })) {
            return ::testing::AssertionFailure()
                   << "call " << number
                   << " not ended: " << Text(ctl::kCallStatusLabel).toStdString();
        }
        // What the fakes write down is the test's, not the dialer's: keep it from growing.
        platform.journal.Clear();
        return ::testing::AssertionSuccess();
    }
};

TEST_F(Soak, FiveHundredCallsInARowLeaveNoMemoryDescriptorOrThreadBehind) {
    SippOptions options;
    options.scenario = SippProcess::Scenario("provider_answers.xml");
    options.keys = {{"rtp_port", QString::number(FreeLoopbackUdpPort())}};
    options.bound = 900s;
    SippProcess provider(options);
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    StartWindow("alice", "secret", provider.Address());
    // What calls leave behind is measured here, not the tones before them: they play without
    // their pause, or the tones alone would take minutes.
    DialPreviewTimer(window->dialer()).setInterval(0);
    Click(ctl::kRegisterButton);
    ASSERT_TRUE(WaitFor([&] { return Text(ctl::kStatusLabel) == "Ready to call..."; }))
        << Text(ctl::kStatusLabel).toStdString() << provider.Diagnostics();

    QElapsedTimer clock;
    clock.start();
    for (int call = 1; call <= kWarmUpCalls; ++call) {
        ASSERT_TRUE(PlaceOneCall(call)) << provider.Diagnostics();
    }
    QElapsedTimer sinceLastCall;
    sinceLastCall.start();
    const std::optional<long> heapAfterWarmUp = SettledLiveHeapKiB(sinceLastCall);
    ASSERT_TRUE(heapAfterWarmUp) << "the memory did not settle after the warm-up";
    const long residentAfterWarmUp = ResidentKiB();
    const qsizetype descriptorsAfterWarmUp = OpenDescriptors();
    const qsizetype threadsAfterWarmUp = Threads();
    for (int call = kWarmUpCalls + 1; call <= kCalls; ++call) {
        ASSERT_TRUE(PlaceOneCall(call)) << provider.Diagnostics();
    }
    const auto elapsed = clock.elapsed();
    sinceLastCall.restart();

    const std::optional<long> heapAtTheEnd = SettledLiveHeapKiB(sinceLastCall);
    ASSERT_TRUE(heapAtTheEnd) << "the memory did not settle after the last call";
    const long heapGrowth = *heapAtTheEnd - *heapAfterWarmUp;
    EXPECT_LE(heapGrowth, (kCalls - kWarmUpCalls) * kGrowthPerCallKiB)
        << heapGrowth << " KiB over " << kCalls - kWarmUpCalls << " calls";
    EXPECT_LE(Threads(), threadsAfterWarmUp);
    EXPECT_LE(OpenDescriptors(), descriptorsAfterWarmUp);
    EXPECT_EQ(window->dialer().phase(), CallPhase::Idle);
    EXPECT_EQ(Text(ctl::kStatusLabel), "Ready to call...");
    std::cout << "[ SOAK     ] " << kCalls << " calls in " << elapsed << " ms; after the warm-up "
              << heapGrowth << " KiB more live heap, " << ResidentKiB() - residentAfterWarmUp
              << " KiB more resident; " << OpenDescriptors() << " descriptors, " << Threads()
              << " threads\n";
}

}  // namespace
