/*
 * Lets the user pick the microphone, speaker and ringer while watching the microphone level and
 * playing a test sound. Each combo item holds a card's id as its data, taken from ListSoundCards.
 * The level meter records the chosen microphone into a scratch WAV, and a 100 ms timer reads the
 * recorder's capture volume. Nothing reaches the engine or the settings until accept, which stops
 * the player and the recorder, then applies each chosen id. ListDevices refills the combos after a
 * device change, keeping each choice that is still listed.
 */
#include "platform/rtc/tuning_wizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

#include "platform/rtc/audio_scales.h"
#include "platform/rtc/core_setup.h"
#include "platform/rtc/sound_cards.h"

TuningWizard::TuningWizard(std::shared_ptr<linphone::Core> core, EngineSettings& settings,
                           QString testSoundPath, QWidget* parent)
    : QDialog(parent),
      core_(std::move(core)),
      settings_(settings),
      testSoundPath_(std::move(testSoundPath)) {
    setObjectName("TuningWizard");
    setWindowTitle(tr("Audio Tuning Wizard"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(tr("Choose the devices for calls, then speak to check the "
                      "microphone and play the test sound.")));
    auto* form = new QFormLayout;
    layout->addLayout(form);

    microphone_ = AddDeviceChoice("microphone");
    speaker_ = AddDeviceChoice("speaker");
    ringer_ = AddDeviceChoice("ringer");
    microphoneLevel_ = new QProgressBar;
    microphoneLevel_->setObjectName("microphoneLevel");
    microphoneLevel_->setRange(kIntensityMin, kIntensityMax);
    microphoneLevel_->setTextVisible(false);
    auto* testButton = new QPushButton(tr("Play test sound"));
    testButton->setObjectName("testSound");

    form->addRow(tr("Microphone:"), microphone_);
    form->addRow(tr("Microphone level:"), microphoneLevel_);
    form->addRow(tr("Speaker:"), speaker_);
    form->addRow(QString(), testButton);
    form->addRow(tr("Ring:"), ringer_);
    headset_ = new QCheckBox(tr("I am using a headset (no echo to cancel)"));
    headset_->setObjectName("headset");
    headset_->setChecked(settings_.UsesHeadset());
    form->addRow(QString(), headset_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TuningWizard::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TuningWizard::reject);
    connect(testButton, &QPushButton::clicked, this, &TuningWizard::PlayTestSound);
    // This is connected before the combos are filled, but FillDeviceChoice blocks signals, so the
    // meter starts once, explicitly, at the end.
    connect(microphone_, &QComboBox::currentIndexChanged, this, &TuningWizard::StartLevelMeter);
    connect(&levelTimer_, &QTimer::timeout, this, &TuningWizard::ShowMicrophoneLevel);
    // Each combo starts on the engine's current device, or on its first item when that device is
    // not listed.
    FillDeviceChoice(*microphone_, true, {QString::fromStdString(core_->getCaptureDevice())});
    FillDeviceChoice(*speaker_, false, {QString::fromStdString(core_->getPlaybackDevice())});
    FillDeviceChoice(*ringer_, false, {QString::fromStdString(core_->getRingerDevice())});
    StartLevelMeter();
}

TuningWizard::~TuningWizard() {
    // The player and the recorder are closed while the dialog's members still exist.
    StopTestSound();
    StopLevelMeter();
}

QComboBox* TuningWizard::AddDeviceChoice(const QString& objectName) {
    auto* choice = new QComboBox;
    choice->setObjectName(objectName);
    return choice;
}

void TuningWizard::FillDeviceChoice(QComboBox& choice, bool capture, const QStringList& preferred) {
    // The blocker keeps clear, addItem and setCurrentIndex from emitting currentIndexChanged,
    // which on the microphone would restart the level meter at every step.
    const QSignalBlocker quiet(choice);
    choice.clear();
    for (const SoundCard& card : ListSoundCards(*core_)) {
        if (capture ? card.capture : card.playback) {
            choice.addItem(card.name, card.id);
        }
    }
    // The first preferred id found wins: with preferred {A, B} and only B listed, at index 2, B is
    // chosen. With neither listed, index stays -1 and the first item is chosen.
    int index = -1;
    for (const QString& id : preferred) {
        index = choice.findData(id);
        if (index >= 0) {
            break;
        }
    }
    choice.setCurrentIndex(std::max(0, index));
}

void TuningWizard::ListDevices() {
    // A chosen device that went is replaced by the one the engine now uses in its place.
    const auto again = [this](QComboBox& choice, bool capture, const std::string& engineChoice) {
        // The current choice comes first, so it stays when still listed; otherwise the engine's
        // replacement is tried.
        FillDeviceChoice(choice, capture,
                         {choice.currentData().toString(), QString::fromStdString(engineChoice)});
    };
    again(*microphone_, true, core_->getCaptureDevice());
    again(*speaker_, false, core_->getPlaybackDevice());
    again(*ringer_, false, core_->getRingerDevice());
    // Refilling emits no signal, so the meter is restarted here in case the microphone entry
    // changed.
    StartLevelMeter();
}

void TuningWizard::accept() {
    StopTestSound();
    StopLevelMeter();
    // Each entry pairs a combo with its settings role and the Core setter that applies it, through
    // a member-function pointer.
    const struct {
        QComboBox* choice;
        const char* role;
        linphone::Status (linphone::Core::*apply)(const std::string&);
    } choices[] = {{microphone_, kCaptureRole, &linphone::Core::setCaptureDevice},
                   {speaker_, kPlaybackRole, &linphone::Core::setPlaybackDevice},
                   {ringer_, kRingerRole, &linphone::Core::setRingerDevice}};
    for (const auto& entry : choices) {
        const QString id = entry.choice->currentData().toString();
        // An empty id, when a combo has no items, leaves both the engine's device and the saved
        // setting as they were.
        if (!id.isEmpty()) {
            ((*core_).*entry.apply)(id.toStdString());
            settings_.SetDevice(entry.role, id);
        }
    }
    CancelEchoUnlessOnAHeadset(*core_, headset_->isChecked());
    settings_.SetUsesHeadset(headset_->isChecked());
    QDialog::accept();
}

void TuningWizard::StartLevelMeter() {
    // Stopping first keeps at most one recorder and timer running. The meter stays stopped when
    // the id has no device entry or the scratch directory could not be made.
    StopLevelMeter();
    auto device = AudioDeviceWithId(*core_, microphone_->currentData().toString());
    if (!device || !scratch_.isValid()) {
        return;
    }
    auto params = core_->createRecorderParams();
    params->setAudioDevice(device);
    params->setFileFormat(linphone::RecorderFileFormat::Wav);
    recorder_ = core_->createRecorder(params);
    if (!recorder_ || recorder_->open(scratch_.filePath("level.wav").toStdString()) != 0 ||
        recorder_->start() != 0) {
        // On any failure the recorder is dropped and the timer never starts.
        recorder_.reset();
        return;
    }
    levelTimer_.start(100);
}

void TuningWizard::StopLevelMeter() {
    levelTimer_.stop();
    if (recorder_) {
        recorder_->close();
        recorder_.reset();
    }
    microphoneLevel_->setValue(kIntensityMin);
}

void TuningWizard::ShowMicrophoneLevel() {
    if (!recorder_) {
        return;
    }
    // The floor keeps log10 finite: silence gives 20·log10(1e-6) = -120 dBm0, and a volume of 0.1
    // gives -20 dBm0.
    const float linear = std::max(recorder_->getCaptureVolume(), 1e-6f);
    microphoneLevel_->setValue(static_cast<int>(IntensityFromDbm0(20.0f * std::log10(linear))));
}

void TuningWizard::PlayTestSound() {
    // A second click restarts the sound instead of overlapping it.
    StopTestSound();
    testPlayer_ =
        core_->createLocalPlayer(speaker_->currentData().toString().toStdString(), "", nullptr);
    if (!testPlayer_ || testPlayer_->open(testSoundPath_.toStdString()) != 0 ||
        testPlayer_->start() != 0) {
        // A failed player is dropped, so StopTestSound has nothing to close.
        testPlayer_.reset();
    }
}

void TuningWizard::StopTestSound() {
    if (testPlayer_) {
        testPlayer_->close();
        testPlayer_.reset();
    }
}
