/*
 * Implements the harness around a real engine. The constructor builds the platform from test
 * options, then creates and initialises a client, turns on every event, listens for incoming
 * sessions, connects a RecordingSink and fetches the provisioning interface, recording in started_
 * whether every step succeeded. The sink copies each delivered event's values into typed lists as
 * it arrives, and WaitUntil polls those lists while pumping the Qt event loop. EnableProfile feeds
 * ProvisioningXml to the provisioning interface, Register adds a wait for a Registered state, and
 * Call opens a session from a profile; ProviderOptions and CallerOptions build SIPp settings that
 * send its media to an RtpReceiver.
 */
#include "engine/engine_harness.h"

#include <QTest>
#include <algorithm>

#include "dialer/provisioning.h"
#include "support/real_services.h"
#include "support/rtp_receiver.h"

// Every event's type is appended to types first, whatever its kind. The payload is then tried
// against four event kinds by dynamic cast, the first match wins, and only that kind's list grows,
// so an event of any other kind leaves nothing but its type.
rtc::HResult RecordingSink::Event(rtc::EventType type, rtc::EventPtr event) {
    types.push_back(type);
    if (auto registration = std::dynamic_pointer_cast<rtc::RegistrationEvent>(event)) {
        // Value-initialised, so any field that no getter writes stays zero.
        Registration entry{};
        registration->get_State(&entry.state);
        registration->get_StatusCode(&entry.statusCode);
        registrations.push_back(entry);
    } else if (auto session = std::dynamic_pointer_cast<rtc::SessionEvent>(event)) {
        Session entry{};
        session->get_State(&entry.state);
        session->get_StatusCode(&entry.statusCode);
        // The session object is kept so that SessionStates and FirstSessionIn can match and return
        // it later.
        session->get_Session(&entry.session);
        sessions.push_back(entry);
    } else if (auto intensity = std::dynamic_pointer_cast<rtc::IntensityEvent>(event)) {
        Intensity entry{};
        intensity->get_Direction(&entry.direction);
        intensity->get_Level(&entry.level);
        intensity->get_Min(&entry.minimum);
        intensity->get_Max(&entry.maximum);
        intensities.push_back(entry);
    } else if (auto lost = std::dynamic_pointer_cast<rtc::DeviceLostEvent>(event)) {
        DevicesLost entry{};
        // Two queries on the same event record separately whether the speaker and the microphone
        // were lost.
        lost->get_Lost(rtc::AudioDevice::Speaker, &entry.speaker);
        lost->get_Lost(rtc::AudioDevice::Microphone, &entry.microphone);
        devicesLost.push_back(entry);
    }
    // The sink reports success for every event, recognised or not.
    return rtc::kOk;
}

// Projects the registration entries onto their states, keeping delivery order.
std::vector<rtc::RegistrationState> RecordingSink::RegistrationStates() const {
    std::vector<rtc::RegistrationState> states;
    for (const auto& entry : registrations) {
        states.push_back(entry.state);
    }
    return states;
}

std::vector<rtc::SessionState> RecordingSink::SessionStates(
    const std::shared_ptr<rtc::Session>& session) const {
    std::vector<rtc::SessionState> states;
    for (const auto& entry : sessions) {
        // A null argument matches every entry; otherwise entries match by pointer identity, so the
        // caller must pass the very object the engine delivered.
        if (!session || entry.session == session) {
            states.push_back(entry.state);
        }
    }
    return states;
}

std::shared_ptr<rtc::Session> RecordingSink::FirstSessionIn(rtc::SessionState state) const {
    auto found = std::find_if(sessions.begin(), sessions.end(),
                              [state](const Session& entry) { return entry.state == state; });
    // Entries keep delivery order, so the earliest event in that state wins; null when no event
    // had it.
    return found == sessions.end() ? nullptr : found->session;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound) {
    // qWaitFor keeps processing Qt events and rechecks condition until it returns true or the
    // timeout passes; the bound is narrowed to int milliseconds, so the default 30 s becomes
    // 30000.
    return QTest::qWaitFor(condition, static_cast<int>(bound.count()));
}

QString ProvisioningXml(const QString& user, const QString& password, const QString& domain,
                        int expiresSeconds) {
    // Rewrites the dialer document's exact text expires="600"; with the default of 600 the
    // document comes back unchanged, and if that text is absent the requested expiry has no
    // effect.
    return BuildProvisioningDocument(domain, user, password)
        .replace("expires=\"600\"", QStringLiteral("expires=\"%1\"").arg(expiresSeconds));
}

EngineHarness::EngineHarness(QString stateDirectory, std::chrono::milliseconds registrationTimeout,
                             const std::function<void(EngineOptions&)>& adjust)
    : stateDirectory_(stateDirectory.isEmpty() ? ownStateDirectory_.path() : stateDirectory) {
    EngineOptions options = TestEngineOptions(stateDirectory_);
    options.registrationTimeout = registrationTimeout;
    // adjust runs last, so it can override even the registration timeout set just above.
    if (adjust) {
        adjust(options);
    }
    platform_ = MakeLinphonePlatform(options);
    long cookie = 0;
    // The && chain stops at the first step that fails, which skips the rest and leaves started_
    // false.
    started_ = platform_.createClient(&client_) == rtc::kOk && client_->Initialize() == rtc::kOk &&
               client_->put_EventFilter(rtc::kAllEventsFilter) == rtc::kOk &&
               client_->put_ListenForIncomingSessions(rtc::ListenMode::Both) == 0 &&
               client_->Advise(sink_, &cookie) == rtc::kOk &&
               client_->QueryProvisioning(&provisioning_) == rtc::kOk;
    // The concrete client behind Engine(), which gives the local SIP port and the ringing state; a
    // null client_ or a client of another type makes the cast null, and the harness then counts as
    // not started.
    engine_ = dynamic_cast<LinphoneRtcClient*>(client_.get());
    started_ = started_ && engine_ != nullptr;
}

EngineHarness::~EngineHarness() {
    // Shutdown runs only when a client exists, and it runs in the destructor body, before the sink
    // and platform members are destroyed.
    if (client_) {
        client_->Shutdown();
    }
}

std::shared_ptr<rtc::Profile> EngineHarness::EnableProfile(const QString& user,
                                                           const QString& password,
                                                           const QString& domain,
                                                           int expiresSeconds) {
    std::shared_ptr<rtc::Profile> profile;
    // Null when creating the profile or enabling it for kRegisterAll fails; on an enable failure
    // the created profile is not returned.
    if (provisioning_->CreateProfile(ProvisioningXml(user, password, domain, expiresSeconds),
                                     &profile) != rtc::kOk ||
        provisioning_->EnableProfile(profile, rtc::kRegisterAll) != rtc::kOk) {
        return nullptr;
    }
    return profile;
}

std::shared_ptr<rtc::Profile> EngineHarness::Register(const QString& user, const QString& password,
                                                      const QString& domain) {
    auto profile = EnableProfile(user, password, domain);
    // Waits up to 30 s for a Registered state anywhere in the sink's history, not one tied to this
    // profile, so an earlier Registered entry makes it return at once.
    const bool registered =
        profile && WaitUntil([this] {
            const auto states = sink_->RegistrationStates();
            return std::find(states.begin(), states.end(), rtc::RegistrationState::Registered) !=
                   states.end();
        });
    return registered ? profile : nullptr;
}

std::shared_ptr<rtc::Session> EngineHarness::Call(const std::shared_ptr<rtc::Profile>& profile,
                                                  const QString& address) {
    std::shared_ptr<rtc::Session> session;
    std::shared_ptr<rtc::Participant> participant;
    // A PcToPc session with empty and zero extra arguments, then address as its single
    // participant; either failure yields null, and nothing waits for a session state.
    if (client_->CreateSession(rtc::SessionType::PcToPc, {}, profile, 0, &session) != rtc::kOk ||
        session->AddParticipant(address, {}, &participant) != rtc::kOk) {
        return nullptr;
    }
    return session;
}

SippOptions ProviderOptions(const QString& scenario, const RtpReceiver& media) {
    SippOptions options;
    options.scenario = SippProcess::Scenario(scenario);
    // The scenario reads rtp_port and sends its media to the receiver's port.
    options.keys = {{"rtp_port", QString::number(media.Port())}};
    return options;
}

SippOptions CallerOptions(const QString& scenario, const RtpReceiver& media,
                          EngineHarness& engine) {
    SippOptions options = ProviderOptions(scenario, media);
    options.remote = QStringLiteral("127.0.0.1:%1").arg(engine.Engine().LocalSipPort());
    options.calls = 1;
    return options;
}
