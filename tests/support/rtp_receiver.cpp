/*
 * Binds a non-blocking UDP socket to a kernel-chosen loopback port and, through a Qt socket
 * notifier, drains the pending datagrams whenever it becomes readable. Each datagram that looks
 * like RTP version 2 is counted and checked for an all-silence PCMU payload. When its payload type
 * is the telephone-event type, an event whose end bit is set is recorded once per RTP timestamp.
 */
#include "support/rtp_receiver.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace {
constexpr long kRtpHeaderSize = 12;
constexpr unsigned char kEndOfEvent = 0x80;
}  // namespace

RtpReceiver::RtpReceiver(int telephoneEventPayloadType) : payloadType_(telephoneEventPayloadType) {
    descriptor_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // On any failure the port stays 0 and no notifier is made, so nothing is ever read.
    if (descriptor_ < 0 ||
        ::bind(descriptor_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(descriptor_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return;
    }
    port_ = ntohs(address.sin_port);
    notifier_ = std::make_unique<QSocketNotifier>(descriptor_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { ReadPending(); });
}

RtpReceiver::~RtpReceiver() {
    // The notifier goes before the descriptor is closed, so it never watches a closed descriptor.
    notifier_.reset();
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

bool RtpReceiver::IsClearPcmuSilence(const unsigned char* packet, long payloadStart, long size) {
    constexpr int kPcmuPayloadType = 0;
    // Mu-law's two codes for zero.
    auto silent = [](unsigned char sample) { return sample == 0xFF || sample == 0x7F; };
    return (packet[1] & 0x7F) == kPcmuPayloadType && size > payloadStart &&
           std::all_of(packet + payloadStart, packet + size, silent);
}

void RtpReceiver::ReadPending() {
    unsigned char packet[2048];
    long size = 0;
    // The socket is non-blocking, so recv returns -1 once the queue is empty and the loop ends; a
    // datagram longer than 2048 bytes is truncated.
    while ((size = ::recv(descriptor_, packet, sizeof packet, 0)) > 0) {
        Take(packet, size);
    }
}

void RtpReceiver::Take(const unsigned char* packet, long size) {
    if (size < kRtpHeaderSize || (packet[0] >> 6) != 2) {
        return;
    }
    ++packets_;
    // The low four bits of the first byte count the 4-byte CSRC entries: with two CSRCs, the
    // payload starts at 12 + 8 = 20.
    const long payloadStart = kRtpHeaderSize + 4 * (packet[0] & 0x0F);
    if (IsClearPcmuSilence(packet, payloadStart, size)) {
        ++clearSilence_;
    }
    // An event payload needs four bytes: the event code, the end bit with volume, and a 16-bit
    // duration.
    if ((packet[1] & 0x7F) != payloadType_ || size < payloadStart + 4) {
        return;
    }
    const quint32 timestamp = (quint32(packet[4]) << 24) | (quint32(packet[5]) << 16) |
                              (quint32(packet[6]) << 8) | quint32(packet[7]);
    const unsigned char* event = packet + payloadStart;
    const bool ended = (event[1] & kEndOfEvent) != 0;
    // Repeated end packets carry the event's timestamp, so only the first adds the event.
    if (ended && std::find(endedTimestamps_.begin(), endedTimestamps_.end(), timestamp) ==
                     endedTimestamps_.end()) {
        endedTimestamps_.push_back(timestamp);
        events_.push_back(event[0]);
    }
}
