#pragma once

#include <QString>

#include "dialer/dialer_context.h"

// Names of the settings the call links read from the per-user settings store.
namespace call_link_setting {
// "Y": a link's number is called at once when the dialer is registered and no call is up.
inline const QString kDialAtOnce = QStringLiteral("DialLinksAtOnce");
}  // namespace call_link_setting

// What the dialer says when a link holds neither a number nor a SIP address.
inline constexpr const char* kCallLinkRefused =
    "This link cannot be called: it is not a phone number or a SIP address.";

// Call links from the desktop: a sip: or tel: link the user clicked, given on the command line or
// handed over by a later start of the dialer. The window comes to the front with the link's number
// in the number box, and calls it at once when the user asked for that and a call can be placed.
class CallLinks {
  public:
    // Takes the links handed over from now on.
    explicit CallLinks(DialerContext context);
    ~CallLinks();
    CallLinks(const CallLinks&) = delete;
    CallLinks& operator=(const CallLinks&) = delete;

    void Take(const QString& link);

  private:
    bool DialsAtOnce() const;
    bool CanDialNow() const;

    DialerContext context_;
};
