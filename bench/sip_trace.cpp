/*
 * Turns the text of a SIPp message trace into entries and then into per-call moments.
 * ParseSippTrace starts an entry at each separator line carrying a readable timestamp, marks it as
 * sent or received from the line after, and reads the start line, Call-ID and CSeq method from its
 * headers up to the first blank line. CallsInTrace groups the entries by Call-ID, opening a call
 * at each INVITE SIPp received and keeping the first moment of each later step.
 * FirstRegistrationGranted and RegistrationsGranted look at the 200 OKs SIPp sent to REGISTER.
 */
#include "sip_trace.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>

namespace {

const QString kEntrySeparator = QStringLiteral("-----------------------------------------------");

// "YYYY-MM-DD HH:MM:SS.uuuuuu" in local time, as SIPp writes it after the separator.
std::optional<qint64> StampMicros(const QString& line) {
    // Microseconds since the epoch: seconds from the date and time read as local time, plus the
    // fraction padded or cut to six digits, e.g. ".25" becomes 250000 and ".1234567" 123456. A
    // line without exactly a date and a time, or without a fraction, gives nullopt.
    const QStringList parts = line.mid(kEntrySeparator.size()).trimmed().split(' ');
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const QStringList clock = parts[1].split('.');
    const QDate date = QDate::fromString(parts[0], Qt::ISODate);
    const QTime time = QTime::fromString(clock[0], QStringLiteral("HH:mm:ss"));
    if (!date.isValid() || !time.isValid() || clock.size() != 2) {
        return std::nullopt;
    }
    const qint64 seconds = QDateTime(date, time).toSecsSinceEpoch();
    return seconds * 1000000 + clock[1].leftJustified(6, '0').left(6).toLongLong();
}

// Names match case-insensitively in long or compact form, e.g. "i: abc" and "call-id:abc" both
// give "abc"; an absent header or empty value gives an empty string.
QString HeaderValue(const QString& line, const QString& longName, const QString& compactName) {
    for (const QString& name : {longName, compactName}) {
        if (line.startsWith(name + ':', Qt::CaseInsensitive)) {
            return line.mid(name.size() + 1).trimmed();
        }
    }
    return {};
}

// An entry's first header line is its start line; later lines set the call id or, from "CSeq: n
// METHOD", the method, a repeated header overwriting the earlier value.
void ReadLine(SipTraceEntry& entry, const QString& line) {
    if (entry.firstLine.isEmpty()) {
        entry.firstLine = line;
        return;
    }
    if (const QString callId = HeaderValue(line, "Call-ID", "i"); !callId.isEmpty()) {
        entry.callId = callId;
    } else if (const QString cseq = HeaderValue(line, "CSeq", "CSeq"); !cseq.isEmpty()) {
        // Section 1 with empties skipped: "102  INVITE" gives INVITE.
        entry.method = cseq.section(' ', 1, 1, QString::SectionSkipEmpty);
    }
}

bool IsRequest(const SipTraceEntry& entry, const QString& method) {
    // A request SIPp did not send; the trailing space keeps a method from matching a longer name.
    return !entry.sentBySipp && entry.firstLine.startsWith(method + ' ');
}

bool IsOkTo(const SipTraceEntry& entry, const QString& method) {
    // A 200 that SIPp sent, answering the method named in its CSeq.
    return entry.sentBySipp && entry.firstLine.startsWith(QStringLiteral("SIP/2.0 200")) &&
           entry.method == method;
}

void KeepFirst(qint64& moment, qint64 candidate) {
    // 0 means not seen yet, so a repeated message does not move a moment already kept.
    if (moment == 0) {
        moment = candidate;
    }
}

}  // namespace

std::vector<SipTraceEntry> ParseSippTrace(const QString& text) {
    std::vector<SipTraceEntry> entries;
    // inHeaders runs from the direction line to the blank line ending the headers. Lines before
    // the first stamped separator are skipped, and a separator whose stamp cannot be read starts
    // no entry.
    bool inHeaders = false;
    for (const QString& rawLine : text.split('\n')) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(kEntrySeparator)) {
            if (auto stamp = StampMicros(line)) {
                entries.push_back(SipTraceEntry{*stamp, false, {}, {}, {}});
                inHeaders = false;
            }
            continue;
        }
        if (entries.empty()) {
            continue;
        }
        SipTraceEntry& entry = entries.back();
        // The direction line comes between the separator and the start line; "message sent" marks
        // what SIPp sent, any other line with "message" what it received.
        if (!inHeaders && entry.firstLine.isEmpty() && line.contains(QStringLiteral("message"))) {
            entry.sentBySipp = line.contains(QStringLiteral("message sent"));
            inHeaders = true;
            continue;
        }
        if (inHeaders && !line.isEmpty()) {
            ReadLine(entry, line);
        } else if (inHeaders && !entry.firstLine.isEmpty()) {
            inHeaders = false;  // the body follows
        }
    }
    return entries;
}

// Calls keep the order of their first INVITE; a later INVITE of a known Call-ID adds nothing.
// Entries of unknown Call-IDs, REGISTER among them, are ignored; each lookup scans the list.
std::vector<CallMoments> CallsInTrace(const std::vector<SipTraceEntry>& trace) {
    std::vector<CallMoments> calls;
    auto callOf = [&calls](const QString& callId) -> CallMoments* {
        auto found = std::find_if(calls.begin(), calls.end(), [&callId](const CallMoments& call) {
            return call.callId == callId;
        });
        return found == calls.end() ? nullptr : &*found;
    };
    for (const SipTraceEntry& entry : trace) {
        if (IsRequest(entry, "INVITE") && !callOf(entry.callId)) {
            calls.push_back(CallMoments{entry.callId, entry.micros});
            continue;
        }
        CallMoments* call = callOf(entry.callId);
        if (!call) {
            continue;
        }
        if (IsOkTo(entry, "INVITE")) {
            KeepFirst(call->ok, entry.micros);
        } else if (IsRequest(entry, "ACK")) {
            KeepFirst(call->ack, entry.micros);
        } else if (IsRequest(entry, "BYE")) {
            KeepFirst(call->bye, entry.micros);
        } else if (IsOkTo(entry, "BYE")) {
            KeepFirst(call->byeOk, entry.micros);
        }
    }
    return calls;
}

// The moment of the first 200 OK SIPp sent to a REGISTER, or nullopt if there is none.
std::optional<qint64> FirstRegistrationGranted(const std::vector<SipTraceEntry>& trace) {
    for (const SipTraceEntry& entry : trace) {
        if (IsOkTo(entry, "REGISTER")) {
            return entry.micros;
        }
    }
    return std::nullopt;
}

int RegistrationsGranted(const std::vector<SipTraceEntry>& trace) {
    return static_cast<int>(
        std::count_if(trace.begin(), trace.end(),
                      [](const SipTraceEntry& entry) { return IsOkTo(entry, "REGISTER"); }));
}
