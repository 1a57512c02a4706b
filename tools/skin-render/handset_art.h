#pragma once

#include <QRect>
#include <QString>
#include <vector>

#include "skin_art.h"

// The main window: a handset of 288 x 547 pixels, with every face of its buttons.
SkinArt HandsetArt();

// Faces of buttons that sit outside the handset's outline: drawn on plain body colour.
std::vector<SkinArt> LooseButtonArt();

// Where the window's layout places the control with this id.
QRect HandsetControlRect(int id);
