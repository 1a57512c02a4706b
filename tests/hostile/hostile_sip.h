#pragma once

#include <QString>

#include "hostile/raw_sip_peer.h"
#include "support/real_engine_window.h"
#include "support/sipp_process.h"

// The real window on the real engine against SIPp peers that misbehave. Every test ends by
// checking that the window shows no call in progress and can still place the next one.
class HostileSipTest : public RealEngineWindowTest {
  protected:
    using RealEngineWindowTest::RealEngineWindowTest;

    // A scenario of tests/fixtures/sipp/ ("hostile/..." for the misbehaving peers) with its media
    // on a free port of 127.0.0.1.
    static SippOptions Scenario(const QString& name);
    // The same scenario calling the dialer's engine once.
    SippOptions CallerScenario(const QString& name) const;

    // Logs in at `registrar` with the Register command and waits for "Ready to call...", then
    // forgets what the window had shown so far.
    void RegisterAt(const SippProcess& registrar);
    // Logs in again at `provider`, which registers anyone and answers calls.
    void RegisterAgainAt(const SippProcess& provider);

    // No call flag is left set, the duration stopped and the duration line empty.
    void ExpectNoCallInProgress();
    // Dials a number at the registered provider, waits for the answer, hangs up and waits for
    // the window to show the call ended.
    void PlaceAndEndACall(const SippProcess& provider);

    // Waits for the window to announce `caller` (unless it is null), refuses the call of `invite`
    // with the hang-up button, acknowledges the 486 from `peer` and waits for the window to show
    // the call ended.
    void RefuseTheCall(RawSipPeer& peer, const QString& caller, const QByteArray& invite,
                       const QByteArray& callId);
};
