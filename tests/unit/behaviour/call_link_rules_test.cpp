/*
 * Tests how a sip:, sips: or tel: link, or a bare number, becomes the string the dialer dials, and
 * which spellings a setting may use to mean yes.
 */
#include <gtest/gtest.h>

#include "dialer/call_link_rules.h"
#include "dialer/dial_rules.h"
#include "support/qt_printers.h"

namespace {

// The scheme matches in any letter case, and a leading // is dropped. The host, port, password,
// ;parameters and ?headers are all cut away. Percent escapes are decoded, and surrounding
// whitespace is trimmed. Telephone numbers lose their visual separators - . ( ) and spaces, so +1
// (555) 123-4567 gives +15551234567. A string of exactly kDialStringMaxChars characters is still
// accepted.
TEST(CallLinkNumber, TakesWhatTheProviderDialsOutOfEveryFormOfLink) {
    const struct {
        QString link, number;
    } cases[] = {
        {"sip:5551234@example.net", "5551234"},
        {"sips:5551234@example.net:5061;transport=tls", "5551234"},
        {"SIP:5551234@example.net", "5551234"},
        {"sip://5551234@example.net", "5551234"},
        {"sip:5551234:secret@example.net", "5551234"},
        {"sip:5551234@example.net?subject=hello", "5551234"},
        {"sip:+1-555-1234;phone-context=example.net@example.net;user=phone", "+15551234"},
        {"sip:%2B44%20(20)%207946%200000@example.net", "+442079460000"},
        {"sip:5551234", "5551234"},
        {"sip:*67%23@example.net", "*67#"},
        {"sip:alice@example.net", "alice"},
        {"sip:john.smith@example.net", "john.smith"},
        {"sip:j%C3%BCrgen@example.net", QString::fromUtf8("j\xC3\xBCrgen")},
        {"tel:+1-555-1234", "+15551234"},
        {"tel:+1.555.123.4567", "+15551234567"},
        {"tel:+1 (555) 123-4567", "+15551234567"},
        {"tel:5551234;ext=22", "5551234"},
        {"tel:7042;phone-context=example.com", "7042"},
        {"TEL:%2B15551234", "+15551234"},
        {"tel:*21#", "*21#"},
        {"  tel:5551234\n", "5551234"},
        {"5551234", "5551234"},
        {"+1 555 1234", "+15551234"},
        {"5551234@example.net:5060", "5551234"},
        {QString(kDialStringMaxChars, '5'), QString(kDialStringMaxChars, '5')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberOfCallLink(c.link), std::optional<QString>(c.number))
            << c.link.toStdString();
    }
}

// Refused cases: an empty user, letters in a tel: number, a + that is not single and leading,
// punctuation with no digit, other schemes, a bare name without sip:, and an escaped space, zero
// byte, @ or direction override in the user. Anything one character over kDialStringMaxChars is
// refused as well.
TEST(CallLinkNumber, RefusesWhatIsNeitherANumberNorASipAddress) {
    const QString refused[] = {
        "",
        "   ",
        "tel:",
        "sip:",
        "sip:@example.net",
        "sip:example.net",
        "tel:1-800-FLOWERS",
        "tel:555+1234",
        "tel:++5551234",
        "tel:-.()",
        "tel:*#",
        "alice",
        "http://example.net/5551234",
        "callto:5551234",
        "mailto:alice@example.net",
        "sip:alice%20smith@example.net",
        "sip:ali%00ce@example.net",
        // A right-to-left override would show the user another name than the one dialled.
        "sip:%E2%80%AEalice@example.net",
        "sip:a%40b@example.net",
        QString(kDialStringMaxChars + 1, '5'),
        "sip:" + QString(kDialStringMaxChars + 1, 'a') + "@example.net",
    };
    for (const QString& link : refused) {
        EXPECT_EQ(NumberOfCallLink(link), std::nullopt) << link.toStdString();
    }
}

// Blanks around the value are ignored and letter case does not matter. Only the shown forms of
// yes, true and 1 count, so yess and the empty string mean no.
TEST(SettingSaysYes, ReadsTheWaysAUserWritesYes) {
    for (const char* yes : {"Y", "y", "yes", "YES", "true", "True", "1", " Y "}) {
        EXPECT_TRUE(SettingSaysYes(QString::fromLatin1(yes))) << yes;
    }
    for (const char* no : {"", "N", "no", "false", "0", "yess", "on?"}) {
        EXPECT_FALSE(SettingSaysYes(QString::fromLatin1(no))) << no;
    }
}

}  // namespace
