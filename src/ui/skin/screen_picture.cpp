/*
 * Reads the standard density when constructed and the double density only on the first request for
 * a high ratio.
 */
#include "ui/skin/screen_picture.h"

#include <utility>

ScreenPicture::ScreenPicture(Reader read)
    : read_(std::move(read)), standard_(read_(PictureDensity::Standard)) {}

const QImage& ScreenPicture::ForRatio(qreal devicePixelRatio) const {
    // A null standard means no picture, so no double is ever read.
    if (standard_.isNull() || DensityForRatio(devicePixelRatio) == PictureDensity::Standard) {
        return standard_;
    }
    if (!double_) {
        double_ = read_(PictureDensity::Double);
    }
    return *double_;
}
