/*
 * Builds the list of SIP messages the hostile tests replay against the dialer, each paired with
 * how it should be taken. A fixed table covers the torture and hostile fixture files; the saved
 * crasher requests are found on disk at call time, so their number depends on the files present.
 * AllTortureMessages joins the two, and the stream torture test walks the result in order. For
 * each case it sends the file, checks the answer or the ringing the case names, then checks that
 * OPTIONS is still answered and no call is left.
 */
#include "hostile/sip_torture_messages.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

// googletest prints a parameter through this overload; writing only the name makes a failing case
// show up by name.
void PrintTo(const TortureCase& c, std::ostream* out) {
    *out << c.name;
}

// Each entry gives a name, a fixture path below the sip fixture folder, an expectation, the final
// statuses of which any one passes, and, for cases that ring, the caller name the incoming call
// should show. Statuses matter only for Answered cases: BlanksInsideAddress passes with either 200
// or 400. Ignored and RefusedOrDropped cases carry none, so replaying them checks only that the
// engine survives with no call left.
std::vector<TortureCase> TortureMessages() {
    using E = Expect;
    // The LongValues caller is built rather than written out: "amazinglylongcallername" followed
    // by "name" repeated ten times, 23 + 40 = 63 characters in all.
    return {
        // Valid messages, answered as a user agent answers them.
        {"TortuousInvite", "torture/tortuous-invite.sip", E::Rings, {}, "tortuous"},
        {"WideRangeOfCharacters", "torture/wide-range-of-characters.sip", E::Answered, {501}},
        {"EscapesInUris", "torture/escapes-in-uris.sip", E::Rings, {}, "I have spaces"},
        {"EscapedNulls", "torture/escaped-nulls.sip", E::Answered, {405}},
        {"PercentThatIsNoEscape", "torture/percent-that-is-no-escape.sip", E::Answered, {501}},
        {"NoBlankBeforeAddress", "torture/no-blank-before-address.sip", E::Answered, {200}},
        {"LongValues",
         "torture/long-values.sip",
         E::Rings,
         {},
         "amazinglylongcallername" + QString("name").repeated(10)},
        {"TwoRequestsInOneDatagram",
         "torture/two-requests-in-one-datagram.sip",
         E::Answered,
         {405}},
        {"SemicolonsInUserPart", "torture/semicolons-in-user-part.sip", E::Answered, {200}},
        {"VariedTransports", "torture/varied-transports.sip", E::Answered, {200}},
        // The dialer has no instant messages.
        {"MultipartMessage", "torture/multipart-message.sip", E::Answered, {405}},
        {"UnusualReasonPhrase", "torture/unusual-reason-phrase.sip", E::Ignored},
        {"EmptyReasonPhrase", "torture/empty-reason-phrase.sip", E::Ignored},
        // Invalid messages, refused or dropped.
        {"ExtraneousSeparators", "torture/extraneous-separators.sip", E::RefusedOrDropped},
        {"ContentLengthBeyondTheMessage",
         "torture/content-length-beyond-the-message.sip",
         E::Answered,
         {400}},
        {"NegativeContentLength", "torture/negative-content-length.sip", E::Answered, {400}},
        {"RequestScalarsOverlarge", "torture/request-scalars-overlarge.sip", E::Answered, {400}},
        {"ResponseScalarsOverlarge", "torture/response-scalars-overlarge.sip", E::Ignored},
        {"UnterminatedQuotedDisplayName", "torture/unterminated-quoted-display-name.sip",
         E::RefusedOrDropped},
        {"RequestUriInAngleBrackets", "torture/request-uri-in-angle-brackets.sip",
         E::RefusedOrDropped},
        {"BlankInsideRequestUri", "torture/blank-inside-request-uri.sip", E::RefusedOrDropped},
        {"SeveralBlanksInRequestLine", "torture/several-blanks-in-request-line.sip",
         E::RefusedOrDropped},
        {"BlanksAfterRequestLine", "torture/blanks-after-request-line.sip", E::RefusedOrDropped},
        {"HeaderFieldsInRequestUri",
         "torture/header-fields-in-request-uri.sip",
         E::Answered,
         {400}},
        // A time zone other than GMT in a Date the dialer does not use is no reason to refuse.
        {"DateInAnotherTimeZone",
         "torture/date-in-another-time-zone.sip",
         E::Rings,
         {},
         "datecaller"},
        {"ContactAddressWithHeadersNotInBrackets",
         "torture/contact-address-with-headers-not-in-brackets.sip", E::RefusedOrDropped},
        // Blanks around an address may be read past or refused.
        {"BlanksInsideAddress", "torture/blanks-inside-address.sip", E::Answered, {200, 400}},
        {"UnquotedDisplayNamesWithCommas", "torture/unquoted-display-names-with-commas.sip",
         E::RefusedOrDropped},
        {"UnknownProtocolVersion", "torture/unknown-protocol-version.sip", E::RefusedOrDropped},
        {"CSeqOfAnotherMethod", "torture/cseq-of-another-method.sip", E::Answered, {400}},
        {"UnknownMethodWithCSeqOfAnother",
         "torture/unknown-method-with-cseq-of-another.sip",
         E::Answered,
         {400, 501}},
        {"OverlargeResponseCode", "torture/overlarge-response-code.sip", E::Ignored},
        // Our own: what the engine could not take, what the dialer does not serve, noise.
        {"DisplayNameOf2000", "hostile/display-name-of-2000.sip", E::Answered, {400}},
        {"DisplayNameOf60000", "hostile/display-name-of-60000.sip", E::Answered, {400}},
        {"LongWordsBeforeTheAddress",
         "hostile/long-words-before-the-address.sip",
         E::Answered,
         {400}},
        {"LongDisplayNameInTo", "hostile/long-display-name-in-to.sip", E::Answered, {400}},
        {"ThreeHundredVias", "hostile/three-hundred-vias.sip", E::Answered, {513}},
        {"TopViaOverTcp", "hostile/top-via-over-tcp.sip", E::RefusedOrDropped},
        {"RequestUriOf8000", "hostile/request-uri-of-8000.sip", E::Answered, {414}},
        {"EmptySubjectAndCallInfo", "hostile/empty-subject-and-call-info.sip", E::Rings, {}, "555"},
        {"MultipartWithoutParts", "hostile/multipart-without-parts.sip", E::Answered, {400}},
        {"MultipartBoundaryOf3000", "hostile/multipart-boundary-of-3000.sip", E::Answered, {400}},
        // Bodies nested as deep as the gate lets through: the engine must take them.
        {"NestedMimeBodies", "hostile/nested-mime-bodies.sip", E::Rings, {}, "556"},
        {"InstantMessageOf5", "hostile/instant-message-of-5.sip", E::Answered, {405}},
        {"InstantMessageOf50k", "hostile/instant-message-of-50k.sip", E::Answered, {405}},
        {"PresenceSubscription", "hostile/presence-subscription.sip", E::Answered, {405}},
        {"UnsolicitedNotify", "hostile/unsolicited-notify.sip", E::Answered, {405}},
        {"TransferRequest", "hostile/transfer-request.sip", E::Answered, {405}},
        {"InfoOutsideACall", "hostile/info-outside-a-call.sip", E::Answered, {405}},
        {"ContentLengthShorterThanBody",
         "hostile/content-length-shorter-than-body.sip",
         E::Answered,
         {200}},
        {"NulInAHeader", "hostile/nul-in-a-header.sip", E::Answered, {400}},
        {"ByeForNoDialog", "hostile/bye-for-no-dialog.sip", E::Answered, {481}},
        {"CancelForNoTransaction", "hostile/cancel-for-no-transaction.sip", E::Answered, {481}},
        {"RandomBytes", "hostile/random-bytes.sip", E::Ignored},
        {"EmptyDatagram", "hostile/empty-datagram.sip", E::Ignored},
        {"KeepAlive", "hostile/keep-alive.sip", E::Ignored},
    };
}

// An empty or absent crashers/requests folder yields no cases, so the full list is then just the
// fixed table.
std::vector<TortureCase> CrashingRequests() {
    std::vector<TortureCase> cases;
    const QDir folder(QStringLiteral(NORVEXA_TEST_FIXTURES "/sip/crashers/requests"));
    // Sorting by name keeps the replay order the same from run to run, whatever order the file
    // system lists the files in.
    for (const QString& file : folder.entryList({"*.sip"}, QDir::Files, QDir::Name)) {
        // completeBaseName drops only the last suffix, so "dup.via-1.sip" gives "dup.via-1". The
        // replacement then turns every character other than a letter, digit or underscore into an
        // underscore, giving "Crasher_dup_via_1".
        QString name = QStringLiteral("Crasher_") + QFileInfo(file).completeBaseName();
        name.replace(QRegularExpression("[^A-Za-z0-9_]"), "_");
        // The path takes the same fixture-relative form as the table entries. Survives has no
        // branch of its own in the replay, so these cases are checked only for a live engine and
        // no leftover call.
        cases.push_back({name.toStdString(), "crashers/requests/" + file, Expect::Survives});
    }
    return cases;
}

// The crashers go after the fixed table, so a run replays every fixed case before the first saved
// crasher.
std::vector<TortureCase> AllTortureMessages() {
    std::vector<TortureCase> all = TortureMessages();
    const std::vector<TortureCase> crashers = CrashingRequests();
    all.insert(all.end(), crashers.begin(), crashers.end());
    return all;
}
