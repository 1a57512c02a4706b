/*
 * Draws one skin picture from its top-left corner at the screen's pixel ratio. The loader captures
 * the picture by value and is asked for whichever density ForRatio needs, and a null image is
 * skipped.
 */
#include "ui/skin/skin_picture_view.h"

#include <QPainter>

#include "ui/skin/skin_resources.h"

SkinPictureView::SkinPictureView(std::optional<SkinPicture> picture, QWidget* parent)
    : QWidget(parent) {
    if (picture) {
        picture_ = ScreenPicture(
            [shown = *picture](PictureDensity density) { return LoadSkinPicture(shown, density); });
    }
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SkinPictureView::paintEvent(QPaintEvent*) {
    const QImage& shown = picture_.ForRatio(devicePixelRatioF());
    if (!shown.isNull()) {
        QPainter(this).drawImage(0, 0, shown);
    }
}
