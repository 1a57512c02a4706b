#pragma once

#include <QIcon>
#include <QImage>

#include "ui/skin/picture_names.h"

// The dialer's pictures, compiled into the program and looked up by what they show. A picture
// the skin does not have (the pressed face of a button drawn without one) gives a null image,
// which callers treat as "no face".
QImage LoadSkinPicture(SkinPicture picture);
QImage LoadButtonFace(ButtonFace face, FaceState state);

// The application icon, in every size drawn for it.
QIcon LoadApplicationIcon();
