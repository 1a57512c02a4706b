#pragma once

#include <QImage>

// A picture drawn with its key colour, the colour of its top-left pixel, see-through: those
// pixels become fully transparent, every other pixel stays as it is and opaque. There is no way
// to name another key colour. A null picture stays null.
QImage WithKeyColourTransparent(const QImage& picture);
