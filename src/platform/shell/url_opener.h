#pragma once

#include <QString>

// Opens an address in the user's web browser.
class IUrlOpener {
  public:
    virtual ~IUrlOpener() = default;
    // Returns false when no browser could be asked to open it.
    virtual bool Open(const QString& url) = 0;
};

class DesktopUrlOpener : public IUrlOpener {
  public:
    bool Open(const QString& url) override;
};
