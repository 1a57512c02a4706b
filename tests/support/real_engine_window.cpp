#include "support/real_engine_window.h"

#include <QAbstractButton>
#include <QTest>

#include "platform/resource_paths.h"
#include "platform/rtc/linphone_client.h"

using namespace std::chrono_literals;

namespace {

EnginePlatform MakeEngine(const QString& stateDirectory,
                          const std::function<void(EngineOptions&)>& adjust) {
    EngineOptions options;
    options.stateDirectory = stateDirectory;
    options.soundsDirectory = SoundsDirectory();
    options.registrationTimeout = 10s;
    if (adjust) {
        adjust(options);
    }
    return MakeLinphonePlatform(options);
}

}  // namespace

RealEngineWindowTest::RealEngineWindowTest() : RealEngineWindowTest(nullptr) {}

RealEngineWindowTest::RealEngineWindowTest(const std::function<void(EngineOptions&)>& adjust)
    : accountService(CannedHttpAnswer{"<credit>12.50</credit><currency>USD</currency>"}),
      engine(MakeEngine(engineState.path(), adjust)),
      http(2000ms, 5000ms) {}

void RealEngineWindowTest::StartWindow(const QString& user, const QString& password,
                                       const QString& registrar) {
    PlatformServices services = platform.Services();
    services.createRtcClient = engine.createClient;
    services.sounds = engine.sounds.get();
    services.http = &http;
    services.provider.accountService = accountService.Endpoint();
    services.provider.sipDomain = registrar;
    window = std::make_unique<CTavroSoftPhoneDlg>(services);
    window->show();
    ASSERT_TRUE(window->OnInitDialog());
    ASSERT_TRUE(window->state.rtcClient);
    window->state.credentials = {.userName = user, .password = password, .sipDomain = registrar};
}

void RealEngineWindowTest::Click(int controlId) {
    auto* button = window->ControlAs<QAbstractButton>(controlId);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

int RealEngineWindowTest::EngineSipPort() const {
    const auto* client = dynamic_cast<const LinphoneRtcClient*>(window->state.rtcClient.get());
    return client ? client->LocalSipPort() : 0;
}

bool RealEngineWindowTest::WaitFor(const std::function<bool()>& condition, int milliseconds) {
    return QTest::qWaitFor(condition, milliseconds);
}
