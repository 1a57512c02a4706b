#include "platform/rtc/sound_cards.h"

#include <linphone/core.h>
#include <mediastreamer2/allfilters.h>
#include <mediastreamer2/msfactory.h>
#include <mediastreamer2/msfilter.h>
#include <mediastreamer2/msinterfaces.h>
#include <mediastreamer2/mssndcard.h>

#include <cstring>

namespace {

constexpr const char* kSilentDriver = "Norvexa";
constexpr const char* kSilentCardName = "No sound card (silence)";

MSSndCardManager* CardManager(linphone::Core& core) {
    return ms_factory_get_snd_card_manager(linphone_core_get_ms_factory(core.cPtr()));
}

MSFilter* CreateSilentReader(MSSndCard* card) {
    MSFilter* source = ms_factory_create_filter(ms_snd_card_get_factory(card), MS_VOID_SOURCE_ID);
    // Without samples to send, no RTP leaves the call at all.
    bool_t sendSilence = TRUE;
    ms_filter_call_method(source, MS_VOID_SOURCE_SEND_SILENCE, &sendSilence);
    return source;
}

MSFilter* CreateSilentWriter(MSSndCard* card) {
    return ms_factory_create_filter(ms_snd_card_get_factory(card), MS_VOID_SINK_ID);
}

void DetectSilentCard(MSSndCardManager* manager);

MSSndCardDesc MakeSilentCardDescription() {
    MSSndCardDesc description{};
    description.driver_type = kSilentDriver;
    description.detect = DetectSilentCard;
    description.create_reader = CreateSilentReader;
    description.create_writer = CreateSilentWriter;
    return description;
}

MSSndCardDesc silentCardDescription = MakeSilentCardDescription();

void DetectSilentCard(MSSndCardManager* manager) {
    MSSndCard* card = ms_snd_card_new(&silentCardDescription);
    card->name = ms_strdup(kSilentCardName);
    card->capabilities = MS_SND_CARD_CAP_CAPTURE | MS_SND_CARD_CAP_PLAYBACK;
    ms_snd_card_manager_add_card(manager, card);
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
        entry.silent = std::strcmp(ms_snd_card_get_driver_type(card), kSilentDriver) == 0;
        cards.push_back(entry);
    }
    return cards;
}

bool HasRealCaptureAndPlayback(linphone::Core& core) {
    bool capture = false;
    bool playback = false;
    for (const SoundCard& card : ListSoundCards(core)) {
        capture = capture || (card.capture && !card.silent);
        playback = playback || (card.playback && !card.silent);
    }
    return capture && playback;
}

void RegisterSilentSoundCard(linphone::Core& core) {
    ms_snd_card_manager_register_desc(CardManager(core), &silentCardDescription);
    core.reloadSoundDevices();
}
