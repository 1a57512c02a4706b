// Start-up steps of the main window that belong to the audio controls and the provider's pages.
#include "account/web_pages.h"
#include "audio/volume_rules.h"
#include "mainwindow/control_ids.h"
#include "mainwindow/dialer_controls.h"
#include "mainwindow/explorer.h"
#include "mainwindow/tavro_softphone_dlg.h"
#include "skin/bitmap_slider.h"

void CTavroSoftPhoneDlg::LoadPromotionBanner() {
    QWidget* area = Control(ctl::kPromotionBrowser);
    // The banner is loaded once per start; without an embeddable browser the area stays plain.
    if (!area || area->findChild<CExplorer*>()) {
        return;
    }
    auto* banner = new CExplorer(services_.browsers, area);
    banner->setGeometry(area->rect());
    banner->show();
    banner->Navigate(WebPageUrl(services_.provider, WebPage::PromotionBanner));
    banner->DisableScrollBars();
}

void CTavroSoftPhoneDlg::ReadVolumesIntoSliders() {
    for (const int sliderId : {ctl::kSpeakerSlider, ctl::kMicSlider}) {
        auto* slider = ControlAs<CBitmapSlider>(sliderId);
        // A volume the engine cannot report leaves the slider where it is.
        const std::optional<long> volume =
            slider ? dialer_->volume(*DeviceOfSlider(sliderId)) : std::nullopt;
        if (volume) {
            slider->SetPos(
                SliderPositionForVolume(*volume, slider->IsVertical(), slider->GetRangeMax()));
        }
    }
}
