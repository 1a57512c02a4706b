/*
 * Maps the main window's control ids to what the dialer works with: keypad buttons to the
 * characters they press, edits to the fields they show, volume sliders to audio devices, and
 * devices to their level bars. Each lookup scans a small constant table or switches on the id. The
 * keypad list is built once and then shared.
 */
#include "ui/dialer_controls.h"

#include "ui/control_ids.h"

namespace {

// One row of the two-way table between a field and the edit that shows it.
struct FieldEdit {
    FocusedField field;
    int controlId;
};

// Each field and each edit appears once here, so either scan finds at most one match; for example,
// FieldOfEdit(1004) gives UserName.
constexpr FieldEdit kFieldEdits[] = {
    {FocusedField::SipDomain, ctl::kSipDomainEdit},
    {FocusedField::Password, ctl::kPasswordEdit},
    {FocusedField::UserName, ctl::kUserNameEdit},
    {FocusedField::Number, ctl::kNumberEdit},
    {FocusedField::AccountNumber, ctl::kAccountNumberEdit},
    {FocusedField::AccountPassword, ctl::kAccountPasswordEdit},
};

}  // namespace

const std::vector<KeypadButton>& KeypadButtons() {
    // A function-local static, built on the first call, so every caller's reference stays valid.
    // The rows follow the keypad's order (1 to 9, *, 0, #), not the order of the ids.
    static const std::vector<KeypadButton> buttons = {
        {ctl::kKeyOne, QLatin1Char('1')},   {ctl::kKeyTwo, QLatin1Char('2')},
        {ctl::kKeyThree, QLatin1Char('3')}, {ctl::kKeyFour, QLatin1Char('4')},
        {ctl::kKeyFive, QLatin1Char('5')},  {ctl::kKeySix, QLatin1Char('6')},
        {ctl::kKeySeven, QLatin1Char('7')}, {ctl::kKeyEight, QLatin1Char('8')},
        {ctl::kKeyNine, QLatin1Char('9')},  {ctl::kKeyStar, QLatin1Char('*')},
        {ctl::kKeyZero, QLatin1Char('0')},  {ctl::kKeyPound, QLatin1Char('#')},
    };
    return buttons;
}

int EditOfField(FocusedField field) {
    for (const FieldEdit& edit : kFieldEdits) {
        if (edit.field == field) {
            return edit.controlId;
        }
    }
    return ctl::kNumberEdit;  // not reached: every field has its edit
}

std::optional<FocusedField> FieldOfEdit(int controlId) {
    for (const FieldEdit& edit : kFieldEdits) {
        if (edit.controlId == controlId) {
            return edit.field;
        }
    }
    // Any id that is not one of the six edits, such as a label or a button, lands here.
    return std::nullopt;
}

std::optional<rtc::AudioDevice> DeviceOfSlider(int sliderId) {
    switch (sliderId) {
        case ctl::kMicSlider:
            return rtc::AudioDevice::Microphone;
        case ctl::kSpeakerSlider:
            return rtc::AudioDevice::Speaker;
        default:
            return std::nullopt;
    }
}

int LevelBarOf(rtc::AudioDevice device) {
    // Every device other than Speaker gets the microphone's bar.
    return device == rtc::AudioDevice::Speaker ? ctl::kSpeakerLevelBar : ctl::kMicLevelBar;
}
