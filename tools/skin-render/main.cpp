// Renders every picture of the dialer's skin into the resources folder, at standard density and,
// in the skin folder's "2x" folder, at double density for HiDPI screens.
//
//   norvexa-skin-render <skin folder> <icon folder> [--preview <folder>]

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "dialog_art.h"
#include "handset_art.h"
#include "icon_art.h"
#include "palette.h"
#include "pixels.h"
#include "preview.h"
#include "slider_art.h"
#include "ui/skin/picture_names.h"

namespace {

// Reports the failing path and returns false, so the && chains in the callers stop at the first
// failed write.
bool Save(const QImage& picture, const QString& folder, const QString& name) {
    const QString path = folder + '/' + name + ".png";
    if (!SavePicture(picture, path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The windows take the top-left pixel as the key colour, so the drawing must leave it there.
bool KeyAtCorner(const QImage& picture, QRgb key, const QString& name) {
    // Compares against the key as fully opaque, so a corner that is left transparent or tinted
    // fails.
    if (picture.pixel(0, 0) != (key | 0xff000000u)) {
        std::fprintf(stderr, "picture %s does not start with its key colour\n", qPrintable(name));
        return false;
    }
    return true;
}

bool RenderHandset(const QString& folder, Density density) {
    const SkinArt handset = HandsetArt();
    const QImage skin = SkinImage(handset, density);
    // The enum's value is used as the pixel multiplier for the crops below.
    const int scale = static_cast<int>(density);
    // Top takes rows 0–439 and bottom takes 108 rows from 439, so the two overlap by one row. At a
    // scale of 2 these become 880 rows, and 216 rows from 878.
    bool ok = KeyAtCorner(skin, palette::kSkinKey, handset.name) &&
              Save(skin, folder, handset.name) &&
              Save(skin.copy(0, 0, skin.width(), 440 * scale), folder,
                   PictureName(SkinPicture::HandsetTop)) &&
              Save(skin.copy(0, 439 * scale, skin.width(), 108 * scale), folder,
                   PictureName(SkinPicture::HandsetBottom)) &&
              WriteFaces(handset, folder, density);
    // Once ok is false, the && skips the remaining loose buttons and sliders.
    for (const SkinArt& loose : LooseButtonArt()) {
        ok = ok && WriteFaces(loose, folder, density);
    }
    // The slider pictures are cut from the handset skin just rendered, at the same density.
    for (const NamedPicture& slider : SliderPictures(skin, density)) {
        ok = ok && KeyAtCorner(slider.picture, palette::kSliderKey, slider.name) &&
             Save(slider.picture, folder, slider.name);
    }
    return ok;
}

// Each dialog is checked, saved and has its faces written. After the first failure the rest are
// skipped.
bool RenderDialogs(const QString& folder, Density density) {
    bool ok = true;
    for (const SkinArt& dialog : DialogArt()) {
        const QImage skin = SkinImage(dialog, density);
        ok = ok && KeyAtCorner(skin, palette::kSkinKey, dialog.name) &&
             Save(skin, folder, dialog.name) && WriteFaces(dialog, folder, density);
    }
    return ok;
}

// The skin at standard density in the folder, and at double density in its "2x" folder, under
// the same names.
bool RenderSkin(const QString& folder) {
    // The "2x" folder is created up front, so the double-density pass can write into it.
    const QString doubleFolder = folder + QStringLiteral("/2x");
    if (!QDir().mkpath(doubleFolder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(doubleFolder));
        return false;
    }
    // Standard density goes first. A failure there stops the run before the 2x set is written.
    return RenderHandset(folder, Density::Standard) && RenderDialogs(folder, Density::Standard) &&
           RenderHandset(doubleFolder, Density::Double) &&
           RenderDialogs(doubleFolder, Density::Double);
}

bool RenderIcons(const QString& folder) {
    // Two fixed sizes, 32 and 256 px, each its own file.
    for (const int size : {32, 256}) {
        const QString path = QStringLiteral("%1/norvexa-softphone-%2.png").arg(folder).arg(size);
        if (!ApplicationIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

// The skin folder is passed along. Through main's && this runs only after RenderSkin succeeds.
bool RenderPreviews(const QString& skinFolder, const QString& folder) {
    return HandsetPreview(skinFolder).save(folder + "/handset-preview.png", "PNG") &&
           DialogPreview(skinFolder).save(folder + "/dialogs-preview.png", "PNG");
}

}  // namespace

int main(int argc, char** argv) {
    // Fonts need a GUI application, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Exactly four arguments with "--preview" third. Any count other than two or that form is a
    // usage error with status 2.
    const bool withPreview = args.size() == 4 && args[2] == QStringLiteral("--preview");
    if (args.size() != 2 && !withPreview) {
        std::fprintf(stderr,
                     "usage: norvexa-skin-render <skin folder> <icon folder> "
                     "[--preview <folder>]\n");
        return 2;
    }
    const QString skinFolder = args[0];
    const QString iconFolder = args[1];
    // Status 1 for output failures, kept apart from status 2 for usage.
    if (!QDir().mkpath(skinFolder) || !QDir().mkpath(iconFolder)) {
        std::fprintf(stderr, "cannot create the output folders\n");
        return 1;
    }
    // Icons render only after the skin succeeds, and previews only when asked for.
    const bool ok = RenderSkin(skinFolder) && RenderIcons(iconFolder) &&
                    (!withPreview || RenderPreviews(skinFolder, args[3]));
    return ok ? 0 : 1;
}
