/*
 * Drives the dialer window's speaker and microphone sliders against a fake engine whose calls are
 * written to a journal, and checks which volumes are read at start, which are set, and when. QTest
 * sends mouse and key input to the slider widgets. The volume they produce reaches the engine only
 * through queued events, so the helpers flush those events with sendPostedEvents, or poll with
 * WaitFor, before reading the journal. A parameterised suite also checks the notice given when a
 * sound device goes during a connected call, and that the call can still be hung up.
 */
#include <QCoreApplication>
#include <QTest>

#include "support/dialer_window_fixture.h"
#include "ui/skin/skin_slider.h"

namespace {

// A mid-range volume, so drags and key steps can move it either way. 30000×79/65535 ≈ 36 puts the
// thumb's left edge at 36 of its 79 pixels of travel, and the centre of the 5-pixel thumb is 2
// further on, at 38.
constexpr int kMicStartVolume = 30000;
// Where the thumb's centre stands for that volume on the 84-pixel channel.
constexpr int kMicStartPixel = 38;

class AudioControlsTest : public DialerWindowFixture {
  protected:
    // EXPECT_NE records a failure but does not stop the test, so the dereference below still runs;
    // callers must pass ids that name sliders.
    SkinSlider& Slider(int id) {
        auto* slider = Window().ControlAs<SkinSlider>(id);
        EXPECT_NE(slider, nullptr);
        return *slider;
    }

    QStringList VolumesSet() {
        // Delivers the events posted to the window first, so volumes a slider has queued reach the
        // engine before the journal is read; without this, a set still waiting in the queue would
        // be missed.
        QCoreApplication::sendPostedEvents(window.get());
        return platform.journal.Matching("rtc.put_Volume");
    }

    // Waits until the engine was last given `entry` as a volume.
    bool LastVolumeSetIs(const QString& entry) {
        // Passes only when the newest put_Volume entry equals entry, so an older entry with the
        // same text, such as one from an earlier drag, cannot satisfy a later check.
        return WaitFor([&] {
            const QStringList set = platform.journal.Matching("rtc.put_Volume");
            return !set.isEmpty() && set.back() == entry;
        });
    }

    // Only x moves the thumb; y stays on a fixed row inside the control.
    static QPoint At(int x) { return {x, 4}; }
};

// 70000 is above the slider's 65535 top, so the position clamps and the thumb's left edge goes to
// 79, the 84-pixel channel less the thumb. Reading the volumes at start must leave no put_Volume
// in the journal.
TEST_F(AudioControlsTest, TheSlidersStartAtTheEnginesVolumesSpeakerFirstWithoutSettingThem) {
    platform.rtc->speakerVolume = 70000;
    platform.rtc->microphoneVolume = 0;
    StartedWindow();
    EXPECT_EQ(platform.journal.Matching("rtc.get_Volume"),
              (QStringList{"rtc.get_Volume(Speaker)", "rtc.get_Volume(Microphone)"}));
    EXPECT_EQ(Slider(ctl::kSpeakerSlider).GetPos(), 65535);
    EXPECT_EQ(Slider(ctl::kSpeakerSlider).ThumbTopLeft().x(), 79);
    EXPECT_EQ(Slider(ctl::kMicSlider).GetPos(), 0);
    EXPECT_EQ(Slider(ctl::kMicSlider).ThumbTopLeft().x(), 0);
    EXPECT_TRUE(VolumesSet().isEmpty());
}

TEST_F(AudioControlsTest, AVolumeTheEngineCannotReportLeavesItsSliderAtTheLeft) {
    platform.rtc->speakerVolume = 40000;
    // With every get_Volume failing, the engine's 40000 is never taken up.
    platform.rtc->results["get_Volume"] = rtc::kFail;
    StartedWindow();
    EXPECT_EQ(Slider(ctl::kSpeakerSlider).GetPos(), 0);
}

TEST_F(AudioControlsTest, DraggingTheMicrophoneSliderToEachEndSetsFullAndSilent) {
    platform.rtc->microphoneVolume = kMicStartVolume;
    StartedWindow();
    SkinSlider& mic = Slider(ctl::kMicSlider);

    // The press lands on the thumb's centre and keeps the grip; the moves to 60 and 120 and the
    // release each set a volume, hence at least three entries. 120 lies past the channel's end,
    // which gives 65535.
    QTest::mousePress(&mic, Qt::LeftButton, {}, At(kMicStartPixel));
    QTest::mouseMove(&mic, At(60));
    QTest::mouseMove(&mic, At(120));
    QTest::mouseRelease(&mic, Qt::LeftButton, {}, At(120));
    EXPECT_TRUE(LastVolumeSetIs("rtc.put_Volume(Microphone,65535)"));
    EXPECT_GE(VolumesSet().size(), 3) << "the volume follows the thumb while it is dragged";
    EXPECT_EQ(platform.rtc->microphoneVolume, 65535);

    // 81 is the thumb's centre at full volume (left edge 79 plus 2), so this press also keeps the
    // grip before the drag past the left end to 0.
    QTest::mousePress(&mic, Qt::LeftButton, {}, At(81));
    QTest::mouseMove(&mic, At(-20));
    QTest::mouseRelease(&mic, Qt::LeftButton, {}, At(-20));
    EXPECT_TRUE(LastVolumeSetIs("rtc.put_Volume(Microphone,0)"));
    EXPECT_EQ(platform.rtc->microphoneVolume, 0);
    EXPECT_TRUE(platform.journal.Matching("rtc.put_Volume(Speaker,").isEmpty());
}

TEST_F(AudioControlsTest, AClickWithoutMovementSetsTheUnchangedVolumeOnceOnRelease) {
    platform.rtc->microphoneVolume = kMicStartVolume;
    StartedWindow();
    SkinSlider& mic = Slider(ctl::kMicSlider);
    QTest::mousePress(&mic, Qt::LeftButton, {}, At(kMicStartPixel));
    // A press that keeps the grip sets nothing by itself.
    EXPECT_TRUE(VolumesSet().isEmpty());
    QTest::mouseRelease(&mic, Qt::LeftButton, {}, At(kMicStartPixel));
    EXPECT_TRUE(LastVolumeSetIs("rtc.put_Volume(Microphone,30000)"));
    EXPECT_EQ(VolumesSet().size(), 1);
}

// The window hands the dialer a slider's volume through queued signals: never while the slider
// is still handling the press, the release or the key that moved it.
TEST_F(AudioControlsTest, TheVolumeIsSetOnlyOnceTheSliderIsDoneWithTheMouseOrKey) {
    platform.rtc->microphoneVolume = kMicStartVolume;
    StartedWindow();
    SkinSlider& mic = Slider(ctl::kMicSlider);
    QTest::mousePress(&mic, Qt::LeftButton, {}, At(60));
    QTest::mouseRelease(&mic, Qt::LeftButton, {}, At(60));
    QTest::keyClick(&mic, Qt::Key_Right);
    // The journal is read here without flushing, so nothing is set while the events are still
    // queued.
    EXPECT_TRUE(platform.journal.Matching("rtc.put_Volume").isEmpty());
    // Moved by the press, let go, then stepped by the key.
    EXPECT_EQ(VolumesSet().size(), 3);
}

TEST_F(AudioControlsTest, NavigationKeysOnAFocusedSliderStepTheVolume) {
    platform.rtc->microphoneVolume = kMicStartVolume;
    StartedWindow();
    SkinSlider& mic = Slider(ctl::kMicSlider);
    // The click focuses the slider so it takes the keys, and sets the unchanged 30000 once; that
    // entry is already counted in before at the first step.
    QTest::mouseClick(&mic, Qt::LeftButton, {}, At(kMicStartPixel));
    // Right and Down step up by 1, Left and Up step down by 1, PageDown and PageUp move by 20, and
    // End and Home go to the ends; End twice, Right at 65535 and Left at 0 still set the volume,
    // unchanged.
    const struct {
        Qt::Key key;
        int volume;
    } steps[] = {
        {Qt::Key_Right, 30001}, {Qt::Key_Left, 30000},     {Qt::Key_Down, 30001},
        {Qt::Key_Up, 30000},    {Qt::Key_PageDown, 30020}, {Qt::Key_PageUp, 30000},
        {Qt::Key_End, 65535},   {Qt::Key_End, 65535},      {Qt::Key_Right, 65535},
        {Qt::Key_Home, 0},      {Qt::Key_Left, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "key " << step.key << " to " << step.volume);
        // Counted after a flush, so only the key's own set can add one.
        const qsizetype before = VolumesSet().size();
        QTest::keyClick(&mic, step.key);
        EXPECT_TRUE(
            LastVolumeSetIs(QStringLiteral("rtc.put_Volume(Microphone,%1)").arg(step.volume)));
        EXPECT_EQ(VolumesSet().size(), before + 1) << "each key sets the volume once";
    }
}

TEST_F(AudioControlsTest, TheSpeakerSliderSetsTheSpeaker) {
    StartedWindow();
    QTest::keyClick(&Slider(ctl::kSpeakerSlider), Qt::Key_End);
    EXPECT_TRUE(LastVolumeSetIs("rtc.put_Volume(Speaker,65535)"));
    EXPECT_EQ(platform.rtc->speakerVolume, 65535);
}

TEST_F(AudioControlsTest,
       WithoutAUsableSoundDeviceTheWindowRunsWithoutTheLoginUntilLoginIsPressed) {
    // No usable sound device; the handler answers the login dialog as a user would, filling in the
    // credentials and accepting.
    platform.rtc->audioDevice = false;
    platform.dialogs.On("LoginDialog") = [this](QDialog&) {
        TheDialer().credentials() = {
            .userName = "alice", .password = "secret", .sipDomain = "sip.example.net"};
        return QDialog::Accepted;
    };
    // The window still comes up with one box about the sound card, which appears after the
    // microphone volume was read, and with no login dialog and no registration at start.
    EXPECT_TRUE(StartedWindow().isVisible());
    EXPECT_EQ(platform.journal.Matching("box:"),
              QStringList{"box:Please check your sound card driver"});
    EXPECT_LT(platform.journal.IndexOf("rtc.get_Volume(Microphone)"),
              platform.journal.IndexOf("rtc.HasUsableAudioDevice()"));
    EXPECT_TRUE(platform.journal.Matching("dialog:").isEmpty());
    EXPECT_FALSE(TheDialer().registered());
    // A use_count above 1 shows that something besides the platform holds the engine.
    EXPECT_GT(platform.rtc.use_count(), 1) << "the engine was started all the same";

    // Only pressing the login button opens the dialog, and accepting it enables the profile.
    Click(ctl::kLoginButton);
    EXPECT_EQ(platform.journal.Matching("dialog:"), QStringList{"dialog:LoginDialog"});
    EXPECT_EQ(platform.journal.Matching("rtc.EnableProfile"),
              QStringList{"rtc.EnableProfile(last,7)"});
    EXPECT_EQ(platform.journal.Matching("rtc.HasUsableAudioDevice").size(), 1)
        << "the check is made once per start";
}

TEST_F(AudioControlsTest, TheTuningWizardRunsAndTheSlidersAreNotReadAgain) {
    StartedWindow();
    // Set after start. The wizard's false result raises no box, and the speaker slider keeps the
    // position it got at start rather than this 65535, since the volumes are not read again.
    platform.rtc->results["InvokeTuningWizard"] = rtc::kFalse;
    platform.rtc->speakerVolume = 65535;
    platform.journal.Clear();
    window->runOptionCommand(ctl::kMenuAudioWizard);
    EXPECT_EQ(platform.journal.Matching("rtc."), QStringList{"rtc.InvokeTuningWizard()"});
    EXPECT_TRUE(platform.journal.Matching("box:").isEmpty());
    EXPECT_EQ(Slider(ctl::kSpeakerSlider).GetPos(), 0);
}

// One way a device can go: which devices are reported lost, and the notice the window must give
// for that pair.
struct LostDevices {
    const char* name;
    bool speaker;
    bool microphone;
    QString notice;
};

// gtest prints a parameter with this in test names and failure messages, showing only its name.
void PrintTo(const LostDevices& lost, std::ostream* out) {
    *out << lost.name;
}

class DeviceLostDuringACall : public AudioControlsTest,
                              public ::testing::WithParamInterface<LostDevices> {};

// The engine has already moved the call to the default devices: the user is told beside the
// window, which goes on working, so the call can still be hung up.
TEST_P(DeviceLostDuringACall, SaysWhichDeviceWentAndTheCallGoesOnAndCanBeHungUp) {
    StartedWindow();
    // Answers an incoming call and brings it to Connected, then clears the journal so only what
    // the device loss causes is checked.
    const auto session = IncomingFrom("sip:555@host");
    Click(ctl::kPickupButton);
    SessionEvent(rtc::SessionState::Connected, session);
    platform.journal.Clear();

    Deliver(rtc::EventType::Client,
            std::make_shared<FakeDeviceLostEvent>(GetParam().speaker, GetParam().microphone));
    // The notice is the only journal entry, so no engine call follows the loss.
    EXPECT_EQ(platform.journal.Entries(), QStringList{"notice:" + GetParam().notice});
    EXPECT_EQ(TheDialer().phase(), CallPhase::Connected);
    EXPECT_EQ(Text(ctl::kCallStatusLabel), "Connected...");

    Click(ctl::kHangupLoggedInButton);
    // Hanging up still reaches the engine as a normal termination of the first session.
    EXPECT_EQ(platform.journal.Matching("rtc."), QStringList{"rtc.session1.Terminate(Normal)"});
}

// Each case's test is named after LostDevices::name.
INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceLostDuringACall,
    ::testing::Values(
        LostDevices{"Microphone", false, true,
                    "The microphone in use was unplugged. The call goes on with the default "
                    "microphone."},
        LostDevices{"Speaker", true, false,
                    "The speaker in use was unplugged. The call goes on with the default "
                    "speaker."},
        LostDevices{"Headset", true, true,
                    "The sound device in use was unplugged. The call goes on with the default "
                    "speaker and microphone."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
