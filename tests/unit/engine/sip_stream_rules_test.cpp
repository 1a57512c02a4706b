/*
 * Tests NextPiece, which looks at the front of a SIP byte stream and reports its first piece. A
 * piece is a keep-alive or a whole message, each with its byte length; otherwise the front is
 * Incomplete, which more bytes may finish, or Unframeable, which means the stream is lost. A table
 * of named cases runs through one parameterised test, and a second test feeds a message in every
 * possible cut.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/rtc/sip_stream_rules.h"

namespace {

using sipgate::StreamPiece;

// A header with no Content-Length and no blank line after it, so each case decides how it ends.
const std::string kHeader =
    "OPTIONS sip:alice@127.0.0.1 SIP/2.0\r\n"
    "Via: SIP/2.0/TCP 127.0.0.1:5999;branch=z9hG4bK1\r\n"
    "From: <sip:555@127.0.0.1>;tag=f1\r\nTo: <sip:alice@127.0.0.1>\r\n"
    "Call-ID: c1@127.0.0.1\r\nCSeq: 1 OPTIONS\r\n";

// The length is taken as text, so negative and oversized values can be tried.
std::string WithLength(const std::string& contentLength, const std::string& body = {}) {
    return kHeader + "Content-Length: " + contentLength + "\r\n\r\n" + body;
}

struct FramingCase {
    std::string name;
    std::string stream;
    StreamPiece piece;
    std::size_t length = 0;  // of a keep-alive or a message
};

// Lets gtest print a failing case by its name instead of its bytes.
void PrintTo(const FramingCase& c, std::ostream* out) {
    *out << c.name;
}

class StreamFraming : public testing::TestWithParam<FramingCase> {};

TEST_P(StreamFraming, CutsTheFirstPieceOffTheStream) {
    const FramingCase& c = GetParam();
    const sipgate::FramedPiece framed = sipgate::NextPiece(c.stream);
    EXPECT_EQ(framed.piece, c.piece);
    // Only these two pieces carry a length; for Incomplete and Unframeable the length is not
    // checked.
    if (c.piece == StreamPiece::Message || c.piece == StreamPiece::KeepAlive) {
        EXPECT_EQ(framed.length, c.length);
    }
}

// A body of exactly the five bytes its Content-Length announces.
const std::string kWhole = WithLength("5", "hello");
const std::string kNoBody = WithLength("0");

// Worked lengths from the table. "BlanksAfterTheStartLine" is 27 bytes of start line with trailing
// blank and tab, then "l: 0\r\n" (6) and "\r\n" (2), giving 35. This shows that the compact header
// name l counts as Content-Length. "ResponseWithItsBody" is 16 + 18 + 19 + 2 header bytes plus the
// body "ok", giving 57, and the trailing "SIP" is left for the next piece. A bare "\r\n" is a
// 2-byte keep-alive and "\r\n\r\n" a 4-byte one.
INSTANTIATE_TEST_SUITE_P(
    Pieces, StreamFraming,
    testing::Values(
        FramingCase{"Nothing", "", StreamPiece::Incomplete},
        FramingCase{"KeepAliveBeforeAMessage", "\r\n\r\n" + kNoBody, StreamPiece::KeepAlive, 4},
        FramingCase{"AnswerToAKeepAlive", "\r\n", StreamPiece::KeepAlive, 2},
        FramingCase{"MessageWithItsBody", kWhole, StreamPiece::Message, kWhole.size()},
        FramingCase{"MessageFollowedByTheNext", kWhole + kNoBody, StreamPiece::Message,
                    kWhole.size()},
        FramingCase{"MessageWithoutContentLengthEndsAtItsHeader", kHeader + "\r\nINVITE",
                    StreamPiece::Message, kHeader.size() + 2},
        FramingCase{"BlanksAfterTheStartLine", "OPTIONS sip:a@b SIP/2.0 \t\r\nl: 0\r\n\r\n",
                    StreamPiece::Message, 35},
        FramingCase{"ResponseWithItsBody",
                    "SIP/2.0 200 OK\r\nCSeq: 1 REGISTER\r\nContent-Length: 2\r\n\r\nokSIP",
                    StreamPiece::Message, 57},
        // What more bytes may still complete.
        FramingCase{"StartLineNotEnded", "OPTIONS sip:alice@127.0.0.1 SIP",
                    StreamPiece::Incomplete},
        FramingCase{"HeaderNotEnded", kHeader, StreamPiece::Incomplete},
        FramingCase{"BodyNotAllThere", WithLength("5", "hel"), StreamPiece::Incomplete},
        FramingCase{"ContentLengthLyingHigh", WithLength("9999", "hello"), StreamPiece::Incomplete},
        // What no more bytes can make a message of: the stream is lost.
        FramingCase{"NoSipStartLine", "\x16\x03\x01 binary\r\n", StreamPiece::Unframeable},
        FramingCase{"HttpRequest", "GET / HTTP/1.1\r\nHost: x\r\n\r\n", StreamPiece::Unframeable},
        FramingCase{"NegativeContentLength", WithLength("-5", "hello"), StreamPiece::Unframeable},
        FramingCase{"TwoContentLengthsThatDisagree",
                    kHeader + "Content-Length: 5\r\nl: 6\r\n\r\nhello!", StreamPiece::Unframeable},
        FramingCase{"BodyLongerThanTheEngineTakes", WithLength("70000"), StreamPiece::Unframeable},
        FramingCase{"HeaderNeverEnding", kHeader + std::string(70000, 'x'),
                    StreamPiece::Unframeable},
        FramingCase{"StartLineNeverEnding", std::string(70000, 'x'), StreamPiece::Unframeable}),
    [](const auto& info) { return info.param.name; });

// Bytes arrive in any cuts; the message is whole only once its last byte has come.
TEST(StreamFramingByteByByte, FindsTheMessageOnlyWhenItsLastByteHasCome) {
    // Every proper prefix, from one byte up to one short of the whole, must stay Incomplete. The
    // empty prefix is covered by the "Nothing" case.
    for (std::size_t cut = 1; cut < kWhole.size(); ++cut) {
        EXPECT_EQ(sipgate::NextPiece(std::string_view(kWhole).substr(0, cut)).piece,
                  StreamPiece::Incomplete)
            << cut;
    }
    EXPECT_EQ(sipgate::NextPiece(kWhole).piece, StreamPiece::Message);
}

}  // namespace
