#pragma once

#include <QImage>
#include <QRgb>
#include <QString>

// Turning drawn (anti-aliased, transparent) art into the 24-bit key-coloured pictures the dialer
// loads.

// Pixels at least half covered become opaque in their own colour; the rest become the key colour.
// A window outline is one bit deep, so a half-covered pixel is either in or out; blending it with
// the key colour would leave a pink fringe on the desktop.
QImage FlattenOnKey(const QImage& art, QRgb key);

// Flattens art drawn at a whole multiple of `outline`'s size inside the outline that picture
// already has: a pixel whose standard pixel is the key colour takes the key colour; every other
// pixel is opaque, its art blended over the standard pixel's colour, so an edge pixel the art
// covers only in part still shows the colour the standard picture gives it.
QImage FlattenWithinOutline(const QImage& art, const QImage& outline, QRgb key);

// Like FlattenOnKey, for art whose surroundings are known (a slider over the skin): pixels covered
// at least `minAlpha` are blended over `backdrop` (same size), the others take the key colour.
QImage FlattenOverBackdrop(const QImage& art, const QImage& backdrop, QRgb key, int minAlpha);

// The colour to use inside a picture where the drawing happens to hit the key colour exactly:
// one step away, so it does not punch a hole.
QRgb AvoidKey(QRgb colour, QRgb key);

// Writes a 24-bit PNG; false on failure.
bool SavePicture(const QImage& picture, const QString& path);
