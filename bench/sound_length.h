#pragma once

#include <QString>
#include <chrono>
#include <optional>

// How long a PCM WAV file plays: its data chunk over its byte rate. Empty when the file cannot
// be read or is not a WAV file.
std::optional<std::chrono::milliseconds> WavPlayingTime(const QString& path);
