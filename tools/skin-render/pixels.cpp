/*
 * Converts anti-aliased ARGB art into opaque RGB32 pictures in which the key colour marks holes.
 * Each flattening function visits every pixel and decides, from its alpha or from a standard
 * outline, whether the pixel becomes the key colour. Any other pixel is made opaque, blended over
 * a known colour where one exists, and moved off the key by AvoidKey. SavePicture then stores the
 * result as a 24-bit PNG.
 */
#include "pixels.h"

namespace {

// Alpha is forced to 255, so two colours compare by their RGB values alone.
QRgb Opaque(QRgb colour) {
    return qRgb(qRed(colour), qGreen(colour), qBlue(colour));
}

QRgb Blend(QRgb over, QRgb under) {
    const int a = qAlpha(over);
    // This is a rounded integer blend. For example, a = 128 with top 255 and bottom 0 gives (32640
    // + 0 + 127) / 255 = 128.
    const auto mix = [a](int top, int bottom) {
        return (top * a + bottom * (255 - a) + 127) / 255;
    };
    return qRgb(mix(qRed(over), qRed(under)), mix(qGreen(over), qGreen(under)),
                mix(qBlue(over), qBlue(under)));
}

}  // namespace

QRgb AvoidKey(QRgb colour, QRgb key) {
    if (Opaque(colour) != Opaque(key)) {
        return Opaque(colour);
    }
    // The colour's RGB equals the key's here, so flipping the low green bit makes it differ from
    // the key while changing it by one step.
    return qRgb(qRed(colour), qGreen(colour) ^ 1, qBlue(colour));
}

QImage FlattenOnKey(const QImage& art, QRgb key) {
    const QImage straight = art.convertToFormat(QImage::Format_ARGB32);
    QImage out(straight.size(), QImage::Format_RGB32);
    for (int y = 0; y < straight.height(); ++y) {
        for (int x = 0; x < straight.width(); ++x) {
            const QRgb pixel = straight.pixel(x, y);
            out.setPixel(x, y, qAlpha(pixel) >= 128 ? AvoidKey(pixel, key) : key);
        }
    }
    return out;
}

QImage FlattenWithinOutline(const QImage& art, const QImage& outline, QRgb key) {
    const QImage straight = art.convertToFormat(QImage::Format_ARGB32);
    const QImage standard = outline.convertToFormat(QImage::Format_RGB32);
    // The art's width must be a whole multiple of the outline's width. For example, 400-wide art
    // over a 200-wide outline gives 2, so each outline pixel decides a 2×2 block.
    const int scale = straight.width() / standard.width();
    QImage out(straight.size(), QImage::Format_RGB32);
    for (int y = 0; y < straight.height(); ++y) {
        for (int x = 0; x < straight.width(); ++x) {
            const QRgb under = standard.pixel(x / scale, y / scale);
            out.setPixel(x, y,
                         Opaque(under) == Opaque(key)
                             ? key
                             : AvoidKey(Blend(straight.pixel(x, y), under), key));
        }
    }
    return out;
}

QImage FlattenOverBackdrop(const QImage& art, const QImage& backdrop, QRgb key, int minAlpha) {
    const QImage straight = art.convertToFormat(QImage::Format_ARGB32);
    QImage out(straight.size(), QImage::Format_RGB32);
    for (int y = 0; y < straight.height(); ++y) {
        for (int x = 0; x < straight.width(); ++x) {
            const QRgb pixel = straight.pixel(x, y);
            out.setPixel(x, y,
                         qAlpha(pixel) >= minAlpha
                             ? AvoidKey(Blend(pixel, backdrop.pixel(x, y)), key)
                             : key);
        }
    }
    return out;
}

bool SavePicture(const QImage& picture, const QString& path) {
    return picture.convertToFormat(QImage::Format_RGB888).save(path, "PNG");
}
