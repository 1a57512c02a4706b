#include "ui/skin/skin_region.h"

namespace {

// Adds the runs of one row that are not the key colour.
void AddRowRuns(const QRgb* row, int width, int y, QRgb key, QRegion& region) {
    int x = 0;
    while (x < width) {
        while (x < width && row[x] == key) {
            ++x;
        }
        const int start = x;
        while (x < width && row[x] != key) {
            ++x;
        }
        if (x > start) {
            region += QRect(start, y, x - start, 1);
        }
    }
}

}  // namespace

QRegion SkinRegion(const QImage& skin) {
    if (skin.isNull()) {
        return {};
    }
    // Colours only: the skins are opaque, and an alpha channel must not split a colour in two.
    const QImage pixels = skin.convertToFormat(QImage::Format_RGB32);
    const auto key = reinterpret_cast<const QRgb*>(pixels.constScanLine(0))[0];
    QRegion region;
    for (int y = 0; y < pixels.height(); ++y) {
        AddRowRuns(reinterpret_cast<const QRgb*>(pixels.constScanLine(y)), pixels.width(), y, key,
                   region);
    }
    return region;
}

QPoint CentredTopLeft(const QSize& screen, const QSize& window) {
    return {screen.width() / 2 - window.width() / 2, screen.height() / 2 - window.height() / 2};
}
