/*
 * Holds the far end of a call as a fixed URI, and hands out a session's participants in batches
 * through a cursor that only moves forward.
 */
#include "platform/rtc/linphone_participants.h"

rtc::HResult LinphoneParticipant::get_UserURI(QString* uri) {
    if (uri == nullptr) {
        return rtc::kPointer;
    }
    *uri = uri_;
    return rtc::kOk;
}

// Copies up to count participants from the cursor. Asking for 3 with 1 left gives one participant,
// sets fetched to 1 and returns kFalse. A null array is allowed only with count 0.
rtc::HResult ParticipantEnumeration::Next(unsigned long count,
                                          std::shared_ptr<rtc::Participant>* participants,
                                          unsigned long* fetched) {
    if (participants == nullptr && count > 0) {
        return rtc::kPointer;
    }
    unsigned long given = 0;
    while (given < count && next_ < participants_.size()) {
        participants[given++] = participants_[next_++];
    }
    if (fetched != nullptr) {
        *fetched = given;
    }
    return given == count ? rtc::kOk : rtc::kFalse;
}
