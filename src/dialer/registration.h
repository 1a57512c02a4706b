#pragma once

#include "dialer/dialer_context.h"
#include "platform/rtc/rtc_client.h"

// Logging in and out: registering with the credentials handed over, logging off, the provisioning
// of the profile and the dialer's answer to every registration state the engine reports.
class Registration {
  public:
    explicit Registration(DialerContext context);

    // Checks the credentials the login handed over, then provisions and
    // enables a new profile (logging off first when registered).
    void Register();
    rtc::HResult ProvisionAndEnable(const QString& domain, const QString& userName,
                                    const QString& password);
    // Ends any call and disables the current profile.
    rtc::HResult LogOffProfile();
    // Re-enables the credential fields and logs off, when registered.
    void LogOffIfRegistered();

    void HandleRegistrationStateChange(rtc::RegistrationEvent& event);

  private:
    bool CredentialsAcceptable(const QString& userName, const QString& password,
                               const QString& domain);

    DialerContext context_;
};
