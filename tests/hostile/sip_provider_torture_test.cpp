#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "hostile/hostile_sip.h"
#include "hostile/raw_sip_peer.h"

// Answers to the dialer's own requests that once crashed it, and answers a provider may send
// in an order the dialer does not expect, given by a provider the test plays itself. After them
// the engine still answers OPTIONS, and the window logs in at a well-behaved provider and calls.
namespace {

using namespace std::chrono_literals;

class ProviderTorture : public HostileSipTest {
  protected:
    // Logs the window in at `peer`; the first REGISTER gets `answer` (filled from it), or a
    // 200 when there is none. Returns the REGISTER.
    std::optional<SipDatagram> LogInAt(RawSipPeer& peer, const QByteArray& answer = {}) {
        StartWindow("alice", "secret", peer.Address());
        Click(ctl::kRegisterButton);
        auto registration = peer.WaitForRequest("REGISTER");
        EXPECT_TRUE(registration) << "no REGISTER reached the provider";
        if (!registration) {
            return std::nullopt;
        }
        peer.SetEnginePort(EngineSipPort());
        peer.Send(answer.isEmpty()
                      ? peer.Answer(*registration, 200, "OK",
                                    registration->HeaderLine("Contact", "m") + ";expires=600\r\n")
                      : peer.Fill(answer, &*registration));
        return registration;
    }

    // Dials at the provider `peer` the window is logged in at and returns the INVITE.
    std::optional<SipDatagram> Dial(RawSipPeer& peer) {
        EXPECT_TRUE(WaitFor([&] { return Text(ctl::kStatusLabel) == "Ready to call..."; }))
            << Text(ctl::kStatusLabel).toStdString();
        window->SetText(ctl::kNumberEdit, "5551234");
        Click(ctl::kPickupButton);
        auto invite = peer.WaitForRequest("INVITE");
        EXPECT_TRUE(invite) << "no INVITE reached the provider";
        return invite;
    }

    // Hangs up what may be left of the call, answering the CANCEL or BYE as a provider would.
    void EndTheCall(RawSipPeer& peer, const SipDatagram& invite) {
        if (!ConnectedOrCallingOut(window->dialer().phase())) {
            return;
        }
        Click(ctl::kHangupLoggedInButton);
        const auto ending = peer.WaitFor([&invite](const SipDatagram& datagram) {
            return (datagram.Method() == "CANCEL" || datagram.Method() == "BYE") &&
                   datagram.CallId() == invite.CallId();
        });
        if (ending) {
            peer.Send(peer.Answer(*ending, 200, "OK"));
            if (ending->Method() == "CANCEL") {
                peer.Send(peer.Answer(invite, 487, "Request Terminated"));
            }
        }
        EXPECT_TRUE(WaitFor([&] { return !ConnectedOrCallingOut(window->dialer().phase()); }))
            << Text(ctl::kCallStatusLabel).toStdString();
    }

    // The engine still reads its socket, and the window logs in at a real provider and calls.
    void ExpectADialerThatStillCalls(RawSipPeer& peer) {
        EXPECT_TRUE(peer.EngineAnswersOptions()) << "the engine no longer answers";
        SippProcess provider(Scenario("provider_answers.xml"));
        ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
        RegisterAgainAt(provider);
        PlaceAndEndACall(provider);
    }
};

struct SavedAnswer {
    std::string name;
    QString file;  // below tests/fixtures/sip/crashers/
};

void PrintTo(const SavedAnswer& answer, std::ostream* out) {
    *out << answer.name;
}

std::vector<SavedAnswer> SavedAnswers(const QString& folder) {
    std::vector<SavedAnswer> answers;
    const QDir directory(QStringLiteral(NORVEXA_TEST_FIXTURES "/sip/crashers/") + folder);
    for (const QString& file : directory.entryList({"*.sip"}, QDir::Files, QDir::Name)) {
        QString name = QFileInfo(file).completeBaseName();
        name.replace(QRegularExpression("[^A-Za-z0-9]"), "_");
        answers.push_back({"Crasher_" + name.toStdString(), folder + "/" + file});
    }
    return answers;
}

std::string NameOf(const ::testing::TestParamInfo<SavedAnswer>& info) {
    return info.param.name;
}

class AnswerToTheRegistration : public ProviderTorture,
                                public ::testing::WithParamInterface<SavedAnswer> {};

TEST_P(AnswerToTheRegistration, LeavesADialerThatStillCalls) {
    RawSipPeer registrar;
    ASSERT_TRUE(LogInAt(registrar, SipFixture("crashers/" + GetParam().file)));
    ExpectADialerThatStillCalls(registrar);
}

// Present only once the fuzzer has saved such an answer.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(AnswerToTheRegistration);
INSTANTIATE_TEST_SUITE_P(Saved, AnswerToTheRegistration,
                         ::testing::ValuesIn(SavedAnswers("responses-to-register")), NameOf);

class AnswerToTheCall : public ProviderTorture,
                        public ::testing::WithParamInterface<SavedAnswer> {};

TEST_P(AnswerToTheCall, LeavesADialerThatStillCalls) {
    RawSipPeer provider;
    ASSERT_TRUE(LogInAt(provider));
    const auto invite = Dial(provider);
    ASSERT_TRUE(invite);
    provider.Send(provider.Fill(SipFixture("crashers/" + GetParam().file), &*invite));
    ASSERT_TRUE(provider.EngineAnswersOptions()) << "the engine no longer answers";
    EndTheCall(provider, *invite);
    ExpectADialerThatStillCalls(provider);
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(AnswerToTheCall);
INSTANTIATE_TEST_SUITE_P(Saved, AnswerToTheCall,
                         ::testing::ValuesIn(SavedAnswers("responses-to-invite")), NameOf);

}  // namespace
