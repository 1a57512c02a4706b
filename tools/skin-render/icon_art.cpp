/*
 * Paints the application icon at any square size by drawing in a 256-unit frame scaled to fit. The
 * picture is a rounded tile with a diagonal accent-to-blue fill, a gloss over its top half and a
 * dark outline, with a white handset glyph over a shadow 5 units below it.
 */
#include "icon_art.h"

#include <QLinearGradient>
#include <QPainter>

#include "palette.h"
#include "shapes.h"
#include "skin_art.h"

QImage ApplicationIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    PrepareArtPainter(painter);
    // Drawn in a 256-unit frame whatever the size, so every size is the same picture.
    painter.scale(size / 256.0, size / 256.0);

    const QRectF tile(12, 12, 232, 232);
    const QPainterPath tilePath = RoundedRect(tile, 52);
    QLinearGradient fill(tile.topLeft(), tile.bottomRight());
    fill.setColorAt(0, palette::kAccent);
    fill.setColorAt(1, palette::kLoginBottom);
    painter.fillPath(tilePath, fill);

    QLinearGradient gloss(tile.topLeft(), QPointF(tile.left(), tile.center().y()));
    gloss.setColorAt(0, QColor(255, 255, 255, 70));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    // Intersecting with a half-height rounded rectangle keeps the gloss to the upper half while it
    // follows the tile's corners.
    painter.fillPath(
        tilePath.intersected(RoundedRect(tile.adjusted(0, 0, 0, -tile.height() / 2), 52)), gloss);
    painter.strokePath(tilePath, QPen(QColor(0, 0, 0, 60), 3));

    const QPainterPath handset = HandsetGlyph(tile.adjusted(50, 50, -50, -50));
    // At 32 px the 5-unit shadow offset scales to 0.625 px.
    painter.fillPath(handset.translated(0, 5), QColor(0, 0, 0, 50));
    painter.fillPath(handset, Qt::white);
    return icon;
}
