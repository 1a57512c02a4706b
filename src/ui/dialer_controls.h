#pragma once

#include <QChar>
#include <optional>
#include <vector>

#include "dialer/focused_field.h"
#include "platform/rtc/rtc_types.h"

// Which control of the main window stands for what the dialer speaks of.

// The keypad's buttons and the keys they press, in the keypad's order.
struct KeypadButton {
    int controlId;
    QChar key;
};
const std::vector<KeypadButton>& KeypadButtons();

// The edit that shows a field, and the field an edit shows (nothing for other controls).
int EditOfField(FocusedField field);
std::optional<FocusedField> FieldOfEdit(int controlId);

// The audio device a volume slider sets: the microphone slider 1042, the speaker slider 1043;
// none for any other control.
std::optional<rtc::AudioDevice> DeviceOfSlider(int sliderId);
// The bar that shows the audio level of a device.
int LevelBarOf(rtc::AudioDevice device);
