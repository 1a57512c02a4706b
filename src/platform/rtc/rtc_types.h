#pragma once

#include <cstdint>

// Result codes and enumerations of the real-time communications client contract.
// A result is a 32-bit code: negative means failure, zero or positive success.
namespace rtc {

using HResult = std::int32_t;

constexpr HResult kOk = 0;
constexpr HResult kFalse = 1;  // success, but "nothing" (an enumeration that ran out)
constexpr HResult kNotImplemented = static_cast<HResult>(0x80004001u);
constexpr HResult kNoInterface = static_cast<HResult>(0x80004002u);
constexpr HResult kPointer = static_cast<HResult>(0x80004003u);
constexpr HResult kFail = static_cast<HResult>(0x80004005u);
constexpr HResult kUnexpected = static_cast<HResult>(0x8000FFFFu);
constexpr HResult kOutOfMemory = static_cast<HResult>(0x8007000Eu);
constexpr HResult kInvalidArg = static_cast<HResult>(0x80070057u);
constexpr HResult kNotInitialized = static_cast<HResult>(0x80EE0001u);
constexpr HResult kInvalidProfile = static_cast<HResult>(0x80EE0002u);
constexpr HResult kInvalidSipUrl = static_cast<HResult>(0x80EE0003u);
constexpr HResult kWrongState = static_cast<HResult>(0x80EE0004u);
constexpr HResult kNoAudioDevice = static_cast<HResult>(0x80EE0005u);

inline constexpr bool Succeeded(HResult r) {
    return r >= 0;
}
inline constexpr bool Failed(HResult r) {
    return r < 0;
}

// Event types the client reports; the filter is a bit mask with bit (1 << type).
enum class EventType : int {
    Client = 0,
    RegistrationStateChange = 1,
    SessionStateChange = 2,
    SessionOperationComplete = 3,
    ParticipantStateChange = 4,
    Media = 5,
    Intensity = 6,
    Messaging = 7,
    Buddy = 8,
    Watcher = 9,
    Profile = 10,
};
constexpr int kEventTypeCount = 11;
constexpr long kAllEventsFilter = 0x7FF;

inline constexpr long EventFilterBit(EventType type) {
    return 1L << static_cast<int>(type);
}

enum class RegistrationState : int {
    NotRegistered = 0,
    Registering = 1,
    Registered = 2,
    Rejected = 3,  // the registrar refused the credentials
    Unregistering = 4,
    Error = 5,  // the registrar did not answer, or answered with a server error
    LoggedOff = 6,
    PresenceLoggedOffLocal = 7,
    PresenceLoggedOffRemote = 8,
};

enum class SessionState : int {
    Idle = 0,
    Incoming = 1,
    Answering = 2,
    InProgress = 3,
    Connected = 4,
    Disconnected = 5,
    Hold = 6,
    Refer = 7,
};

enum class SessionType : int {
    PcToPc = 0,
    PcToPhone = 1,
    PhoneToPhone = 2,
    InstantMessage = 3,
};

enum class TerminateReason : int {
    Normal = 0,
    Decline = 1,
    Busy = 2,
    Reject = 3,
    Timeout = 4,
    Shutdown = 5,
};

enum class ListenMode : int {
    None = 0,
    Dynamic = 1,
    Both = 2,
};

enum class AudioDevice : int {
    Speaker = 0,
    Microphone = 1,
};

// DTMF values: 0 to 9 are the digits, 10 the star and 11 the pound key.
enum class Dtmf : int {
    Zero = 0,
    One,
    Two,
    Three,
    Four,
    Five,
    Six,
    Seven,
    Eight,
    Nine,
    Star = 10,
    Pound = 11,
};

// Flags of EnableProfile: register for call sessions, message sessions and presence.
constexpr long kRegisterSessions = 1;
constexpr long kRegisterMessaging = 2;
constexpr long kRegisterPresence = 4;
constexpr long kRegisterAll = kRegisterSessions | kRegisterMessaging | kRegisterPresence;

constexpr long kMaxVolume = 65535;

// Status codes of events for failures the engine finds itself, beyond SIP's (which end at 699).
// A registration ends with the first when the server's TLS certificate could not be verified
// (untrusted, expired, or for another name); a call ends with the second when encryption is
// mandatory and the far end would not encrypt its media.
constexpr long kUnverifiedServerCertificate = 1001;
constexpr long kMediaNotEncrypted = 1002;

}  // namespace rtc
