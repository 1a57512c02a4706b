/*
 * Drawing pieces shared by the skin's pictures: the handset body, the screen, the wordmark and
 * engraved name, the signal bars, the divider and the recessed wells, plus the key painter and its
 * colour sets. Every key goes through DrawKey. It fills the shape with a top-to-bottom gradient,
 * or a darker one when pressed, adds a gloss or a sink shadow clipped to the shape, and strokes
 * the outline. DrawKeyText and DrawKeyGlyph then shift their contents down one pixel when pressed,
 * so labels move with the key. Each routine paints onto the caller's painter. DrawKey saves and
 * restores around its clip and PunchHole around its composition mode, but the pen, brush and font
 * set elsewhere are left as last set.
 */
#include "parts.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include "palette.h"
#include "shapes.h"

namespace {

// Takes the colour by value, so the palette constants stay unchanged.
QColor WithAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

// The one-pixel downward shift shared by key text, glyphs and the window-key marks.
QPointF PressOffset(bool pressed) {
    return pressed ? QPointF(0, 1) : QPointF(0, 0);
}

}  // namespace

QFont UiFont(qreal pixelSize, int weight, bool condensed) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // The size is rounded to whole pixels, so FunctionKey's 10.5 becomes 11.
    font.setPixelSize(qRound(pixelSize));
    // Callers pass QFont::Bold or QFont::Normal, which the cast maps straight back.
    font.setWeight(static_cast<QFont::Weight>(weight));
    if (condensed) {
        font.setStretch(QFont::Condensed);
    }
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void DrawBody(QPainter& painter, const QRectF& outline, qreal radius) {
    // The edge colour fills the whole outline first, and the shell inset by 1.5 leaves a 1.5 px
    // dark rim showing.
    painter.fillPath(RoundedRect(outline, radius), palette::kBodyEdge);

    const QRectF shell = outline.adjusted(1.5, 1.5, -1.5, -1.5);
    // The radius shrinks by the inset so the corners stay concentric: 40 becomes 38.5.
    const QPainterPath shellPath = RoundedRect(shell, radius - 1.5);
    QLinearGradient shade(shell.topLeft(), shell.bottomLeft());
    shade.setColorAt(0, palette::kBodyTop);
    shade.setColorAt(1, palette::kBodyBottom);
    painter.fillPath(shellPath, shade);

    // Light from the left, shadow to the right: the sides read as rounded.
    QLinearGradient sheen(shell.topLeft(), shell.topRight());
    // White fades out by 18% of the width and black starts after 80%, leaving the middle
    // untouched.
    sheen.setColorAt(0.0, QColor(255, 255, 255, 26));
    sheen.setColorAt(0.18, QColor(255, 255, 255, 0));
    sheen.setColorAt(0.80, QColor(0, 0, 0, 0));
    sheen.setColorAt(1.0, QColor(0, 0, 0, 46));
    painter.fillPath(shellPath, sheen);

    QLinearGradient rim(shell.topLeft(), shell.bottomLeft());
    rim.setColorAt(0, QColor(255, 255, 255, 90));
    rim.setColorAt(0.3, QColor(255, 255, 255, 26));
    rim.setColorAt(1, QColor(255, 255, 255, 12));
    // The rim stroke is inset a further 0.6 with radius − 2, and is brightest at the top edge.
    painter.strokePath(RoundedRect(shell.adjusted(0.6, 0.6, -0.6, -0.6), radius - 2),
                       QPen(QBrush(rim), 1.2));
}

void PunchHole(QPainter& painter, const QRectF& slot) {
    // Half the height as radius gives pill ends: a 13 × 5 slot gets radius 2.5.
    const QPainterPath hole = RoundedRect(slot, slot.height() / 2);
    // The dark ring is stroked before clearing, so its outer half survives around the hole.
    painter.strokePath(hole, QPen(QColor(0, 0, 0, 140), 2.4));
    painter.save();
    // Clear makes the hole's pixels fully transparent, whatever lies beneath.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillPath(hole, Qt::black);
    painter.restore();
}

void DrawScreen(QPainter& painter, const QRectF& glass, qreal radius) {
    // The bezel: a dark lip with a faint light edge below, so the glass sits in the body.
    painter.fillPath(RoundedRect(glass.adjusted(-2.5, -2.5, 2.5, 3.5), radius + 2.5),
                     QColor(255, 255, 255, 22));
    painter.fillPath(RoundedRect(glass.adjusted(-2.5, -2.5, 2.5, 2.5), radius + 2.5),
                     palette::kScreenBezel);

    const QPainterPath glassPath = RoundedRect(glass, radius);
    QLinearGradient depth(glass.topLeft(), glass.bottomLeft());
    depth.setColorAt(0, palette::kScreenTop);
    depth.setColorAt(1, palette::kScreenBottom);
    painter.fillPath(glassPath, depth);

    // A cool glow behind the display's upper half.
    QRadialGradient glow(QPointF(glass.center().x(), glass.top() + glass.height() * 0.3),
                         glass.width() * 0.6);
    glow.setColorAt(0, WithAlpha(palette::kAccent, 26));
    glow.setColorAt(1, WithAlpha(palette::kAccent, 0));
    painter.fillPath(glassPath, glow);

    // Reflection on the glass: a soft band across the top.
    QPainterPath reflection;
    reflection.moveTo(glass.topLeft());
    reflection.lineTo(glass.topRight());
    reflection.lineTo(glass.right(), glass.top() + glass.height() * 0.18);
    // The band runs across the top, down the right side to 18%, then curves to the left side at
    // 42%.
    reflection.cubicTo(glass.center().x() + 40, glass.top() + glass.height() * 0.30,
                       glass.center().x() - 60, glass.top() + glass.height() * 0.24, glass.left(),
                       glass.top() + glass.height() * 0.42);
    reflection.closeSubpath();
    QLinearGradient fade(glass.topLeft(),
                         QPointF(glass.left(), glass.top() + glass.height() * 0.4));
    fade.setColorAt(0, QColor(255, 255, 255, 20));
    fade.setColorAt(1, QColor(255, 255, 255, 0));
    // Intersecting with the glass gives the reflection the screen's rounded corners.
    painter.fillPath(reflection.intersected(glassPath), fade);

    painter.strokePath(glassPath, QPen(QColor(255, 255, 255, 16), 1));
}

void DrawWordmark(QPainter& painter, const QRectF& area) {
    const QFont nameFont = UiFont(13, QFont::Bold);
    const QFont tagFont = UiFont(11, QFont::Normal);
    QFont spaced = nameFont;
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
    const QString name = QStringLiteral("NORVEXA");
    const QString tag = QStringLiteral("softphone");

    // The badge is a circle 3 px smaller than the area's height. Badge, a gap of 6, the spaced
    // name, 5 px and the tag are centred as one run.
    const qreal badge = area.height() - 3;
    const qreal gap = 6;
    const qreal nameWidth = QFontMetricsF(spaced).horizontalAdvance(name);
    const qreal tagWidth = QFontMetricsF(tagFont).horizontalAdvance(tag);
    const qreal total = badge + gap + nameWidth + 5 + tagWidth;
    qreal x = area.center().x() - total / 2;

    const QRectF badgeRect(x, area.center().y() - badge / 2, badge, badge);
    QLinearGradient badgeFill(badgeRect.topLeft(), badgeRect.bottomRight());
    badgeFill.setColorAt(0, palette::kAccent);
    badgeFill.setColorAt(1, palette::kLoginBottom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(badgeFill);
    painter.drawEllipse(badgeRect);
    painter.fillPath(HandsetGlyph(badgeRect.adjusted(4, 4, -4, -4)), Qt::white);
    x += badge + gap;

    // The unspaced name font gives the cap height, and both texts share this baseline.
    const qreal baseline = area.center().y() + QFontMetricsF(nameFont).capHeight() / 2;
    painter.setFont(spaced);
    painter.setPen(palette::kTextOnDark);
    painter.drawText(QPointF(x, baseline), name);
    x += nameWidth + 5;
    painter.setFont(tagFont);
    painter.setPen(palette::kAccent);
    painter.drawText(QPointF(x, baseline), tag);
}

void DrawEngravedName(QPainter& painter, const QRectF& band) {
    // Drawn twice: a dark copy 1 px up, then a faint light copy in place, so the name reads as cut
    // into the body.
    QFont font = UiFont(9, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0, 110));
    painter.drawText(band.translated(0, -1), Qt::AlignCenter, QStringLiteral("NORVEXA"));
    painter.setPen(QColor(255, 255, 255, 40));
    painter.drawText(band, Qt::AlignCenter, QStringLiteral("NORVEXA"));
}

void DrawSignalBars(QPainter& painter, const QRectF& area) {
    const int bars = 4;
    const qreal step = area.width() / bars;
    for (int i = 0; i < bars; ++i) {
        // Bar i is (i+1)/4 of the height. In the handset's 13 × 10 area the bars are 2.05 wide and
        // 2.5, 5, 7.5 and 10 tall, at alpha 140, 170, 200 and 230.
        const qreal height = area.height() * (i + 1) / bars;
        const QRectF bar(area.left() + i * step, area.bottom() - height, step - 1.2, height);
        painter.fillPath(RoundedRect(bar, 0.6), WithAlpha(palette::kAccent, 140 + i * 30));
    }
}

void DrawDivider(QPainter& painter, qreal y, qreal left, qreal right) {
    // A 1 px line that fades from transparent at both ends to alpha 110 in the middle.
    QLinearGradient line(QPointF(left, y), QPointF(right, y));
    line.setColorAt(0, WithAlpha(palette::kAccent, 0));
    line.setColorAt(0.5, WithAlpha(palette::kAccent, 110));
    line.setColorAt(1, WithAlpha(palette::kAccent, 0));
    painter.fillRect(QRectF(left, y, right - left, 1), line);
}

void DrawFieldWell(QPainter& painter, const QRectF& field) {
    const QRectF well = field.adjusted(-2, -2, 2, 2);
    painter.fillPath(RoundedRect(well.adjusted(0, 0, 0, 1), 5), QColor(255, 255, 255, 30));
    painter.fillPath(RoundedRect(well, 5), QColor(0x03, 0x05, 0x08));
    const QRectF face = well.adjusted(1, 1, -1, -1);
    QLinearGradient inset(face.topLeft(), face.bottomLeft());
    inset.setColorAt(0, palette::kNumberField.darker(112));
    inset.setColorAt(0.25, palette::kNumberField);
    inset.setColorAt(1, palette::kNumberField);
    painter.fillPath(RoundedRect(face, 4), inset);
}

// The same light-edge, dark-border pattern as the field well, with a dark graded floor inside.
void DrawRecess(QPainter& painter, const QRectF& area, qreal radius) {
    painter.fillPath(RoundedRect(area.adjusted(0, 0, 0, 1), radius), QColor(255, 255, 255, 24));
    painter.fillPath(RoundedRect(area, radius), QColor(0x05, 0x07, 0x0a));
    const QRectF inner = area.adjusted(1, 1, -1, -1);
    QLinearGradient floor(inner.topLeft(), inner.bottomLeft());
    floor.setColorAt(0, QColor(0x0b, 0x10, 0x16));
    floor.setColorAt(1, QColor(0x12, 0x18, 0x20));
    painter.fillPath(RoundedRect(inner, radius - 1), floor);
}

KeyColours FunctionKeyColours() {
    // Fields in order: top, bottom, text.
    return {palette::kFunctionTop, palette::kFunctionBottom, palette::kTextOnDark};
}
KeyColours KeypadKeyColours() {
    return {palette::kKeyTop, palette::kKeyBottom, palette::kKeyDigit};
}
KeyColours CallKeyColours() {
    return {palette::kCallTop, palette::kCallBottom, Qt::white};
}
KeyColours EndKeyColours() {
    return {palette::kEndTop, palette::kEndBottom, Qt::white};
}
KeyColours LoginKeyColours() {
    return {palette::kLoginTop, palette::kLoginBottom, Qt::white};
}
KeyColours LogoffKeyColours() {
    return {palette::kLogoffTop, palette::kLogoffBottom, Qt::white};
}
KeyColours GlassKeyColours() {
    return {QColor(0x26, 0x39, 0x4c), QColor(0x16, 0x24, 0x32), palette::kTextOnDark};
}
KeyColours CloseKeyColours() {
    return {QColor(0xd8, 0x50, 0x4a), QColor(0xa8, 0x2e, 0x29), Qt::white};
}

void DrawKey(QPainter& painter, const QPainterPath& shape, const KeyColours& colours,
             bool pressed) {
    const QRectF bounds = shape.boundingRect();
    // Only an up key casts the 1.2 px drop shadow. Its absence makes a pressed key read as sunk.
    if (!pressed) {
        painter.fillPath(shape.translated(0, 1.2), QColor(0, 0, 0, 110));
    }

    QLinearGradient fill(bounds.topLeft(), bounds.bottomLeft());
    if (pressed) {
        // Pressed ignores the top colour and darkens the bottom colour at both ends.
        fill.setColorAt(0, colours.bottom.darker(125));
        fill.setColorAt(1, colours.bottom.darker(108));
    } else {
        fill.setColorAt(0, colours.top);
        fill.setColorAt(1, colours.bottom);
    }
    painter.fillPath(shape, fill);

    painter.save();
    // The clip keeps the rectangular gloss or sink fill inside the key's shape.
    painter.setClipPath(shape);
    if (pressed) {
        // Shadow under the upper edge: the key is pushed into the body.
        QLinearGradient sink(bounds.topLeft(), QPointF(bounds.left(), bounds.top() + 5));
        sink.setColorAt(0, QColor(0, 0, 0, 110));
        sink.setColorAt(1, QColor(0, 0, 0, 0));
        painter.fillRect(bounds, sink);
    } else {
        QLinearGradient gloss(bounds.topLeft(), QPointF(bounds.left(), bounds.center().y()));
        gloss.setColorAt(0, QColor(255, 255, 255, 70));
        gloss.setColorAt(1, QColor(255, 255, 255, 0));
        painter.fillRect(QRectF(bounds.topLeft(), QSizeF(bounds.width(), bounds.height() / 2)),
                         gloss);
    }
    painter.restore();

    // The outline is darker when pressed: alpha 170 against 130.
    painter.strokePath(shape, QPen(QColor(0, 0, 0, pressed ? 170 : 130), 1));
}

void DrawKeyText(QPainter& painter, const QRectF& area, const QString& text, const QFont& font,
                 const QColor& colour, bool pressed) {
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(area.translated(PressOffset(pressed)), Qt::AlignCenter, text);
}

void DrawKeyGlyph(QPainter& painter, const QPainterPath& glyph, const QColor& colour,
                  bool pressed) {
    painter.fillPath(glyph.translated(PressOffset(pressed)), colour);
}

void DrawTextKey(QPainter& painter, const QRectF& keyRect, qreal radius, const QString& text,
                 qreal fontSize, const KeyColours& colours, bool pressed) {
    DrawKey(painter, RoundedRect(keyRect, radius), colours, pressed);
    // Labels use the condensed bold UI font, centred in the key rectangle.
    DrawKeyText(painter, keyRect, text, UiFont(fontSize, QFont::Bold, true), colours.text, pressed);
}

void DrawWindowKey(QPainter& painter, const QRectF& keyRect, const KeyColours& colours, bool cross,
                   bool pressed) {
    DrawKey(painter, RoundedRect(keyRect, 4), colours, pressed);
    painter.setPen(QPen(colours.text, 1.5, Qt::SolidLine, Qt::RoundCap));
    // The mark moves with the press. The cross has diagonals 2.6 px each way from the centre; the
    // minimise bar is 6.4 px wide, 1.5 px below the centre.
    const QPointF c = keyRect.center() + PressOffset(pressed);
    if (cross) {
        painter.drawLine(c + QPointF(-2.6, -2.6), c + QPointF(2.6, 2.6));
        painter.drawLine(c + QPointF(-2.6, 2.6), c + QPointF(2.6, -2.6));
    } else {
        painter.drawLine(c + QPointF(-3.2, 1.5), c + QPointF(3.2, 1.5));
    }
}
