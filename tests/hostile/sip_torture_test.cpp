#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

#include "hostile/hostile_sip.h"
#include "hostile/raw_sip_peer.h"

// The torture messages of SIP (our own, written after RFC 4475's) and every message that once
// crashed, wedged or spun the dialer, thrown at the real window on the real engine. After each
// the engine still answers OPTIONS and the window shows no call; once per run a call goes out.
namespace {

enum class Expect {
    Rings,             // a valid call: the window announces `caller`; the test refuses it
    Answered,          // a final response with one of `statuses`
    RefusedOrDropped,  // nothing, or only final responses of 400 and above
    Ignored,           // a response for no transaction: nothing comes back
    Survives,          // a message that once ended the dialer: anything but that
};

struct TortureCase {
    std::string name;
    QString file;  // below tests/fixtures/sip/
    Expect expect;
    std::vector<int> statuses = {};
    QString caller = {};
};

void PrintTo(const TortureCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<TortureCase> TortureMessages() {
    using E = Expect;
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

// Every request of tests/fixtures/sip/crashers/requests/, as it is there now.
std::vector<TortureCase> CrashingRequests() {
    std::vector<TortureCase> cases;
    const QDir folder(QStringLiteral(NORVEXA_TEST_FIXTURES "/sip/crashers/requests"));
    for (const QString& file : folder.entryList({"*.sip"}, QDir::Files, QDir::Name)) {
        QString name = QStringLiteral("Crasher_") + QFileInfo(file).completeBaseName();
        name.replace(QRegularExpression("[^A-Za-z0-9_]"), "_");
        cases.push_back({name.toStdString(), "crashers/requests/" + file, Expect::Survives});
    }
    return cases;
}

class SipTorture : public HostileSipTest {
  protected:
    void SetUp() override {
        provider = std::make_unique<SippProcess>(Scenario("provider_answers.xml"));
        ASSERT_TRUE(provider->Start()) << provider->Diagnostics();
        RegisterAt(*provider);
    }

    // Sends the message of `c` from `peer` and checks what came of it, leaving no call behind.
    void Replay(RawSipPeer& peer, const TortureCase& c) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFileInfo::exists(QStringLiteral(NORVEXA_TEST_FIXTURES "/sip/") + c.file))
            << c.file.toStdString();
        const QByteArray message = peer.Fill(SipFixture(c.file));
        const QByteArray callId = SipDatagram{message}.CallId();
        peer.Send(message);
        if (c.expect == Expect::Rings) {
            RefuseTheCall(peer, c.caller, message, callId);
        } else if (c.expect == Expect::Answered) {
            const auto answer = peer.WaitFor([&callId](const SipDatagram& datagram) {
                return datagram.Status() >= 200 && datagram.CallId() == callId;
            });
            ASSERT_TRUE(answer) << "no final response";
            EXPECT_NE(std::find(c.statuses.begin(), c.statuses.end(), answer->Status()),
                      c.statuses.end())
                << answer->StartLine().toStdString();
        }
        ASSERT_TRUE(peer.EngineAnswersOptions()) << "the engine no longer answers";
        for (const SipDatagram& response : peer.ResponsesFor(callId)) {
            if (c.expect == Expect::RefusedOrDropped) {
                EXPECT_GE(response.Status(), 400) << response.StartLine().toStdString();
            }
            EXPECT_NE(c.expect, Expect::Ignored) << response.StartLine().toStdString();
        }
        if (c.expect == Expect::Survives && Text(ctl::kCallStatusLabel).startsWith("Incoming")) {
            RefuseTheCall(peer, {}, message, callId);
        }
        ExpectOnlyAnswersTo(peer, callId);
        ExpectNoCallInProgress();
        EXPECT_EQ(Text(ctl::kStatusLabel), "Ready to call...");
    }

    void RefuseTheCall(RawSipPeer& peer, const QString& caller, const QByteArray& invite,
                       const QByteArray& callId) {
        if (!caller.isNull()) {
            const QString announcement = QStringLiteral("Incoming...") + caller;
            ASSERT_TRUE(WaitFor([&] { return Text(ctl::kCallStatusLabel) == announcement; }))
                << Text(ctl::kCallStatusLabel).toStdString();
        }
        Click(ctl::kHangupLoggedInButton);
        const auto busy = peer.WaitFor([&callId](const SipDatagram& datagram) {
            return datagram.Status() == 486 && datagram.CallId() == callId;
        });
        ASSERT_TRUE(busy) << "the refusal did not reach the caller";
        peer.Send(peer.AckFor(invite, *busy));
        ASSERT_TRUE(WaitFor([&] { return Text(ctl::kCallStatusLabel) == "Call Disconnected..."; }))
            << Text(ctl::kCallStatusLabel).toStdString();
    }

    // Nothing answered anything but the message (the first of its datagram) and the probes.
    static void ExpectOnlyAnswersTo(RawSipPeer& peer, const QByteArray& callId) {
        for (const SipDatagram& datagram : peer.Received()) {
            if (!datagram.CallId().startsWith("probe-")) {
                EXPECT_EQ(datagram.CallId(), callId) << datagram.bytes.toStdString();
            }
        }
    }

    std::unique_ptr<SippProcess> provider;
};

class EachTortureMessage : public SipTorture, public ::testing::WithParamInterface<TortureCase> {};

TEST_P(EachTortureMessage, IsAnsweredAsAUserAgentShouldAndLeavesTheDialerWhole) {
    RawSipPeer peer(EngineSipPort());
    Replay(peer, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Messages, EachTortureMessage, ::testing::ValuesIn([] {
                             std::vector<TortureCase> all = TortureMessages();
                             const std::vector<TortureCase> crashers = CrashingRequests();
                             all.insert(all.end(), crashers.begin(), crashers.end());
                             return all;
                         }()),
                         [](const auto& info) { return info.param.name; });

// The engine once closed its channel to a caller on an empty datagram, and a retransmission of
// the caller's INVITE then met the freed channel.
TEST_F(SipTorture, AnEmptyDatagramAmongRetransmissionsClosesNothing) {
    RawSipPeer peer(EngineSipPort());
    const QByteArray invite = peer.Fill(SipFixture("torture/escapes-in-uris.sip"));
    peer.Send(invite);
    ASSERT_TRUE(WaitFor([&] { return Text(ctl::kCallStatusLabel) == "Incoming...I have spaces"; }));
    peer.Send({});
    ASSERT_TRUE(peer.EngineAnswersOptions());
    peer.Send(invite);
    ASSERT_TRUE(peer.EngineAnswersOptions()) << "the engine no longer answers";
    RefuseTheCall(peer, {}, invite, SipDatagram{invite}.CallId());
    ExpectNoCallInProgress();
}

TEST_F(SipTorture, AllInARowLeaveADialerThatStillCalls) {
    std::vector<TortureCase> all = TortureMessages();
    const std::vector<TortureCase> crashers = CrashingRequests();
    all.insert(all.end(), crashers.begin(), crashers.end());
    for (const TortureCase& c : all) {
        RawSipPeer peer(EngineSipPort());
        Replay(peer, c);
        if (HasFatalFailure()) {
            return;
        }
    }
    PlaceAndEndACall(*provider);
}

}  // namespace
