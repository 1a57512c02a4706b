#pragma once

#include <QImage>
#include <vector>

#include "named_picture.h"

// The volume sliders: channels 1042 (microphone) and 1043 (speaker) at the size of their
// controls, thumbs 320 (microphone) and 319 (speaker), 5 x 9. Black is their key colour; edges are
// blended with the handset skin they lie on, so they need no anti-aliasing against the key.
std::vector<NamedPicture> SliderPictures(const QImage& handsetSkin);
