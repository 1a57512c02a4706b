/*
 * Both overloads find a button, by control id on the window or by name in a dialog, and left-click
 * it. A missing button fails the test with that id or name.
 */
#include "support/clicks.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include "support/data_files.h"
#include "ui/dialer_window.h"

namespace {

template <typename Name>
void ClickButton(QAbstractButton* button, const Name& name) {
    // ASSERT_NE returns only from this helper; callers continue unless they check for a fatal
    // failure.
    ASSERT_NE(button, nullptr) << "no button " << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace

void ClickControl(const DialerWindow& window, int controlId) {
    ClickButton(window.ControlAs<QAbstractButton>(controlId), controlId);
}

void ClickControl(const QWidget& dialog, const char* buttonName) {
    ClickButton(ControlOf<QAbstractButton>(dialog, buttonName), buttonName);
}
