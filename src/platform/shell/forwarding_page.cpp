/*
 * Writes a page that forwards the browser to a target address at once into a new owner-only file,
 * returning that file's path or an empty text.
 */
#include "platform/shell/forwarding_page.h"

#include <QDir>
#include <QTemporaryFile>

namespace {

QByteArray PageFor(const QUrl& target) {
    // HTML-escaped so a quote or ampersand in the address cannot close the attribute early.
    const QByteArray address = target.toString(QUrl::FullyEncoded).toHtmlEscaped().toUtf8();
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
           "<meta name=\"referrer\" content=\"no-referrer\">"
           "<meta http-equiv=\"refresh\" content=\"0;url=" +
           address + "\"><title>Norvexa Softphone</title></head>\n<body><a href=\"" + address +
           "\">Continue</a></body></html>\n";
}

}  // namespace

QString WriteForwardingPage(const QUrl& target, const QString& directory) {
    if (directory.isEmpty() || !QDir().mkpath(directory)) {
        return {};
    }
    // QTemporaryFile makes the file readable and writable by its owner only.
    QTemporaryFile page(QDir(directory).filePath(QStringLiteral("norvexa-page-XXXXXX.html")));
    page.setAutoRemove(false);
    if (!page.open()) {
        return {};
    }
    const QByteArray contents = PageFor(target);
    // A short write or failed flush deletes the partial page rather than leave it.
    if (page.write(contents) != contents.size() || !page.flush()) {
        page.remove();
        return {};
    }
    return page.fileName();
}
