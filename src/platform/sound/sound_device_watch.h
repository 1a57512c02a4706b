#pragma once

#include <QObject>
#include <QString>
#include <memory>

// Tells when the machine's sound devices may have changed: a headset plugged in or pulled out.
class SoundDeviceWatch : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

  signals:
    // Once for each burst of changes, after it has settled: one card comes and goes as several
    // device nodes.
    void devicesChanged();
};

// Watches a folder of sound device nodes (ALSA's /dev/snd), whose entries appear and go with the
// cards. The folder itself goes when the last card goes, and comes back with the first.
std::unique_ptr<SoundDeviceWatch> WatchSoundDeviceFolder(const QString& folder);
