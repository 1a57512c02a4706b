/*
 * Makes a skin picture's key colour see-through: the picture is flattened to opaque RGB32,
 * converted to premultiplied ARGB, and every pixel equal to the top-left pixel becomes 0, fully
 * transparent.
 */
#include "ui/skin/key_colour.h"

QImage WithKeyColourTransparent(const QImage& picture) {
    if (picture.isNull()) {
        return {};
    }
    // Colours only, all opaque; then the key colour's pixels let everything through.
    QImage result = picture.convertToFormat(QImage::Format_RGB32)
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // All pixels are opaque now, so comparing whole QRgb words compares colours only.
    const QRgb key = result.pixel(0, 0);
    for (int y = 0; y < result.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            if (row[x] == key) {
                row[x] = 0;
            }
        }
    }
    return result;
}
