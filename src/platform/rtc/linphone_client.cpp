/*
 * Wires a liblinphone core into the rtc::Client contract. Initialize builds the core and then the
 * listener, the iteration driver, the intensity sampler and the sound-device watch around it.
 * Shutdown tears these down and leaves the client unable to start again. The settings hold volumes
 * across runs, the dispatcher carries events to the advised sinks, and registrations_ and
 * sessions_ receive the core's callbacks through CoreCallbacks. Most methods check their pointer
 * and range arguments first, then return kNotInitialized while no core exists.
 */
#include "platform/rtc/linphone_client.h"

#include <linphone/core.h>
#include <linphone/ringtoneplayer.h>
#include <QDir>

#include "platform/rtc/core_setup.h"
#include "platform/rtc/engine_events.h"
#include "platform/rtc/sip_gate.h"
#include "platform/rtc/sound_cards.h"
#include "platform/rtc/sound_device_reload.h"
#include "platform/rtc/tuning_wizard.h"

namespace {

// Only these two endpoints have a volume; the volume calls reject any other AudioDevice with
// kInvalidArg.
bool IsAudioDevice(rtc::AudioDevice device) {
    return device == rtc::AudioDevice::Speaker || device == rtc::AudioDevice::Microphone;
}

// Maps a tone to its keypad character: Star and Pound by name, and every other value as '0' plus
// that value. For example, a tone whose value is 7 gives '7'.
char DtmfCharacter(rtc::Dtmf tone) {
    const int value = static_cast<int>(tone);
    if (value == static_cast<int>(rtc::Dtmf::Star)) {
        return '*';
    }
    return value == static_cast<int>(rtc::Dtmf::Pound) ? '#' : static_cast<char>('0' + value);
}

}  // namespace

// Only the dispatcher and the two services are made here, and both services share the context and
// the dispatcher. No core exists until Initialize.
LinphoneRtcClient::LinphoneRtcClient(std::shared_ptr<EngineContext> context)
    : context_(std::move(context)),
      settings_(context_->Options().stateDirectory),
      dispatcher_(std::make_shared<EventDispatcher>()),
      registrations_(std::make_shared<RegistrationService>(context_, dispatcher_)),
      sessions_(std::make_shared<SessionService>(context_, dispatcher_)) {}

// Shutdown returns kOk at once when there is no core, so destroying the client after an explicit
// Shutdown does nothing more.
LinphoneRtcClient::~LinphoneRtcClient() {
    Shutdown();
}

rtc::HResult LinphoneRtcClient::Initialize() {
    // One core at a time: the sound player and the audio devices belong to it. A client that
    // was shut down stays down.
    if (core_ || context_->Core() || shutDown_) {
        return rtc::kUnexpected;
    }
    // On a null core no other member is set and shutDown_ stays false, so a later Initialize may
    // try again.
    core_ = StartEngineCore(context_->Options(), settings_);
    if (!core_) {
        return rtc::kFail;
    }
    // Over TCP or TLS no UDP port is open: the gate stands in front of the connections instead.
    sipgate::GuardStreams();
    guardedPort_ = LocalSipPort();
    // LocalSipPort gives 0 when the core uses no UDP port, and such a port is not handed to the
    // gate.
    if (guardedPort_ > 0) {
        sipgate::Guard(guardedPort_);
    }
    // The same callbacks pointer is removed from the core in Shutdown, which is why it is kept in
    // callbacks_.
    callbacks_ = std::make_shared<CoreCallbacks>(registrations_, sessions_);
    core_->addListener(callbacks_);
    context_->AttachCore(core_);
    driver_ = std::make_unique<CoreIterationDriver>(core_);
    intensity_ = std::make_unique<IntensitySampler>(context_, dispatcher_);
    // A wake request on the context hurries the driver's next iteration; the connection lasts only
    // as long as driver_.
    QObject::connect(context_.get(), &EngineContext::wakeRequested, driver_.get(),
                     &CoreIterationDriver::Hurry);
    // The driver serves as context object, so the connection dies with driver_. The intensity_
    // check covers a signal that arrives after Shutdown has reset the sampler but before it has
    // reset the driver.
    QObject::connect(driver_.get(), &CoreIterationDriver::callsPresentChanged, driver_.get(),
                     [this](bool present) {
                         if (intensity_) {
                             intensity_->FollowCalls(present);
                         }
                     });
    // The lambda uses the watch as context object, so the reload stops as soon as Shutdown resets
    // soundDevices_, which happens before the core goes away.
    soundDevices_ = WatchSoundDeviceFolder(context_->Options().soundDeviceFolder);
    QObject::connect(soundDevices_.get(), &SoundDeviceWatch::devicesChanged, soundDevices_.get(),
                     [this] { FollowSoundDevices(); });
    return rtc::kOk;
}

// Ends the calls and drops the registrations but keeps the core running. It then hurries an
// iteration, so the engine acts on both before Shutdown stops it.
rtc::HResult LinphoneRtcClient::PrepareForShutdown() {
    if (!core_) {
        return rtc::kNotInitialized;
    }
    core_->terminateAllCalls();
    registrations_->ForgetAll();
    driver_->Hurry();
    return rtc::kOk;
}

// The order matters. The watch and the sampler go first and the dispatcher is closed before the
// calls end. Sessions and registrations are released before the core is detached from the context.
// The listener is removed and the driver destroyed before core_->stop(), so the stopping core is
// neither iterated nor reported on.
rtc::HResult LinphoneRtcClient::Shutdown() {
    if (!core_) {
        return rtc::kOk;
    }
    soundDevices_.reset();
    intensity_.reset();
    dispatcher_->Close();
    core_->terminateAllCalls();
    sessions_->ReleaseAll();
    registrations_->ForgetAll();
    context_->DetachCore();
    core_->removeListener(callbacks_);
    driver_.reset();
    core_->stop();
    core_.reset();
    if (guardedPort_ > 0) {
        sipgate::Release(guardedPort_);
    }
    // shutDown_ is set only after a real teardown; from then on Initialize refuses with
    // kUnexpected.
    shutDown_ = true;
    return rtc::kOk;
}

rtc::HResult LinphoneRtcClient::put_EventFilter(long filter) {
    // This works with or without a core, since the filter lives in the dispatcher.
    dispatcher_->SetFilter(filter);
    return rtc::kOk;
}

rtc::HResult LinphoneRtcClient::put_ListenForIncomingSessions(rtc::ListenMode mode) {
    if (mode != rtc::ListenMode::None && mode != rtc::ListenMode::Dynamic &&
        mode != rtc::ListenMode::Both) {
        return rtc::kInvalidArg;
    }
    sessions_->SetListenMode(mode);
    return rtc::kOk;
}

rtc::HResult LinphoneRtcClient::Advise(std::shared_ptr<rtc::EventNotification> sink, long* cookie) {
    if (!sink || cookie == nullptr) {
        return rtc::kPointer;
    }
    *cookie = dispatcher_->Advise(std::move(sink));
    return rtc::kOk;
}

rtc::HResult LinphoneRtcClient::Unadvise(long cookie) {
    return dispatcher_->Unadvise(cookie) ? rtc::kOk : rtc::kInvalidArg;
}

rtc::HResult LinphoneRtcClient::QueryProvisioning(
    std::shared_ptr<rtc::Provisioning>* provisioning) {
    if (provisioning == nullptr) {
        return rtc::kPointer;
    }
    *provisioning = registrations_;
    return rtc::kOk;
}

rtc::HResult LinphoneRtcClient::get_Volume(rtc::AudioDevice device, long* volume) {
    if (volume == nullptr) {
        return rtc::kPointer;
    }
    if (!IsAudioDevice(device)) {
        return rtc::kInvalidArg;
    }
    if (!core_) {
        return rtc::kNotInitialized;
    }
    *volume = settings_.Volume(VolumeKey(device)).value_or(rtc::kMaxVolume);
    return rtc::kOk;
}

rtc::HResult LinphoneRtcClient::put_Volume(rtc::AudioDevice device, long volume) {
    // Accepts 0 through kMaxVolume inclusive. The value is applied to the core and then stored,
    // which is what get_Volume reads afterwards.
    if (!IsAudioDevice(device) || volume < 0 || volume > rtc::kMaxVolume) {
        return rtc::kInvalidArg;
    }
    if (!core_) {
        return rtc::kNotInitialized;
    }
    ApplyVolume(*core_, device, volume);
    settings_.SetVolume(VolumeKey(device), volume);
    return rtc::kOk;
}

rtc::HResult LinphoneRtcClient::SendDTMF(rtc::Dtmf tone) {
    // Valid tones run from 0 up to Pound's value, and DtmfCharacter relies on this range for its
    // digit case.
    if (static_cast<int>(tone) < 0 || static_cast<int>(tone) > static_cast<int>(rtc::Dtmf::Pound)) {
        return rtc::kInvalidArg;
    }
    if (!core_) {
        return rtc::kNotInitialized;
    }
    // RFC 2833 events when the far end offers telephone-event, tones in the audio otherwise.
    if (auto call = core_->getCurrentCall()) {
        dtmf_.Send(call, DtmfCharacter(tone));
    }
    // kOk is returned even when there was no current call and nothing was sent.
    return rtc::kOk;
}

rtc::HResult LinphoneRtcClient::InvokeTuningWizard() {
    if (!core_) {
        return rtc::kNotInitialized;
    }
    // The watch may not see every device (one that comes without a node of its own): the
    // wizard reads them all when it opens, and again while it is open whenever the watch fires.
    FollowSoundDevices();
    // The wizard gets the core, the settings and the path of the incoming ring file in the sounds
    // directory. exec runs a modal loop; the devicesChanged connection ends when the wizard goes
    // out of scope. Accepted gives kOk, anything else kFalse.
    TuningWizard wizard(core_, settings_,
                        QDir(context_->Options().soundsDirectory).filePath(kIncomingRingFile));
    QObject::connect(soundDevices_.get(), &SoundDeviceWatch::devicesChanged, &wizard,
                     &TuningWizard::ListDevices);
    return wizard.exec() == QDialog::Accepted ? rtc::kOk : rtc::kFalse;
}

void LinphoneRtcClient::FollowSoundDevices() {
    // This runs only while core_ exists: through the watch set up in Initialize, and from
    // InvokeTuningWizard after its core check. A sink hears of it only when the reload reports a
    // lost speaker or microphone.
    const LostCallDevices lost = ReloadSoundDevices(*core_, settings_);
    if (lost.Any()) {
        dispatcher_->Raise(rtc::EventType::Client,
                           std::make_shared<EngineDeviceLostEvent>(lost.speaker, lost.microphone));
    }
}

bool LinphoneRtcClient::HasUsableAudioDevice() {
    return core_ && HasRealCaptureAndPlayback(*core_);
}

rtc::HResult LinphoneRtcClient::CreateSession(rtc::SessionType type, const QString& /*localUri*/,
                                              std::shared_ptr<rtc::Profile> profile, long /*flags*/,
                                              std::shared_ptr<rtc::Session>* session) {
    if (session == nullptr) {
        return rtc::kPointer;
    }
    if (!core_) {
        return rtc::kNotInitialized;
    }
    // localUri and flags are ignored. Only the two PC session types are served, and the profile
    // must map to an account in the registration service, or the call gives kInvalidProfile.
    if (type != rtc::SessionType::PcToPc && type != rtc::SessionType::PcToPhone) {
        return rtc::kNotImplemented;
    }
    auto account = registrations_->AccountOf(profile);
    if (!account) {
        return rtc::kInvalidProfile;
    }
    *session = sessions_->CreateOutgoing(std::move(account));
    return rtc::kOk;
}

rtc::HResult LinphoneRtcClient::put_NetworkReachable(bool reachable) {
    if (!core_) {
        return rtc::kNotInitialized;
    }
    // Unreachable first, even when the network only changed: the engine then drops its
    // transports and opens them anew from the current addresses, registers again with a new
    // Contact and re-invites a call in progress from there. Registrations are kept throughout.
    registrations_->NetworkGoing(!reachable);
    core_->setNetworkReachable(false);
    if (reachable) {
        core_->setNetworkReachable(true);
        registrations_->NetworkBack();
    }
    // The new socket may listen on another port: the gate stands in front of that one now.
    const int port = LocalSipPort();
    // When the reopened transports listen on another port, for example 5072 instead of 5070, the
    // old port is released and the new one guarded.
    if (port != guardedPort_) {
        sipgate::Release(guardedPort_);
        guardedPort_ = port;
        sipgate::Guard(guardedPort_);
    }
    context_->WakeCore();
    return rtc::kOk;
}

int LinphoneRtcClient::LocalSipPort() const {
    // Reads the UDP port from the transports the core uses now.
    return core_ ? core_->getTransportsUsed()->getUdpPort() : 0;
}

bool LinphoneRtcClient::IsRinging() const {
    if (!core_) {
        return false;
    }
    // The ring player is reached through the C API on the core's C pointer; a missing player
    // counts as not ringing.
    LinphoneRingtonePlayer* ring = linphone_core_get_ringtoneplayer(core_->cPtr());
    return ring != nullptr && linphone_ringtoneplayer_is_started(ring);
}

float LinphoneRtcClient::GainDb(rtc::AudioDevice device) const {
    if (!core_) {
        return 0.0f;
    }
    // Any device other than Speaker reads the microphone gain.
    return device == rtc::AudioDevice::Speaker ? core_->getPlaybackGainDb() : core_->getMicGainDb();
}

std::chrono::milliseconds LinphoneRtcClient::IterationPeriod() const {
    return driver_ ? driver_->Period() : std::chrono::milliseconds(0);
}

bool LinphoneRtcClient::WakesOnSipMessages() const {
    return driver_ && driver_->WatchesSipSocket();
}
