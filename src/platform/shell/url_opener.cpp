#include "platform/shell/url_opener.h"

#include <QDesktopServices>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <chrono>

#include "platform/shell/forwarding_page.h"

namespace {
// Long enough for a browser that has to start first to have read the page.
constexpr std::chrono::minutes kPageLifetime{2};
}  // namespace

DesktopUrlOpener::DesktopUrlOpener() = default;

DesktopUrlOpener::~DesktopUrlOpener() {
    for (const QString& page : pages_) {
        QFile::remove(page);
    }
}

bool DesktopUrlOpener::Open(const QString& url) {
    // The address is already encoded by whoever built it; keep it byte for byte.
    const QUrl address(url, QUrl::StrictMode);
    if (!address.hasQuery()) {
        return QDesktopServices::openUrl(address);
    }
    // The per-user runtime directory is private to the user and emptied when they log out.
    const QString page = WriteForwardingPage(
        address, QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    if (page.isEmpty()) {
        return false;
    }
    pages_.append(page);
    QTimer::singleShot(kPageLifetime, &timerOwner_, [this, page] { Forget(page); });
    return QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

void DesktopUrlOpener::Forget(const QString& page) {
    QFile::remove(page);
    pages_.removeAll(page);
}
