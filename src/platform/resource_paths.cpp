/*
 * Finds the sounds folder: the installed share folder if it holds ring.wav, otherwise the source
 * tree's folder as compiled in.
 */
#include "platform/resource_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString SoundsDirectory() {
    const QString installed = QCoreApplication::applicationDirPath() +
                              QStringLiteral("/../share/norvexa-softphone/sounds");
    if (QFileInfo(installed + QStringLiteral("/ring.wav")).exists()) {
        return QDir(installed).canonicalPath();
    }
    return QStringLiteral(NORVEXA_SOURCE_SOUNDS_DIR);
}
