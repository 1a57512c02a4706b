/*
 * Tests BuildProvisioningDocument, which takes a domain, a user name and a password, in that
 * order, and returns an XML provisioning document. One test pins the whole text for plain values.
 * The others parse the result with QXmlStreamReader and read attributes back, so they hold
 * whatever escaping the builder uses.
 */
#include <gtest/gtest.h>

#include <QXmlStreamReader>

#include "dialer/provisioning.h"
#include "support/qt_printers.h"

namespace {

// Reads the attributes of the first element named `element` back out of a document.
QXmlStreamAttributes AttributesOf(const QString& document, const QString& element) {
    // Returns at the first start element with that name. With none, it returns an empty attribute
    // set, whose value() gives an empty string, so the comparisons fail.
    QXmlStreamReader reader(document);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == element) {
            return reader.attributes();
        }
    }
    return {};
}

// A reading error also ends the loop, since atEnd() turns true once the reader has one.
bool WellFormed(const QString& document) {
    QXmlStreamReader reader(document);
    while (!reader.atEnd()) {
        reader.readNext();
    }
    return !reader.hasError();
}

TEST(ProvisioningDocument, PlainValuesGiveTheDocumentWordForWord) {
    EXPECT_EQ(
        BuildProvisioningDocument("sip.example.net", "alice", "secret"),
        QStringLiteral("<provision key=\"7c1e9b42-0d6a-4f38-b5e7-2a9c41d8f630\" name=\"alice\" "
                       "expires=\"600\"><user account=\"alice\" name=\"alice\" password=\"secret\" "
                       "uri=\"alice@sip.example.net\" /><sipsrv addr=\"sip.example.net\" "
                       "protocol=\"UDP\" auth=\"digest\" role=\"proxy\"><session party=\"first\" "
                       "type=\"pc2pc\" /><session party=\"first\" type=\"pc2ph\" /><session "
                       "party=\"first\" type=\"im\" /></sipsrv><sipsrv addr=\"sip.example.net\" "
                       "protocol=\"UDP\" auth=\"digest\" role=\"registrar\" /></provision>"));
}

// With 70 characters, the account attribute keeps all of them. The user's name, the user part of
// the uri and the provision name are cut to the first 63, and the domain is still appended to the
// cut uri.
TEST(ProvisioningDocument, ALongUserNameIsWholeInTheAccountAndCutTo63Elsewhere) {
    const QString longName(70, QLatin1Char('u'));
    const QString document = BuildProvisioningDocument("d.net", longName, "p");
    const QString cut(63, QLatin1Char('u'));
    EXPECT_EQ(AttributesOf(document, "user").value("account"), longName);
    EXPECT_EQ(AttributesOf(document, "user").value("name"), cut);
    EXPECT_EQ(AttributesOf(document, "user").value("uri"), cut + "@d.net");
    EXPECT_EQ(AttributesOf(document, "provision").value("name"), cut);
}

struct EscapeCase {
    const char* user;
    const char* password;
    const char* domain;
};

class ProvisioningEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(ProvisioningEscapeTest, MarkupCharactersReachTheEngineAsTyped) {
    const EscapeCase& c = GetParam();
    const QString document = BuildProvisioningDocument(c.domain, c.user, c.password);
    // Asserted first, since attributes read from a broken document would tell nothing.
    ASSERT_TRUE(WellFormed(document)) << document.toStdString();
    const QXmlStreamAttributes user = AttributesOf(document, "user");
    EXPECT_EQ(user.value("account"), QString::fromUtf8(c.user));
    EXPECT_EQ(user.value("password"), QString::fromUtf8(c.password));
    EXPECT_EQ(AttributesOf(document, "sipsrv").value("addr"), QString::fromUtf8(c.domain));
}

// Ampersands, angle brackets and both quote marks. A literal "&amp;" must come back as those five
// characters and not as "&". One case has a port in the domain, and one has non-ASCII letters.
INSTANTIATE_TEST_SUITE_P(Values, ProvisioningEscapeTest,
                         ::testing::Values(EscapeCase{"bob", "a&b", "d.net"},
                                           EscapeCase{"bob", "<x>", "d.net"},
                                           EscapeCase{"bo\"b", "q'uote\"", "d.net"},
                                           EscapeCase{"bob&co", "&amp;", "host:5070"},
                                           EscapeCase{"jürgen", "pässwörd€", "d.net"}));

}  // namespace
