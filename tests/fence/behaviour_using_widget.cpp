// Built only by the layer fence test, with the behaviour's compile settings: the widget header
// below must not be found.
#include "dialer/dialer.h"
#include "ui/skin/skin_label.h"

QString LabelText(const SkinLabel& label) {
    return label.text();
}
