#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

// The pieces every skin is built from: body, display glass, wells, keys and their labels.

QFont UiFont(qreal pixelSize, int weight = QFont::Normal, bool condensed = false);

// The graphite body with its rim light and a sheen that rounds its sides.
void DrawBody(QPainter& painter, const QRectF& outline, qreal radius);

// A small strap slot through the body: a hole in the window's outline.
void PunchHole(QPainter& painter, const QRectF& slot);

// The dark display glass set into the body.
void DrawScreen(QPainter& painter, const QRectF& glass, qreal radius);

// The product's name with its handset mark, centred in the area.
void DrawWordmark(QPainter& painter, const QRectF& area);

// The name pressed lightly into the body, centred in the band.
void DrawEngravedName(QPainter& painter, const QRectF& band);

void DrawSignalBars(QPainter& painter, const QRectF& area);

// A thin fading line across the display.
void DrawDivider(QPainter& painter, qreal y, qreal left, qreal right);

// A light field recessed into the glass, for an edit box at `field`.
void DrawFieldWell(QPainter& painter, const QRectF& field);

// A dark recess with a soft rim, for a list or the promotion banner.
void DrawRecess(QPainter& painter, const QRectF& area, qreal radius);

struct KeyColours {
    QColor top;
    QColor bottom;
    QColor text;
};

KeyColours FunctionKeyColours();
KeyColours KeypadKeyColours();
KeyColours CallKeyColours();
KeyColours EndKeyColours();
KeyColours LoginKeyColours();
KeyColours LogoffKeyColours();
KeyColours GlassKeyColours();
KeyColours CloseKeyColours();

// A key cap of any outline: gradient, gloss and edge when up; darker, sunk and without gloss
// when pressed.
void DrawKey(QPainter& painter, const QPainterPath& shape, const KeyColours& colours, bool pressed);

// Text centred in the area; pressed keys carry their label one pixel lower.
void DrawKeyText(QPainter& painter, const QRectF& area, const QString& text, const QFont& font,
                 const QColor& colour, bool pressed);

void DrawKeyGlyph(QPainter& painter, const QPainterPath& glyph, const QColor& colour, bool pressed);

// A key with a centred caption.
void DrawTextKey(QPainter& painter, const QRectF& keyRect, qreal radius, const QString& text,
                 qreal fontSize, const KeyColours& colours, bool pressed);

// The small minimise (a bar) and close (a cross) keys of a borderless window.
void DrawWindowKey(QPainter& painter, const QRectF& keyRect, const KeyColours& colours, bool cross,
                   bool pressed);
