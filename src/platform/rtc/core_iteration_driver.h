#pragma once

#include <QTimer>
#include <linphone++/linphone.hh>
#include <memory>

// Runs the core's work from the Qt event loop of the thread that created the driver, so every
// engine callback arrives on that thread.
class CoreIterationDriver {
  public:
    explicit CoreIterationDriver(std::shared_ptr<linphone::Core> core);
    void Stop() { timer_.stop(); }

  private:
    static constexpr int kPeriodMs = 20;
    std::shared_ptr<linphone::Core> core_;
    QTimer timer_;
};
