#pragma once

#include <QString>
#include <QUrl>

// A page of the user's own that sends the browser on to `target` at once. The browser is then
// started with the page's file name instead of the address, so that what the address carries
// (the user's credentials in its query) never shows on a command line, which every user of the
// machine can read, nor in a launcher's complaints. The page is made in `directory`, readable
// by its owner only. Returns its path, or an empty text when it could not be written.
QString WriteForwardingPage(const QUrl& target, const QString& directory);
