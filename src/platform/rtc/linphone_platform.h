#pragma once

#include <QString>
#include <chrono>
#include <memory>

#include "platform/provider_config.h"
#include "platform/rtc/rtc_client.h"
#include "platform/sound/sound_player.h"

// Where the telephony engine keeps its state and finds the dialer's sounds.
struct EngineOptions {
    // Per-user directory of the engine's own configuration (volumes, chosen audio devices).
    QString stateDirectory;
    // Directory of the dialer's WAV files (key tones, ringback, incoming ring).
    QString soundsDirectory;
    // How long a registrar may stay silent before the registration is reported as failed.
    std::chrono::milliseconds registrationTimeout{std::chrono::seconds(20)};
    // How long the engine waits before it tries again to win back a registration that the
    // registrar stopped answering.
    std::chrono::milliseconds registrationRetryInterval{std::chrono::seconds(60)};
    // How long a call may go without receiving any media before the engine ends it: the far
    // end or the network is gone.
    std::chrono::seconds mediaTimeout{30};
    // How SIP reaches the provider, and whether call media must be encrypted.
    SipTransport transport = SipTransport::Udp;
    MediaEncryption mediaEncryption = MediaEncryption::Off;
    // The certificates a TLS server's must chain to; empty: the system's trust store. Only a
    // test sets it, to trust a certificate authority of its own.
    QString trustedCertificates;
    // Where the machine's sound device nodes appear and go as cards are plugged in and pulled
    // out; the engine reads its sound cards again on every change there.
    QString soundDeviceFolder = QStringLiteral("/dev/snd");
    // How often a keep-alive goes to the registrar over UDP: short of the 30 s after which
    // many home routers forget an idle UDP mapping and calls no longer reach the dialer.
    std::chrono::milliseconds keepAlivePeriod{std::chrono::seconds(15)};
};

// The engine as the application sees it: a factory for the RTC client (called once the main
// window starts up) and the WAV player, which plays through the client's audio path once a
// client has been initialised and quietly plays nothing before.
struct EnginePlatform {
    rtc::ClientFactory createClient;
    std::shared_ptr<ISoundPlayer> sounds;
};

EnginePlatform MakeLinphonePlatform(const EngineOptions& options);
