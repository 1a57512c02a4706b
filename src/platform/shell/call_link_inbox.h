#pragma once

#include <QString>
#include <functional>

// Call links (a sip: or tel: link the user clicked elsewhere) that later starts of the dialer
// hand to the copy already running. They are reported on the thread that created the inbox, one
// at a time, in the order they came.
class ICallLinkInbox {
  public:
    virtual ~ICallLinkInbox() = default;
    // `onLink` hears every link from now on; an empty function stops the reports.
    virtual void Watch(std::function<void(const QString&)> onLink) = 0;
};
