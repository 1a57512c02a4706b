#pragma once

#include <QStringList>
#include <chrono>
#include <optional>
#include <vector>

#include "platform/provider_config.h"
#include "user_agents.h"

struct RunSettings {
    int shortCalls = 50;
    std::chrono::seconds idleWindow{10};  // CPU is measured over this long when idle
    std::chrono::seconds callWindow{10};  // and over this long in a call
    std::chrono::seconds settle{3};       // left to the agent after start-up and calls
    WebEndpoint accountService;           // the dialer's balance service, on 127.0.0.1
    bool keepWorkDirectories = false;     // keep each agent's files and output for a look
    // A day in a few minutes, instead of the figures above: this many calls back to back while
    // the registration, granted for `dayExpiry` at a time, is refreshed again and again.
    int dayCalls = 0;
    std::chrono::seconds dayExpiry{1};
};

// What a day of calls and refreshes left behind: after a warm-up, and at its end.
struct DayFigures {
    int callsCompleted = 0;
    int refreshes = 0;  // REGISTERs granted after the first
    double minutes = 0;
    qint64 residentAfterWarmUpKiB = 0;
    qint64 residentAtEndKiB = 0;
    // The program's own (anonymous) part of it: the rest is code and the sound server's shared
    // memory pool, whose pages count as the client first touches them.
    qint64 anonymousAfterWarmUpKiB = 0;
    qint64 anonymousAtEndKiB = 0;
    int threadsAfterWarmUp = 0;
    int threadsAtEnd = 0;
    int descriptorsAfterWarmUp = 0;
    int descriptorsAtEnd = 0;
};

// The figures of one run of one user agent, from SIPp's trace and /proc; a figure the run
// could not take stays empty, and the reason is in `problems`.
struct RunFigures {
    std::optional<double> startToRegisteredMs;
    std::optional<double> startToWindowMappedMs;  // the main window mapped on the X server
    std::optional<double> startToLoginShownMs;    // the login dialog mapped (and clicked)
    QString loadAtStart;                          // the machine's 1-minute load average
    std::optional<double> startUpCpuMs;           // CPU used by all threads until registered
    std::optional<double> startUpWaitedMs;       // the main thread's wait for a processor till then
    std::optional<double> startToMainMs;         // the dialer's libraries loaded
    std::optional<double> startToPaintedMs;      // the dialer's window first drawn
    std::optional<double> startToInitialisedMs;  // the dialer's start-up sequence done
    std::optional<double> residentIdleKiB;
    std::optional<double> anonymousIdleKiB;
    std::optional<double> peakKiB;  // VmHWM once idle: the most held, the start-up's peak
    std::optional<double> idleCpuPercent;
    std::optional<double> idleWakeUpsPerSecond;  // context switches of all threads, idle
    std::optional<double> callCpuPercent;        // once the call's first seconds have passed
    std::optional<double> callStartCpuPercent;   // the call's first seconds, the ringback playing
    std::optional<double> idleAfterCallsCpuPercent;  // idle again once the short calls ended
    std::optional<double> idleAfterCallsWakeUpsPerSecond;
    std::optional<double> residentGrowthKiB;  // over the short calls
    std::vector<double> dialToInviteMs;       // one per call
    std::vector<double> okToAckMs;
    std::vector<double> hangUpToByeMs;
    std::vector<double> previewMs;  // the dialer's tone preview, Pickup to dial
    std::optional<DayFigures> day;
    int shortCallsCompleted = 0;
    int processes = 0;  // processes of the program when idle
    QStringList problems;
};

// Starts a provider (SIPp) and the agent, lets the agent register at start-up, then measures
// it idle, in one call, and over `shortCalls` short calls, and ends both.
RunFigures MeasureOneRun(const UserAgent& agent, const RunSettings& settings);

// The system's load average over the last minute: figures taken on a busy machine say so.
QString LoadAverage();
