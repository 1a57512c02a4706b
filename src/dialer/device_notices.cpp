/*
 * Turns the engine's device-lost event into a notice: HandleDeviceLost reads which of speaker and
 * microphone were lost, DeviceLostNotice picks the matching text, and an empty text shows nothing.
 */
#include "dialer/device_notices.h"

#include "platform/ui/message_boxes.h"

QString DeviceLostNotice(bool speaker, bool microphone) {
    if (speaker && microphone) {
        return QStringLiteral(
            "The sound device in use was unplugged. The call goes on with the default speaker "
            "and microphone.");
    }
    if (speaker) {
        return QStringLiteral(
            "The speaker in use was unplugged. The call goes on with the default speaker.");
    }
    if (microphone) {
        return QStringLiteral(
            "The microphone in use was unplugged. The call goes on with the default microphone.");
    }
    return {};
}

void HandleDeviceLost(DialerContext& context, rtc::DeviceLostEvent& event) {
    // Both start false and get_Lost's results are not checked, so a device the event does not mark
    // as lost stays false.
    bool speaker = false;
    bool microphone = false;
    event.get_Lost(rtc::AudioDevice::Speaker, &speaker);
    event.get_Lost(rtc::AudioDevice::Microphone, &microphone);
    const QString notice = DeviceLostNotice(speaker, microphone);
    if (!notice.isEmpty()) {
        context.services.messages->ShowNotice(notice);
    }
}
