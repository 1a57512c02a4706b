/*
 * Implements the fake engine objects declared alongside. Client, session and provisioning calls
 * write their entry through FakeRtcClient::Record before they take a result, so a call that is
 * scripted to fail still appears in the journal. Each of them writes to an out-parameter only when
 * that result succeeds, except get_Volume, which always writes. Sessions and provisioning objects
 * keep a reference to the client, so they share its journal and its `results` map, and the client
 * must outlive them. Event fakes return their own public fields, and flags such as `readable` let
 * a test make a getter fail.
 */
#include "fakes/fake_rtc_client.h"

#include "support/enum_names.h"

namespace {

// Walks a copy of the session's participants; the cursor `next_` persists between calls, so each
// Next continues where the last one stopped and the list never rewinds.
class FakeEnumParticipants : public rtc::ParticipantList {
  public:
    explicit FakeEnumParticipants(std::vector<std::shared_ptr<rtc::Participant>> items)
        : items_(std::move(items)) {}

    // Copies up to `count` participants into `out`, which must have room for `count`; with three
    // items, Next(2) yields two and kOk, the next Next(2) yields one and kFalse, and any later
    // call yields none and kFalse.
    rtc::HResult Next(unsigned long count, std::shared_ptr<rtc::Participant>* out,
                      unsigned long* fetched) override {
        unsigned long taken = 0;
        while (taken < count && next_ < items_.size()) {
            out[taken++] = items_[next_++];
        }
        // A null `fetched` is allowed and simply not written.
        if (fetched) {
            *fetched = taken;
        }
        // A short batch, including an empty one at the end of the list, reports kFalse rather than
        // a failure.
        return taken == count ? rtc::kOk : rtc::kFalse;
    }

  private:
    std::vector<std::shared_ptr<rtc::Participant>> items_;
    std::size_t next_ = 0;
};

}  // namespace

rtc::HResult FakeParticipant::get_UserURI(QString* out) {
    // A failing `uriResult` leaves the caller's string as it was.
    if (rtc::Succeeded(uriResult)) {
        *out = uri;
    }
    return uriResult;
}

rtc::HResult FakeSession::Answer() {
    // Gives entries such as "rtc.session2.Answer()"; Record adds the "rtc." prefix.
    client_.Record(Name() + QStringLiteral(".Answer()"));
    // Every session reads the same "Answer" key, so a scripted failure applies to all sessions,
    // not one.
    return client_.ResultOf(QStringLiteral("Answer"));
}

rtc::HResult FakeSession::Terminate(rtc::TerminateReason reason) {
    client_.Record(Name() + QStringLiteral(".Terminate(%1)").arg(rtc::Name(reason)));
    return client_.ResultOf(QStringLiteral("Terminate"));
}

rtc::HResult FakeSession::AddParticipant(const QString& address, const QString& name,
                                         std::shared_ptr<rtc::Participant>* participant) {
    client_.Record(Name() + QStringLiteral(".AddParticipant(%1,%2)").arg(address, name));
    // The display name is only recorded; on success the new participant takes the address as its
    // URI.
    const rtc::HResult result = client_.ResultOf(QStringLiteral("AddParticipant"));
    if (rtc::Succeeded(result)) {
        *participant = std::make_shared<FakeParticipant>(address);
    }
    return result;
}

// Each call builds a fresh enumerator over a copy of `participants`, so later edits to the vector
// do not reach a list already handed out.
rtc::HResult FakeSession::get_EnumerateParticipants(
    std::shared_ptr<rtc::ParticipantList>* participantsOut) {
    if (rtc::Succeeded(enumerateResult)) {
        *participantsOut = std::make_shared<FakeEnumParticipants>(participants);
    }
    return enumerateResult;
}

// Neither journaled nor scripted: it always succeeds with the state the test last set.
rtc::HResult FakeSession::get_State(rtc::SessionState* out) {
    *out = state;
    return rtc::kOk;
}

rtc::HResult FakeRegistrationEvent::get_State(rtc::RegistrationState* out) {
    // With `readable` false, the out value stays untouched and kFail is returned.
    if (!readable) {
        return rtc::kFail;
    }
    *out = state;
    return rtc::kOk;
}

rtc::HResult FakeRegistrationEvent::get_StatusCode(long* out) {
    if (!readable) {
        return rtc::kFail;
    }
    *out = statusCode;
    return rtc::kOk;
}

// Always kNotImplemented; the out pointer is never written.
rtc::HResult FakeRegistrationEvent::get_Profile(std::shared_ptr<rtc::Profile>*) {
    return rtc::kNotImplemented;
}

rtc::HResult FakeSessionEvent::get_State(rtc::SessionState* out) {
    if (!readable) {
        return rtc::kFail;
    }
    *out = state;
    return rtc::kOk;
}

rtc::HResult FakeSessionEvent::get_Session(std::shared_ptr<rtc::Session>* out) {
    // Depends only on whether a session was given, not on `readable`.
    if (!session) {
        return rtc::kFail;
    }
    *out = session;
    return rtc::kOk;
}

// Unlike the registration event, the status code stays readable when `readable` is false.
rtc::HResult FakeSessionEvent::get_StatusCode(long* out) {
    *out = statusCode;
    return rtc::kOk;
}

rtc::HResult FakeDeviceLostEvent::get_Lost(rtc::AudioDevice device, bool* out) {
    *out = device == rtc::AudioDevice::Speaker ? speaker : microphone;
    return rtc::kOk;
}

rtc::HResult FakeIntensityEvent::get_Level(long* out) {
    *out = level;
    return rtc::kOk;
}

rtc::HResult FakeIntensityEvent::get_Min(long* out) {
    *out = minimum;
    return rtc::kOk;
}

rtc::HResult FakeIntensityEvent::get_Max(long* out) {
    *out = maximum;
    return rtc::kOk;
}

rtc::HResult FakeIntensityEvent::get_Direction(rtc::AudioDevice* out) {
    // Only the direction can be made to fail; level, minimum and maximum always succeed.
    if (!directionReadable) {
        return rtc::kFail;
    }
    *out = direction;
    return rtc::kOk;
}

rtc::HResult FakeProvisioning::CreateProfile(const QString& provisioningXml,
                                             std::shared_ptr<rtc::Profile>* profile) {
    client_.Record(QStringLiteral("CreateProfile(%1)").arg(provisioningXml));
    const rtc::HResult result = client_.ResultOf(QStringLiteral("CreateProfile"));
    if (rtc::Succeeded(result)) {
        // The new profile replaces `lastProfile`, which EnableProfile, DisableProfile and
        // CreateSession compare against to write "last" or "other".
        client_.lastProfile = std::make_shared<FakeProfile>(provisioningXml);
        *profile = client_.lastProfile;
    }
    return result;
}

rtc::HResult FakeProvisioning::EnableProfile(std::shared_ptr<rtc::Profile> profile, long flags) {
    // Profiles that are not FakeProfile cast to null; the journal names the profile "last" only
    // when it is the object most recently created.
    const auto* fake = dynamic_cast<FakeProfile*>(profile.get());
    client_.Record(QStringLiteral("EnableProfile(%1,%2)")
                       .arg(fake == client_.lastProfile.get() ? QStringLiteral("last")
                                                              : QStringLiteral("other"))
                       .arg(flags));
    // The entry is written before the result is looked up, so a failed enable is still journaled.
    return client_.ResultOf(QStringLiteral("EnableProfile"));
}

rtc::HResult FakeProvisioning::DisableProfile(std::shared_ptr<rtc::Profile> profile) {
    const auto* fake = dynamic_cast<FakeProfile*>(profile.get());
    client_.Record(QStringLiteral("DisableProfile(%1)")
                       .arg(fake == client_.lastProfile.get() ? QStringLiteral("last")
                                                              : QStringLiteral("other")));
    return client_.ResultOf(QStringLiteral("DisableProfile"));
}

rtc::HResult FakeRtcClient::ResultOf(const QString& operation) const {
    // An operation with no scripted entry succeeds.
    return results.value(operation, rtc::kOk);
}

rtc::HResult FakeRtcClient::Initialize() {
    Record(QStringLiteral("Initialize()"));
    return ResultOf(QStringLiteral("Initialize"));
}

rtc::HResult FakeRtcClient::PrepareForShutdown() {
    Record(QStringLiteral("PrepareForShutdown()"));
    return ResultOf(QStringLiteral("PrepareForShutdown"));
}

rtc::HResult FakeRtcClient::Shutdown() {
    Record(QStringLiteral("Shutdown()"));
    return ResultOf(QStringLiteral("Shutdown"));
}

rtc::HResult FakeRtcClient::put_EventFilter(long filter) {
    Record(QStringLiteral("put_EventFilter(%1)").arg(filter));
    return ResultOf(QStringLiteral("put_EventFilter"));
}

rtc::HResult FakeRtcClient::put_ListenForIncomingSessions(rtc::ListenMode mode) {
    Record(QStringLiteral("put_ListenForIncomingSessions(%1)").arg(rtc::Name(mode)));
    return ResultOf(QStringLiteral("put_ListenForIncomingSessions"));
}

rtc::HResult FakeRtcClient::Advise(std::shared_ptr<rtc::EventNotification> newSink, long* cookie) {
    Record(QStringLiteral("Advise()"));
    const rtc::HResult result = ResultOf(QStringLiteral("Advise"));
    if (rtc::Succeeded(result)) {
        // Sink and the fixed cookie 42 are set only on success; a failed Advise keeps any previous
        // sink.
        sink = std::move(newSink);
        *cookie = 42;
    }
    return result;
}

rtc::HResult FakeRtcClient::Unadvise(long cookie) {
    Record(QStringLiteral("Unadvise(%1)").arg(cookie));
    // The sink is dropped whatever the cookie or scripted result, so later Deliver calls reach
    // nothing even if Unadvise reports failure.
    sink.reset();
    return ResultOf(QStringLiteral("Unadvise"));
}

rtc::HResult FakeRtcClient::QueryProvisioning(std::shared_ptr<rtc::Provisioning>* provisioning) {
    Record(QStringLiteral("QueryProvisioning()"));
    const rtc::HResult result = ResultOf(QStringLiteral("QueryProvisioning"));
    // Each successful query returns a new provisioning object bound to this client.
    if (rtc::Succeeded(result)) {
        *provisioning = std::make_shared<FakeProvisioning>(*this);
    }
    return result;
}

rtc::HResult FakeRtcClient::get_Volume(rtc::AudioDevice device, long* volume) {
    Record(QStringLiteral("get_Volume(%1)").arg(rtc::Name(device)));
    *volume = device == rtc::AudioDevice::Speaker ? speakerVolume : microphoneVolume;
    return ResultOf(QStringLiteral("get_Volume"));
}

rtc::HResult FakeRtcClient::put_Volume(rtc::AudioDevice device, long volume) {
    Record(QStringLiteral("put_Volume(%1,%2)").arg(rtc::Name(device)).arg(volume));
    (device == rtc::AudioDevice::Speaker ? speakerVolume : microphoneVolume) = volume;
    return ResultOf(QStringLiteral("put_Volume"));
}

rtc::HResult FakeRtcClient::SendDTMF(rtc::Dtmf tone) {
    Record(QStringLiteral("SendDTMF(%1)").arg(rtc::Name(tone)));
    return ResultOf(QStringLiteral("SendDTMF"));
}

rtc::HResult FakeRtcClient::InvokeTuningWizard() {
    Record(QStringLiteral("InvokeTuningWizard()"));
    return ResultOf(QStringLiteral("InvokeTuningWizard"));
}

rtc::HResult FakeRtcClient::put_NetworkReachable(bool reachable) {
    Record(QStringLiteral("put_NetworkReachable(%1)").arg(reachable ? "true" : "false"));
    return ResultOf(QStringLiteral("put_NetworkReachable"));
}

bool FakeRtcClient::HasUsableAudioDevice() {
    Record(QStringLiteral("HasUsableAudioDevice()"));
    // Not scripted through `results`; the test sets `audioDevice` directly.
    return audioDevice;
}

rtc::HResult FakeRtcClient::CreateSession(rtc::SessionType type, const QString& localUri,
                                          std::shared_ptr<rtc::Profile> profile, long flags,
                                          std::shared_ptr<rtc::Session>* session) {
    // Requires a non-null profile, so a null profile is recorded as "none" rather than compared.
    const bool isLast = profile && profile.get() == lastProfile.get();
    // The two-argument arg fills %2 and %3 at once, giving e.g.
    // "CreateSession(<type>,<uri>,last,<flags>)".
    Record(QStringLiteral("CreateSession(%1,%2,%3,%4)")
               .arg(rtc::Name(type))
               .arg(localUri, profile ? (isLast ? QStringLiteral("last") : QStringLiteral("other"))
                                      : QStringLiteral("none"))
               .arg(flags));
    const rtc::HResult result = ResultOf(QStringLiteral("CreateSession"));
    if (rtc::Succeeded(result)) {
        // Numbered from the same counter as incoming sessions, so an outgoing call after one
        // incoming session is session2.
        lastSession = NewSession();
        *session = lastSession;
    }
    return result;
}

std::shared_ptr<FakeSession> FakeRtcClient::NewSession() {
    // Pre-increment makes the first session number 1.
    return std::make_shared<FakeSession>(*this, ++sessionCount_);
}

void FakeRtcClient::Deliver(rtc::EventType type, rtc::EventPtr event) {
    // Events delivered before Advise or after Unadvise are silently dropped.
    if (sink) {
        sink->Event(type, std::move(event));
    }
}
