/*
 * Builds the paths where the browser module may be, installed relative to the application
 * directory and then in the build tree, and picks the first that exists as a file.
 */
#include "platform/browser/browser_module_paths.h"

#include <QDir>
#include <QFileInfo>

BrowserModuleLayout BuiltBrowserModuleLayout() {
#ifdef NORVEXA_BROWSER_MODULE_FILE
    return {QStringLiteral(NORVEXA_BROWSER_MODULE_FILE),
            QStringLiteral(NORVEXA_BROWSER_MODULE_INSTALLED_DIR),
            QStringLiteral(NORVEXA_BROWSER_MODULE_BUILD_DIR)};
#else
    return {};
#endif
}

QStringList BrowserModuleCandidates(const QString& applicationDir,
                                    const BrowserModuleLayout& layout) {
    // A layout with no file name, as in builds without NORVEXA_BROWSER_MODULE_FILE defined, yields
    // no candidates, so the search finds nothing.
    if (layout.fileName.isEmpty()) {
        return {};
    }
    QStringList candidates;
    if (!applicationDir.isEmpty()) {
        candidates << QDir::cleanPath(applicationDir + QLatin1Char('/') +
                                      layout.installedRelativeDir + QLatin1Char('/') +
                                      layout.fileName);
    }
    if (!layout.buildTreeDir.isEmpty()) {
        candidates << QDir::cleanPath(layout.buildTreeDir + QLatin1Char('/') + layout.fileName);
    }
    return candidates;
}

QString FirstExistingFile(const QStringList& candidates) {
    for (const QString& candidate : candidates) {
        // Directories and missing paths are skipped; the installed path wins when both exist.
        if (QFileInfo(candidate).isFile()) {
            return candidate;
        }
    }
    return {};
}
