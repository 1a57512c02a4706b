/*
 * Renders a SkinArt into key-coloured pictures. DrawScene paints the shell and every face of one
 * layout as transparent art at the chosen density, and ComposeScene flattens that art on the skin
 * key. SkinImage returns the whole scene, while FacePicture cuts one face's rectangle out of it.
 * Because each face comes from a full scene, a pressed face is drawn among its neighbours in their
 * up state. Double density always follows a standard pass whose outline it reuses.
 */
#include "skin_art.h"

#include "palette.h"
#include "pixels.h"

namespace {

bool Shows(const FaceArt& face, Layout layout) {
    // A face marked Both appears in either layout.
    return face.layout == Layout::Both || face.layout == layout;
}

// The enum values are the scale factors: Standard is 1 and Double is 2.
int Scale(Density density) {
    return static_cast<int>(density);
}

// The whole window in one layout, with at most one face pressed, drawn with transparency.
QImage DrawScene(const SkinArt& skin, Layout layout, const FaceArt* pressedFace, Density density) {
    return DrawnArt(skin.size, density, [&](QPainter& painter) {
        skin.paintShell(painter);
        for (const FaceArt& face : skin.faces) {
            if (Shows(face, layout)) {
                // Saving and restoring keeps one face's pen, brush or transform from carrying over
                // into the next face.
                painter.save();
                // The pressed face is chosen by pointer identity, so only that element of faces is
                // drawn pressed.
                face.paint(painter, &face == pressedFace);
                painter.restore();
            }
        }
    });
}

// The scene flattened on the key colour; at double density inside the standard picture's outline.
QImage ComposeScene(const SkinArt& skin, Layout layout, const FaceArt* pressedFace,
                    Density density) {
    const QImage standard =
        FlattenOnKey(DrawScene(skin, layout, pressedFace, Density::Standard), palette::kSkinKey);
    if (density == Density::Standard) {
        return standard;
    }
    return FlattenWithinOutline(DrawScene(skin, layout, pressedFace, density), standard,
                                palette::kSkinKey);
}

}  // namespace

void PrepareArtPainter(QPainter& painter) {
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
}

QImage DrawnArt(const QSize& size, Density density, const std::function<void(QPainter&)>& paint) {
    QImage art(size * Scale(density), QImage::Format_ARGB32_Premultiplied);
    // The device pixel ratio lets paint work in window pixels. It is reset to 1 afterwards, so the
    // result combines pixel for pixel; for example, 100×50 at Double returns a 200×100 image.
    art.setDevicePixelRatio(Scale(density));
    art.fill(Qt::transparent);
    {
        QPainter painter(&art);
        PrepareArtPainter(painter);
        paint(painter);
    }
    art.setDevicePixelRatio(1);
    return art;
}

QRect AtDensity(const QRect& rect, Density density) {
    // For example, the rectangle (10, 20, 30×15) at Double becomes (20, 40, 60×30).
    return {rect.topLeft() * Scale(density), rect.size() * Scale(density)};
}

QImage SkinImage(const SkinArt& skin, Density density) {
    return ComposeScene(skin, Layout::LoggedOut, nullptr, density);
}

QImage FacePicture(const SkinArt& skin, const FaceArt& face, bool pressed, Density density) {
    // Faces common to both layouts are cut from the logged-out scene.
    const Layout layout = face.layout == Layout::Both ? Layout::LoggedOut : face.layout;
    return ComposeScene(skin, layout, pressed ? &face : nullptr, density)
        .copy(AtDensity(face.rect, density));
}

bool WriteFaces(const SkinArt& skin, const QString& folder, Density density) {
    for (const FaceArt& face : skin.faces) {
        if (!SavePicture(FacePicture(skin, face, false, density),
                         folder + '/' + face.upName + ".png")) {
            return false;
        }
        // A face with an empty downName writes only its up picture.
        if (!face.downName.isEmpty() && !SavePicture(FacePicture(skin, face, true, density),
                                                     folder + '/' + face.downName + ".png")) {
            return false;
        }
    }
    return true;
}
