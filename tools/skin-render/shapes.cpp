#include "shapes.h"

#include <QPainterPathStroker>
#include <QTransform>
#include <cmath>
#include <numbers>

namespace {

QPointF Polar(const QPointF& centre, qreal radius, qreal degrees) {
    const qreal radians = degrees * std::numbers::pi / 180.0;
    return centre + QPointF(radius * std::cos(radians), radius * std::sin(radians));
}

// Scales a path uniformly so that it fits the box, centred in it.
QPainterPath FitInto(const QPainterPath& path, const QRectF& box) {
    const QRectF bounds = path.boundingRect();
    const qreal scale = std::min(box.width() / bounds.width(), box.height() / bounds.height());
    QTransform fit;
    fit.translate(box.center().x(), box.center().y());
    fit.scale(scale, scale);
    fit.translate(-bounds.center().x(), -bounds.center().y());
    return fit.map(path);
}

QPainterPath Stroked(const QPainterPath& line, qreal width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line);
}

// One cup of the handset, in a frame whose x runs outward from the bend's centre: round where it
// meets the face (inner end), nearly square where it is flush with the handle's back.
QPainterPath Cup(qreal innerEnd, qreal outerEnd, qreal halfWidth) {
    const qreal round = halfWidth * 0.85;
    const qreal corner = 6;
    QPainterPath cup;
    cup.moveTo(innerEnd + round, -halfWidth);
    cup.lineTo(outerEnd - corner, -halfWidth);
    cup.quadTo(outerEnd, -halfWidth, outerEnd, -halfWidth + corner);
    cup.lineTo(outerEnd, halfWidth - corner);
    cup.quadTo(outerEnd, halfWidth, outerEnd - corner, halfWidth);
    cup.lineTo(innerEnd + round, halfWidth);
    cup.quadTo(innerEnd, halfWidth, innerEnd, halfWidth - round);
    cup.lineTo(innerEnd, -halfWidth + round);
    cup.quadTo(innerEnd, -halfWidth, innerEnd + round, -halfWidth);
    cup.closeSubpath();
    return cup;
}

}  // namespace

QPainterPath RoundedRect(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath HandsetGlyph(const QRectF& box, qreal turnDegrees) {
    // Drawn in a 100-unit frame: a handle bent round a centre up right, with a cup at each end
    // that faces the centre, as a handset held to the face.
    const QPointF centre(74, 26);
    const qreal outer = 63;
    const qreal inner = 44;
    const qreal from = 84;
    const qreal to = 186;

    QPainterPath handle;
    handle.moveTo(Polar(centre, outer, from));
    for (qreal degrees = from; degrees <= to; degrees += 2) {
        handle.lineTo(Polar(centre, outer, degrees));
    }
    for (qreal degrees = to; degrees >= from; degrees -= 2) {
        handle.lineTo(Polar(centre, inner, degrees));
    }
    handle.closeSubpath();

    QPainterPath glyph = handle;
    for (const qreal cupAngle : {from + 10, to - 10}) {
        QTransform place;
        place.translate(centre.x(), centre.y());
        place.rotate(cupAngle);
        glyph = glyph.united(place.map(Cup(inner - 14, outer, 13)));
    }

    QTransform turn;
    turn.translate(50, 50);
    turn.rotate(turnDegrees);
    turn.translate(-50, -50);
    return FitInto(turn.map(glyph.simplified()), box);
}

QPainterPath StarGlyph(const QPointF& centre, qreal radius, qreal spokeWidth) {
    QPainterPath spokes;
    for (const qreal degrees : {90.0, 30.0, -30.0}) {
        spokes.moveTo(Polar(centre, radius, degrees));
        spokes.lineTo(Polar(centre, radius, degrees + 180));
    }
    return Stroked(spokes, spokeWidth).simplified();
}

QPainterPath MicrophoneGlyph(const QRectF& box) {
    // 10 x 14 design frame.
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(3, 0, 4, 8.4), 2, 2);
    QPainterPath holder;
    holder.moveTo(1, 5.6);
    holder.arcTo(QRectF(1, 1.6, 8, 8), 180, 180);
    holder.moveTo(5, 9.6);
    holder.lineTo(5, 12.4);
    holder.moveTo(2.8, 12.6);
    holder.lineTo(7.2, 12.6);
    return FitInto(capsule.united(Stroked(holder, 1.3)).simplified(), box);
}

QPainterPath SpeakerGlyph(const QRectF& box) {
    // 14 x 12 design frame.
    QPainterPath cone;
    cone.moveTo(0, 4);
    cone.lineTo(2.6, 4);
    cone.lineTo(6, 1);
    cone.lineTo(6, 11);
    cone.lineTo(2.6, 8);
    cone.lineTo(0, 8);
    cone.closeSubpath();
    QPainterPath waves;
    waves.arcMoveTo(QRectF(4.6, 3.4, 5.2, 5.2), 45);
    waves.arcTo(QRectF(4.6, 3.4, 5.2, 5.2), 45, -90);
    waves.arcMoveTo(QRectF(3.2, 0.8, 10.4, 10.4), 48);
    waves.arcTo(QRectF(3.2, 0.8, 10.4, 10.4), 48, -96);
    return FitInto(cone.united(Stroked(waves, 1.2)).simplified(), box);
}
