/*
 * Turns a module's compiled-in layout into the paths worth trying and picks the first one that
 * exists on disk. ModuleCandidates puts the installed location before the build tree, and
 * FirstExistingFile walks that order, so an installed copy wins when both are present.
 */
#include "platform/module_paths.h"

#include <QDir>
#include <QFileInfo>

ModuleLayout BuiltBrowserModuleLayout() {
#ifdef NORVEXA_BROWSER_MODULE_FILE
    return {QStringLiteral(NORVEXA_BROWSER_MODULE_FILE),
            QStringLiteral(NORVEXA_BROWSER_MODULE_INSTALLED_DIR),
            QStringLiteral(NORVEXA_BROWSER_MODULE_BUILD_DIR)};
#else
    // Without the browser macros the layout is all empty, and ModuleCandidates then yields no
    // candidates at all.
    return {};
#endif
}

ModuleLayout BuiltEngineModuleLayout() {
    return {QStringLiteral(NORVEXA_ENGINE_MODULE_FILE),
            QStringLiteral(NORVEXA_ENGINE_MODULE_INSTALLED_DIR),
            QStringLiteral(NORVEXA_ENGINE_MODULE_BUILD_DIR)};
}

QStringList ModuleCandidates(const QString& applicationDir, const ModuleLayout& layout) {
    if (layout.fileName.isEmpty()) {
        return {};
    }
    QStringList candidates;
    if (!applicationDir.isEmpty()) {
        // cleanPath folds the relative part, so an installed directory that climbs up with ".."
        // becomes a plain absolute path.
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
        if (QFileInfo(candidate).isFile()) {
            return candidate;
        }
    }
    return {};
}
