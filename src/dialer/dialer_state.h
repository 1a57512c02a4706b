#pragma once

#include <QString>
#include <memory>

#include "data/credentials.h"
#include "dialer/call_phase.h"
#include "dialer/focused_field.h"
#include "dialer/history_tab.h"
#include "platform/rtc/rtc_client.h"

class EngineEventSink;

// The state the dialer owns: the engine references, the credentials, the registration, the
// call's phase and what the call history is to show. Every flag starts cleared.
struct DialerState {
    std::shared_ptr<rtc::Client> rtcClient;
    std::shared_ptr<EngineEventSink> eventSink;
    std::shared_ptr<rtc::Profile> currentProfile;
    std::shared_ptr<rtc::Session> currentSession;
    std::shared_ptr<rtc::Participant> currentParticipant;
    rtc::HResult lastResult = 0;

    Credentials credentials;
    bool isRegistered = false;
    // The network watch's last word; the engine cannot reach the registrar without one.
    bool networkReachable = true;
    CallPhase callPhase = CallPhase::Idle;

    QString sipDomainCopy;  // at most 63 characters
    QString userNameCopy;   // at most 63 characters

    // The start-up moves it to the number box before the user can type.
    FocusedField focusedField = FocusedField::SipDomain;
    bool minimisedByButton = false;
    QString lastDialled;
    int durationSeconds = 0;
    bool speakerRangeSet = false;
    bool micRangeSet = false;

    CallHistoryMarks history;
    bool missedCallLogged = false;  // the missed record of the last announced call is written
    QString callerNumber;
};
