/*
 * Declares the fake engine and the objects it hands out or a test builds and delivers: profiles,
 * participants, sessions, provisioning and event objects. Public fields are the script: a test
 * sets results, states, volumes and flags before or between calls and reads `lastProfile` and
 * `lastSession` afterwards. Sessions and provisioning hold the client by reference, and the client
 * holds the journal by reference, so the journal and client must outlive what they produce.
 */
#pragma once

#include <QMap>
#include <QString>
#include <memory>
#include <vector>

#include "fakes/call_journal.h"
#include "platform/rtc/rtc_client.h"

// A scriptable engine: every operation is written to the journal with its arguments (the
// engine's enums by name: "rtc.session1.Terminate(Busy)"), its result comes from `results`
// (operation name -> code; kOk when absent), and a test delivers any event to the connected sink.
class FakeRtcClient;

// Keeps the provisioning XML it was created from, so a test can inspect the document that was
// passed in.
class FakeProfile : public rtc::Profile {
  public:
    explicit FakeProfile(QString document) : document(std::move(document)) {}
    QString document;
};

class FakeParticipant : public rtc::Participant {
  public:
    // `uriResult` lets a test make reading the URI fail.
    explicit FakeParticipant(QString uri, rtc::HResult uriResult = rtc::kOk)
        : uri(std::move(uri)), uriResult(uriResult) {}
    rtc::HResult get_UserURI(QString* out) override;
    QString uri;
    rtc::HResult uriResult;
};

class FakeSession : public rtc::Session {
  public:
    // `number` fixes the session's name in the journal for its whole life.
    FakeSession(FakeRtcClient& client, int number) : client_(client), number_(number) {}

    rtc::HResult Answer() override;
    rtc::HResult Terminate(rtc::TerminateReason reason) override;
    rtc::HResult AddParticipant(const QString& address, const QString& name,
                                std::shared_ptr<rtc::Participant>* participant) override;
    rtc::HResult get_EnumerateParticipants(
        std::shared_ptr<rtc::ParticipantList>* participants) override;
    rtc::HResult get_State(rtc::SessionState* state) override;

    // Matches the N in the journal's "sessionN" entries.
    int Number() const { return number_; }

    // The remote party the enumeration yields; none when empty.
    std::vector<std::shared_ptr<rtc::Participant>> participants;
    // When this fails, get_EnumerateParticipants returns it and hands out no list.
    rtc::HResult enumerateResult = rtc::kOk;
    // Returned by get_State; a test moves the session along by assigning it.
    rtc::SessionState state = rtc::SessionState::Idle;

  private:
    // For number 3, gives "session3".
    QString Name() const { return QStringLiteral("session%1").arg(number_); }
    FakeRtcClient& client_;
    int number_;
};

class FakeRegistrationEvent : public rtc::RegistrationEvent {
  public:
    // With `readable` false, both the state and status code getters fail; the profile getter
    // always fails.
    explicit FakeRegistrationEvent(rtc::RegistrationState state, long statusCode = 0,
                                   bool readable = true)
        : state(state), statusCode(statusCode), readable(readable) {}
    rtc::HResult get_State(rtc::RegistrationState* out) override;
    rtc::HResult get_StatusCode(long* out) override;
    rtc::HResult get_Profile(std::shared_ptr<rtc::Profile>* out) override;
    rtc::RegistrationState state;
    long statusCode;
    bool readable;
};

class FakeSessionEvent : public rtc::SessionEvent {
  public:
    // `readable` gates only get_State; a null `session` makes get_Session fail.
    FakeSessionEvent(rtc::SessionState state, std::shared_ptr<rtc::Session> session,
                     bool readable = true, long statusCode = 0)
        : state(state), session(std::move(session)), readable(readable), statusCode(statusCode) {}
    rtc::HResult get_State(rtc::SessionState* out) override;
    rtc::HResult get_Session(std::shared_ptr<rtc::Session>* out) override;
    rtc::HResult get_StatusCode(long* out) override;
    rtc::SessionState state;
    std::shared_ptr<rtc::Session> session;
    bool readable;
    long statusCode;
};

class FakeIntensityEvent : public rtc::IntensityEvent {
  public:
    FakeIntensityEvent(rtc::AudioDevice direction, long level, long minimum, long maximum)
        : direction(direction), level(level), minimum(minimum), maximum(maximum) {}
    rtc::HResult get_Level(long* out) override;
    rtc::HResult get_Min(long* out) override;
    rtc::HResult get_Max(long* out) override;
    rtc::HResult get_Direction(rtc::AudioDevice* out) override;
    rtc::AudioDevice direction;
    long level, minimum, maximum;
    // Set to false to make get_Direction fail.
    bool directionReadable = true;
};

class FakeDeviceLostEvent : public rtc::DeviceLostEvent {
  public:
    // Each flag answers get_Lost for its own device.
    FakeDeviceLostEvent(bool speaker, bool microphone) : speaker(speaker), microphone(microphone) {}
    rtc::HResult get_Lost(rtc::AudioDevice device, bool* out) override;
    bool speaker;
    bool microphone;
};

class FakeProvisioning : public rtc::Provisioning {
  public:
    // Created by QueryProvisioning; journals under the client's "rtc." prefix without a session
    // name.
    explicit FakeProvisioning(FakeRtcClient& client) : client_(client) {}
    rtc::HResult CreateProfile(const QString& provisioningXml,
                               std::shared_ptr<rtc::Profile>* profile) override;
    rtc::HResult EnableProfile(std::shared_ptr<rtc::Profile> profile, long flags) override;
    rtc::HResult DisableProfile(std::shared_ptr<rtc::Profile> profile) override;

  private:
    FakeRtcClient& client_;
};

class FakeRtcClient : public rtc::Client, public std::enable_shared_from_this<FakeRtcClient> {
  public:
    // The journal is held by reference and must outlive the client.
    explicit FakeRtcClient(CallJournal& journal) : journal(journal) {}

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
    rtc::HResult put_NetworkReachable(bool reachable) override;
    rtc::HResult CreateSession(rtc::SessionType type, const QString& localUri,
                               std::shared_ptr<rtc::Profile> profile, long flags,
                               std::shared_ptr<rtc::Session>* session) override;

    // Hands an event to the connected sink, as the engine would.
    void Deliver(rtc::EventType type, rtc::EventPtr event);

    // A session the engine offers (an incoming call); it has no journal entry of its own.
    std::shared_ptr<FakeSession> NewSession();

    // Keys are bare operation names without arguments, e.g. "CreateSession".
    rtc::HResult ResultOf(const QString& operation) const;
    void Record(const QString& entry) { journal.Add(QStringLiteral("rtc.") + entry); }

    CallJournal& journal;
    // Operation name to result; absent names succeed.
    QMap<QString, rtc::HResult> results;
    // Read by get_Volume and overwritten by put_Volume, even when it fails.
    long speakerVolume = 0;
    long microphoneVolume = 0;
    // Returned as is by HasUsableAudioDevice.
    bool audioDevice = true;
    // Set by a successful Advise, cleared by Unadvise, used by Deliver.
    std::shared_ptr<rtc::EventNotification> sink;
    // Only the most recent successful CreateProfile; earlier profiles are journaled as "other".
    std::shared_ptr<FakeProfile> lastProfile;
    // Set only by a successful CreateSession; NewSession leaves it unchanged.
    std::shared_ptr<FakeSession> lastSession;

  private:
    // Shared by CreateSession and NewSession, so session numbers never repeat within one client.
    int sessionCount_ = 0;
};
