// Start-up steps of the main window that belong to the audio controls and the provider's pages.
#include "account/explorer.h"
#include "account/web_pages.h"
#include "audio/volume_rules.h"
#include "mainwindow/control_ids.h"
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
    if (!state.rtcClient) {
        return;
    }
    for (const int sliderId : {ctl::kSpeakerSlider, ctl::kMicSlider}) {
        auto* slider = ControlAs<CBitmapSlider>(sliderId);
        long volume = 0;
        // A volume the engine cannot report leaves the slider where it is.
        if (!slider ||
            rtc::Failed(state.rtcClient->get_Volume(*DeviceOfSlider(sliderId), &volume))) {
            continue;
        }
        slider->SetPos(
            SliderPositionForVolume(volume, slider->IsVertical(), slider->GetRangeMax()));
    }
}

bool CTavroSoftPhoneDlg::SoundCardPresent() {
    return state.rtcClient && state.rtcClient->HasUsableAudioDevice();
}
