/*
 * Runs baresip as an auto-answering far end for call tests. Start picks a free loopback UDP port,
 * writes a config and one account into a temporary directory, and launches baresip under `timeout`
 * with that directory. It then waits until baresip's log announces readiness. Stop, also called by
 * the destructor, ends the whole process group. Decoded received audio lands in the "heard"
 * subdirectory, which HeardAudioBytes totals, and all baresip prints goes to baresip.log, which
 * Log and Diagnostics read back.
 */
#include "support/baresip_peer.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include "support/process_group.h"
#include "support/sipp_process.h"

namespace {

constexpr int kStartBoundMs = 30000;
constexpr int kStopBoundMs = 5000;
constexpr int kRunBoundSeconds = 300;

// The account's media encryption parameter. For example, Mandatory makes the account line end in
// ";audio_codecs=PCMU;mediaenc=srtp-mand", while None adds nothing after PCMU.
QString MediaEncryptionParameter(PeerEncryption encryption) {
    switch (encryption) {
        case PeerEncryption::Offered:
            return QStringLiteral(";mediaenc=srtp");
        case PeerEncryption::Mandatory:
            return QStringLiteral(";mediaenc=srtp-mand");
        case PeerEncryption::None:
            break;
    }
    return {};
}

bool WriteFile(const QString& path, const QString& contents) {
    QFile file(path);
    const QByteArray bytes = contents.toUtf8();
    // Fails when the file cannot be opened or only part of the bytes was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

BaresipPeer::BaresipPeer(PeerEncryption encryption) : encryption_(encryption) {}

BaresipPeer::~BaresipPeer() {
    Stop();
}

bool BaresipPeer::WriteConfiguration() {
    // Loopback only, for SIP and for the addresses its SDP names; the tone is the sound it
    // sends, the "sndfile" filter keeps what it hears (and what it sends) as WAV files.
    const QString configuration =
        QStringLiteral(
            "poll_method epoll\nnet_interface 127.0.0.1\nsip_listen 127.0.0.1:%1\n"
            "audio_source ausine,440\nausrc_srate 48000\nausrc_channels 2\naudio_player "
            "aufile,/dev/null\n"
            "audio_alert aufile,/dev/null\nmodule_path /usr/lib/baresip/modules\n"
            "module g711.so\nmodule ausine.so\nmodule aufile.so\nmodule sndfile.so\n"
            "module srtp.so\nmodule_app account.so\nmodule_app menu.so\nsnd_path %2\n")
            .arg(port_)
            .arg(directory_.filePath("heard"));
    // The account's address uses the same port as sip_listen, so calls to Port() reach this
    // account.
    const QString account = QStringLiteral(
                                "<sip:peer@127.0.0.1:%1>;regint=0;answermode=auto"
                                ";audio_codecs=PCMU%2\n")
                                .arg(port_)
                                .arg(MediaEncryptionParameter(encryption_));
    // "heard" must exist before baresip writes its WAV files there (snd_path); each step runs only
    // when the previous one succeeded.
    return QDir(directory_.path()).mkpath("heard") &&
           WriteFile(directory_.filePath("config"), configuration) &&
           WriteFile(directory_.filePath("accounts"), account);
}

bool BaresipPeer::Start() {
    port_ = FreeLoopbackUdpPort();
    // A port of 0 counts as failure, so Start gives up before writing anything or launching a
    // process.
    if (port_ == 0 || !directory_.isValid() || !WriteConfiguration()) {
        return false;
    }
    process_ = std::make_unique<QProcess>();
    process_->setWorkingDirectory(directory_.path());
    process_->setProcessChannelMode(QProcess::MergedChannels);
    // Stdout and stderr both go to the log, which the readiness wait below and Log() read.
    process_->setStandardOutputFile(directory_.filePath("baresip.log"));
    // baresip reads nothing from the test's own input.
    process_->setStandardInputFile(QProcess::nullDevice());
    // `timeout` leads the process group and passes SIGTERM on to baresip.
    process_->start("timeout", {"--kill-after=5", QString::number(kRunBoundSeconds), "baresip",
                                "-f", directory_.path()});
    // `timeout` sends SIGTERM after 300 s and kills 5 s later, bounding a baresip nobody stops.
    // Starting covers only `timeout` itself; readiness comes from the log.
    if (!process_->waitForStarted(kStartBoundMs)) {
        return false;
    }
    return QTest::qWaitFor(
        [this] {
            // A baresip that printed the line and then exited does not count as ready.
            return process_->state() == QProcess::Running && Log().contains("baresip is ready");
        },
        kStartBoundMs);
}

void BaresipPeer::Stop() {
    // Nothing to stop before Start created a process; the group gets at most 5 s to end.
    if (process_) {
        StopProcessGroup(*process_, kStopBoundMs);
    }
}

qint64 BaresipPeer::HeardAudioBytes() const {
    qint64 bytes = 0;
    for (const QFileInfo& file :
         QDir(directory_.filePath("heard")).entryInfoList({"*-dec.wav"}, QDir::Files)) {
        bytes += file.size();
    }
    return bytes;
}

QString BaresipPeer::Log() const {
    QFile log(directory_.filePath("baresip.log"));
    // Empty while the log does not exist yet, before baresip has started.
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

std::string BaresipPeer::Diagnostics() const {
    return ("--- baresip\n" + Log()).toStdString();
}
