#pragma once

#include <QString>
#include <optional>
#include <vector>

// One message of SIPp's message trace (-trace_msg), as SIPp logged it.
struct SipTraceEntry {
    qint64 micros = 0;  // when SIPp sent or received it, on the real-time clock
    bool sentBySipp = false;
    QString firstLine;  // the request line or the status line
    QString method;     // the method of its CSeq
    QString callId;
};

std::vector<SipTraceEntry> ParseSippTrace(const QString& text);

// The moments of one call as the far end saw them; 0 where the message never came.
struct CallMoments {
    QString callId;
    qint64 invite = 0;  // the first INVITE received
    qint64 ok = 0;      // the first 200 OK sent to it
    qint64 ack = 0;     // the first ACK received
    qint64 bye = 0;     // the first BYE received
    qint64 byeOk = 0;   // the first 200 OK sent to the BYE

    bool Completed() const { return invite && ok && ack && bye && byeOk; }
};

// The calls of a trace, in the order their INVITEs arrived.
std::vector<CallMoments> CallsInTrace(const std::vector<SipTraceEntry>& trace);

// When SIPp granted the first registration (its first 200 OK to a REGISTER).
std::optional<qint64> FirstRegistrationGranted(const std::vector<SipTraceEntry>& trace);

// How many REGISTERs SIPp granted (its 200 OKs to REGISTER).
int RegistrationsGranted(const std::vector<SipTraceEntry>& trace);
