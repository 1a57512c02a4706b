#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QSize>

// The outline of a skinned window: every pixel whose colour differs from the skin's top-left
// pixel (the key colour), gathered row by row into runs. Key-coloured pixels anywhere, also
// inside the picture, lie outside. A null picture has no outline.
QRegion SkinRegion(const QImage& skin);

// Where a window of `window` size stands when centred on a screen of `screen` size; each half is
// an integer division truncated toward zero, so 288 x 547 on 1366 x 768 stands at 539, 111.
QPoint CentredTopLeft(const QSize& screen, const QSize& window);
