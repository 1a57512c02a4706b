#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "platform/rtc/rtc_client.h"

// The far end of a call.
class LinphoneParticipant final : public rtc::Participant {
  public:
    explicit LinphoneParticipant(QString uri) : uri_(std::move(uri)) {}
    rtc::HResult get_UserURI(QString* uri) override;

  private:
    QString uri_;
};

// The participants of a session as they were when the enumeration was asked for.
class ParticipantEnumeration final : public rtc::ParticipantList {
  public:
    explicit ParticipantEnumeration(std::vector<std::shared_ptr<rtc::Participant>> participants)
        : participants_(std::move(participants)) {}
    rtc::HResult Next(unsigned long count, std::shared_ptr<rtc::Participant>* participants,
                      unsigned long* fetched) override;

  private:
    std::vector<std::shared_ptr<rtc::Participant>> participants_;
    std::size_t next_ = 0;
};
