#include "platform/rtc/dtmf_queue.h"

#include <linphone++/linphone.hh>

namespace {

// An RFC 2833 event lasts 100 ms and its end goes out three times; leave room after it.
constexpr int kToneSpacingMs = 180;

}  // namespace

DtmfQueue::DtmfQueue() {
    spacing_.setSingleShot(true);
    spacing_.setInterval(kToneSpacingMs);
    QObject::connect(&spacing_, &QTimer::timeout, [this] { SendNext(); });
}

void DtmfQueue::Send(const std::shared_ptr<linphone::Call>& call, char tone) {
    if (call_.lock() != call) {
        pending_.clear();
        call_ = call;
    }
    pending_.push_back(tone);
    if (!spacing_.isActive()) {
        SendNext();
    }
}

void DtmfQueue::SendNext() {
    const auto call = call_.lock();
    if (!call || pending_.empty()) {
        pending_.clear();
        return;
    }
    call->sendDtmf(pending_.front());
    pending_.erase(pending_.begin());
    spacing_.start();
}
