#include "platform/ui/message_boxes.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include "platform/ui/app_identity.h"

namespace {

// Process-level tests name a file here; every box is then written to it and closed as soon as
// it is shown, so that a test can read what a real copy of the dialer said.
constexpr char kTestMessageLog[] = "NORVEXA_TEST_MESSAGE_LOG";

void RecordForTest(const QString& caption, const QString& text) {
    const QString path = qEnvironmentVariable(kTestMessageLog);
    if (path.isEmpty()) {
        return;
    }
    QFile log(path);
    if (log.open(QIODevice::Append | QIODevice::Text)) {
        log.write((caption + QLatin1Char('|') + text + QLatin1Char('\n')).toUtf8());
    }
}

void ShowBox(const QString& caption, const QString& text, QMessageBox::Icon icon, QWidget* owner) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
    RecordForTest(caption, text);
    if (qEnvironmentVariableIsSet(kTestMessageLog)) {
        QTimer::singleShot(0, &box, &QMessageBox::accept);
    }
    box.exec();
}

void ShowBoxBeside(const QString& caption, const QString& text, QWidget* owner) {
    auto* box = new QMessageBox(QMessageBox::Information, caption, text, QMessageBox::Ok, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    RecordForTest(caption, text);
    if (qEnvironmentVariableIsSet(kTestMessageLog)) {
        QTimer::singleShot(0, box, &QMessageBox::accept);
    }
    box->show();
}

}  // namespace

QWidget* BoxOwner() {
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    // Just after a window is shown, the window manager may not have made it active yet (under
    // XWayland that comes late). The box still belongs to the dialer's window: owned by none, it
    // would be placed and stacked apart from the handset it speaks for.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() == Qt::Window) {
            return window;
        }
    }
    return nullptr;
}

void QtMessageBoxes::ShowMessage(const QString& text, Icon icon) {
    ShowBox(AppIdentity::kMessageCaption, text,
            icon == Icon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon, BoxOwner());
}

void QtMessageBoxes::ShowEngineError(const QString& text) {
    ShowBox(AppIdentity::kEngineErrorCaption, text, QMessageBox::NoIcon, nullptr);
}

void QtMessageBoxes::ShowNotice(const QString& text) {
    ShowBoxBeside(AppIdentity::kMessageCaption, text, BoxOwner());
}
