#include "support/clicks.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include "support/data_files.h"
#include "ui/dialer_window.h"

namespace {

void ClickButton(QAbstractButton* button, int controlId) {
    ASSERT_NE(button, nullptr) << "no button " << controlId;
    QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace

void ClickControl(const DialerWindow& window, int controlId) {
    ClickButton(window.ControlAs<QAbstractButton>(controlId), controlId);
}

void ClickControl(const QWidget& dialog, int controlId) {
    ClickButton(ControlOf<QAbstractButton>(dialog, controlId), controlId);
}
