/*
 * Tests sipgate::Inspect, which judges one received datagram before the SIP engine sees it. The
 * verdict is Pass, with the length of the message to hand over and sometimes a rewritten copy;
 * Drop; or Refuse, with a status and a reason, for which sipgate::Refusal builds the answer. Each
 * datagram comes from a template request or response changed by text replacement, so a case
 * differs from a passing message in one point. A parameterised table covers single datagrams.
 * Separate tests check where the first message ends, the transport the top Via names, rewriting,
 * and the text of refusals.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/rtc/sip_datagram_rules.h"

namespace {

using sipgate::Action;

// A minimal session description with the origin line "o=" that the gate demands of SDP bodies, as
// the cases without it show. sizeof kSdp - 1 is its length without the closing NUL, used when a
// test puts a false Content-Length on it.
constexpr char kSdp[] =
    "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
    "m=audio 40000 RTP/AVP 0\r\n";

// A request as a caller on 127.0.0.1 sends it; `headers` go before Content-Length, which
// states the body's true length unless `contentLength` says otherwise.
std::string Request(const std::string& method, const std::string& headers = {},
                    const std::string& body = {}, const std::string& contentLength = {}) {
    // Fields come in a fixed order, with `headers` inserted just before Content-Length, so
    // replacing a field's text hits the one the template wrote. An empty `contentLength` gives the
    // body's true size. Any other text is written as it stands, which lets cases state a wrong or
    // non-numeric length.
    return method + " sip:alice@127.0.0.1 SIP/2.0\r\n" +
           "Via: SIP/2.0/UDP 127.0.0.1:5999;branch=z9hG4bK1;rport\r\n" +
           "From: \"Bob\" <sip:555@127.0.0.1>;tag=f1\r\n" + "To: <sip:alice@127.0.0.1>\r\n" +
           "Call-ID: c1@127.0.0.1\r\n" + "CSeq: 1 " + method + "\r\n" + "Max-Forwards: 70\r\n" +
           headers + "Content-Length: " +
           (contentLength.empty() ? std::to_string(body.size()) : contentLength) + "\r\n\r\n" +
           body;
}

// Builds a 200 OK to a REGISTER with no body. `contentLength` is written as given, so a case that
// states a length must add the body itself. The case that inserts "v=0" and a CRLF after the blank
// line does this with a length of 5.
std::string Response(const std::string& headers, const std::string& contentLength = "0") {
    return "SIP/2.0 200 OK\r\nVia: SIP/2.0/UDP 127.0.0.1:5070;branch=z9hG4bKme\r\n"
           "From: <sip:alice@127.0.0.1>;tag=a\r\nTo: <sip:alice@127.0.0.1>;tag=b\r\n"
           "Call-ID: r1\r\nCSeq: 1 REGISTER\r\n" +
           headers + "Content-Length: " + contentLength + "\r\n\r\n";
}

// Replaces the first occurrence only. When `from` is absent, find gives npos and replace throws
// std::out_of_range, so a mistyped pattern raises an exception rather than quietly building the
// unaltered message.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// A multipart body of boundary "b0" whose one part is multipart of boundary "b1", and so on
// down to "b<levels>", whose part is text.
std::string NestedMultipart(int levels) {
    // Built from the inside out. The body starts as "x", and each pass wraps it as the one part of
    // a multipart body with boundary b<level>; the part's header names the next boundary down, or
    // text/plain on the first pass. For levels 1, the first pass gives a b1 body around "x", and
    // the second wraps that under b0 with "multipart/mixed;boundary=b1". The request's own
    // Content-Type names b0, so NestedMultipart(8) holds nine multipart bodies: the top one and
    // eight inside it.
    std::string body = "x";
    for (int level = levels; level >= 0; --level) {
        const std::string boundary = "b" + std::to_string(level);
        const std::string type = level == levels
                                     ? "text/plain"
                                     : "multipart/mixed;boundary=b" + std::to_string(level + 1);
        // Each wrap puts a line end and then the close delimiter after its part. The table refuses
        // multipart bodies with no delimiter, no close delimiter, no parts, an empty last part, or
        // a missing, empty or 71-byte boundary. Each level here therefore has one part that is not
        // empty and is closed.
        body = "--" + boundary + "\r\nContent-Type: " + type + "\r\n\r\n" + body + "\r\n--" +
               boundary + "--";
    }
    return body + "\r\n";
}

// Each Via has its own host and branch. A refusal copies every Via of the request, as the refusal
// test shows, and the case named for answers too large to build expects 513 for an otherwise
// ordinary INVITE carrying 300 of them.
std::string ManyVias(int count) {
    std::string vias;
    for (int i = 0; i < count; ++i) {
        vias += "Via: SIP/2.0/UDP proxy" + std::to_string(i) + ".example.net;branch=z9hG4bKx" +
                std::to_string(i) + "\r\n";
    }
    return vias;
}

// `status` is checked only for Refuse and stays 0 otherwise. `name` also names the test instance,
// through the lambda at the end of the table.
struct GateCase {
    const char* name;
    std::string datagram;
    Action action;
    int status = 0;
};

// Lets gtest print a failing case by its name instead of dumping the datagram's bytes.
void PrintTo(const GateCase& c, std::ostream* out) {
    *out << c.name;
}

class SipGateVerdict : public ::testing::TestWithParam<GateCase> {};

// A refusal must carry a status and a non-empty reason. A pass must hand over the whole datagram,
// since every table entry holds one message. The reason is printed whenever the action differs
// from the expected one.
TEST_P(SipGateVerdict, DecidesWhatTheEngineSees) {
    const GateCase& c = GetParam();
    const sipgate::Verdict verdict = sipgate::Inspect(c.datagram);
    EXPECT_EQ(verdict.action, c.action) << verdict.reason;
    if (c.action == Action::Refuse) {
        EXPECT_EQ(verdict.status, c.status);
        EXPECT_FALSE(verdict.reason.empty());
    }
    if (c.action == Action::Pass) {
        EXPECT_EQ(verdict.length, c.datagram.size());
    }
}

// The INVITE with an SDP body that most cases alter in one place. Its From display name "Bob" is
// the text the display-name cases replace.
const std::string kInvite = Request("INVITE", "Content-Type: application/sdp\r\n", kSdp);
// One byte over sipgate::kMaxDisplayNameBytes and exactly at it, so the cases pin the limit from
// both sides. The long name is refused in From, To and a second Contact of a request. It leads to
// a drop in a response's Contact or in an ACK, and it is not counted inside a quoted parameter
// that is no display name.
const std::string kLongName(sipgate::kMaxDisplayNameBytes + 1, 'A');
const std::string kLongestName(sipgate::kMaxDisplayNameBytes, 'A');

INSTANTIATE_TEST_SUITE_P(
    Datagrams, SipGateVerdict,
    ::testing::Values(
        GateCase{"KeepAlive", "\r\n\r\n", Action::Pass},
        GateCase{"BytesOfNoProtocol", std::string("\x80\x00\x17\xff garbage", 13), Action::Drop},
        GateCase{"JunkBeforeARequest", "junk\r\n" + Request("OPTIONS"), Action::Drop},
        GateCase{"InviteWithSdp", kInvite, Action::Pass},
        GateCase{"Options", Request("OPTIONS"), Action::Pass},
        GateCase{"InstantMessage", Request("MESSAGE", "Content-Type: text/plain\r\n", "hello"),
                 Action::Refuse, 405},
        GateCase{"FoldedAndSpacedVia",
                 Replaced(kInvite, "Via: SIP/2.0/UDP", "v :  SIP  /  2.0\r\n   / udp"),
                 Action::Pass},
        GateCase{"DisplayNameAtTheLimit", Replaced(kInvite, "\"Bob\"", "\"" + kLongestName + "\""),
                 Action::Pass},
        GateCase{"LongQuotedParameterIsNoDisplayName",
                 Request("BYE", "Authorization: Digest username=\"555\", nonce=\"" +
                                    std::string(2000, 'n') + "\"\r\n"),
                 Action::Pass},
        GateCase{"LongQuotedDisplayName", Replaced(kInvite, "\"Bob\"", "\"" + kLongName + "\""),
                 Action::Refuse, 400},
        GateCase{"LongWordsBeforeTheAddress",
                 Replaced(kInvite, "\"Bob\"", std::string(300, 'B') + " " + std::string(300, 'b')),
                 Action::Refuse, 400},
        GateCase{"LongDisplayNameInTo", Replaced(kInvite, "To: <", "To: \"" + kLongName + "\" <"),
                 Action::Refuse, 400},
        GateCase{"LongDisplayNameInASecondContact",
                 Request("INVITE",
                         "Contact: <sip:a@127.0.0.1>, \"" + kLongName + "\" <sip:b@127.0.0.1>\r\n"),
                 Action::Refuse, 400},
        GateCase{"LongestRequestUri",
                 Replaced(kInvite, "sip:alice@127.0.0.1 SIP",
                          "sip:alice@127.0.0.1;x=" + std::string(256 - 22, 'x') + " SIP"),
                 Action::Pass},
        GateCase{"RequestUriTooLong",
                 Replaced(kInvite, "sip:alice@127.0.0.1 SIP",
                          "sip:alice@127.0.0.1;x=" + std::string(257 - 22, 'x') + " SIP"),
                 Action::Refuse, 414},
        GateCase{"LongUserInFrom",
                 Replaced(kInvite, "sip:555@", "sip:" + std::string(256, '5') + "@"),
                 Action::Refuse, 400},
        GateCase{"LongHostInAContact",
                 Request("INVITE", "Contact: <SIPS:bob@" + std::string(256, 'h') + ">\r\n"),
                 Action::Refuse, 400},
        GateCase{
            "LongParameterIsNoHost",
            Request("INVITE", "Contact: <sip:bob@127.0.0.1;x=" + std::string(2000, 'p') + ">\r\n"),
            Action::Pass},
        GateCase{"TopViaOverTcp", Replaced(kInvite, "SIP/2.0/UDP", "SIP/2.0/TCP"), Action::Drop},
        GateCase{"NoVia",
                 Replaced(kInvite, "Via: SIP/2.0/UDP 127.0.0.1:5999;branch=z9hG4bK1;rport\r\n", ""),
                 Action::Drop},
        GateCase{"AnswersTooLargeToBuild", Request("INVITE", ManyVias(300)), Action::Refuse, 513},
        GateCase{"ContentLengthBeyondTheDatagram", Request("INVITE", {}, kSdp, "4000"),
                 Action::Refuse, 400},
        GateCase{"ContentLengthNotANumber", Request("INVITE", {}, kSdp, "12abc"), Action::Refuse,
                 400},
        GateCase{"ContentLengthsThatDisagree", Request("OPTIONS", "l: 5\r\n"), Action::Refuse, 400},
        GateCase{"HeaderWithoutEnd", "INVITE sip:a@127.0.0.1 SIP/2.0\r\nVia: SIP/2.0/UDP h\r\n",
                 Action::Drop},
        // The engine looks for the header's end with a C string search.
        GateCase{"HeaderEndingInBareLineFeeds", Replaced(Request("OPTIONS"), "\r\n\r\n", "\n\n"),
                 Action::Drop},
        GateCase{"NulInTheHeader", Replaced(kInvite, "\"Bob\"", std::string("\"B\\\0b\"", 6)),
                 Action::Refuse, 400},
        GateCase{"NulInTheBody", Request("INVITE", {}, std::string("v=0\r\n\0", 6)), Action::Pass},
        GateCase{"MultipartWithBoundary",
                 Request("INVITE", "Content-Type: multipart/mixed; boundary=\"b1\"\r\n",
                         "--b1\r\nContent-Type: application/sdp\r\n\r\n" + std::string(kSdp) +
                             "--b1--\r\n"),
                 Action::Pass},
        GateCase{"MultipartWithoutBoundary",
                 Request("INVITE", "c: Multipart/Mixed;charset=utf-8\r\n", "--b1\r\n"),
                 Action::Refuse, 400},
        GateCase{"MultipartWithAnEmptyBoundary",
                 Request("INVITE", "Content-Type: multipart/mixed;boundary=\r\n", "--\r\n"),
                 Action::Refuse, 400},
        GateCase{"MultipartWithPreambleAndTwoParts",
                 Request("INVITE", "Content-Type: multipart/mixed;boundary=b1\r\n",
                         "preamble\r\n--b1  \r\n\r\none\r\n--b1\r\nContent-Type: text/plain\r\n"
                         "\r\ntwo\r\n--b1--"),
                 Action::Pass},
        GateCase{"MultipartWithoutAnyDelimiter",
                 Request("INVITE", "Content-Type: multipart/mixed;boundary=b1\r\n", "no parts"),
                 Action::Refuse, 400},
        GateCase{"MultipartNeverClosed",
                 Request("INVITE", "Content-Type: multipart/mixed;boundary=b1\r\n",
                         "--b1\r\nContent-Type: application/sdp\r\n\r\n" + std::string(kSdp)),
                 Action::Refuse, 400},
        GateCase{"MultipartClosedWithoutParts",
                 Request("INVITE", "Content-Type: multipart/mixed;boundary=b1\r\n", "--b1--\r\n"),
                 Action::Refuse, 400},
        GateCase{"MultipartWithOverlongBoundary",
                 Request("INVITE",
                         "Content-Type: multipart/mixed;boundary=" + std::string(71, 'b') + "\r\n",
                         "--" + std::string(71, 'b') + "\r\n\r\nx\r\n--" + std::string(71, 'b') +
                             "--\r\n"),
                 Action::Refuse, 400},
        GateCase{"MultipartInsideMultipart",
                 Request("INVITE", "Content-Type: multipart/mixed;boundary=b1\r\n",
                         "--b1\r\nContent-Type: multipart/alternative;boundary=b2\r\n\r\n"
                         "--b2\r\n\r\ntext\r\n--b2--\r\n\r\n--b1--\r\n"),
                 Action::Pass},
        GateCase{"MultipartEndingInAnEmptyPart",
                 Request("INVITE", "Content-Type: multipart/mixed;boundary=b1\r\n",
                         "--b1\r\nContent-Type: text/plain\r\n\r\nx\r\n"
                         "--b1\r\nContent-Type: text/plain\r\n\r\n\r\n--b1--\r\n"),
                 Action::Refuse, 400},
        GateCase{"MultipartStartingWithAnEmptyPart",
                 Request("INVITE", "Content-Type: multipart/mixed;boundary=b1\r\n",
                         "--b1\r\nContent-Type: text/plain\r\n\r\n\r\n"
                         "--b1\r\nContent-Type: text/plain\r\n\r\nx\r\n--b1--\r\n"),
                 Action::Pass},
        GateCase{"MultipartPartWithoutParts",
                 Request("INVITE", "Content-Type: multipart/mixed;boundary=--\r\n",
                         "----\r\nContent-Type: application/pidf+xml\r\n\r\n\r\n"
                         "----\r\nContent-Type: multipart/mixed;boundary=inner\r\n\r\n\r\n"
                         "------\r\n"),
                 Action::Refuse, 400},
        GateCase{"MultipartPartWhoseOwnPartsAreMissing",
                 Request("INVITE", "Content-Type: multipart/mixed;boundary=b1\r\n",
                         "--b1\r\nContent-Type: text/plain\r\n\r\nx\r\n"
                         "--b1\r\nContent-Type: multipart/mixed;boundary=inner\r\n\r\n"
                         "v=0\r\n\r\n--b1--\r\n"),
                 Action::Refuse, 400},
        GateCase{
            "MultipartNestedBeyondEightLevels",
            Request("INVITE", "Content-Type: multipart/mixed;boundary=b0\r\n", NestedMultipart(9)),
            Action::Refuse, 400},
        GateCase{
            "MultipartNestedEightLevels",
            Request("INVITE", "Content-Type: multipart/mixed;boundary=b0\r\n", NestedMultipart(8)),
            Action::Pass},
        GateCase{"LargestCSeq", Replaced(Request("OPTIONS"), "CSeq: 1", "CSeq: 2147483647"),
                 Action::Pass},
        GateCase{"CSeqBeyondWhatSipAllows",
                 Replaced(Request("OPTIONS"), "CSeq: 1", "CSeq: 36893488147419103232"),
                 Action::Refuse, 400},
        GateCase{"CSeqNotANumber", Replaced(Request("OPTIONS"), "CSeq: 1", "CSeq: -1"),
                 Action::Refuse, 400},
        GateCase{"CSeqOfAnotherMethod",
                 Replaced(Request("OPTIONS"), "CSeq: 1 OPTIONS", "CSeq: 1 INVITE"), Action::Refuse,
                 400},
        GateCase{"NoCSeq", Replaced(Request("OPTIONS"), "CSeq: 1 OPTIONS\r\n", ""), Action::Refuse,
                 400},
        GateCase{"HeaderFieldsInTheRequestUri",
                 Replaced(kInvite, "sip:alice@127.0.0.1 SIP",
                          "sip:alice@127.0.0.1?Route=%3Csip:x%3E SIP"),
                 Action::Refuse, 400},
        GateCase{
            "RequestUriInAngleBrackets",
            Replaced(Request("OPTIONS"), "sip:alice@127.0.0.1 SIP", "<sip:alice@127.0.0.1> SIP"),
            Action::Refuse, 400},
        GateCase{"TwoBlanksInTheRequestLine",
                 Replaced(Request("OPTIONS"), "OPTIONS sip:", "OPTIONS  sip:"), Action::Refuse,
                 400},
        GateCase{"RequestUriWithoutScheme",
                 Replaced(Request("OPTIONS"), "sip:alice@127.0.0.1 SIP", "alice SIP"),
                 Action::Refuse, 400},
        GateCase{"BlanksAfterTheVersion",
                 Replaced(Request("OPTIONS"), "SIP/2.0\r\nVia", "SIP/2.0  \r\nVia"), Action::Drop},
        GateCase{"OtherVersionIsTheEnginesToRefuse",
                 Replaced(Request("OPTIONS"), "SIP/2.0\r\nVia", "SIP/7.0\r\nVia"), Action::Pass},
        GateCase{"CallIdOfOddCharacters",
                 Replaced(Request("OPTIONS"), "c1@127.0.0.1", "w%Z!*_+`'~()<>:\\\"/[]?{}@[::1]"),
                 Action::Pass},
        GateCase{"CallIdWithoutWord", Replaced(Request("OPTIONS"), "c1@127.0.0.1", "@"),
                 Action::Refuse, 400},
        GateCase{"CallIdWithABlank", Replaced(Request("OPTIONS"), "c1@127.0.0.1", "c 1"),
                 Action::Refuse, 400},
        GateCase{"NoCallId", Replaced(Request("OPTIONS"), "Call-ID: c1@127.0.0.1\r\n", ""),
                 Action::Refuse, 400},
        GateCase{"ControlCharacterInAFieldName",
                 Replaced(Request("CANCEL"), "To:", std::string("\x14o:")), Action::Refuse, 400},
        GateCase{"LineWithoutColon",
                 Replaced(Request("OPTIONS"), "Max-Forwards: 70", "Max-Forwards 70"),
                 Action::Refuse, 400},
        GateCase{"FromWithAnOpenQuote", Replaced(Request("OPTIONS"), "\"Bob\" <", "\"Bob <"),
                 Action::Refuse, 400},
        GateCase{"ToWithTwoAddresses",
                 Replaced(Request("OPTIONS"), "To: <sip:alice@127.0.0.1>",
                          "To: <sip:alice@127.0.0.1> <sip:eve@127.0.0.1>"),
                 Action::Refuse, 400},
        GateCase{"ToWithoutScheme",
                 Replaced(Request("OPTIONS"), "To: <sip:alice@127.0.0.1>", "To: alice@127.0.0.1"),
                 Action::Refuse, 400},
        GateCase{"ToWithoutBrackets",
                 Replaced(Request("OPTIONS"), "To: <sip:alice@127.0.0.1>",
                          "To: sip:alice@127.0.0.1;tag=1"),
                 Action::Pass},
        GateCase{"SessionDescriptionWithoutOrigin",
                 Request("INVITE", "Content-Type: application/sdp\r\n",
                         Replaced(kSdp, "o=- 1 1 IN IP4 127.0.0.1\r\n", "")),
                 Action::Refuse, 400},
        GateCase{"OriginOfFiveFields",
                 Request("INVITE", "Content-Type: Application/SDP; x=1\r\n",
                         Replaced(kSdp, "o=- 1 1 IN IP4 127.0.0.1", "o=- 1 1 IN IP4")),
                 Action::Refuse, 400},
        GateCase{"SessionDescriptionPartWithoutOrigin",
                 Request("INVITE", "Content-Type: multipart/mixed;boundary=b1\r\n",
                         "--b1\r\nContent-Type: application/sdp\r\n\r\nv=0\r\ns=-\r\n"
                         "--b1\r\nContent-Type: text/plain\r\n\r\nno o= here\r\n--b1--\r\n"),
                 Action::Refuse, 400},
        GateCase{"OtherBodyWithoutOrigin",
                 Request("INVITE", "Content-Type: text/plain\r\n", "v=0\r\n"), Action::Pass},
        GateCase{"Subscribe", Request("SUBSCRIBE", "Event: presence\r\n"), Action::Refuse, 405},
        GateCase{"Notify", Request("NOTIFY", "Event: message-summary\r\n"), Action::Refuse, 405},
        GateCase{"Refer", Request("REFER", "Refer-To: <sip:666@127.0.0.1>\r\n"), Action::Refuse,
                 405},
        GateCase{"Info", Request("INFO"), Action::Refuse, 405},
        GateCase{"Publish", Request("PUBLISH"), Action::Refuse, 405},
        GateCase{"Register", Request("REGISTER"), Action::Refuse, 405},
        GateCase{"MethodSipDoesNotKnow", Request("!odd-Method~"), Action::Refuse, 501},
        GateCase{"Update", Request("UPDATE"), Action::Pass},
        GateCase{"Prack", Request("PRACK", "RAck: 1 1 INVITE\r\n"), Action::Refuse, 405},
        GateCase{"AckIsNeverAnswered", Replaced(Request("ACK"), "\"Bob\"", "\"" + kLongName + "\""),
                 Action::Drop},
        GateCase{"AckOfTheGatesRefusal",
                 Replaced(Request("ACK"), "To: <sip:alice@127.0.0.1>",
                          "To: <sip:alice@127.0.0.1>;tag=nvxgate0011"),
                 Action::Drop},
        GateCase{"Response", Response({}), Action::Pass},
        GateCase{"ResponseWithLongDisplayName",
                 Response("Contact: \"" + kLongName + "\" <sip:alice@127.0.0.1>\r\n"),
                 Action::Drop},
        GateCase{"ResponseWithLongHost",
                 Response("Record-Route: <sip:" + std::string(300, 'h') + ";lr>\r\n"),
                 Action::Drop},
        GateCase{"ResponseWithoutReasonPhrase",
                 Replaced(Response({}), "SIP/2.0 200 OK", "SIP/2.0 100 "), Action::Pass},
        GateCase{"ResponseCodeOfMoreDigits",
                 Replaced(Response({}), "SIP/2.0 200 OK", "SIP/2.0 4294967301 big"), Action::Drop},
        GateCase{"ResponseWithCSeqBeyondWhatSipAllows",
                 Replaced(Response({}), "CSeq: 1", "CSeq: 9292394834772304023312"), Action::Drop},
        GateCase{"ResponseWithoutTo",
                 Replaced(Response({}), "To: <sip:alice@127.0.0.1>;tag=b\r\n", ""), Action::Drop},
        GateCase{"ResponseWithSessionDescriptionWithoutOrigin",
                 Replaced(Response("Content-Type: application/sdp\r\n", "5"), "\r\n\r\n",
                          "\r\n\r\nv=0\r\n"),
                 Action::Drop},
        GateCase{"ChallengeWithRealmAndNonce",
                 Response("WWW-Authenticate: Digest realm=\"a, b\", nonce=\"n1\"\r\n"),
                 Action::Pass},
        GateCase{"ChallengeWithAlgorithmAndQop",
                 Response("Proxy-Authenticate: Digest realm=\"r\",nonce=\"n1\","
                          "algorithm=MD5,qop=\"auth\"\r\n"),
                 Action::Pass},
        GateCase{"ChallengeWithoutRealm",
                 Response("Proxy-Authenticate: Digest nonce=\"n1\", algorithm=MD5\r\n"),
                 Action::Drop},
        GateCase{"ChallengeOfAnotherScheme",
                 Response("Proxy-Authenticate: Dmgest realm=\"r\", nonce=\"n1\"\r\n"),
                 Action::Drop},
        GateCase{"ChallengeWithoutNonce", Response("WWW-Authenticate: Digest realm=\"r\"\r\n"),
                 Action::Drop},
        GateCase{"ChallengeWithAQuoteLeftOpen",
                 Response("Proxy-Authenticate: Digest realm=\"r\", nonce=\"n1\"\r\n"
                          "Proxy-Authenticate: Digest realm=\"nolgorithm=MD5, qop=\"auth\"\r\n"),
                 Action::Drop},
        GateCase{"RedirectionOfARegistration",
                 Replaced(Response("Contact: <sip:127.0.0.1:5080>\r\n"), "200 OK",
                          "302 Moved Temporarily"),
                 Action::Drop},
        GateCase{"RedirectionOfACall",
                 Replaced(Replaced(Response("Contact: <sip:666@127.0.0.1:5080>\r\n"), "200 OK",
                                   "302 Moved Temporarily"),
                          "1 REGISTER", "1 INVITE"),
                 Action::Pass},
        GateCase{"ResponseWithMultipartWithoutBoundary",
                 Response("Content-Type: multipart/related\r\n"), Action::Drop},
        GateCase{"ResponseWithContentLengthBeyondTheDatagram", Response({}, "300"), Action::Drop}),
    [](const auto& info) { return std::string(info.param.name); });

// The verdict's length covers only the first message, so the BYE after the OPTIONS is left out.
// With Content-Length 10 on a longer SDP body, the message is taken to end 10 bytes after the
// blank line. The length is then the datagram's size, minus the body's true size, plus 10.
TEST(SipGate, HandsOverOnlyTheFirstMessageOfADatagram) {
    const std::string first = Request("OPTIONS");
    const sipgate::Verdict verdict = sipgate::Inspect(first + Request("BYE"));
    EXPECT_EQ(verdict.action, Action::Pass);
    EXPECT_EQ(verdict.length, first.size());

    const std::string lying = Request("INVITE", {}, kSdp, "10");
    EXPECT_EQ(sipgate::Inspect(lying).length, lying.size() - (sizeof kSdp - 1) + 10);
}

// Answers go over the transport the top Via names: a request is taken only over that one.
TEST(SipGate, TakesARequestOnlyOverTheTransportItsTopViaNames) {
    // The second argument of Inspect names the transport the datagram came over. Of the nine
    // pairs, only the three where it equals the top Via's transport pass, and the rest are
    // dropped. The table's one-argument calls pass UDP Vias and drop a TCP one.
    for (const char* transport : {"UDP", "TCP", "TLS"}) {
        for (const char* via : {"UDP", "TCP", "TLS"}) {
            const std::string request =
                Replaced(Request("OPTIONS"), "SIP/2.0/UDP", std::string("SIP/2.0/") + via);
            EXPECT_EQ(sipgate::Inspect(request, transport).action,
                      std::string_view(via) == transport ? Action::Pass : Action::Drop)
                << via << " over " << transport;
        }
    }
}

// The empty fields are Subject with no value, compact "s" with blanks only, a continuation line of
// blanks folded into it, and Call-Info with no value. The rewritten copy leaves all of them out
// and matches the same INVITE built without them, with the bytes after the body cut off too. A
// datagram cut off before those fields gets no rewritten copy.
TEST(SipGate, LeavesOutHeaderFieldsWithoutValue) {
    const std::string request =
        Request("INVITE", "Subject:\r\ns :  \r\n  \r\nCall-Info:\r\n", kSdp);
    const sipgate::Verdict verdict = sipgate::Inspect(request + "trailing bytes");
    ASSERT_EQ(verdict.action, Action::Pass);
    EXPECT_EQ(verdict.rewritten, Request("INVITE", {}, kSdp));
    EXPECT_TRUE(sipgate::Inspect(request.substr(0, request.find("Subject"))).rewritten.empty());
}

// With no Content-Length field, the body is taken as the rest of the datagram, and the rewritten
// copy inserts "Content-Length: 4" where Request puts it. An OPTIONS with no body and no such
// field gets no rewritten copy.
TEST(SipGate, GivesABodyWithoutContentLengthItsLength) {
    std::string request = Request("OPTIONS", {}, "abcd");
    request = Replaced(request, "Content-Length: 4\r\n", "");
    const sipgate::Verdict verdict = sipgate::Inspect(request);
    ASSERT_EQ(verdict.action, Action::Pass);
    EXPECT_EQ(verdict.rewritten, Request("OPTIONS", {}, "abcd"));
    EXPECT_TRUE(sipgate::Inspect(Replaced(Request("OPTIONS"), "Content-Length: 0\r\n", ""))
                    .rewritten.empty());
}

// Refusal takes the request, the status, the reason phrase and a token. The answer keeps every Via
// in order, including the one a proxy added, and keeps From, Call-ID and CSeq as received. To gets
// a tag made of a fixed prefix and the token, and Allow lists the six methods the gate lets
// through. Record-Route and Max-Forwards are not copied, and Content-Length is 0. An ACK that
// carries such a tag is dropped, as the table shows.
TEST(SipGate, RefusalAnswersTheRequestsTransaction) {
    std::string request = Request("SUBSCRIBE", "Record-Route: <sip:proxy.example.net;lr>\r\n");
    request.insert(request.find("From:"), "Via: SIP/2.0/UDP proxy.example.net\r\n");
    const std::string refusal = sipgate::Refusal(request, 405, "Method Not Allowed", "1234abcd");
    EXPECT_EQ(refusal,
              "SIP/2.0 405 Method Not Allowed\r\n"
              "Via: SIP/2.0/UDP 127.0.0.1:5999;branch=z9hG4bK1;rport\r\n"
              "Via: SIP/2.0/UDP proxy.example.net\r\n"
              "From: \"Bob\" <sip:555@127.0.0.1>;tag=f1\r\n"
              "To: <sip:alice@127.0.0.1>;tag=nvxgate1234abcd\r\n"
              "Call-ID: c1@127.0.0.1\r\n"
              "CSeq: 1 SUBSCRIBE\r\n"
              "Allow: INVITE, ACK, CANCEL, BYE, OPTIONS, UPDATE\r\n"
              "Content-Length: 0\r\n\r\n");
}

// A To that already has a tag belongs to a dialog, so the refusal keeps that tag and adds none of
// its own. Without a Call-ID, Refusal returns an empty string, as no answer can be built.
TEST(SipGate, RefusalKeepsTheTagOfARequestInADialogAndNeedsTheTransactionsFields) {
    const std::string inDialog =
        Replaced(Request("INFO"), "To: <sip:alice@127.0.0.1>", "To: <sip:alice@127.0.0.1>;tag=z9");
    const std::string refusal = sipgate::Refusal(inDialog, 405, "Method Not Allowed", "1");
    EXPECT_NE(refusal.find("To: <sip:alice@127.0.0.1>;tag=z9\r\n"), std::string::npos) << refusal;
    EXPECT_EQ(refusal.find("nvxgate"), std::string::npos) << refusal;

    EXPECT_TRUE(sipgate::Refusal(Replaced(Request("INFO"), "Call-ID: c1@127.0.0.1\r\n", ""), 405,
                                 "Method Not Allowed", "1")
                    .empty());
}

}  // namespace
