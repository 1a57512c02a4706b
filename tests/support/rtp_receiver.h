#pragma once

#include <QSocketNotifier>
#include <QtGlobal>
#include <memory>
#include <vector>

// Receives a call's RTP on a free UDP port of 127.0.0.1 (a far end's media address in the
// scenarios) and decodes the RFC 2833 telephone events in it.
class RtpReceiver {
  public:
    explicit RtpReceiver(int telephoneEventPayloadType = 101);
    ~RtpReceiver();
    RtpReceiver(const RtpReceiver&) = delete;
    RtpReceiver& operator=(const RtpReceiver&) = delete;

    quint16 Port() const { return port_; }
    int PacketCount() const { return packets_; }
    // Packets of PCMU whose payload is nothing but silence in clear, as a call with no sound
    // card sends them: encrypted media (SRTP) never looks like that.
    int ClearSilencePackets() const { return clearSilence_; }
    // The telephone events whose end was received, one entry per event, in order.
    const std::vector<int>& CompletedEvents() const { return events_; }

  private:
    void ReadPending();
    void Take(const unsigned char* packet, long size);
    static bool IsClearPcmuSilence(const unsigned char* packet, long payloadStart, long size);

    int payloadType_;
    int descriptor_ = -1;
    quint16 port_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    int packets_ = 0;
    int clearSilence_ = 0;
    std::vector<int> events_;
    std::vector<quint32> endedTimestamps_;  // an event's end is sent three times
};
