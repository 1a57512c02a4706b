#pragma once

#include <functional>

#include "platform/rtc/rtc_client.h"
#include "telephony/dialer_context.h"

// Logging in and out: the Register and LogOff commands, the provisioning of the profile and the
// window's answer to every registration state the engine reports.
class Registration {
  public:
    // `hangup` ends any call; `queryBalance` refreshes the balance line.
    Registration(DialerContext context, std::function<void()> hangup,
                 std::function<void()> queryBalance);

    // The Register command: checks the credentials the login handed over, then provisions and
    // enables a new profile (logging off first when registered).
    void OnRegister();
    rtc::HResult ProvisionAndEnable(const QString& domain, const QString& userName,
                                    const QString& password);
    // Ends any call and disables the current profile.
    rtc::HResult LogOffProfile();
    // The LogOff command.
    void OnLogOff();
    // Re-enables the credential edits and logs off, when registered.
    void LogOffIfRegistered();

    void OnRegistrationStateChange(rtc::IRTCRegistrationStateChangeEvent& event);

  private:
    bool CredentialsAcceptable(const QString& userName, const QString& password,
                               const QString& domain);
    void EnableCredentialEdits();
    void ShowLoggedInLayout();
    void ShowLoggedOutTail();

    DialerContext context_;
    std::function<void()> hangup_;
    std::function<void()> queryBalance_;
};
