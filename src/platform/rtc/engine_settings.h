#pragma once

#include <QString>
#include <optional>

// The engine's own settings file in the state directory: the volumes and the audio devices the
// user chose. Written at once on every change, so they survive a crash as well as a restart.
// The engine's SIP configuration is never written to disk (it may hold a password).
class EngineSettings {
  public:
    explicit EngineSettings(const QString& stateDirectory);

    std::optional<long> Volume(const QString& device) const;
    void SetVolume(const QString& device, long volume);

    QString Device(const QString& role) const;
    void SetDevice(const QString& role, const QString& deviceId);

    // The user calls with a headset: nothing the speaker plays reaches the microphone.
    bool UsesHeadset() const;
    void SetUsesHeadset(bool headset);

  private:
    QString path_;
};
