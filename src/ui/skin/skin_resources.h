#pragma once

#include <QIcon>
#include <QImage>

#include "ui/skin/picture_names.h"

// How many picture pixels a window pixel takes. The skin is drawn for ordinary screens and again
// at twice the density for screens that show a window pixel with two or more device pixels.
enum class PictureDensity { Standard, Double };

// The density for a screen of this device pixel ratio. A screen between the two (1.5, say) takes
// the double pictures: scaled down they stay sharper than standard ones scaled up.
PictureDensity DensityForRatio(qreal devicePixelRatio);

// The dialer's pictures, compiled into the program and looked up by what they show. A picture
// the skin does not have (the pressed face of a button drawn without one) gives a null image,
// which callers treat as "no face". A double-density picture carries a device pixel ratio of 2,
// so it is drawn over the same window pixels as the standard one and its
// deviceIndependentSize() is the standard one's size; where the skin has no double picture the
// standard one stands in.
QImage LoadSkinPicture(SkinPicture picture, PictureDensity density = PictureDensity::Standard);
QImage LoadButtonFace(ButtonFace face, FaceState state,
                      PictureDensity density = PictureDensity::Standard);

// The application icon, in every size drawn for it.
QIcon LoadApplicationIcon();
