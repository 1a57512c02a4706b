#pragma once

#include <QImage>

// The application icon: a white handset on a rounded tile, square, with transparency.
QImage ApplicationIcon(int size);
