/*
 * A 50 ms timer keeps polling for the active modal dialog and passes each new one, once, to the
 * handler registered for its class name, counting how many were handled.
 */
#include "support/modal_driver.h"

#include <QApplication>

ModalDriver::ModalDriver() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(50);
}

// A later handler for the same class replaces the earlier one.
void ModalDriver::On(const QString& className, std::function<void(QDialog&)> handler) {
    handlers_[className] = std::move(handler);
}

int ModalDriver::Handled(const QString& className) const {
    const auto found = handled_.find(className);
    return found == handled_.end() ? 0 : found->second;
}

void ModalDriver::Poll() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // current_ keeps a dialog from being handled again on later ticks while it is still open.
    if (!dialog || dialog == current_ || !dialog->isVisible()) {
        return;
    }
    const QString className = QString::fromLatin1(dialog->metaObject()->className());
    const auto handler = handlers_.find(className);
    if (handler == handlers_.end()) {
        return;
    }
    // Marked before the handler runs, so polls during a handler that opens its own event loop skip
    // this dialog.
    current_ = dialog;
    ++handled_[className];
    handler->second(*dialog);
}
