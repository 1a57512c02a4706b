#pragma once

#include <QTimer>
#include <linphone++/linphone.hh>
#include <memory>

#include "platform/rtc/engine_context.h"
#include "platform/sound/background_release.h"
#include "platform/sound/sound_player.h"

// Plays the dialer's WAV files from its sounds directory on the engine's playback device, so a
// headset chosen for calls gets the key tones too. Without a running engine it plays nothing.
// A sound's player (and the thread that feeds the device) is let go as soon as the sound ends:
// a player left open keeps waking that thread for nothing. Closing a player waits for that
// thread's next tick, so players are closed away from the window's thread, and a new sound
// starts without waiting for the one it cuts off. During a call a sound starts at the
// next turn of the event loop, so that what the user asked of the call in the same breath (a
// hang-up, a key tone) leaves first: starting a player opens the playback device.
class EngineSoundPlayer final : public ISoundPlayer {
  public:
    explicit EngineSoundPlayer(std::shared_ptr<EngineContext> context);
    ~EngineSoundPlayer() override;

    void Play(const QString& fileName) override;
    void Stop() override;
    void StopIfPlaying(const QString& fileName) override;
    // For the engine's own tests.
    bool IsPlaying();
    bool HoldsPlayer() const { return player_ != nullptr; }

  private:
    class EndListener;
    class ClosingPlayer;
    QString PathOf(const QString& fileName) const;
    void Start(const QString& path);
    void LetGoOfPlayer();
    void StartWaitingSound();
    void OnSoundEnded(const linphone::Player* player);

    std::shared_ptr<EngineContext> context_;
    std::shared_ptr<linphone::Player> player_;
    QString playerSound_;                       // the path of the sound player_ plays
    std::shared_ptr<EndListener> endListener_;  // one per player: players close on other threads
    QString waitingSound_;  // the path of a sound to start at the next turn of the event loop
    // Queued calls (a waiting sound's start, an ended sound's release) arrive through this
    // object, so none arrives after the sound player is gone.
    QObject queuedCalls_;
    // Closes the players let go of; declared after queuedCalls_ so that it has closed them
    // (and no player can report its end any more) before queuedCalls_ goes.
    BackgroundRelease closingPlayers_;
    QMetaObject::Connection coreStopping_;
};
