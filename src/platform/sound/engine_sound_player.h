#pragma once

#include <linphone++/linphone.hh>
#include <memory>

#include "platform/rtc/engine_context.h"
#include "platform/sound/sound_player.h"

// Plays the dialer's WAV files from its sounds directory on the engine's playback device, so a
// headset chosen for calls gets the key tones too. Without a running engine it plays nothing.
class EngineSoundPlayer final : public ISoundPlayer {
  public:
    explicit EngineSoundPlayer(std::shared_ptr<EngineContext> context);
    ~EngineSoundPlayer() override;

    void Play(const QString& fileName) override;
    void Stop() override;
    bool IsPlaying();  // for the engine's own tests

  private:
    std::shared_ptr<EngineContext> context_;
    std::shared_ptr<linphone::Player> player_;
    QMetaObject::Connection coreStopping_;
};
