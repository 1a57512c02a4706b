#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QSystemTrayIcon;
class QWidget;

// The two faces of the tray icon, drawn from the application icon: in colour with a green mark
// while the user can be called, greyed out while not.
QIcon TrayPicture(bool registered);

// The dialer's icon in the desktop's tray: whether the user is registered, the status line as
// its tooltip, and a click that brings the window back to the front. Made only where the desktop
// has a tray.
class TrayIcon : public QObject {
    Q_OBJECT
  public:
    // Shown in the tray at once, not registered; `window` outlives it.
    explicit TrayIcon(QWidget& window);

    void ShowRegistered(bool registered);
    void ShowStatus(const QString& status);

  private:
    void BringWindowBack();
    void UpdateToolTip();

    QWidget& window_;
    QSystemTrayIcon* icon_;  // a child of the tray icon
    const QIcon registered_ = TrayPicture(true);
    const QIcon notRegistered_ = TrayPicture(false);
    QString status_;
};
