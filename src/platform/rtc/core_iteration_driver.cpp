#include "platform/rtc/core_iteration_driver.h"

CoreIterationDriver::CoreIterationDriver(std::shared_ptr<linphone::Core> core)
    : core_(std::move(core)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { core_->iterate(); });
    timer_.start(kPeriodMs);
}
