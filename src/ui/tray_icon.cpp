#include "ui/tray_icon.h"

#include <QPainter>
#include <QSystemTrayIcon>
#include <QWidget>

#include "platform/ui/app_identity.h"
#include "ui/skin/skin_resources.h"

namespace {

// Trays draw their icons from 16 to 48 pixels, twice that on a HiDPI screen.
constexpr int kTraySizes[] = {16, 22, 24, 32, 48, 64, 96};
const QColor kRegisteredMark(0x2E, 0xB8, 0x4B);

QImage Greyed(const QImage& picture) {
    QImage grey = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int level = qGray(line[x]);
            line[x] = qRgba(level, level, level, qAlpha(line[x]) / 2);
        }
    }
    return grey;
}

QImage WithRegisteredMark(const QImage& picture) {
    QImage marked = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&marked);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal diameter = marked.width() * 0.45;
    const QRectF mark(marked.width() - diameter, marked.height() - diameter, diameter, diameter);
    const qreal ring = qMax<qreal>(1.0, diameter / 8);
    painter.setPen(QPen(Qt::white, ring));
    painter.setBrush(kRegisteredMark);
    // The white ring drawn whole inside the picture.
    painter.drawEllipse(mark.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
    return marked;
}

}  // namespace

QIcon TrayPicture(bool registered) {
    const QIcon application = LoadApplicationIcon();
    QIcon tray;
    for (const int size : kTraySizes) {
        // At a pixel ratio of one, so that the mark is drawn in the picture's own pixels.
        const QImage picture = application.pixmap(QSize(size, size), 1.0).toImage();
        tray.addPixmap(
            QPixmap::fromImage(registered ? WithRegisteredMark(picture) : Greyed(picture)));
    }
    return tray;
}

TrayIcon::TrayIcon(QWidget& window)
    : QObject(&window), window_(window), icon_(new QSystemTrayIcon(this)) {
    icon_->setObjectName(QStringLiteral("trayIcon"));
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // The context-menu request is left to the tray, which has no menu to show.
                if (reason != QSystemTrayIcon::Context) {
                    BringWindowBack();
                }
            });
    ShowRegistered(false);
    UpdateToolTip();
    icon_->show();
}

void TrayIcon::ShowRegistered(bool registered) {
    icon_->setIcon(registered ? registered_ : notRegistered_);
}

void TrayIcon::ShowStatus(const QString& status) {
    status_ = status;
    UpdateToolTip();
}

void TrayIcon::UpdateToolTip() {
    const QString title = AppIdentity::kWindowTitle;
    icon_->setToolTip(status_.trimmed().isEmpty() ? title : title + QLatin1Char('\n') + status_);
}

void TrayIcon::BringWindowBack() {
    window_.showNormal();
    window_.raise();
    window_.activateWindow();
}
