/*
 * Draws each dialer slider's channel and thumb and flattens them onto the slider key over the part
 * of the handset skin they cover. For every slider in DialerWindowSliders, the channel is drawn at
 * its control's size and blended over that region of the skin. The thumb is blended over the skin
 * with the channel already painted on it, sampled at the channel's middle. The pictures are
 * returned with their names for the caller to save.
 */
#include "slider_art.h"

#include <QLinearGradient>
#include <QPainter>

#include "handset_art.h"
#include "palette.h"
#include "pixels.h"
#include "shapes.h"
#include "skin_art.h"
#include "ui/main_layout.h"

namespace {

const QSize kThumbSize(5, 9);

// A wedge that grows to the right, as volume does, in a dark groove.
void PaintChannel(QPainter& painter, const QSize& size) {
    // Half-pixel offsets put the edges on pixel centres. The bottom leaves 1.5 px so the highlight
    // drawn one pixel lower still fits.
    const qreal right = size.width() - 0.5;
    const qreal bottom = size.height() - 1.5;
    QPainterPath wedge;
    wedge.moveTo(0.5, bottom);
    wedge.lineTo(right - 1.5, 1.0);
    wedge.quadTo(right, 0.6, right, 2.5);
    wedge.lineTo(right, bottom - 1);
    wedge.quadTo(right, bottom, right - 1.5, bottom);
    wedge.closeSubpath();
    // A faint white copy one pixel lower is drawn first. The dark wedge then covers all of it
    // except a lit lower rim.
    painter.fillPath(wedge.translated(0, 1), QColor(255, 255, 255, 40));
    painter.fillPath(wedge, QColor(0x06, 0x08, 0x0b));
    QLinearGradient level(QPointF(0, 0), QPointF(size.width(), 0));
    QColor dim = palette::kAccent;
    dim.setAlpha(40);
    level.setColorAt(0, dim);
    level.setColorAt(1, palette::kAccent);
    QTransform inset;
    inset.translate(1.5, 0.5);
    // The inset shrinks the wedge and shifts it, so the accent fill keeps a dark border. For
    // example, at size 40×10, right is 39.5 and bottom is 8.5, which gives an x scale of 36.5 /
    // 39.5 and a y scale of 7 / 8.5.
    inset.scale((right - 3.0) / right, (bottom - 1.5) / bottom);
    painter.fillPath(inset.map(wedge), level);
}

void PaintThumb(QPainter& painter) {
    // The thumb is drawn in window pixels at 5×9, inset half a pixel so its 0.8 px edge falls
    // inside.
    const QRectF body(0.5, 0.5, kThumbSize.width() - 1, kThumbSize.height() - 1);
    QLinearGradient shade(body.topLeft(), body.topRight());
    shade.setColorAt(0, QColor(0xff, 0xff, 0xff));
    shade.setColorAt(1, QColor(0xb4, 0xbe, 0xc8));
    painter.fillPath(RoundedRect(body, 1.8), shade);
    painter.strokePath(RoundedRect(body, 1.8), QPen(QColor(0x2a, 0x31, 0x39), 0.8));
}

}  // namespace

std::vector<NamedPicture> SliderPictures(const QImage& handsetSkin, Density density) {
    std::vector<NamedPicture> pictures;
    for (const SliderSpec& slider : DialerWindowSliders()) {
        const QRect place = HandsetControlRect(slider.id);
        // handsetSkin must be at the same density as this art, because the region is mapped with
        // AtDensity.
        const QImage underChannel = handsetSkin.copy(AtDensity(place, density));
        const QImage channelArt = DrawnArt(
            place.size(), density, [&](QPainter& painter) { PaintChannel(painter, place.size()); });
        pictures.push_back(
            {PictureName(slider.channel),
             FlattenOverBackdrop(channelArt, underChannel, palette::kSliderKey, 50)});

        // The thumb's edges are blended with what it mostly slides over: the channel's middle.
        QImage middle = underChannel.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        {
            QPainter painter(&middle);
            painter.drawImage(0, 0, channelArt);
        }
        // The thumb's backdrop is taken from the top of the channel at its horizontal middle. For
        // example, a 40-wide channel gives x = 20 and a 5×9 area, which is 10×18 at Double.
        const QRect under = AtDensity(QRect(QPoint(place.width() / 2, 0), kThumbSize), density);
        pictures.push_back({PictureName(slider.thumb),
                            FlattenOverBackdrop(DrawnArt(kThumbSize, density, PaintThumb),
                                                middle.copy(under), palette::kSliderKey, 60)});
    }
    return pictures;
}
