#pragma once

#include <chrono>
#include <linphone++/linphone.hh>
#include <memory>

#include "platform/rtc/core_callbacks.h"
#include "platform/rtc/core_iteration_driver.h"
#include "platform/rtc/dtmf_queue.h"
#include "platform/rtc/engine_context.h"
#include "platform/rtc/engine_settings.h"
#include "platform/rtc/event_dispatcher.h"
#include "platform/rtc/intensity_sampler.h"
#include "platform/rtc/registration_service.h"
#include "platform/rtc/session_service.h"
#include "platform/sound/sound_device_watch.h"

// The RTC client on liblinphone: one core, started by Initialize and stopped by Shutdown (or
// by destruction), driven from the event loop of the thread that created the client.
class LinphoneRtcClient final : public rtc::Client {
  public:
    explicit LinphoneRtcClient(std::shared_ptr<EngineContext> context);
    ~LinphoneRtcClient() override;

    rtc::HResult Initialize() override;
    rtc::HResult PrepareForShutdown() override;
    rtc::HResult Shutdown() override;
    rtc::HResult put_EventFilter(long filter) override;
    rtc::HResult put_ListenForIncomingSessions(rtc::ListenMode mode) override;
    rtc::HResult Advise(std::shared_ptr<rtc::EventNotification> sink, long* cookie) override;
    rtc::HResult Unadvise(long cookie) override;
    rtc::HResult QueryProvisioning(std::shared_ptr<rtc::Provisioning>* provisioning) override;
    rtc::HResult get_Volume(rtc::AudioDevice device, long* volume) override;
    rtc::HResult put_Volume(rtc::AudioDevice device, long volume) override;
    rtc::HResult SendDTMF(rtc::Dtmf tone) override;
    rtc::HResult InvokeTuningWizard() override;
    bool HasUsableAudioDevice() override;
    rtc::HResult CreateSession(rtc::SessionType type, const QString& localUri,
                               std::shared_ptr<rtc::Profile> profile, long flags,
                               std::shared_ptr<rtc::Session>* session) override;

    // Beyond the contract, for diagnostics and the engine's own tests.
    int LocalSipPort() const;  // the UDP port the engine's SIP listens on; 0 when not running
    bool IsRinging() const;    // whether the incoming ring is playing
    float GainDb(rtc::AudioDevice device) const;  // the engine's playback or capture gain
    // The pause before the engine's next iteration, and whether SIP messages wake it at once.
    std::chrono::milliseconds IterationPeriod() const;
    bool WakesOnSipMessages() const;
    // The core itself, for tests that reach under the contract (a sound card of their own);
    // null when not running.
    linphone::Core* EngineCore() const { return core_.get(); }

  private:
    // Reads the sound cards again; tells the sink when the call lost a device.
    void FollowSoundDevices();

    std::shared_ptr<EngineContext> context_;
    EngineSettings settings_;
    std::shared_ptr<EventDispatcher> dispatcher_;
    std::shared_ptr<RegistrationService> registrations_;
    std::shared_ptr<SessionService> sessions_;
    std::shared_ptr<CoreCallbacks> callbacks_;
    std::shared_ptr<linphone::Core> core_;
    std::unique_ptr<CoreIterationDriver> driver_;
    std::unique_ptr<IntensitySampler> intensity_;
    std::unique_ptr<SoundDeviceWatch> soundDevices_;
    DtmfQueue dtmf_;
    int guardedPort_ = 0;  // the SIP port the gate stands in front of
    bool shutDown_ = false;
};
