#pragma once

#include <QString>

// Plays the dialer's own WAV files by bare name ("Dtmf-1.wav", "ring.wav"), asynchronously;
// each new sound cuts off the one before. A missing file plays nothing.
class ISoundPlayer {
  public:
    virtual ~ISoundPlayer() = default;
    virtual void Play(const QString& fileName) = 0;
    virtual void Stop() = 0;
    // Stops `fileName` if it is the sound that plays or is about to start; another sound plays
    // on, so that ending one sound (the ringback) does not cut off a click that replaced it.
    virtual void StopIfPlaying(const QString& fileName) = 0;
};
