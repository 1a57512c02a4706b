// Start-up steps of the main window that belong to the audio controls and the provider's pages.
#include "account/web_pages.h"
#include "audio/volume_rules.h"
#include "ui/browser_dialog.h"
#include "ui/control_ids.h"
#include "ui/dialer_controls.h"
#include "ui/dialer_window.h"
#include "ui/skin/skin_slider.h"

void DialerWindow::LoadPromotionBanner() {
    QWidget* area = Control(ctl::kPromotionBrowser);
    // The banner is loaded once per start; without an embeddable browser the area stays plain.
    if (!area || area->findChild<BrowserDialog*>()) {
        return;
    }
    auto* banner = new BrowserDialog(services_.browsers, area);
    banner->setGeometry(area->rect());
    banner->show();
    banner->Navigate(WebPageUrl(services_.provider, WebPage::PromotionBanner));
    banner->DisableScrollBars();
}

void DialerWindow::ReadVolumesIntoSliders() {
    for (const int sliderId : {ctl::kSpeakerSlider, ctl::kMicSlider}) {
        auto* slider = ControlAs<SkinSlider>(sliderId);
        // A volume the engine cannot report leaves the slider where it is.
        const std::optional<long> volume =
            slider ? dialer_->volume(*DeviceOfSlider(sliderId)) : std::nullopt;
        if (volume) {
            slider->SetPos(
                SliderPositionForVolume(*volume, slider->IsVertical(), slider->GetRangeMax()));
        }
    }
}
