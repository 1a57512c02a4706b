#pragma once

#include <QPainterPath>
#include <QRectF>

// Outlines used by the artwork. Glyphs are filled paths fitted into the box they are given.

QPainterPath RoundedRect(const QRectF& rect, qreal radius);

// A telephone handset: ear cup up left, mouth cup down right. `turnDegrees` turns it about the
// box's centre (135 lays it down as the hang-up sign).
QPainterPath HandsetGlyph(const QRectF& box, qreal turnDegrees = 0);

// A six-spoked star, for the keypad's star key.
QPainterPath StarGlyph(const QPointF& centre, qreal radius, qreal spokeWidth);

QPainterPath MicrophoneGlyph(const QRectF& box);
QPainterPath SpeakerGlyph(const QRectF& box);
