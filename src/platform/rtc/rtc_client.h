#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/rtc/rtc_types.h"

// The contract of the real-time communications client: SIP registration, calls, media, audio
// devices and DTMF. The dialer talks to the engine only through these interfaces. Objects are
// shared by std::shared_ptr; "asking an event for an interface" is a dynamic_pointer_cast.
// Every operation returns a result code (rtc::HResult); out values are written only on success.
namespace rtc {

// A provisioned user at a registrar; opaque to the application.
class Profile {
  public:
    virtual ~Profile() = default;
};

class Participant {
  public:
    virtual ~Participant() = default;
    // The participant's SIP address, such as "sip:555@example.net".
    virtual HResult get_UserURI(QString* uri) = 0;
};

class ParticipantList {
  public:
    virtual ~ParticipantList() = default;
    // Fetches up to `count` participants (the dialer asks for one). Returns kOk when `count`
    // were fetched and kFalse when fewer remained; `fetched` (optional) receives how many.
    virtual HResult Next(unsigned long count, std::shared_ptr<Participant>* participants,
                         unsigned long* fetched) = 0;
};

class Session {
  public:
    virtual ~Session() = default;
    virtual HResult Answer() = 0;
    // Normal ends a connected call (BYE) or cancels a ringing one; Busy refuses an incoming call.
    virtual HResult Terminate(TerminateReason reason) = 0;
    // Invites `address` ("sip:user@domain") into the session; `name` may be empty.
    virtual HResult AddParticipant(const QString& address, const QString& name,
                                   std::shared_ptr<Participant>* participant) = 0;
    virtual HResult get_EnumerateParticipants(std::shared_ptr<ParticipantList>* participants) = 0;
    virtual HResult get_State(SessionState* state) = 0;
};

// The base of every event object delivered to the sink.
class Event {
  public:
    virtual ~Event() = default;
};

class RegistrationEvent : public virtual Event {
  public:
    virtual HResult get_State(RegistrationState* state) = 0;
    virtual HResult get_StatusCode(long* statusCode) = 0;
    virtual HResult get_Profile(std::shared_ptr<Profile>* profile) = 0;
};

class SessionEvent : public virtual Event {
  public:
    virtual HResult get_State(SessionState* state) = 0;
    virtual HResult get_Session(std::shared_ptr<Session>* session) = 0;
    virtual HResult get_StatusCode(long* statusCode) = 0;
};

class IntensityEvent : public virtual Event {
  public:
    virtual HResult get_Level(long* level) = 0;
    virtual HResult get_Min(long* minimum) = 0;
    virtual HResult get_Max(long* maximum) = 0;
    virtual HResult get_Direction(AudioDevice* direction) = 0;
};

// Delivered as a client event: sound devices a call was using went away (a headset pulled out),
// and the call goes on with the default devices in their place.
class DeviceLostEvent : public virtual Event {
  public:
    // Whether the call lost its speaker or its microphone.
    virtual HResult get_Lost(AudioDevice device, bool* lost) = 0;
};

using EventPtr = std::shared_ptr<Event>;

// The sink the application connects to the client. The client calls Event on the thread that
// created it, once per event, in the order things happened.
class EventNotification {
  public:
    virtual ~EventNotification() = default;
    virtual HResult Event(EventType type, EventPtr event) = 0;
};

class Provisioning {
  public:
    virtual ~Provisioning() = default;
    // Parses the provisioning document; a malformed one is refused with a failure code.
    virtual HResult CreateProfile(const QString& provisioningXml,
                                  std::shared_ptr<Profile>* profile) = 0;
    // Registers the profile's user at its registrar; registration events follow.
    virtual HResult EnableProfile(std::shared_ptr<Profile> profile, long registerFlags) = 0;
    // Unregisters; registration events follow.
    virtual HResult DisableProfile(std::shared_ptr<Profile> profile) = 0;
};

class Client {
  public:
    virtual ~Client() = default;

    virtual HResult Initialize() = 0;
    virtual HResult PrepareForShutdown() = 0;
    virtual HResult Shutdown() = 0;

    // Bit mask of (1 << EventType); types not in it are not delivered.
    virtual HResult put_EventFilter(long filter) = 0;
    virtual HResult put_ListenForIncomingSessions(ListenMode mode) = 0;

    // The event connection point. The client keeps the sink until Unadvise.
    virtual HResult Advise(std::shared_ptr<EventNotification> sink, long* cookie) = 0;
    virtual HResult Unadvise(long cookie) = 0;

    // The provisioning interface of the client (kNoInterface when it has none).
    virtual HResult QueryProvisioning(std::shared_ptr<Provisioning>* provisioning) = 0;

    // Volumes run from 0 to 65535.
    virtual HResult get_Volume(AudioDevice device, long* volume) = 0;
    virtual HResult put_Volume(AudioDevice device, long volume) = 0;

    // Sends a DTMF value (0 to 11) in the current call; with no call it does nothing.
    virtual HResult SendDTMF(Dtmf tone) = 0;

    // Runs the modal audio tuning wizard and returns when it closes.
    virtual HResult InvokeTuningWizard() = 0;

    // Whether a usable capture and playback device exists (the sound card check).
    virtual bool HasUsableAudioDevice() = 0;

    // `localUri` empty means the profile's own address.
    virtual HResult CreateSession(SessionType type, const QString& localUri,
                                  std::shared_ptr<Profile> profile, long flags,
                                  std::shared_ptr<Session>* session) = 0;
};

// Creates the client ("create client" of the start-up). A failure code leaves `client` empty.
using ClientFactory = std::function<HResult(std::shared_ptr<Client>* client)>;

}  // namespace rtc
