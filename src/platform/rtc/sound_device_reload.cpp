#include "platform/rtc/sound_device_reload.h"

#include <QString>
#include <vector>

#include "platform/rtc/core_setup.h"
#include "platform/rtc/sound_cards.h"

namespace {

struct CallDevices {
    std::shared_ptr<linphone::Call> call;
    QString input;  // empty while the call has no audio yet
    QString output;
};

QString IdOf(const std::shared_ptr<const linphone::AudioDevice>& device) {
    return device ? QString::fromStdString(device->getId()) : QString();
}

std::vector<CallDevices> DevicesOfCalls(linphone::Core& core) {
    std::vector<CallDevices> calls;
    for (const auto& call : core.getCalls()) {
        calls.push_back(
            {call, IdOf(call->getInputAudioDevice()), IdOf(call->getOutputAudioDevice())});
    }
    return calls;
}

// The device of the new list the call is to use in place of `used`: the same card when it is
// still there, the engine's current choice otherwise. Null when the call had no device.
std::shared_ptr<linphone::AudioDevice> Successor(linphone::Core& core, const QString& used,
                                                 const std::string& engineChoice, bool& lost) {
    if (used.isEmpty()) {
        return nullptr;
    }
    if (auto same = AudioDeviceWithId(core, used)) {
        return same;
    }
    lost = true;
    return AudioDeviceWithId(core, QString::fromStdString(engineChoice));
}

}  // namespace

LostCallDevices ReloadSoundDevices(linphone::Core& core, const EngineSettings& settings) {
    const std::vector<CallDevices> calls = DevicesOfCalls(core);
    core.reloadSoundDevices();
    KeepAUsableSoundCard(core);
    ApplySavedDeviceChoices(core, settings);

    // Every call is pointed at the new list's entries, those of cards that stayed too: the
    // engine knows a call's device only by its entry, and would lose track of it at the next
    // reload otherwise.
    LostCallDevices lost;
    for (const CallDevices& entry : calls) {
        if (auto input = Successor(core, entry.input, core.getCaptureDevice(), lost.microphone)) {
            entry.call->setInputAudioDevice(input);
        }
        if (auto output = Successor(core, entry.output, core.getPlaybackDevice(), lost.speaker)) {
            entry.call->setOutputAudioDevice(output);
        }
    }
    return lost;
}
