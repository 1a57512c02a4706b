/*
 * Implements the UserAgent interface three times: the dialer program, baresip and linphonec. In
 * Prepare, each one writes its configuration into the run's work directory and sets up a QProcess
 * with its program, arguments and environment. Each one also spells dial, hang-up and quit in its
 * own console's syntax on standard input. Every agent starts from AgentEnvironment, which puts
 * HOME and the XDG directories inside the work directory. Perform stamps the real-time clock
 * before writing a command, so the moment can be subtracted from SIPp's trace times. AllUserAgents
 * builds the agents in a fixed order, and BaresipOnSoundServer builds a baresip tied to an
 * XDesktop's sound server.
 */
#include "user_agents.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "dialer_options.h"
#include "wall_clock.h"
#include "x_desktop.h"

namespace {

class NorvexaDialer : public UserAgent {
  public:
    explicit NorvexaDialer(QString program) : program_(std::move(program)) {}
    QString Name() const override { return QStringLiteral("norvexa"); }
    bool Installed() const override { return true; }
    void Prepare(const AgentSetup& setup, QProcess& process) const override {
        QProcessEnvironment environment = AgentEnvironment(setup.workDirectory);
        // Qt's offscreen platform plugin lets the dialer run without a display.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        process.setProgram(program_);
        process.setArguments(DialerArguments(
            DialerOptions{setup.provider, setup.user, setup.password, setup.accountService}));
    }
    // The provider is ignored: the dialer gets the bare number, for example "dial 100\n".
    QByteArray DialCommand(const QString& number, const QString& /*provider*/) const override {
        return "dial " + number.toUtf8() + '\n';
    }
    QByteArray HangUpCommand() const override { return "hangup\n"; }
    QByteArray QuitCommand() const override { return "quit\n"; }
    bool ReportsItsOwnMoments() const override { return true; }

  private:
    QString program_;
};

// baresip 1.0 with its console menu. Without a sound server a sine source stands in for the
// missing sound card; on the desktop's sound server (the installed dialer's), it captures and
// plays through ALSA's PulseAudio device, as the dialer does through the engine's PulseAudio card.
class Baresip : public UserAgent {
  public:
    // A null desktop gives the variant with the sine source and the output to /dev/null, named
    // "baresip"; a desktop gives "baresip-x".
    explicit Baresip(const XDesktop* desktop = nullptr) : desktop_(desktop) {}
    QString Name() const override {
        return desktop_ ? QStringLiteral("baresip-x") : QStringLiteral("baresip");
    }
    bool Installed() const override {
        // Both the program on PATH and a module directory holding g711.so are required.
        return !QStandardPaths::findExecutable("baresip").isEmpty() && !ModuleDirectory().isEmpty();
    }
    void Prepare(const AgentSetup& setup, QProcess& process) const override {
        const QString directory = QDir(setup.workDirectory).filePath("baresip");
        // The directory is made first, because opening a file in a missing directory fails and
        // WriteFile would return false.
        QDir().mkpath(directory);
        const QByteArray sound = desktop_ ? "audio_source alsa,pulse\n"
                                            "audio_player alsa,pulse\n"
                                            "audio_alert alsa,pulse\n"
                                            "module alsa.so\n"
                                          : "audio_source ausine,440\n"
                                            "ausrc_srate 48000\n"
                                            "ausrc_channels 2\n"
                                            "audio_player aufile,/dev/null\n"
                                            "audio_alert aufile,/dev/null\n"
                                            "module ausine.so\n"
                                            "module aufile.so\n";
        // The sound block goes between the shared modules and the app modules. module_path comes
        // from ModuleDirectory, which Installed has already found non-empty.
        WriteFile(directory + "/config",
                  "sip_listen 127.0.0.1:0\n"
                  "module_path " +
                      ModuleDirectory().toUtf8() +
                      "\n"
                      "module stdio.so\n"
                      "module g711.so\n" +
                      sound +
                      "module_app account.so\n"
                      "module_app menu.so\n");
        WriteFile(directory + "/accounts", QStringLiteral("<sip:%1@%2;transport=udp>;auth_pass=%3;"
                                                          "regint=600;audio_codecs=PCMU\n")
                                               .arg(setup.user, setup.provider, setup.password)
                                               .toUtf8());
        QProcessEnvironment environment = AgentEnvironment(setup.workDirectory);
        if (desktop_) {
            // Only the desktop variant points PULSE_SERVER at the XDesktop's socket, which is
            // where ALSA's pulse device sends its sound.
            environment.insert("PULSE_SERVER", desktop_->SoundServer());
        }
        process.setProcessEnvironment(environment);
        process.setProgram(QStringLiteral("baresip"));
        process.setArguments({"-f", directory});
    }
    QByteArray DialCommand(const QString& number, const QString& provider) const override {
        return QStringLiteral("/dial sip:%1@%2\n").arg(number, provider).toUtf8();
    }
    QByteArray HangUpCommand() const override { return "/hangup\n"; }
    QByteArray QuitCommand() const override { return "/quit\n"; }

  private:
    // Returns the first candidate directory that contains g711.so, or an empty string when none
    // does, which makes Installed false.
    static QString ModuleDirectory() {
        for (const char* candidate :
             {"/usr/lib/baresip/modules", "/usr/lib/x86_64-linux-gnu/baresip/modules",
              "/usr/local/lib/baresip/modules"}) {
            if (QFile::exists(QString(candidate) + "/g711.so")) {
                return candidate;
            }
        }
        return {};
    }

    // Borrowed, not owned: the XDesktop must outlive this agent, because Prepare reads its sound
    // server.
    const XDesktop* desktop_;
};

// linphonec, the console client of the dialer's own engine; it calls without a sound card.
class Linphonec : public UserAgent {
  public:
    QString Name() const override { return QStringLiteral("linphonec"); }
    bool Installed() const override {
        return !QStandardPaths::findExecutable("linphonec").isEmpty();
    }
    void Prepare(const AgentSetup& setup, QProcess& process) const override {
        const QString config = QDir(setup.workDirectory).filePath("linphonerc");
        // %1 (the provider) appears twice and both occurrences are replaced. %2 is the user and %3
        // the password. Video and the storage databases are switched off.
        WriteFile(config, QStringLiteral("[sip]\nsip_port=-1\nsip_tcp_port=0\nsip_tls_port=0\n"
                                         "ipv6_enabled=0\n"
                                         "[rtp]\naudio_rtp_port=-1\n"
                                         "[video]\ncapture=0\ndisplay=0\n"
                                         "[storage]\nuri=null\ncall_logs_db_uri=null\n"
                                         "zrtp_secrets_db_uri=null\n"
                                         "[proxy_0]\nreg_proxy=<sip:%1;transport=udp>\n"
                                         "reg_identity=sip:%2@%1\nreg_expires=600\n"
                                         "reg_sendregister=1\n"
                                         "[auth_info_0]\nusername=%2\npasswd=%3\n")
                              .arg(setup.provider, setup.user, setup.password)
                              .toUtf8());
        // linphonec gets the plain agent environment, with no sound server set.
        process.setProcessEnvironment(AgentEnvironment(setup.workDirectory));
        process.setProgram(QStringLiteral("linphonec"));
        process.setArguments({"-c", config});
    }
    QByteArray DialCommand(const QString& number, const QString& provider) const override {
        return QStringLiteral("call sip:%1@%2\n").arg(number, provider).toUtf8();
    }
    QByteArray HangUpCommand() const override { return "terminate\n"; }
    QByteArray QuitCommand() const override { return "quit\n"; }
};

}  // namespace

// The order is the dialer, then baresip without a desktop, then linphonec. The dialer always
// claims to be installed, while the other two check the system.
std::vector<std::unique_ptr<UserAgent>> AllUserAgents(const QString& dialerProgram) {
    std::vector<std::unique_ptr<UserAgent>> agents;
    agents.push_back(std::make_unique<NorvexaDialer>(dialerProgram));
    agents.push_back(std::make_unique<Baresip>());
    agents.push_back(std::make_unique<Linphonec>());
    return agents;
}

std::unique_ptr<UserAgent> BaresipOnSoundServer(const XDesktop& desktop) {
    return std::make_unique<Baresip>(&desktop);
}

// Truncates any existing file. Because of the short-circuit, nothing is written when the open
// fails, and a short write returns false.
bool WriteFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(contents) == contents.size();
}

qint64 UserAgent::Perform(QProcess& process, const QByteArray& command) const {
    // The stamp is taken before the write. QProcess buffers the write, so the moment is when the
    // command was handed over, not when the agent read it.
    const qint64 moment = WallMicros();
    process.write(command);
    return moment;
}

QProcessEnvironment AgentEnvironment(const QString& workDirectory) {
    const QDir work(workDirectory);
    // The subdirectories are created before the environment below points at them.
    for (const char* sub : {"config", "data", "cache", "runtime"}) {
        work.mkpath(sub);
    }
    // The runtime directory is made owner-only, the mode XDG requires of XDG_RUNTIME_DIR.
    QFile::setPermissions(work.filePath("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Starts from the system environment so that variables like PATH pass through, then overrides
    // only HOME and the four XDG variables.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", workDirectory);
    environment.insert("XDG_CONFIG_HOME", work.filePath("config"));
    environment.insert("XDG_DATA_HOME", work.filePath("data"));
    environment.insert("XDG_CACHE_HOME", work.filePath("cache"));
    environment.insert("XDG_RUNTIME_DIR", work.filePath("runtime"));
    return environment;
}
