#pragma once

#include <QTimer>
#include <linphone++/linphone.hh>
#include <memory>

#include "platform/rtc/engine_context.h"
#include "platform/sound/sound_player.h"

// Plays the dialer's WAV files from its sounds directory on the engine's playback device, so a
// headset chosen for calls gets the key tones too. Without a running engine it plays nothing.
// A sound's player (and the thread that feeds the device) is let go as soon as the sound ends:
// a player left open keeps waking that thread for nothing.
class EngineSoundPlayer final : public ISoundPlayer {
  public:
    explicit EngineSoundPlayer(std::shared_ptr<EngineContext> context);
    ~EngineSoundPlayer() override;

    void Play(const QString& fileName) override;
    void Stop() override;
    // For the engine's own tests.
    bool IsPlaying();
    bool HoldsPlayer() const { return player_ != nullptr; }

  private:
    class EndListener;
    void OnSoundEnded(const linphone::Player* player);

    std::shared_ptr<EngineContext> context_;
    std::shared_ptr<linphone::Player> player_;
    std::shared_ptr<EndListener> endListener_;
    // Queued calls that let go of an ended sound's player arrive through this object, so none
    // arrives after the sound player is gone.
    QObject endedSounds_;
    QMetaObject::Connection coreStopping_;
};
