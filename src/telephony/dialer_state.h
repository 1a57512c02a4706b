#pragma once

#include <QString>
#include <memory>

#include "platform/rtc/rtc_client.h"

class CRTCEvents;

// The state the main window owns: the engine references and the registration and call flags.
// Every member starts cleared; flags hold 0 or 1.
struct DialerState {
    std::shared_ptr<rtc::IRTCClient> rtcClient;
    std::shared_ptr<CRTCEvents> eventSink;
    std::shared_ptr<rtc::IRTCProfile> currentProfile;
    std::shared_ptr<rtc::IRTCSession> currentSession;
    std::shared_ptr<rtc::IRTCParticipant> currentParticipant;
    rtc::HResult lastResult = 0;

    int isRegistered = 0;
    int callConnected = 0;
    int incomingPending = 0;
    int outgoingInProgress = 0;

    QString sipDomainCopy;  // at most 63 characters
    QString userNameCopy;   // at most 63 characters

    int focusedEdit = 0;  // 4 means the number edit
    int minimisedByButton = 0;
    QString lastDialled;
    int durationSeconds = 0;
    int flashTimerId = 0;
    int durationTimerId = 0;
    int speakerRangeSet = 0;
    int micRangeSet = 0;

    int unansweredIncoming = 0;
    int answeredSinceHistory = 0;
    int refusedSinceHistory = 0;
    int refusedByUser = 0;
    int missedCallLogged = 0;  // the missed record of the last announced call is written
    QString callMarker;
    QString callerNumber;
};
