// The volume sliders of the main window set the engine's volumes as they move.
#include "audio/volume_rules.h"
#include "ui/dialer_controls.h"
#include "ui/dialer_window.h"
#include "ui/main_layout.h"
#include "ui/skin/skin_slider.h"

void DialerWindow::ConnectVolumeSliders() {
    for (const SliderSpec& entry : DialerWindowSliders()) {
        auto* slider = ControlAs<SkinSlider>(entry.id);
        const auto setVolume = [this, id = entry.id](int position) {
            SetVolumeFromSlider(id, position);
        };
        // Queued: the volume is set once the slider is done with the mouse or key that moved it.
        connect(slider, &SkinSlider::positionChanging, this, setVolume, Qt::QueuedConnection);
        connect(slider, &SkinSlider::positionChanged, this, setVolume, Qt::QueuedConnection);
    }
}

void DialerWindow::SetVolumeFromSlider(int sliderId, int position) {
    const std::optional<rtc::AudioDevice> device = DeviceOfSlider(sliderId);
    const auto* slider = ControlAs<SkinSlider>(sliderId);
    if (device && slider) {
        dialer_->setVolume(*device, VolumeForSliderPosition(position, slider->IsVertical(),
                                                            slider->GetRangeMax()));
    }
}
