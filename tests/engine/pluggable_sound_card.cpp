/*
 * Provides a test sound card that a running engine finds or loses on each sound card reload,
 * depending on the file-scope `plugged` flag. The driver's detection adds a fresh card only while
 * the flag is set; its reader sends silence from a void source and its writer discards into a void
 * sink. The constructor resets the shared state, learns the card's id from a throwaway probe card
 * and registers the driver with the core's card manager. Plug, PlugUnseen and PullOut only flip
 * the flag and, for Plug and PullOut, create or delete the device node file, so the state is
 * global and one instance works at a time.
 */
#include "engine/pluggable_sound_card.h"

#include <linphone/core.h>
#include <mediastreamer2/allfilters.h>
#include <mediastreamer2/msfactory.h>
#include <mediastreamer2/msfilter.h>
#include <mediastreamer2/mssndcard.h>

#include <gtest/gtest.h>
#include <QFile>

namespace {

constexpr char kDriver[] = "NorvexaTest";

// What the driver's detection finds; the engine asks again on every reload.
bool plugged = false;
QByteArray cardName;

MSFilter* CreateReader(MSSndCard* card) {
    MSFilter* source = ms_factory_create_filter(ms_snd_card_get_factory(card), MS_VOID_SOURCE_ID);
    bool_t sendSilence = TRUE;
    ms_filter_call_method(source, MS_VOID_SOURCE_SEND_SILENCE, &sendSilence);
    return source;
}

MSFilter* CreateWriter(MSSndCard* card) {
    return ms_factory_create_filter(ms_snd_card_get_factory(card), MS_VOID_SINK_ID);
}

void Detect(MSSndCardManager* manager);

MSSndCardDesc MakeDriver() {
    MSSndCardDesc driver{};
    driver.driver_type = kDriver;
    driver.detect = Detect;
    driver.create_reader = CreateReader;
    driver.create_writer = CreateWriter;
    return driver;
}

// The card manager is handed a pointer to this descriptor, so it has static storage and stays
// valid for as long as the driver is registered.
MSSndCardDesc driver = MakeDriver();

MSSndCard* NewCard() {
    MSSndCard* card = ms_snd_card_new(&driver);
    // The name is copied from `cardName` each time a card is made, so every card found later
    // carries the name given to the constructor.
    card->name = ms_strdup(cardName.constData());
    card->capabilities = MS_SND_CARD_CAP_CAPTURE | MS_SND_CARD_CAP_PLAYBACK;
    return card;
}

void Detect(MSSndCardManager* manager) {
    if (plugged) {
        ms_snd_card_manager_add_card(manager, NewCard());
    }
}

}  // namespace

PluggableSoundCard::PluggableSoundCard(linphone::Core& core, const QString& name,
                                       const QString& deviceFolder)
    : deviceNode_(deviceFolder + QStringLiteral("/pcmC7D0c")) {
    // Cleared first so a flag left set by an earlier instance cannot make the new driver's first
    // detection find a card.
    plugged = false;
    cardName = name.toUtf8();
    // The engine's id of a card is made by the media layer from more than the name.
    MSSndCard* probe = NewCard();
    // The id is copied into a QString before the probe is released, so dropping the probe cannot
    // invalidate it.
    id_ = QString::fromUtf8(ms_snd_card_get_string_id(probe));
    ms_snd_card_unref(probe);
    ms_snd_card_manager_register_desc(
        ms_factory_get_snd_card_manager(linphone_core_get_ms_factory(core.cPtr())), &driver);
}

PluggableSoundCard::~PluggableSoundCard() {
    plugged = false;
}

void PluggableSoundCard::Plug() {
    plugged = true;
    QFile node(deviceNode_);
    // Opening for writing creates an empty file, which is closed when `node` goes out of scope; on
    // failure the assertion ends the method early.
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
}

void PluggableSoundCard::PlugUnseen() {
    plugged = true;
}

void PluggableSoundCard::PullOut() {
    plugged = false;
    QFile::remove(deviceNode_);
}
