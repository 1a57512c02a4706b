#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <linphone++/linphone.hh>
#include <memory>

#include "platform/rtc/engine_settings.h"
#include "platform/rtc/sound_cards.h"

class QCheckBox;
class QComboBox;
class QProgressBar;

// The audio tuning wizard: the user picks the microphone, the speaker and the ring device from
// the engine's sound cards, says whether they call with a headset (no echo to cancel), watches
// the microphone's level live, plays a test sound on the chosen speaker, and keeps the choice (for
// the engine now and for the next start) with OK. It lists the devices there are when it opens, and
// again whenever one comes or goes.
class TuningWizard : public QDialog {
    Q_OBJECT
  public:
    TuningWizard(std::shared_ptr<linphone::Core> core, EngineSettings& settings,
                 QString testSoundPath, QWidget* parent = nullptr);
    ~TuningWizard() override;

    void accept() override;
    // Lists the engine's sound devices again (one came or went), keeping each choice that is
    // still there.
    void ListDevices();

  private:
    QComboBox* AddDeviceChoice(const QString& objectName);
    // Lists the devices that can capture (or play) and picks the first of `preferred` there is.
    void FillDeviceChoice(QComboBox& choice, bool capture, const QStringList& preferred);
    void StartLevelMeter();
    void StopLevelMeter();
    void ShowMicrophoneLevel();
    void PlayTestSound();
    void StopTestSound();

    std::shared_ptr<linphone::Core> core_;
    EngineSettings& settings_;
    QString testSoundPath_;
    QComboBox* microphone_ = nullptr;
    QComboBox* speaker_ = nullptr;
    QComboBox* ringer_ = nullptr;
    QCheckBox* headset_ = nullptr;
    QProgressBar* microphoneLevel_ = nullptr;
    QTimer levelTimer_;
    QTemporaryDir scratch_;  // the level meter records here and nothing is kept
    std::shared_ptr<linphone::Recorder> recorder_;
    std::shared_ptr<linphone::Player> testPlayer_;
};
