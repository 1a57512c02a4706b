#include "ui/skin/skin_resources.h"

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

QString PicturePath(const QString& name) {
    return QStringLiteral(":/skin/%1.png").arg(name);
}

// The double-density pictures have the standard ones' names in a folder of their own.
QString DoublePicturePath(const QString& name) {
    return QStringLiteral(":/skin/2x/%1.png").arg(name);
}

QImage LoadNamed(const QString& name, PictureDensity density) {
    if (density == PictureDensity::Double) {
        QImage dense = LoadPicture(DoublePicturePath(name));
        if (!dense.isNull()) {
            dense.setDevicePixelRatio(2);
            return dense;
        }
    }
    return LoadPicture(PicturePath(name));
}

}  // namespace

PictureDensity DensityForRatio(qreal devicePixelRatio) {
    return devicePixelRatio > 1 ? PictureDensity::Double : PictureDensity::Standard;
}

QImage LoadSkinPicture(SkinPicture picture, PictureDensity density) {
    return LoadNamed(PictureName(picture), density);
}

QImage LoadButtonFace(ButtonFace face, FaceState state, PictureDensity density) {
    return LoadNamed(FaceName(face, state), density);
}

QIcon LoadApplicationIcon() {
    QIcon icon;
    for (const int size : {32, 256}) {
        icon.addPixmap(QPixmap::fromImage(
            LoadPicture(QStringLiteral(":/icons/norvexa-softphone-%1.png").arg(size))));
    }
    return icon;
}
