#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Opens an address in the user's web browser.
class IUrlOpener {
  public:
    virtual ~IUrlOpener() = default;
    // Returns false when no browser could be asked to open it.
    virtual bool Open(const QString& url) = 0;
};

// The desktop's browser. An address with a query (which may carry the user's credentials) is
// handed over through a private forwarding page, removed a while later or when the opener goes.
class DesktopUrlOpener : public IUrlOpener {
  public:
    DesktopUrlOpener();
    ~DesktopUrlOpener() override;
    DesktopUrlOpener(const DesktopUrlOpener&) = delete;
    DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;

    bool Open(const QString& url) override;

  private:
    void Forget(const QString& page);

    QObject timerOwner_;  // pending removals die with the opener
    QStringList pages_;
};
