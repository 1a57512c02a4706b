#include "platform/shell/url_opener.h"

#include <QDesktopServices>
#include <QUrl>

bool DesktopUrlOpener::Open(const QString& url) {
    // The address is already encoded by whoever built it; keep it byte for byte.
    return QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode));
}
