#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

// What the far end asks of call media: nothing (clear RTP), SRTP when the caller offers it, or
// SRTP always (a call it cannot encrypt is refused).
enum class PeerEncryption { None, Offered, Mandatory };

// baresip on a free UDP port of 127.0.0.1 as a far end that answers every call at once, sends
// a 440 Hz tone in PCMU and keeps the audio it received, decoded, in a file. Run under
// `timeout` and ended by its process id.
class BaresipPeer {
  public:
    explicit BaresipPeer(PeerEncryption encryption);
    ~BaresipPeer();
    BaresipPeer(const BaresipPeer&) = delete;
    BaresipPeer& operator=(const BaresipPeer&) = delete;

    // Starts baresip and waits until it is ready; false when it would not (see Diagnostics).
    bool Start();

    quint16 Port() const { return port_; }
    // How many bytes of decoded audio baresip has kept from the calls it answered.
    qint64 HeardAudioBytes() const;
    // What baresip said, including the media encryption each call got.
    QString Log() const;
    std::string Diagnostics() const;

  private:
    bool WriteConfiguration();
    void Stop();

    PeerEncryption encryption_;
    QTemporaryDir directory_;
    std::unique_ptr<QProcess> process_;
    quint16 port_ = 0;
};
