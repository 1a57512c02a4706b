#include "platform/rtc/core_setup.h"

#include <linphone/core.h>
#include <QDir>
#include <QFile>
#include <algorithm>

#include "platform/rtc/audio_scales.h"
#include "platform/rtc/nat_traversal.h"
#include "platform/rtc/nss_context_hold.h"
#include "platform/rtc/silent_sound_card.h"
#include "platform/rtc/sip_transport.h"
#include "platform/rtc/sound_cards.h"
#include "platform/rtc/user_agent.h"

namespace {

// Until the silent card is in place, a machine without a sound card makes the core complain
// about every device it looks for; those complaints are expected and kept off the console.
void QuietLogging(bool allButFatal) {
    linphone::LoggingService::get()->setLogLevel(allButFatal ? linphone::LogLevel::Fatal
                                                             : linphone::LogLevel::Error);
}

// Settings the core reads while it is being created, before any can be set on it. Without a
// database the engine would keep the history of every call in memory for as long as it runs;
// the dialer keeps call logs of its own.
std::shared_ptr<linphone::Config> CreationConfig(const EngineOptions& options) {
    auto config = linphone::Factory::get()->createConfigFromString("[misc]\nhistory_max_size=0\n");
    SetNatTraversal(*config, options.keepAlivePeriod);
    return config;
}

// Read by the core when it starts.
void SetRecoveryTimers(linphone::Config& config, const EngineOptions& options) {
    config.setInt("sip", "refresher_retry_after",
                  static_cast<int>(options.registrationRetryInterval.count()));
}

void KeepDatabasesAway(linphone::Config& config) {
    config.setString("storage", "uri", "null");
    config.setString("storage", "call_logs_db_uri", "null");
    config.setString("storage", "zrtp_secrets_db_uri", "null");
    config.setString("misc", "friends_db_uri", "null");
    // The dialer's network watch decides when the network is there and tells the engine.
    config.setInt("net", "auto_net_state_mon", 0);
}

void UseFreePorts(linphone::Core& core, const EngineOptions& options) {
    OpenSipTransport(core, options);
    core.setAudioPort(-1);
    core.setVideoPort(-1);
    core.setTextPort(-1);
    core.enableIpv6(false);
    core.enableKeepAlive(true);
}

// The dialer has no instant messages. With chat on, the engine hands every MESSAGE to its chat
// rooms, which need the databases kept away above and grammar files Debian ships apart, and
// end the process when they are missing; refused here, a MESSAGE is answered and goes no
// further.
void RefuseInstantMessages(linphone::Core& core) {
    core.disableChat(linphone::Reason::NotImplemented);
}

void SetUpCallMedia(linphone::Core& core, const EngineOptions& options) {
    core.enableVideoCapture(false);
    core.enableVideoDisplay(false);
    auto noVideo = linphone::Factory::get()->createVideoActivationPolicy();
    noVideo->setAutomaticallyInitiate(false);
    noVideo->setAutomaticallyAccept(false);
    core.setVideoActivationPolicy(noVideo);
    core.setNortpTimeout(static_cast<int>(options.mediaTimeout.count()));
    core.setUseRfc2833ForDtmf(true);
    core.setUseInfoForDtmf(false);
    core.setRing(QDir(options.soundsDirectory).filePath(kIncomingRingFile).toStdString());
    // The dialer's sounds are the only ones: it plays its own ringback when a call is in
    // progress, and the engine plays no tones of its own when a call ends or fails. The
    // engine's end-of-call tone also left a sound stream running that the next call's ringing
    // had to wait for (its thread ends on its next tick), delaying the answer's acknowledgement.
    linphone_core_set_ringback(core.cPtr(), nullptr);
    core.getConfig()->setInt("sound", "tone_indications", 0);
}

void RestoreAudioChoices(linphone::Core& core, const EngineSettings& settings) {
    KeepAUsableSoundCard(core);
    ApplySavedDeviceChoices(core, settings);
    CancelEchoUnlessOnAHeadset(core, settings.UsesHeadset());
    for (rtc::AudioDevice device : {rtc::AudioDevice::Speaker, rtc::AudioDevice::Microphone}) {
        ApplyVolume(core, device, settings.Volume(VolumeKey(device)).value_or(rtc::kMaxVolume));
    }
}

}  // namespace

void KeepAUsableSoundCard(linphone::Core& core) {
    if (!HasRealCaptureAndPlayback(core)) {
        RegisterSilentSoundCard(core);
    }
}

void ApplySavedDeviceChoices(linphone::Core& core, const EngineSettings& settings) {
    const std::vector<SoundCard> cards = ListSoundCards(core);
    auto known = [&cards](const QString& id) {
        return std::any_of(cards.begin(), cards.end(),
                           [&id](const SoundCard& card) { return card.id == id; });
    };
    const QString capture = settings.Device(kCaptureRole);
    const QString playback = settings.Device(kPlaybackRole);
    const QString ringer = settings.Device(kRingerRole);
    if (known(capture)) {
        core.setCaptureDevice(capture.toStdString());
    }
    if (known(playback)) {
        core.setPlaybackDevice(playback.toStdString());
    }
    if (known(ringer)) {
        core.setRingerDevice(ringer.toStdString());
    }
}

void CancelEchoUnlessOnAHeadset(linphone::Core& core, bool headset) {
    core.enableEchoCancellation(!headset);
}

QString VolumeKey(rtc::AudioDevice device) {
    return device == rtc::AudioDevice::Speaker ? "Speaker" : "Microphone";
}

void ApplyVolume(linphone::Core& core, rtc::AudioDevice device, long volume) {
    if (device == rtc::AudioDevice::Speaker) {
        core.setPlaybackGainDb(VolumeToGainDb(volume));
    } else {
        core.setMicGainDb(VolumeToGainDb(volume));
    }
}

std::shared_ptr<linphone::Core> StartEngineCore(const EngineOptions& options,
                                                const EngineSettings& settings) {
    if (!QDir().mkpath(options.stateDirectory)) {
        return nullptr;
    }
    QFile::setPermissions(options.stateDirectory,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const std::string directory = QDir(options.stateDirectory).absolutePath().toStdString() + "/";
    auto factory = linphone::Factory::get();
    factory->setConfigDir(directory);
    factory->setDataDir(directory);
    factory->setDownloadDir(directory);
    // The engine's plugins add video only, and its Qt 5 video display cannot live in a process
    // of Qt 6 with Qt Quick loaded: pointing the engine at a folder that does not exist keeps
    // them all out.
    factory->setMspluginsDir(directory + "no-plugins/");

    QuietLogging(true);
    const NssContextHold cipherSelfTestsStayCheap;
    // No configuration file: the SIP account and its password stay in memory only; what must
    // survive a restart lives in EngineSettings.
    std::shared_ptr<linphone::Core> core =
        factory->createCoreWithConfig(CreationConfig(options), nullptr);
    if (!core) {
        QuietLogging(false);
        return nullptr;
    }
    KeepDatabasesAway(*core->getConfig());
    SetRecoveryTimers(*core->getConfig(), options);
    UseFreePorts(*core, options);
    EncryptMedia(*core, options.mediaEncryption);
    RefuseInstantMessages(*core);
    SetUpCallMedia(*core, options);
    SetUserAgent(*core);
    RestoreAudioChoices(*core, settings);
    QuietLogging(false);

    if (core->start() != 0) {
        return nullptr;
    }
    // Until the dialer's network watch says otherwise; machines with only a loopback interface
    // would otherwise be declared offline.
    core->setNetworkReachable(true);
    return core;
}
