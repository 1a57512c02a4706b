#pragma once

#include <QString>

// Plays the dialer's own WAV files by bare name ("Dtmf-1.wav", "ring.wav"), asynchronously;
// each new sound cuts off the one before. A missing file plays nothing.
class ISoundPlayer {
  public:
    virtual ~ISoundPlayer() = default;
    virtual void Play(const QString& fileName) = 0;
    virtual void Stop() = 0;
};
