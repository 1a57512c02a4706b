#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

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

// The window as designed, logged out, with every face up: the key-coloured skin picture.
QImage SkinImage(const SkinArt& skin);

// One face, up or pressed, as a 24-bit picture of its control's size.
QImage FacePicture(const SkinArt& skin, const FaceArt& face, bool pressed);

// Every face of the skin, written as <name>.png into the folder; false on the first failure.
bool WriteFaces(const SkinArt& skin, const QString& folder);

// A painter with the settings all artwork uses.
void PrepareArtPainter(QPainter& painter);
