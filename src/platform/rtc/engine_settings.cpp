/*
 * Reads and writes engine.ini in the state directory, opening a fresh QSettings on each call.
 * Every read sees the file as it stands, and every write is synced before it returns. Volumes are
 * stored as decimal text under Volume/, and device ids and the headset flag under Devices/.
 */
#include "platform/rtc/engine_settings.h"

#include <QSettings>

EngineSettings::EngineSettings(const QString& stateDirectory)
    : path_(stateDirectory + "/engine.ini") {}

std::optional<long> EngineSettings::Volume(const QString& device) const {
    QSettings file(path_, QSettings::IniFormat);
    // A missing or non-numeric entry leaves ok false and yields nullopt, so the caller falls back
    // to its own default; "40000" gives 40000, "" gives nothing.
    bool ok = false;
    const long volume = file.value("Volume/" + device).toString().toLong(&ok);
    return ok ? std::optional<long>(volume) : std::nullopt;
}

void EngineSettings::SetVolume(const QString& device, long volume) {
    QSettings file(path_, QSettings::IniFormat);
    file.setValue("Volume/" + device, QString::number(volume));
    file.sync();
}

QString EngineSettings::Device(const QString& role) const {
    QSettings file(path_, QSettings::IniFormat);
    return file.value("Devices/" + role).toString();
}

bool EngineSettings::UsesHeadset() const {
    QSettings file(path_, QSettings::IniFormat);
    // Only the exact text Y counts as a headset; a missing entry or anything else reads as no
    // headset.
    return file.value("Devices/Headset").toString() == QLatin1String("Y");
}

void EngineSettings::SetUsesHeadset(bool headset) {
    QSettings file(path_, QSettings::IniFormat);
    file.setValue("Devices/Headset", headset ? "Y" : "N");
    file.sync();
}

void EngineSettings::SetDevice(const QString& role, const QString& deviceId) {
    QSettings file(path_, QSettings::IniFormat);
    file.setValue("Devices/" + role, deviceId);
    file.sync();
}
