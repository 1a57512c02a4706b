/*
 * Polls the current call every kPeriodMs (200 ms) through a Qt timer and raises two intensity
 * events per tick: the speaker level from the call's play volume, then the microphone level from
 * its record volume, each converted by IntensityFromDbm0. FollowCalls starts and stops that timer.
 * A tick with no core, no call, or a call whose streams are not yet running raises nothing.
 */
#include "platform/rtc/intensity_sampler.h"

#include "platform/rtc/audio_scales.h"
#include "platform/rtc/engine_events.h"

IntensitySampler::IntensitySampler(std::shared_ptr<EngineContext> context,
                                   std::shared_ptr<EventDispatcher> dispatcher)
    : context_(std::move(context)), dispatcher_(std::move(dispatcher)) {
    // Each timeout samples on the thread that owns timer_; the connection ends when timer_ is
    // destroyed with the sampler.
    QObject::connect(&timer_, &QTimer::timeout, [this] { Sample(); });
}

void IntensitySampler::FollowCalls(bool callsPresent) {
    if (!callsPresent) {
        timer_.stop();
    } else if (!timer_.isActive()) {
        // The timer is started only when idle, because QTimer::start restarts it, and a repeated
        // true would push the next sample back by another 200 ms.
        timer_.start(kPeriodMs);
    }
}

void IntensitySampler::Sample() {
    auto core = context_->Core();
    auto call = core ? core->getCurrentCall() : nullptr;
    if (!call || call->getState() != linphone::Call::State::StreamsRunning) {
        return;
    }
    dispatcher_->Raise(rtc::EventType::Intensity,
                       std::make_shared<EngineIntensityEvent>(
                           rtc::AudioDevice::Speaker, IntensityFromDbm0(call->getPlayVolume())));
    dispatcher_->Raise(rtc::EventType::Intensity, std::make_shared<EngineIntensityEvent>(
                                                      rtc::AudioDevice::Microphone,
                                                      IntensityFromDbm0(call->getRecordVolume())));
}
