// The volume sliders of the main window set the engine's volumes as they move.
#include "audio/volume_rules.h"
#include "mainwindow/dialer_controls.h"
#include "mainwindow/tavro_softphone_dlg.h"
#include "skin/bitmap_slider.h"
#include "skin/slider_messages.h"

bool CTavroSoftPhoneDlg::HandleSliderMessage(QEvent* event) {
    if (!SliderPositionMessage::IsSliderMessage(*event)) {
        return false;
    }
    const auto* message = static_cast<const SliderPositionMessage*>(event);
    const std::optional<rtc::AudioDevice> device = DeviceOfSlider(message->SliderId());
    const auto* slider = ControlAs<CBitmapSlider>(message->SliderId());
    if (device && slider) {
        dialer_->setVolume(*device,
                           VolumeForSliderPosition(message->Position(), slider->IsVertical(),
                                                   slider->GetRangeMax()));
    }
    return true;
}
