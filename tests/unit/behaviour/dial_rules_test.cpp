/*
 * Tests the dialer's text rules: the digit preview row for typed text, the user part of a SIP
 * address and its readable form, the callee URI built from a dial string and a domain, and the
 * call duration text.
 */
#include <gtest/gtest.h>

#include "dialer/dial_rules.h"
#include "support/qt_printers.h"

namespace {

// There is one slot per character. The leading integer of the text fills the slots from the right,
// and zeros pad the left. So 12*3 reads 12 into four slots as 0,0,1,2. Text with no leading
// number, like #5, reads as 0, and a negative value gives negative digits.
TEST(DialPreview, OneSlotPerCharacterFilledFromTheLeadingNumber) {
    const struct {
        QString text;
        QList<int> digits;
    } cases[] = {
        {"123", {1, 2, 3}},
        {"0044", {0, 0, 4, 4}},
        {"+4412", {0, 4, 4, 1, 2}},
        {"12*3", {0, 0, 1, 2}},
        {"#5", {0, 0}},
        {"-12", {0, -1, -2}},
        {" 7", {0, 7}},
        {"", {}},
        // Beyond the 64-bit range the value saturates: the last slots hold its last digits.
        {"99999999999999999999", {0, 9, 2, 2, 3, 3, 7, 2, 0, 3, 6, 8, 5, 4, 7, 7, 5, 8, 0, 7}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DialPreviewSlots(c.text), c.digits) << c.text.toStdString();
    }
}

TEST(DialPreview, TheSlotRowIsBounded) {
    // Text of 500 characters still yields only kDialStringMaxChars + 1 slots.
    EXPECT_EQ(DialPreviewSlots(QString(500, '1')).size(), kDialStringMaxChars + 1);
}

// Without an @, or with the @ before the first colon, the user part is empty.
TEST(SipUserPart, TakesTheTextBetweenTheFirstColonAndTheFirstAt) {
    const struct {
        QString uri, user;
    } cases[] = {
        {"sip:555@127.0.0.1:5070", "555"},
        {"sip:alice@example.net", "alice"},
        {"555@host", "555"},
        {"sip:555", ""},
        {"sip:@host", ""},
        {"@sip:x", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SipUserPart(c.uri), c.user) << c.uri.toStdString();
    }
}

// Escapes are decoded as UTF-8. Control characters, DEL, direction overrides and zero-width
// characters are removed. A % not followed by two hex digits stays literal, and invalid UTF-8
// becomes the replacement character.
TEST(ReadableSipUser, ResolvesEscapesAndLeavesOutControlCharacters) {
    const struct {
        QString user, readable;
    } cases[] = {
        {"555", "555"},
        {"I%20have%20spaces", "I have spaces"},
        {"%2B4412", "+4412"},
        {"j%C3%BCrgen", QString::fromUtf8("j\xC3\xBCrgen")},
        {"null-%00-null", "null--null"},
        {"line%0D%0Abreak%09tab%7F", "linebreaktab"},
        // Right-to-left overrides and zero-width characters would disguise the number.
        {"555%E2%80%AE4321%E2%80%8B", "5554321"},
        {"%F0%9F%93%9E", QString::fromUtf8("\xF0\x9F\x93\x9E")},
        // Escapes that are none stay as they are; bytes that are no UTF-8 show as such.
        {"100%", "100%"},
        {"%ZZ", "%ZZ"},
        {"%FF", QString(QChar::ReplacementCharacter)},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadableSipUser(c.user), c.readable) << c.user.toStdString();
    }
}

// Characters the user part cannot carry, such as # space @ : and non-ASCII bytes, become %XX
// escapes. Digits, letters, + and * stay as typed.
TEST(CalleeUri, EscapesWhatAUserPartCannotCarry) {
    const struct {
        QString dial, uri;
    } cases[] = {
        {"5551234", "sip:5551234@sip.example.net"},
        {"+4412", "sip:+4412@sip.example.net"},
        {"*97", "sip:*97@sip.example.net"},
        {"12#", "sip:12%23@sip.example.net"},
        {"555 1234", "sip:555%201234@sip.example.net"},
        {"alice", "sip:alice@sip.example.net"},
        {QString::fromUtf8("j\xC3\xBCrgen"), "sip:j%C3%BCrgen@sip.example.net"},
        {"a@b:c", "sip:a%40b%3Ac@sip.example.net"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalleeUri(c.dial, "sip.example.net"), c.uri) << c.dial.toStdString();
    }
}

// Hours do not wrap at 24 and may exceed two digits: 360000 s is 100 h, and 3724 s is 1 h 2 min 4
// s.
TEST(DurationText, ShowsHoursMinutesSecondsWithoutWrappingHours) {
    EXPECT_EQ(DurationText(0), "Duration 00:00:00");
    EXPECT_EQ(DurationText(59), "Duration 00:00:59");
    EXPECT_EQ(DurationText(3724), "Duration 01:02:04");
    EXPECT_EQ(DurationText(360000), "Duration 100:00:00");
}

}  // namespace
