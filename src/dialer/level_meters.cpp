/*
 * Shows the engine's audio levels on the view's speaker and microphone bars. Each bar's range is
 * set once, from the first event of its direction.
 */
#include "dialer/level_meters.h"

void HandleIntensityEvent(DialerContext& context, rtc::IntensityEvent& event) {
    rtc::AudioDevice direction{};
    if (rtc::Failed(event.get_Direction(&direction))) {
        return;
    }
    const bool speaker = direction == rtc::AudioDevice::Speaker;
    // Any direction other than Speaker is drawn on the microphone bar.
    const rtc::AudioDevice bar = speaker ? rtc::AudioDevice::Speaker : rtc::AudioDevice::Microphone;
    bool& rangeSet = speaker ? context.state.speakerRangeSet : context.state.micRangeSet;
    if (!rangeSet) {
        long minimum = 0;
        long maximum = 0;
        // If get_Min or get_Max fails, that bound stays 0.
        event.get_Min(&minimum);
        event.get_Max(&maximum);
        context.view.SetLevelRange(bar, static_cast<quint16>(minimum),
                                   static_cast<quint16>(maximum));
        // The flag lives in DialerState; once it is cleared, the next event sets the range again.
        rangeSet = true;
    }
    long level = 0;
    // A failed read leaves the level at 0.
    event.get_Level(&level);
    context.view.ShowLevel(bar, static_cast<int>(level));
}
