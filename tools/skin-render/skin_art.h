#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

// How many picture pixels a window pixel takes: the skin is drawn for ordinary screens and again
// at twice the density for screens that show a window pixel with two device pixels each way.
enum class Density { Standard = 1, Double = 2 };

// A skinned window's artwork: the shell (body, display, decorations) and the button faces drawn
// on it. Every face is cut from the same composed picture, so faces that overlap (the handset's
// call keys overlap the LOGIN key's rectangle) continue each other's edges exactly.

// Which of the handset's two layouts a face belongs to; dialogs have only one.
enum class Layout { Both, LoggedOut, LoggedIn };

struct FaceArt {
    QString upName;    // picture name of the up face, or of a plain picture
    QString downName;  // pressed face; empty when the button has none
    QRect rect;        // where the control sits, in window pixels
    Layout layout = Layout::Both;
    // Draws the button in window coordinates, up or pressed.
    std::function<void(QPainter&, bool pressed)> paint;
};

struct SkinArt {
    QString name;  // picture name of the whole skin
    QSize size;
    std::function<void(QPainter&)> paintShell;
    std::vector<FaceArt> faces;
};

// The window as designed, logged out, with every face up: the key-coloured skin picture. At double
// density the outline is the standard picture's, each pixel of it four: the window's shape is cut
// in window pixels, so a finer outline would be clipped or show the key colour at its edge.
QImage SkinImage(const SkinArt& skin, Density density = Density::Standard);

// One face, up or pressed, as a 24-bit picture of its control's size times the density.
QImage FacePicture(const SkinArt& skin, const FaceArt& face, bool pressed,
                   Density density = Density::Standard);

// Every face of the skin, written as <name>.png into the folder; false on the first failure.
bool WriteFaces(const SkinArt& skin, const QString& folder, Density density = Density::Standard);

// Art of `size` window pixels at the density, painted in window pixels and with transparency; the
// picture comes back in plain pixels, so it combines unscaled with the others of its density.
QImage DrawnArt(const QSize& size, Density density, const std::function<void(QPainter&)>& paint);

// A rectangle in window pixels as the rectangle of picture pixels it covers at this density.
QRect AtDensity(const QRect& rect, Density density);

// A painter with the settings all artwork uses.
void PrepareArtPainter(QPainter& painter);
