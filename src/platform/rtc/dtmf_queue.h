#pragma once

#include <QTimer>
#include <memory>
#include <string>

namespace linphone {
class Call;
}

// Sends a call's DTMF one after the other: the engine drops an event that is asked for while the
// previous one is still going out, so keys pressed in quick succession wait their turn here.
class DtmfQueue {
  public:
    DtmfQueue();

    void Send(const std::shared_ptr<linphone::Call>& call, char tone);

  private:
    void SendNext();

    std::weak_ptr<linphone::Call> call_;
    std::string pending_;
    QTimer spacing_;
};
