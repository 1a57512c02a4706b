#pragma once

#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/rtc/linphone_client.h"
#include "platform/rtc/linphone_platform.h"
#include "support/enum_names.h"
#include "support/sipp_process.h"

class RtpReceiver;

// Every event the engine delivered, in order, with the values read at delivery.
class RecordingSink final : public rtc::EventNotification {
  public:
    struct Registration {
        rtc::RegistrationState state;
        long statusCode;
    };
    struct Session {
        rtc::SessionState state;
        long statusCode;
        std::shared_ptr<rtc::Session> session;
    };
    struct Intensity {
        rtc::AudioDevice direction;
        long level, minimum, maximum;
    };
    struct DevicesLost {
        bool speaker, microphone;
    };

    rtc::HResult Event(rtc::EventType type, rtc::EventPtr event) override;

    std::vector<rtc::EventType> types;
    std::vector<Registration> registrations;
    std::vector<Session> sessions;
    std::vector<Intensity> intensities;
    std::vector<DevicesLost> devicesLost;

    std::vector<rtc::RegistrationState> RegistrationStates() const;
    // The states reported for `session` (all sessions when null), in order.
    std::vector<rtc::SessionState> SessionStates(
        const std::shared_ptr<rtc::Session>& session = nullptr) const;
    // The session of the first event in `state`, or null.
    std::shared_ptr<rtc::Session> FirstSessionIn(rtc::SessionState state) const;
};

// Waits for `condition`, pumping the Qt event loop (which drives the engine), for at most
// `bound`; true when the condition came true.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds bound = std::chrono::seconds(30));

// SIPp as a provider on 127.0.0.1 that follows `scenario` (registering the engine and taking
// its calls); the provider's media goes to `media`.
SippOptions ProviderOptions(const QString& scenario, const RtpReceiver& media);

// The provisioning document the dialer sends, granting registrations for `expiresSeconds`.
QString ProvisioningXml(const QString& user, const QString& password, const QString& domain,
                        int expiresSeconds = 600);

// A real engine on a state directory of its own (or the one given), initialised, listening for
// incoming sessions, with a recording sink connected. `adjust` may change its other options.
class EngineHarness {
  public:
    explicit EngineHarness(QString stateDirectory = {},
                           std::chrono::milliseconds registrationTimeout = std::chrono::seconds(20),
                           const std::function<void(EngineOptions&)>& adjust = nullptr);
    ~EngineHarness();

    bool Started() const { return started_; }
    rtc::Client& Client() { return *client_; }
    LinphoneRtcClient& Engine() { return *engine_; }
    ISoundPlayer& Sounds() { return *platform_.sounds; }
    RecordingSink& Events() { return *sink_; }
    rtc::Provisioning& Provisioning() { return *provisioning_; }
    QString StateDirectory() const { return stateDirectory_; }

    // Creates and enables a profile for `user` at `domain`; null when the engine refused it.
    std::shared_ptr<rtc::Profile> EnableProfile(const QString& user, const QString& password,
                                                const QString& domain, int expiresSeconds = 600);
    // EnableProfile, then waits for the registration to stand.
    std::shared_ptr<rtc::Profile> Register(const QString& user, const QString& password,
                                           const QString& domain);
    // Calls `address` from a new session of `profile`; null when the engine refused.
    std::shared_ptr<rtc::Session> Call(const std::shared_ptr<rtc::Profile>& profile,
                                       const QString& address);

  private:
    QTemporaryDir ownStateDirectory_;
    QString stateDirectory_;
    EnginePlatform platform_;
    std::shared_ptr<rtc::Client> client_;
    LinphoneRtcClient* engine_ = nullptr;
    std::shared_ptr<RecordingSink> sink_ = std::make_shared<RecordingSink>();
    std::shared_ptr<rtc::Provisioning> provisioning_;
    bool started_ = false;
};

// SIPp calling `engine` once as `scenario` says; the caller's media goes to `media`.
SippOptions CallerOptions(const QString& scenario, const RtpReceiver& media, EngineHarness& engine);
