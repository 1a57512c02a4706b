#include "platform/rtc/silent_sound_card.h"

#include <linphone/core.h>
#include <mediastreamer2/allfilters.h>
#include <mediastreamer2/msfactory.h>
#include <mediastreamer2/msfilter.h>
#include <mediastreamer2/msinterfaces.h>
#include <mediastreamer2/mssndcard.h>

namespace {

constexpr const char* kSilentCardName = "No sound card (silence)";

// The silent playback side: drops what it gets, but answers the format questions the audio
// graph asks of a playback card (the stock void sink does not, and the engine complains).
struct SinkFormat {
    int sampleRate = 8000;
    int channels = 1;
};

void InitSink(MSFilter* filter) {
    filter->data = new SinkFormat;
}
void UninitSink(MSFilter* filter) {
    delete static_cast<SinkFormat*>(filter->data);
}
void ProcessSink(MSFilter* filter) {
    ms_queue_flush(filter->inputs[0]);
}

int SetSinkRate(MSFilter* filter, void* value) {
    static_cast<SinkFormat*>(filter->data)->sampleRate = *static_cast<int*>(value);
    return 0;
}
int GetSinkRate(MSFilter* filter, void* value) {
    *static_cast<int*>(value) = static_cast<SinkFormat*>(filter->data)->sampleRate;
    return 0;
}
int SetSinkChannels(MSFilter* filter, void* value) {
    static_cast<SinkFormat*>(filter->data)->channels = *static_cast<int*>(value);
    return 0;
}
int GetSinkChannels(MSFilter* filter, void* value) {
    *static_cast<int*>(value) = static_cast<SinkFormat*>(filter->data)->channels;
    return 0;
}

MSFilterMethod sinkMethods[] = {{MS_FILTER_SET_SAMPLE_RATE, SetSinkRate},
                                {MS_FILTER_GET_SAMPLE_RATE, GetSinkRate},
                                {MS_FILTER_SET_NCHANNELS, SetSinkChannels},
                                {MS_FILTER_GET_NCHANNELS, GetSinkChannels},
                                {0, nullptr}};

MSFilterDesc MakeSinkDescription() {
    MSFilterDesc description{};
    description.id = MS_FILTER_PLUGIN_ID;
    description.name = "NorvexaSilentSink";
    description.text = "Plays into nothing";
    description.category = MS_FILTER_OTHER;
    description.ninputs = 1;
    description.noutputs = 0;
    description.init = InitSink;
    description.process = ProcessSink;
    description.uninit = UninitSink;
    description.methods = sinkMethods;
    return description;
}

MSFilterDesc sinkDescription = MakeSinkDescription();

MSFilter* CreateSilentReader(MSSndCard* card) {
    MSFilter* source = ms_factory_create_filter(ms_snd_card_get_factory(card), MS_VOID_SOURCE_ID);
    // Without samples to send, no RTP leaves the call at all.
    bool_t sendSilence = TRUE;
    ms_filter_call_method(source, MS_VOID_SOURCE_SEND_SILENCE, &sendSilence);
    return source;
}

MSFilter* CreateSilentWriter(MSSndCard* card) {
    return ms_factory_create_filter_from_desc(ms_snd_card_get_factory(card), &sinkDescription);
}

void DetectSilentCard(MSSndCardManager* manager);

MSSndCardDesc MakeCardDescription() {
    MSSndCardDesc description{};
    description.driver_type = kSilentCardDriver;
    description.detect = DetectSilentCard;
    description.create_reader = CreateSilentReader;
    description.create_writer = CreateSilentWriter;
    return description;
}

MSSndCardDesc cardDescription = MakeCardDescription();

void DetectSilentCard(MSSndCardManager* manager) {
    MSSndCard* card = ms_snd_card_new(&cardDescription);
    card->name = ms_strdup(kSilentCardName);
    // Nothing played comes back to the microphone: the engine's echo canceller would work on
    // silence for nothing, so the card declares that it cancels its own echo.
    card->capabilities =
        MS_SND_CARD_CAP_CAPTURE | MS_SND_CARD_CAP_PLAYBACK | MS_SND_CARD_CAP_BUILTIN_ECHO_CANCELLER;
    ms_snd_card_manager_add_card(manager, card);
}

}  // namespace

void RegisterSilentSoundCard(linphone::Core& core) {
    ms_snd_card_manager_register_desc(
        ms_factory_get_snd_card_manager(linphone_core_get_ms_factory(core.cPtr())),
        &cardDescription);
    core.reloadSoundDevices();
}
