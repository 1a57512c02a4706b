#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "engine/engine_harness.h"
#include "platform/rtc/tuning_wizard.h"
#include "platform/sound/engine_sound_player.h"
#include "support/qt_printers.h"
#include "support/rtp_receiver.h"
#include "support/sipp_process.h"

using namespace std::chrono_literals;

namespace {

// Runs `act` on the tuning wizard once it shows, from the event loop of its modal run.
void WhenWizardShows(std::function<void(TuningWizard&)> act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* wizard = qobject_cast<TuningWizard*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(*wizard);
        }
    });
    poll->start(20);
}

}  // namespace

TEST(EngineAudio, VolumesSetTheGainsAndSurviveARestart) {
    QTemporaryDir state;
    {
        EngineHarness engine(state.path());
        ASSERT_TRUE(engine.Started());
        long volume = 0;
        ASSERT_EQ(engine.Client().get_Volume(rtc::AudioDevice::Speaker, &volume), rtc::kOk);
        EXPECT_EQ(volume, rtc::kMaxVolume);  // a first start plays at the device's own level
        EXPECT_EQ(engine.Client().put_Volume(rtc::AudioDevice::Speaker, 32768), rtc::kOk);
        EXPECT_EQ(engine.Client().put_Volume(rtc::AudioDevice::Microphone, 6554), rtc::kOk);
        EXPECT_EQ(engine.Client().put_Volume(rtc::AudioDevice::Speaker, 65536), rtc::kInvalidArg);
        EXPECT_EQ(engine.Client().put_Volume(rtc::AudioDevice::Microphone, -1), rtc::kInvalidArg);
    }
    EngineHarness engine(state.path());
    ASSERT_TRUE(engine.Started());
    long speaker = 0;
    long microphone = 0;
    ASSERT_EQ(engine.Client().get_Volume(rtc::AudioDevice::Speaker, &speaker), rtc::kOk);
    ASSERT_EQ(engine.Client().get_Volume(rtc::AudioDevice::Microphone, &microphone), rtc::kOk);
    EXPECT_EQ(speaker, 32768);
    EXPECT_EQ(microphone, 6554);
    // Half the amplitude is -6 dB, a tenth -20 dB.
    EXPECT_NEAR(engine.Engine().GainDb(rtc::AudioDevice::Speaker), -6.02, 0.05);
    EXPECT_NEAR(engine.Engine().GainDb(rtc::AudioDevice::Microphone), -20.0, 0.05);
    // The engine keeps no databases and writes nothing but its own settings.
    EXPECT_EQ(QDir(state.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{"engine.ini"});
}

TEST(EngineAudio, TuningWizardOffersTheDevicesAndKeepsTheChoice) {
    QTemporaryDir state;
    EngineHarness engine(state.path());
    ASSERT_TRUE(engine.Started());
    QString chosenMicrophone;
    bool levelShown = false;
    WhenWizardShows([&](TuningWizard& wizard) {
        auto* microphone = wizard.findChild<QComboBox*>("microphone");
        auto* speaker = wizard.findChild<QComboBox*>("speaker");
        auto* ringer = wizard.findChild<QComboBox*>("ringer");
        ASSERT_TRUE(microphone && speaker && ringer);
        EXPECT_GT(microphone->count(), 0);
        EXPECT_GT(speaker->count(), 0);
        EXPECT_EQ(ringer->count(), speaker->count());
        chosenMicrophone = microphone->currentData().toString();
        levelShown = wizard.findChild<QWidget*>("microphoneLevel") != nullptr;
        wizard.findChild<QPushButton*>("testSound")->click();
        wizard.accept();
    });
    EXPECT_EQ(engine.Client().InvokeTuningWizard(), rtc::kOk);
    EXPECT_TRUE(levelShown);
    ASSERT_FALSE(chosenMicrophone.isEmpty());
    QSettings kept(state.filePath("engine.ini"), QSettings::IniFormat);
    EXPECT_EQ(kept.value("Devices/Capture").toString(), chosenMicrophone);

    WhenWizardShows([](TuningWizard& wizard) { wizard.reject(); });
    EXPECT_EQ(engine.Client().InvokeTuningWizard(), rtc::kFalse);
}

// A player left open after its sound keeps its media thread waking an idle dialer.
TEST(EngineAudio, ASoundThatHasEndedLetsGoOfItsPlayer) {
    EngineHarness engine;
    ASSERT_TRUE(engine.Started());
    auto& sounds = dynamic_cast<EngineSoundPlayer&>(engine.Sounds());
    sounds.Play("Dtmf-1.wav");
    ASSERT_TRUE(sounds.HoldsPlayer());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sounds.HoldsPlayer(); }, 10000));

    sounds.Play("Dtmf-2.wav");
    sounds.Play("Dtmf-3.wav");  // cuts the first off: only the last one's end lets go
    EXPECT_TRUE(sounds.IsPlaying());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sounds.HoldsPlayer(); }, 10000));
}

TEST(EngineAudio, SoundPlayerPlaysShippedSoundsOnlyWhileTheEngineRuns) {
    EngineHarness engine;
    ASSERT_TRUE(engine.Started());
    auto& sounds = dynamic_cast<EngineSoundPlayer&>(engine.Sounds());
    sounds.Play("Dtmf-1.wav");
    EXPECT_TRUE(sounds.IsPlaying());
    sounds.Play("no-such-sound.wav");  // nothing to play: what plays goes on
    EXPECT_TRUE(sounds.IsPlaying());
    sounds.Stop();
    EXPECT_FALSE(sounds.IsPlaying());
    sounds.Play("../sounds/ring.wav");  // only bare names of the sounds folder
    EXPECT_FALSE(sounds.IsPlaying());
    sounds.Play("ring.wav");
    EXPECT_TRUE(sounds.IsPlaying());

    engine.Client().Shutdown();
    EXPECT_FALSE(sounds.IsPlaying());
    sounds.Play("ring.wav");
    EXPECT_FALSE(sounds.IsPlaying());
}

// The ringback ends with the call; a hang-up click that has cut it off plays to its end.
TEST(EngineAudio, StoppingASoundByNameLeavesAnyOtherSoundPlaying) {
    EngineHarness engine;
    ASSERT_TRUE(engine.Started());
    auto& sounds = dynamic_cast<EngineSoundPlayer&>(engine.Sounds());
    sounds.Play("ring.wav");
    sounds.StopIfPlaying("Dtmf-1.wav");
    EXPECT_TRUE(sounds.IsPlaying());
    sounds.StopIfPlaying("ring.wav");
    EXPECT_FALSE(sounds.HoldsPlayer());

    sounds.Play("ring.wav");
    sounds.Play("Dtmf-1.wav");
    sounds.StopIfPlaying("ring.wav");
    EXPECT_TRUE(sounds.IsPlaying());
}

// Starting a player takes a few milliseconds: during a call the hang-up or key tone that the
// user pressed together with the sound goes out first.
TEST(EngineAudio, DuringACallASoundStartsAtTheNextTurnOfTheEventLoop) {
    RtpReceiver media;
    SippProcess provider(ProviderOptions("provider_answers.xml", media));
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    EngineHarness engine;
    ASSERT_TRUE(engine.Started());
    auto profile = engine.Register("1004", "secret", provider.Address());
    ASSERT_TRUE(profile) << provider.Diagnostics();
    auto session = engine.Call(profile, "sip:100@" + provider.Address());
    ASSERT_TRUE(session);
    ASSERT_TRUE(QTest::qWaitFor([&] { return media.PacketCount() > 0; }, 20000))
        << provider.Diagnostics();

    auto& sounds = dynamic_cast<EngineSoundPlayer&>(engine.Sounds());
    sounds.Play("Dtmf-1.wav");
    EXPECT_FALSE(sounds.HoldsPlayer());
    EXPECT_TRUE(QTest::qWaitFor([&] { return sounds.IsPlaying(); }, 10000));
    sounds.Play("Dtmf-2.wav");
    sounds.Stop();  // a sound stopped before its start never starts
    QCoreApplication::processEvents();
    EXPECT_FALSE(sounds.HoldsPlayer());
    sounds.Play("ring.wav");
    sounds.StopIfPlaying("ring.wav");  // nor does one stopped by name
    QCoreApplication::processEvents();
    EXPECT_FALSE(sounds.HoldsPlayer());

    // Hanging up while the ringback plays: the click waits for the next turn, the call's end
    // stops the ringback, and the click still plays.
    sounds.Play("ring.wav");
    ASSERT_TRUE(QTest::qWaitFor([&] { return sounds.IsPlaying(); }, 10000));
    sounds.Play("Dtmf-1.wav");
    sounds.StopIfPlaying("ring.wav");
    EXPECT_FALSE(sounds.HoldsPlayer());
    EXPECT_TRUE(QTest::qWaitFor([&] { return sounds.IsPlaying(); }, 10000));
    EXPECT_EQ(session->Terminate(rtc::TerminateReason::Normal), rtc::kOk);
}
