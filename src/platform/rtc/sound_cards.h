#pragma once

#include <QString>
#include <linphone++/linphone.hh>
#include <memory>
#include <vector>

// The sound cards the engine knows, as its media layer sees them.
struct SoundCard {
    QString id;    // the engine's device id, as the capture/playback/ringer settings take it
    QString name;  // for people
    bool capture = false;
    bool playback = false;
    bool silent = false;  // the engine's own card that captures silence and plays into nothing
};

std::vector<SoundCard> ListSoundCards(linphone::Core& core);

// The entry of the engine's device list for the card with this id; null when there is none.
std::shared_ptr<linphone::AudioDevice> AudioDeviceWithId(linphone::Core& core, const QString& id);

// Whether a real card (not the silent one) can capture and a real card can play.
bool HasRealCaptureAndPlayback(linphone::Core& core);
