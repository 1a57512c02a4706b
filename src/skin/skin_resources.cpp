#include "skin/skin_resources.h"

#include <QFile>
#include <QImageReader>

namespace {

// The pictures are compiled in from resources/skin.qrc, whose objects the build links into every
// program that uses the core library, so they are registered before main() runs.
// The reader would load every image plugin to ask whether it reads PNG better than Qt itself.
QImage LoadPicture(const QString& path) {
    // A face the skin does not have is no fault: the reader would warn about it.
    if (!QFile::exists(path)) {
        return {};
    }
    QImageReader reader(path, "PNG");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// Picture files are stored under their upper-case names.
QString PicturePath(const QString& name) {
    return QStringLiteral(":/skin/%1.png").arg(name.toUpper());
}

}  // namespace

QImage LoadSkinBitmap(int id) {
    return LoadPicture(PicturePath(QString::number(id)));
}

QImage LoadNamedBitmap(const QString& name) {
    if (name.isEmpty() || name.contains(u'/')) {
        return {};
    }
    return LoadPicture(PicturePath(name));
}

QIcon LoadApplicationIcon() {
    QIcon icon;
    for (const int size : {32, 256}) {
        icon.addPixmap(QPixmap::fromImage(
            LoadPicture(QStringLiteral(":/icons/norvexa-softphone-%1.png").arg(size))));
    }
    return icon;
}
