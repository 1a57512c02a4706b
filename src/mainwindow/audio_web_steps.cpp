// Start-up steps of the main window that belong to the audio controls and the provider's pages.
#include "mainwindow/tavro_softphone_dlg.h"

void CTavroSoftPhoneDlg::LoadPromotionBanner() {
    // The embedded browser shows the provider's promotion once the browser lands in the build.
}

void CTavroSoftPhoneDlg::ReadVolumesIntoSliders() {
    // The sliders follow the engine's volumes once the audio controls land.
}

bool CTavroSoftPhoneDlg::SoundCardPresent() {
    // Until the sound device check lands, the engine's presence is all that is known.
    return state.rtcClient != nullptr;
}
