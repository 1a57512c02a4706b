/*
 * Tests the engine's audio: volumes and their gains across a restart, the tuning wizard's device
 * and headset choices, the engine sound player's life cycle, and sound cards plugged in and pulled
 * out while the engine runs. Each wizard test arms WhenWizardShows before calling
 * InvokeTuningWizard, which blocks in the wizard's modal run. That run's event loop fires the
 * polling timer, and the test's lambda then inspects the open wizard and ends it with accept or
 * reject, which the tests expect as kOk or kFalse. Choices, Chosen and Choose find combo boxes by
 * object name and work on their item data ids.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "engine/engine_harness.h"
#include "engine/pluggable_sound_card.h"
#include "platform/rtc/sound_cards.h"
#include "platform/rtc/tuning_wizard.h"
#include "platform/sound/engine_sound_player.h"
#include "support/qt_printers.h"
#include "support/rtp_receiver.h"
#include "support/sipp_process.h"

using namespace std::chrono_literals;

namespace {

// Runs `act` on the tuning wizard once it shows, from the event loop of its modal run.
void WhenWizardShows(std::function<void(TuningWizard&)> act) {
    // The timer has no parent and must be armed before InvokeTuningWizard, since that call does
    // not return until the wizard closes, and only the modal loop's events can reach the wizard.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* wizard = qobject_cast<TuningWizard*>(QApplication::activeModalWidget())) {
            // Stopping before `act` keeps a slow action, such as one that waits with WaitUntil
            // inside the modal loop, from being entered a second time by the same timer.
            poll->stop();
            // deleteLater frees the timer once this slot has returned, not while its own timeout
            // signal is still being delivered.
            poll->deleteLater();
            act(*wizard);
        }
    });
    poll->start(20);
}

// Returns the item data ids of the combo box named `name` in list order, or an empty list when the
// wizard has no such box.
QStringList Choices(const TuningWizard& wizard, const char* name) {
    QStringList ids;
    if (const auto* choice = wizard.findChild<QComboBox*>(name)) {
        for (int index = 0; index < choice->count(); ++index) {
            ids.append(choice->itemData(index).toString());
        }
    }
    return ids;
}

// Returns an empty string both when the box is missing and when it has no current item.
QString Chosen(const TuningWizard& wizard, const char* name) {
    const auto* choice = wizard.findChild<QComboBox*>(name);
    return choice ? choice->currentData().toString() : QString();
}

void Choose(TuningWizard& wizard, const char* name, const QString& id) {
    if (auto* choice = wizard.findChild<QComboBox*>(name)) {
        // An id the box does not hold gives findData -1, and setCurrentIndex(-1) leaves the box
        // with no current item.
        choice->setCurrentIndex(choice->findData(id));
    }
}

// The engine on a sound card of the test's own, which the test plugs in and pulls out while the
// engine runs; the engine watches the card's device folder.
class EngineSoundDevices : public ::testing::Test {
  protected:
    // The engine member has already started by now, watching `devices`. The card is made in that
    // folder after the engine, and it starts out unplugged.
    void SetUp() override {
        ASSERT_TRUE(engine.Started());
        card = std::make_unique<PluggableSoundCard>(*engine.Engine().EngineCore(), "Test headset",
                                                    devices.path());
    }

    // Asks the engine core afresh on each call, so the result reflects the devices the engine
    // knows right now.
    QStringList EngineCards() {
        QStringList ids;
        for (const SoundCard& listed : ListSoundCards(*engine.Engine().EngineCore())) {
            ids.append(listed.id);
        }
        return ids;
    }
    // Polls until the card's presence in the engine's list equals `listed`, and returns false if
    // WaitUntil times out first.
    bool EngineLists(const QString& id, bool listed) {
        return WaitUntil([&] { return EngineCards().contains(id) == listed; });
    }

    // Declared before `engine` because members are built in declaration order, and the engine's
    // options read devices.path(). In reverse order of destruction, `card` goes first, then the
    // engine, then the folder.
    QTemporaryDir devices;
    EngineHarness engine{
        {}, 20s, [this](EngineOptions& options) { options.soundDeviceFolder = devices.path(); }};
    std::unique_ptr<PluggableSoundCard> card;
};

}  // namespace

TEST(EngineAudio, VolumesSetTheGainsAndSurviveARestart) {
    QTemporaryDir state;
    {
        // The inner scope ends this engine before a second one opens the same state folder, so the
        // later checks read what the first engine kept.
        EngineHarness engine(state.path());
        ASSERT_TRUE(engine.Started());
        long volume = 0;
        ASSERT_EQ(engine.Client().get_Volume(rtc::AudioDevice::Speaker, &volume), rtc::kOk);
        EXPECT_EQ(volume, rtc::kMaxVolume);  // a first start plays at the device's own level
        EXPECT_EQ(engine.Client().put_Volume(rtc::AudioDevice::Speaker, 32768), rtc::kOk);
        EXPECT_EQ(engine.Client().put_Volume(rtc::AudioDevice::Microphone, 6554), rtc::kOk);
        // Both out-of-range calls fail without changing anything: the restarted engine still reads
        // 32768 and 6554.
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
        // The ringer offers the same number of devices as the speaker, since both are playback
        // choices.
        EXPECT_EQ(ringer->count(), speaker->count());
        chosenMicrophone = microphone->currentData().toString();
        levelShown = wizard.findChild<QWidget*>("microphoneLevel") != nullptr;
        wizard.findChild<QPushButton*>("testSound")->click();
        wizard.accept();
    });
    // Returns once the armed lambda has accepted the wizard. By then the choice is written to
    // engine.ini, where QSettings reads it back under Devices/Capture.
    EXPECT_EQ(engine.Client().InvokeTuningWizard(), rtc::kOk);
    EXPECT_TRUE(levelShown);
    ASSERT_FALSE(chosenMicrophone.isEmpty());
    QSettings kept(state.filePath("engine.ini"), QSettings::IniFormat);
    EXPECT_EQ(kept.value("Devices/Capture").toString(), chosenMicrophone);

    // Rejecting the wizard makes InvokeTuningWizard return kFalse instead of kOk.
    WhenWizardShows([](TuningWizard& wizard) { wizard.reject(); });
    EXPECT_EQ(engine.Client().InvokeTuningWizard(), rtc::kFalse);
}

// Echo is cancelled unless the user says they call with a headset; the choice outlives a restart.
TEST(EngineAudio, TheHeadsetChoiceTurnsEchoCancellingOffAndIsKept) {
    QTemporaryDir state;
    // Captures by value, so `headset` and the pointer live on in the timer's lambda. The pointer
    // aims at the `shownChecked` below, which outlives both wizard runs.
    const auto chooseHeadset = [](bool headset, bool* shownChecked) {
        WhenWizardShows([=](TuningWizard& wizard) {
            auto* box = wizard.findChild<QCheckBox*>("headset");
            ASSERT_TRUE(box);
            *shownChecked = box->isChecked();
            box->setChecked(headset);
            wizard.accept();
        });
    };
    // Starts at true, so the EXPECT_FALSE after the first run shows the box was actually read as
    // unchecked.
    bool shownChecked = true;
    {
        EngineHarness engine(state.path());
        ASSERT_TRUE(engine.Started());
        // A fresh state folder means no headset choice yet, so echo cancellation starts on.
        EXPECT_TRUE(engine.Engine().EngineCore()->echoCancellationEnabled());
        chooseHeadset(true, &shownChecked);
        EXPECT_EQ(engine.Client().InvokeTuningWizard(), rtc::kOk);
        EXPECT_FALSE(shownChecked);
        EXPECT_FALSE(engine.Engine().EngineCore()->echoCancellationEnabled());
    }
    // A new engine on the same folder comes up with the headset choice and echo cancelling still
    // off. The box shows as checked, and unchecking it turns cancelling back on.
    EngineHarness engine(state.path());
    ASSERT_TRUE(engine.Started());
    EXPECT_FALSE(engine.Engine().EngineCore()->echoCancellationEnabled());
    chooseHeadset(false, &shownChecked);
    EXPECT_EQ(engine.Client().InvokeTuningWizard(), rtc::kOk);
    EXPECT_TRUE(shownChecked);
    EXPECT_TRUE(engine.Engine().EngineCore()->echoCancellationEnabled());
}

// A player left open after its sound keeps its media thread waking an idle dialer.
TEST(EngineAudio, ASoundThatHasEndedLetsGoOfItsPlayer) {
    EngineHarness engine;
    ASSERT_TRUE(engine.Started());
    auto& sounds = dynamic_cast<EngineSoundPlayer&>(engine.Sounds());
    sounds.Play("Dtmf-1.wav");
    // The player is held from the moment Play returns, and is let go only when the sound ends,
    // within up to 10 s here.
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

    // After Shutdown the playing sound stops, and a later Play starts nothing.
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
    // Naming a sound that is not playing leaves the ring playing.
    sounds.StopIfPlaying("Dtmf-1.wav");
    EXPECT_TRUE(sounds.IsPlaying());
    sounds.StopIfPlaying("ring.wav");
    // Stopping the sound that plays releases its player as well, not just its output.
    EXPECT_FALSE(sounds.HoldsPlayer());

    sounds.Play("ring.wav");
    sounds.Play("Dtmf-1.wav");
    // Dtmf-1.wav has already cut off the ring, so stopping ring.wav by name finds nothing to stop,
    // and the key tone plays on.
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
    // The first RTP packet shows the call is up with media flowing. From then on Play defers each
    // start to the next turn of the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return media.PacketCount() > 0; }, 20000))
        << provider.Diagnostics();

    auto& sounds = dynamic_cast<EngineSoundPlayer&>(engine.Sounds());
    sounds.Play("Dtmf-1.wav");
    // No player yet: the start waits for the event loop, which qWaitFor turns on the next line.
    EXPECT_FALSE(sounds.HoldsPlayer());
    EXPECT_TRUE(QTest::qWaitFor([&] { return sounds.IsPlaying(); }, 10000));
    sounds.Play("Dtmf-2.wav");
    sounds.Stop();  // a sound stopped before its start never starts
    // Runs the turn at which Dtmf-2.wav would have started, so HoldsPlayer shows it never did.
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
    // The ringback's player is released by the stop by name, and the click has not started yet, so
    // nothing is held until the next turn.
    EXPECT_FALSE(sounds.HoldsPlayer());
    EXPECT_TRUE(QTest::qWaitFor([&] { return sounds.IsPlaying(); }, 10000));
    EXPECT_EQ(session->Terminate(rtc::TerminateReason::Normal), rtc::kOk);
}

TEST_F(EngineSoundDevices, TheEnginesListFollowsACardPluggedInAndPulledOut) {
    EXPECT_FALSE(EngineCards().contains(card->Id()));
    // Plug makes the card appear in the watched folder. The engine picks it up asynchronously,
    // hence the wait in EngineLists.
    card->Plug();
    EXPECT_TRUE(EngineLists(card->Id(), true)) << EngineCards().join(", ").toStdString();
    card->PullOut();
    EXPECT_TRUE(EngineLists(card->Id(), false)) << EngineCards().join(", ").toStdString();
    card->Plug();
    EXPECT_TRUE(EngineLists(card->Id(), true)) << "a card that comes back is found again";
}

TEST_F(EngineSoundDevices, TheWizardListsTheDevicesThereAreWhenItOpensAndWhileItIsOpen) {
    card->Plug();
    ASSERT_TRUE(EngineLists(card->Id(), true));
    QStringList atOpening;
    bool goneWhileOpen = false;
    WhenWizardShows([&](TuningWizard& wizard) {
        // Microphone and speaker lists are joined, so a count of 2 below means the card was
        // offered as both input and output.
        atOpening = Choices(wizard, "microphone") + Choices(wizard, "speaker");
        card->PullOut();
        // Runs inside the modal loop's timer slot; WaitUntil keeps events flowing, so the open
        // wizard can refresh its lists as the card disappears, the ringer list included.
        goneWhileOpen = WaitUntil([&] {
            return !(Choices(wizard, "microphone") + Choices(wizard, "speaker") +
                     Choices(wizard, "ringer"))
                        .contains(card->Id());
        });
        EXPECT_FALSE(Chosen(wizard, "microphone").isEmpty()) << "another device is chosen";
        wizard.reject();
    });
    EXPECT_EQ(engine.Client().InvokeTuningWizard(), rtc::kFalse);
    EXPECT_EQ(atOpening.count(card->Id()), 2);
    EXPECT_TRUE(goneWhileOpen);

    // Plugged in where the watch does not see it: the wizard reads the devices as it opens.
    card->PlugUnseen();
    // The folder watch missed this plug, so the engine's list lacks the card. The wizard still
    // offers it because it reads the devices when it opens.
    EXPECT_FALSE(EngineCards().contains(card->Id()));
    WhenWizardShows([&](TuningWizard& wizard) {
        atOpening = Choices(wizard, "microphone");
        wizard.reject();
    });
    EXPECT_EQ(engine.Client().InvokeTuningWizard(), rtc::kFalse);
    EXPECT_TRUE(atOpening.contains(card->Id())) << atOpening.join(", ").toStdString();
}

// The headset chosen in the wizard is pulled out during a call: the call goes on with the
// default devices, the dialer is told, and the headset is used again once it is back.
TEST_F(EngineSoundDevices, ACallWhoseDevicesArePulledOutGoesOnWithTheDefaultOnes) {
    RtpReceiver media;
    SippProcess provider(ProviderOptions("provider_answers.xml", media));
    ASSERT_TRUE(provider.Start()) << provider.Diagnostics();
    card->Plug();
    ASSERT_TRUE(EngineLists(card->Id(), true));
    // Picks the card for both capture and playback. Accepting makes it the engine's choice for the
    // call placed next.
    WhenWizardShows([&](TuningWizard& wizard) {
        Choose(wizard, "microphone", card->Id());
        Choose(wizard, "speaker", card->Id());
        wizard.accept();
    });
    ASSERT_EQ(engine.Client().InvokeTuningWizard(), rtc::kOk);

    auto profile = engine.Register("1004", "secret", provider.Address());
    ASSERT_TRUE(profile) << provider.Diagnostics();
    auto session = engine.Call(profile, "sip:100@" + provider.Address());
    ASSERT_TRUE(session);
    ASSERT_TRUE(WaitUntil([&] { return media.PacketCount() > 0; })) << provider.Diagnostics();
    linphone::Core& core = *engine.Engine().EngineCore();
    const auto call = core.getCurrentCall();
    ASSERT_TRUE(call);
    // Maps a device to its id, or to an empty string when the call has no device.
    const auto deviceOf = [](const std::shared_ptr<const linphone::AudioDevice>& device) {
        return device ? QString::fromStdString(device->getId()) : QString();
    };
    ASSERT_EQ(deviceOf(call->getInputAudioDevice()), card->Id());
    ASSERT_EQ(deviceOf(call->getOutputAudioDevice()), card->Id());

    // Pulling the card out mid-call must report one loss naming both speaker and microphone. The
    // call then moves to whatever the core now holds as its capture and playback devices.
    card->PullOut();
    ASSERT_TRUE(WaitUntil([&] { return !engine.Events().devicesLost.empty(); }));
    EXPECT_TRUE(engine.Events().devicesLost.front().speaker);
    EXPECT_TRUE(engine.Events().devicesLost.front().microphone);
    EXPECT_EQ(deviceOf(call->getInputAudioDevice()),
              QString::fromStdString(core.getCaptureDevice()));
    EXPECT_EQ(deviceOf(call->getOutputAudioDevice()),
              QString::fromStdString(core.getPlaybackDevice()));
    EXPECT_NE(QString::fromStdString(core.getCaptureDevice()), card->Id());
    // Taken after the switch, so more than 25 further packets show media still flows on the
    // default devices.
    const int sentBefore = media.PacketCount();
    EXPECT_TRUE(WaitUntil([&] { return media.PacketCount() > sentBefore + 25; }))
        << "the call's audio goes on";
    EXPECT_EQ(engine.Events().SessionStates(session).back(), rtc::SessionState::Connected);

    card->Plug();
    // Plugging the card back in restores it as the core's capture device, without raising a second
    // loss event.
    EXPECT_TRUE(WaitUntil([&] {
        return QString::fromStdString(core.getCaptureDevice()) == card->Id();
    })) << "the chosen headset is the engine's again for the next call";
    EXPECT_EQ(engine.Events().devicesLost.size(), 1u);
    EXPECT_EQ(session->Terminate(rtc::TerminateReason::Normal), rtc::kOk);
}
