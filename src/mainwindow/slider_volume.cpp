// The volume sliders of the main window set the engine's volumes as they move.
#include "audio/volume_rules.h"
#include "mainwindow/dialer_controls.h"
#include "mainwindow/main_layout.h"
#include "mainwindow/tavro_softphone_dlg.h"
#include "skin/bitmap_slider.h"

void CTavroSoftPhoneDlg::ConnectVolumeSliders() {
    for (const SliderSpec& entry : MainWindowSliders()) {
        auto* slider = ControlAs<CBitmapSlider>(entry.id);
        const auto setVolume = [this, id = entry.id](int position) {
            SetVolumeFromSlider(id, position);
        };
        // Queued: the volume is set once the slider is done with the mouse or key that moved it.
        connect(slider, &CBitmapSlider::positionChanging, this, setVolume, Qt::QueuedConnection);
        connect(slider, &CBitmapSlider::positionChanged, this, setVolume, Qt::QueuedConnection);
    }
}

void CTavroSoftPhoneDlg::SetVolumeFromSlider(int sliderId, int position) {
    const std::optional<rtc::AudioDevice> device = DeviceOfSlider(sliderId);
    const auto* slider = ControlAs<CBitmapSlider>(sliderId);
    if (device && slider) {
        dialer_->setVolume(*device, VolumeForSliderPosition(position, slider->IsVertical(),
                                                            slider->GetRangeMax()));
    }
}
