/*
 * Tests two things: IdentityOf, which reads the fields that tie a SIP message to its transaction
 * and dialog, and SentRequests, a gate that remembers sent requests and judges the answers to
 * them. Invite builds a request, and Answer builds a response that copies its Call-ID, From tag
 * and CSeq method unless told otherwise. Each test remembers one or more INVITEs and then passes
 * answers to Problem, where an empty string lets the answer through and any other text stops it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/rtc/sip_sent_requests.h"

namespace {

// The branch parameter is the only part a caller can vary, so several requests can be told apart
// by their Via branch alone.
std::string Invite(const std::string& branch = "z9hG4bKcall1") {
    return "INVITE sip:555@127.0.0.1:5060 SIP/2.0\r\n"
           "Via: SIP/2.0/UDP 127.0.0.1:5070;branch=" +
           branch +
           ";rport\r\n"
           "From: <sip:alice@127.0.0.1>;tag=alice1\r\n"
           "To: <sip:555@127.0.0.1>\r\n"
           "Call-ID: call1@127.0.0.1\r\n"
           "CSeq: 20 INVITE\r\n"
           "Content-Length: 0\r\n\r\n";
}

// The defaults repeat the Invite's Call-ID, From tag and CSeq method, so each argument changed
// breaks one tie to the request. The Via branch is fixed to the default Invite's branch, and an
// empty toTag still leaves ";tag=" in the To header.
std::string Answer(int status, const std::string& toTag,
                   const std::string& callId = "call1@127.0.0.1",
                   const std::string& fromTag = "alice1", const std::string& method = "INVITE") {
    return "SIP/2.0 " + std::to_string(status) +
           " Whatever\r\n"
           "Via: SIP/2.0/UDP 127.0.0.1:5070;branch=z9hG4bKcall1;rport\r\n"
           "From: <sip:alice@127.0.0.1>;tag=" +
           fromTag +
           "\r\n"
           "To: <sip:555@127.0.0.1>;tag=" +
           toTag +
           "\r\n"
           "Call-ID: " +
           callId +
           "\r\n"
           "CSeq: 20 " +
           method +
           "\r\n"
           "Content-Length: 0\r\n\r\n";
}

TEST(MessageIdentity, ReadsWhatTiesAMessageToItsTransactionAndDialog) {
    const std::string answer = Answer(183, "callee");  // what the identity's views point into
    const auto identity = sipgate::IdentityOf(answer);
    ASSERT_TRUE(identity);
    EXPECT_TRUE(identity->isResponse);
    EXPECT_EQ(identity->status, 183);
    EXPECT_EQ(identity->branch, "z9hG4bKcall1");
    EXPECT_EQ(identity->callId, "call1@127.0.0.1");
    EXPECT_EQ(identity->fromTag, "alice1");
    EXPECT_EQ(identity->toTag, "callee");
    EXPECT_EQ(identity->cseqMethod, "INVITE");
    // A request with no Call-ID, no tags, no CSeq and a Via without a branch gives no identity at
    // all.
    EXPECT_FALSE(sipgate::IdentityOf("INVITE sip:x SIP/2.0\r\nVia: nowhere\r\n"));
}

TEST(SentRequests, LetThroughTheAnswersOfTheRequestsAndOfNoneItKnows) {
    sipgate::SentRequests sent;
    sent.Remember(Invite());
    // A 100 with an empty To tag comes before any callee is known, and it passes.
    EXPECT_EQ(sent.Problem(Answer(100, "")), "");
    EXPECT_EQ(sent.Problem(Answer(183, "callee")), "");
    EXPECT_EQ(sent.Problem(Answer(200, "callee")), "");
    // The same To tag again must pass, so a repeated final answer is not taken for a second
    // callee.
    EXPECT_EQ(sent.Problem(Answer(200, "callee")), "") << "a retransmission";
    // An answer whose CSeq method is BYE passes, even with a To tag other than the callee's.
    EXPECT_EQ(sent.Problem(Answer(200, "other", "call1@127.0.0.1", "alice1", "BYE")), "");
    // The engine's own checks answer for responses to requests the gate does not remember.
    sipgate::SentRequests none;
    EXPECT_EQ(none.Problem(Answer(200, "callee", "another")), "");
}

TEST(SentRequests, StopAnswersThatDoNotCopyTheirRequestOrComeFromASecondCallee) {
    const struct {
        const char* name;
        std::string answer;
    } cases[] = {
        {"another Call-ID", Answer(200, "callee", "call2@127.0.0.1")},
        {"another From tag", Answer(183, "callee", "call1@127.0.0.1", "mallory")},
        {"a second callee", Answer(200, "second")},
    };
    for (const auto& c : cases) {
        sipgate::SentRequests sent;
        sent.Remember(Invite());
        // The first 200 fixes "first" as the callee, so the "a second callee" case differs from it
        // only by its To tag.
        ASSERT_EQ(sent.Problem(Answer(200, "first")), "");
        EXPECT_NE(sent.Problem(c.answer), "") << c.name;
    }
}

TEST(SentRequests, RememberTheLatestRequestsOnly) {
    sipgate::SentRequests sent;
    sent.Remember(Invite("z9hG4bKcall1"));
    for (int i = 0; i < 32; ++i) {
        sent.Remember(Invite("z9hG4bKlater" + std::to_string(i)));
    }
    // The answer still carries the first Invite's branch, but its Call-ID does not match. It
    // passes only because 32 later requests have pushed the first one out of memory, so the gate
    // no longer knows it.
    EXPECT_EQ(sent.Problem(Answer(200, "callee", "forgotten")), "");
}

}  // namespace
