#include "skin_art.h"

#include "palette.h"
#include "pixels.h"

namespace {

bool Shows(const FaceArt& face, Layout layout) {
    return face.layout == Layout::Both || face.layout == layout;
}

// The whole window in one layout, with at most one face pressed, flattened on the key colour.
QImage ComposeScene(const SkinArt& skin, Layout layout, const FaceArt* pressedFace) {
    QImage art(skin.size, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    QPainter painter(&art);
    PrepareArtPainter(painter);
    skin.paintShell(painter);
    for (const FaceArt& face : skin.faces) {
        if (Shows(face, layout)) {
            painter.save();
            face.paint(painter, &face == pressedFace);
            painter.restore();
        }
    }
    painter.end();
    return FlattenOnKey(art, palette::kSkinKey);
}

}  // namespace

void PrepareArtPainter(QPainter& painter) {
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
}

QImage SkinImage(const SkinArt& skin) {
    return ComposeScene(skin, Layout::LoggedOut, nullptr);
}

QImage FacePicture(const SkinArt& skin, const FaceArt& face, bool pressed) {
    const Layout layout = face.layout == Layout::Both ? Layout::LoggedOut : face.layout;
    return ComposeScene(skin, layout, pressed ? &face : nullptr).copy(face.rect);
}

bool WriteFaces(const SkinArt& skin, const QString& folder) {
    for (const FaceArt& face : skin.faces) {
        if (!SavePicture(FacePicture(skin, face, false), folder + '/' + face.upName + ".png")) {
            return false;
        }
        if (!face.downName.isEmpty() &&
            !SavePicture(FacePicture(skin, face, true), folder + '/' + face.downName + ".png")) {
            return false;
        }
    }
    return true;
}
