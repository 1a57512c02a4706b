// The benchmark: the dialer (its real window on its real engine, driven through its buttons)
// and, where installed, baresip and linphonec, each registered with SIPp on 127.0.0.1, idle,
// in a call and over short calls; figures from SIPp's message trace and /proc. Run it with
// tools/bench.sh; see --help.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "agent_run.h"
#include "installed_dialer.h"
#include "report.h"
#include "support/loopback_http_server.h"
#include "user_agents.h"
#include "x_desktop.h"

namespace {

using namespace std::chrono_literals;

// The answering service sends no media, and the dialer, like linphonec, ends a call that has had
// none for 30 s: the window, which starts once the ringback has played (9 s), ends well before.
constexpr std::chrono::seconds kLongestCallWindow = 15s;

// The command line's values; ParseOptions fills every field, so these defaults are never what a
// run uses.
struct BenchOptions {
    int runs = 5;
    QStringList agents;
    QString installedPrefix;  // where `cmake --install` put the dialer
    bool headset = false;
    RunSettings settings;
};

// Returns no options when a number does not parse, when runs is below 1 or short calls are
// negative, or when the call window falls outside 1 to 15 s. The idle, settle, day and day-expiry
// values are only checked to be integers. --help is handled inside process().
std::optional<BenchOptions> ParseOptions(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Measures the dialer beside baresip and linphonec against SIPp on 127.0.0.1.");
    parser.addHelpOption();
    const QCommandLineOption runs("runs", "Runs per user agent (5).", "n", "5");
    const QCommandLineOption calls("calls", "Short calls per run (50).", "n", "50");
    const QCommandLineOption idle("idle-seconds", "Idle CPU window (10).", "s", "10");
    const QCommandLineOption call(
        "call-seconds",
        "In-call CPU window (10; at most 15: the answering service sends no media, and the dialer "
        "ends a call that has had none for 30 s).",
        "s", "10");
    const QCommandLineOption agents(
        "agents", "User agents to run (norvexa-x,norvexa,baresip-x,baresip,linphonec).", "list",
        "norvexa-x,norvexa,baresip-x,baresip,linphonec");
    const QCommandLineOption installed(
        "installed",
        "Prefix the dialer was installed under (cmake --install); norvexa-x runs the program "
        "installed there under Xvfb.",
        "prefix");
    const QCommandLineOption settle(
        "settle-seconds", "Left to the agent after start-up and calls before memory is read (3).",
        "s", "3");
    const QCommandLineOption keep("keep", "Keep each run's files and the agents' output.");
    const QCommandLineOption headset(
        "headset",
        "norvexa-x calls with a headset, as chosen in its tuning wizard: no echo "
        "cancelling.");
    const QCommandLineOption day(
        "day",
        "A day in a few minutes instead of the usual figures: n calls back to back while the "
        "registration, granted for --day-expiry seconds, is refreshed again and again.",
        "n", "0");
    const QCommandLineOption dayExpiry("day-expiry", "Registration expiry in a day's run (1).", "s",
                                       "1");
    parser.addOptions(
        {runs, calls, idle, call, settle, agents, installed, keep, headset, day, dayExpiry});
    parser.process(app);
    BenchOptions options;
    // One flag per numeric option, in the order they are read below: runs, calls, idle, call,
    // settle, day, day expiry.
    bool valid[7] = {};
    options.runs = parser.value(runs).toInt(&valid[0]);
    options.settings.shortCalls = parser.value(calls).toInt(&valid[1]);
    options.settings.idleWindow = std::chrono::seconds(parser.value(idle).toInt(&valid[2]));
    options.settings.callWindow = std::chrono::seconds(parser.value(call).toInt(&valid[3]));
    options.settings.settle = std::chrono::seconds(parser.value(settle).toInt(&valid[4]));
    options.settings.dayCalls = parser.value(day).toInt(&valid[5]);
    options.settings.dayExpiry = std::chrono::seconds(parser.value(dayExpiry).toInt(&valid[6]));
    // Empty names are skipped, so "baresip,,linphonec" gives two agents.
    options.agents = parser.value(agents).split(',', Qt::SkipEmptyParts);
    options.settings.keepWorkDirectories = parser.isSet(keep);
    options.installedPrefix = parser.value(installed);
    options.headset = parser.isSet(headset);
    if (!std::all_of(std::begin(valid), std::end(valid), [](bool ok) { return ok; }) ||
        options.runs < 1 || options.settings.shortCalls < 0 || options.settings.callWindow < 1s ||
        options.settings.callWindow > kLongestCallWindow) {
        return std::nullopt;
    }
    return options;
}

// The fixed port the installed dialer's build expects its account service on.
constexpr int kBuiltInAccountPort = NORVEXA_BENCH_ACCOUNT_PORT;

// The installed dialer asks the account service its build names for the balance: it is served
// there, on loopback, so that no box tells of a missing service.
std::unique_ptr<LoopbackHttpServer> ServeBuiltInAccountService() {
    // A server that cannot be made on that port throws runtime_error; the null it becomes is how
    // main tells that the port is taken.
    try {
        return std::make_unique<LoopbackHttpServer>(
            CannedHttpAnswer{"<credit>12.50</credit><currency>USD</currency>"},
            static_cast<quint16>(kBuiltInAccountPort));
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::optional<BenchOptions> options = ParseOptions(app);
    if (!options) {
        std::fprintf(stderr, "invalid option value; see --help\n");
        return 2;
    }
    // The account service every agent's settings point at; no port is passed, and its endpoint is
    // read from it below.
    LoopbackHttpServer accountService(
        CannedHttpAnswer{"<credit>12.50</credit><currency>USD</currency>"});
    RunSettings settings = options->settings;
    settings.accountService = accountService.Endpoint();

    // The dialer the bench drives is looked for next to the bench's own executable.
    const QString dialer =
        QDir(QCoreApplication::applicationDirPath()).filePath("norvexa-bench-dialer");
    std::vector<std::unique_ptr<UserAgent>> candidates;
    XDesktop desktop;
    std::unique_ptr<LoopbackHttpServer> builtInAccountService;
    // The desktop is started only if an agent that needs it was asked for. If it fails, both of
    // those agents are left out and the run goes on with the rest.
    const bool onDesktop = options->agents.contains(QStringLiteral("norvexa-x")) ||
                           options->agents.contains(QStringLiteral("baresip-x"));
    if (onDesktop && !desktop.Start()) {
        std::fprintf(stderr, "norvexa-x, baresip-x: %s: left out\n", qPrintable(desktop.Problem()));
    } else if (onDesktop) {
        // The installed dialer is kept only if it was asked for, is installed, and its built-in
        // account service got its port.
        auto installed =
            std::make_unique<InstalledDialer>(options->installedPrefix, desktop, options->headset);
        if (options->agents.contains(installed->Name())) {
            if (!installed->Installed()) {
                std::fprintf(stderr,
                             "norvexa-x: no installed dialer under --installed: left out\n");
            } else if (!(builtInAccountService = ServeBuiltInAccountService())) {
                std::fprintf(stderr, "norvexa-x: port %d is taken: left out\n",
                             kBuiltInAccountPort);
            } else {
                candidates.push_back(std::move(installed));
            }
        }
        // Added whenever the desktop is up; the name filter below drops it if it was not asked
        // for.
        candidates.push_back(BaresipOnSoundServer(desktop));
    }
    for (auto& agent : AllUserAgents(dialer)) {
        candidates.push_back(std::move(agent));
    }
    std::vector<std::unique_ptr<UserAgent>> agents;
    std::vector<AgentResults> results;
    // Candidates not asked for or not installed are dropped. Results and agents are filled side by
    // side, so one index serves both.
    for (auto& agent : candidates) {
        if (!options->agents.contains(agent->Name())) {
            continue;
        }
        if (!agent->Installed()) {
            std::fprintf(stderr, "%s is not installed: left out\n", qPrintable(agent->Name()));
            continue;
        }
        results.push_back(AgentResults{agent->Name(), {}});
        agents.push_back(std::move(agent));
    }
    const QString loadBefore = LoadAverage();
    // The agents take turns run by run, so that a busy moment of the machine falls on all.
    for (int run = 1; run <= options->runs; ++run) {
        for (std::size_t index = 0; index < agents.size(); ++index) {
            std::fprintf(stderr, "run %d/%d: %s...\n", run, options->runs,
                         qPrintable(agents[index]->Name()));
            results[index].runs.push_back(MeasureOneRun(*agents[index], settings));
        }
    }
    // A day's run has its own report; the usual figures were not taken in it.
    if (settings.dayCalls > 0) {
        PrintDayReport(results, settings);
    } else {
        PrintReport(results, settings);
    }
    // The load at the start and at the end show whether the machine was busy during the runs.
    std::printf("  load average of the machine (1 min): %s at the start, %s at the end\n",
                qPrintable(loadBefore), qPrintable(LoadAverage()));
    return 0;
}
