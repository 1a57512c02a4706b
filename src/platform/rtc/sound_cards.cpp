/*
 * Turns the media layer's sound card list into plain SoundCard entries, finds the engine's
 * audio-device entry for a card id, and tells whether real cards can capture and play.
 * HasRealCaptureAndPlayback works from ListSoundCards, so both read the same list; capture and
 * playback may come from different cards.
 */
#include "platform/rtc/sound_cards.h"

#include <linphone/core.h>
#include <mediastreamer2/msfactory.h>
#include <mediastreamer2/mssndcard.h>

#include <cstring>

#include "platform/rtc/silent_sound_card.h"

namespace {

// The manager belongs to this core's media factory, so the cards listed are the ones this core
// uses.
MSSndCardManager* CardManager(linphone::Core& core) {
    return ms_factory_get_snd_card_manager(linphone_core_get_ms_factory(core.cPtr()));
}

}  // namespace

std::vector<SoundCard> ListSoundCards(linphone::Core& core) {
    std::vector<SoundCard> cards;
    for (const bctbx_list_t* item = ms_snd_card_manager_get_list(CardManager(core));
         item != nullptr; item = item->next) {
        const auto* card = static_cast<const MSSndCard*>(item->data);
        const unsigned int capabilities = ms_snd_card_get_capabilities(card);
        SoundCard entry;
        entry.id = QString::fromUtf8(ms_snd_card_get_string_id(card));
        entry.name = QString::fromUtf8(ms_snd_card_get_name(card));
        entry.capture = (capabilities & MS_SND_CARD_CAP_CAPTURE) != 0;
        entry.playback = (capabilities & MS_SND_CARD_CAP_PLAYBACK) != 0;
        // A card counts as silent by its driver type alone, whatever it can capture or play.
        entry.silent = std::strcmp(ms_snd_card_get_driver_type(card), kSilentCardDriver) == 0;
        cards.push_back(entry);
    }
    return cards;
}

std::shared_ptr<linphone::AudioDevice> AudioDeviceWithId(linphone::Core& core, const QString& id) {
    for (const auto& device : core.getExtendedAudioDevices()) {
        // Ids are compared as text and the first match is returned.
        if (QString::fromStdString(device->getId()) == id) {
            return device;
        }
    }
    return nullptr;
}

bool HasRealCaptureAndPlayback(linphone::Core& core) {
    bool capture = false;
    bool playback = false;
    for (const SoundCard& card : ListSoundCards(core)) {
        // A silent card never counts, so a list with only the silent card gives false.
        capture = capture || (card.capture && !card.silent);
        playback = playback || (card.playback && !card.silent);
    }
    return capture && playback;
}
