#pragma once

#include <QImage>
#include <vector>

#include "named_picture.h"
#include "skin_art.h"

// The volume sliders' pictures, as the window's layout names them: each slider's channel at the
// size of its control and its thumb, 5 x 9. Black is their key colour; edges are
// blended with the handset skin they lie on, so they need no anti-aliasing against the key. The
// skin given is the handset's picture at the same density.
std::vector<NamedPicture> SliderPictures(const QImage& handsetSkin, Density density);
