#pragma once

#include <QRect>
#include <QString>
#include <optional>
#include <vector>

#include "ui/skin/picture_names.h"

// The controls of the main window as data: what each is, where it sits and what it says.
enum class ControlKind {
    Label,         // skinned label, lets clicks through
    NotifyLabel,   // skinned label that takes clicks
    Edit,          // skinned edit
    CentredEdit,   // skinned edit with its text centred
    PasswordEdit,  // skinned edit with hidden text
    BitmapButton,  // owner-drawn button drawn by its faces (ButtonFaceOf)
    PlainButton,   // button without faces
    Slider,        // bitmap slider
    LevelBar,      // skinned level bar, hidden
    Browser,       // embedded web page
    Picture,       // background picture, lets clicks through
};

struct ControlSpec {
    int id;
    const char* name;  // its object name, by role: "pickupButton", "numberEdit" ...
    ControlKind kind;
    QString caption;  // template caption
    QRect rect;       // pixels, in the window's client area
    bool visible;
};

// Main window size: the handset skin.
constexpr int kDialerWindowWidth = 288;
constexpr int kDialerWindowHeight = 547;

// The handset's title area: the top of its screen above the divider, with the signal bars, the
// wordmark and the window keys. Its top corners follow the screen's rounding.
constexpr QRect kTitleArea(18, 16, 252, 47);
constexpr int kTitleAreaCornerRadius = 14;

const std::vector<ControlSpec>& DialerWindowControls();

struct ToolTipSpec {
    int id;
    QString text;
};

// The 29 tooltips, in the order they are added.
const std::vector<ToolTipSpec>& DialerWindowToolTips();

// What a screen reader says of a control: a short name, and what the control is for. The
// description of a control with a tooltip is its tooltip (an empty description here). A status
// line is read out by what it shows; its name stands in only while it is blank.
struct SpokenSpec {
    int id;
    QString name;
    QString description;
};
const std::vector<SpokenSpec>& DialerWindowSpokenTexts();

// The controls Tab goes through, in its order: the number, the call's buttons, the keypad, the
// other buttons of the handset, the volumes, then the window's keys. Every other control is left
// out of Tab.
const std::vector<int>& DialerWindowTabOrder();

// The bitmap buttons in the order their faces are loaded (one of them twice).
const std::vector<int>& BitmapButtonLoadOrder();

// The picture a background picture control shows; nothing for any other control.
std::optional<SkinPicture> PictureOf(int controlId);

// The faces a bitmap button wears; nothing for a control without faces.
std::optional<ButtonFace> ButtonFaceOf(int controlId);

// The status lines stand on the handset's dark screen in white; every other label is black.
bool HasWhiteText(int controlId);

// A volume slider and its pictures, in the order the sliders are set up.
struct SliderSpec {
    int id;
    SkinPicture thumb;
    SkinPicture channel;
};
const std::vector<SliderSpec>& DialerWindowSliders();

// Menu 378, the "Option" pop-up under the Option button, in its order.
struct MenuItemSpec {
    int command;
    QString text;
};
const QString& OptionMenuTitle();
const std::vector<MenuItemSpec>& OptionMenuItems();
