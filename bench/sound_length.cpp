/*
 * Reads the whole file into memory and checks its RIFF/WAVE header. It then walks the chunks from
 * offset 12, keeps the byte rate of the fmt chunk, and turns the first data chunk that follows it
 * into a playing time.
 */
#include "sound_length.h"

#include <QFile>
#include <QtEndian>

namespace {

quint32 LittleEndian32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

}  // namespace

std::optional<std::chrono::milliseconds> WavPlayingTime(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        return std::nullopt;
    }
    quint32 byteRate = 0;
    for (qsizetype chunk = 12; chunk + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(chunk, 4);
        const quint32 size = LittleEndian32(bytes, chunk + 4);
        const qsizetype body = chunk + 8;
        // The byte rate sits 8 bytes into the fmt body. A data chunk met before any fmt chunk is
        // skipped like any other chunk.
        if (id == "fmt " && size >= 12 && body + 12 <= bytes.size()) {
            byteRate = LittleEndian32(bytes, body + 8);
        } else if (id == "data" && byteRate > 0) {
            // Widening to 64 bits keeps size * 1000 from overflowing. Example: 96000 data bytes at
            // 16000 bytes per second give 96000 * 1000 / 16000 = 6000 ms.
            return std::chrono::milliseconds(std::uint64_t{size} * 1000 / byteRate);
        }
        // An odd-sized chunk is followed by one pad byte. Example: a chunk at 12 of size 7 puts
        // the next one at 12 + 8 + 7 + 1 = 28.
        chunk = body + static_cast<qsizetype>(size) + (size % 2);  // chunks are word-aligned
    }
    return std::nullopt;
}
