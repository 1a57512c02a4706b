#pragma once

#include <QObject>
#include <linphone++/linphone.hh>
#include <memory>

#include "platform/rtc/linphone_platform.h"

// What the RTC client and the sound player share: the engine's options and the running core.
// The core is present only between a client's Initialize and its Shutdown.
class EngineContext : public QObject {
    Q_OBJECT
  public:
    explicit EngineContext(EngineOptions options) : options_(std::move(options)) {}

    const EngineOptions& Options() const { return options_; }
    std::shared_ptr<linphone::Core> Core() const { return core_; }

    void AttachCore(std::shared_ptr<linphone::Core> core) { core_ = std::move(core); }
    // Tells the users of the core to let go of what they hold on it, then forgets it.
    void DetachCore() {
        emit coreStopping();
        core_.reset();
    }
    // Asks for the core to be worked at once: a user of the core asked it for something that
    // it only sends on its next iteration (a registration, an answer, a hang-up).
    void WakeCore() { emit wakeRequested(); }

  signals:
    void coreStopping();
    void wakeRequested();

  private:
    EngineOptions options_;
    std::shared_ptr<linphone::Core> core_;
};
