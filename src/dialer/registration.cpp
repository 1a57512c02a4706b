/*
 * Logs the user on to and off the SIP registrar through the engine's provisioning, and shows how
 * the registration is going. Register first logs off any current registration, checks the stored
 * credentials, then builds a provisioning document, creates a profile from it and enables it. The
 * engine answers with registration events, which HandleRegistrationStateChange turns into status
 * text, button faces and DialerState.isRegistered. The current profile and the last engine result
 * are kept in DialerState, so LogOffProfile later disables the same profile.
 */
#include "dialer/registration.h"

#include "dialer/dialer.h"
#include "dialer/network_presence.h"
#include "dialer/provisioning.h"
#include "platform/ui/message_boxes.h"

namespace {

// The password may hold up to 127 characters, while the user name and domain may each hold 128.
constexpr int kPasswordMaxChars = 127;
constexpr int kUserNameMaxChars = 128;
constexpr int kDomainMaxChars = 128;

QString FailedRegistrationStatus(long statusCode) {
    // Only a certificate failure gets its own text; any other status code reads as an invalid
    // user.
    return statusCode == rtc::kUnverifiedServerCertificate
               ? QStringLiteral("The server's certificate could not be verified")
               : QStringLiteral("Invalid User");
}

}  // namespace

Registration::Registration(DialerContext context) : context_(context) {}

void Registration::Register() {
    LogOffIfRegistered();
    // Copied, so the checks and the document both use one snapshot of the credentials.
    const Credentials login = context_.state.credentials;
    if (!CredentialsAcceptable(login.userName, login.password, login.sipDomain)) {
        return;
    }
    // Without an engine (its start-up failure was shown then) nothing can be registered.
    if (context_.state.rtcClient) {
        ProvisionAndEnable(login.sipDomain, login.userName, login.password);
    }
}

bool Registration::CredentialsAcceptable(const QString& userName, const QString& password,
                                         const QString& domain) {
    IMessageBoxes& boxes = *context_.services.messages;
    QString problem;
    // Checked in this order, and only the first problem is shown, so an empty user name hides a
    // bad password.
    if (userName.isEmpty()) {
        problem = QStringLiteral("Please Enter User Name");
    } else if (password.isEmpty()) {
        problem = QStringLiteral("Please enter password.");
    } else if (password.contains(QLatin1Char(' '))) {
        problem = QStringLiteral("Blank Spaces are not allowed in password");
    } else if (password.size() > kPasswordMaxChars) {
        problem = QStringLiteral("Password too long.");
    } else if (userName.size() > kUserNameMaxChars) {
        problem = QStringLiteral("Account ID too long.");
    } else if (domain.size() > kDomainMaxChars) {
        problem = QStringLiteral("Sip IP too long.");
    }
    if (!problem.isEmpty()) {
        boxes.ShowMessage(problem, IMessageBoxes::Icon::None);
        return false;
    }
    return true;
}

rtc::HResult Registration::ProvisionAndEnable(const QString& domain, const QString& userName,
                                              const QString& password) {
    DialerState& state = context_.state;
    IMessageBoxes& boxes = *context_.services.messages;
    // These copies, cut to 63 characters, are kept in the state; the full values go into the
    // document.
    state.sipDomainCopy = domain.left(kCopiedValueMaxChars);
    state.userNameCopy = userName.left(kCopiedValueMaxChars);
    const QString document = BuildProvisioningDocument(domain, userName, password);

    std::shared_ptr<rtc::Provisioning> provisioning;
    // Each step records its result in state.lastResult, which LogOffProfile also returns.
    state.lastResult = state.rtcClient->QueryProvisioning(&provisioning);
    if (state.lastResult != rtc::kOk) {
        boxes.ShowMessage(QStringLiteral("Provisioning Interface couldn't be initialized"),
                          IMessageBoxes::Icon::Warning);
        return state.lastResult;
    }
    std::shared_ptr<rtc::Profile> profile;
    state.lastResult = provisioning->CreateProfile(document, &profile);
    if (state.lastResult != rtc::kOk) {
        boxes.ShowMessage(QStringLiteral("Profile couldn't be created :-("),
                          IMessageBoxes::Icon::None);
        return state.lastResult;
    }
    // Stored before enabling, so a failed enable still leaves the profile for LogOffProfile to
    // disable.
    state.currentProfile = profile;
    // Success here only starts the registration; its outcome arrives later as registration events.
    state.lastResult = provisioning->EnableProfile(state.currentProfile, rtc::kRegisterAll);
    if (state.lastResult != rtc::kOk) {
        boxes.ShowMessage(QStringLiteral("Rtc profile is not created"), IMessageBoxes::Icon::None);
        return state.lastResult;
    }
    return rtc::kOk;
}

rtc::HResult Registration::LogOffProfile() {
    DialerState& state = context_.state;
    // Any call under way is hung up before the profile is disabled.
    if (state.callPhase != CallPhase::Idle) {
        context_.dialer.hangUp();
    }
    // With no profile or no engine, nothing is disabled and the previous lastResult is returned
    // unchanged.
    if (state.currentProfile && state.rtcClient) {
        std::shared_ptr<rtc::Provisioning> provisioning;
        state.lastResult = state.rtcClient->QueryProvisioning(&provisioning);
        if (state.lastResult != rtc::kOk) {
            context_.services.messages->ShowMessage(
                QStringLiteral("Provisioning Interface couldn't be initialized"),
                IMessageBoxes::Icon::Warning);
            return state.lastResult;
        }
        // The profile stays in the state after it is disabled.
        state.lastResult = provisioning->DisableProfile(state.currentProfile);
    }
    return state.lastResult;
}

void Registration::LogOffIfRegistered() {
    // The fields are unlocked before the log-off. isRegistered is left as it is here, because the
    // registration events set it.
    if (context_.state.isRegistered) {
        context_.view.EnableCredentialFields();
        LogOffProfile();
    }
}

void Registration::HandleRegistrationStateChange(rtc::RegistrationEvent& event) {
    DialerView& view = context_.view;
    DialerState& state = context_.state;
    // The status line is revealed even when the event cannot be read.
    view.RevealStatus();
    rtc::RegistrationState registration{};
    long statusCode = 0;
    // An event whose state or status code cannot be read is dropped, and the dialer's registration
    // display is not refreshed.
    if (rtc::Failed(event.get_State(&registration)) ||
        rtc::Failed(event.get_StatusCode(&statusCode))) {
        return;
    }
    // Without a network every registration fails; that says nothing of the user's account, and
    // the engine registers again once the network is back.
    const bool stillWanted = registration != rtc::RegistrationState::Registered &&
                             registration != rtc::RegistrationState::NotRegistered;
    if (!state.networkReachable && stillWanted) {
        view.ShowStatus(QString::fromLatin1(kNoNetworkStatus));
        return;
    }
    switch (registration) {
        // NotRegistered, Error and rejection clear isRegistered, and Registered sets it.
        // Registering and Unregistering leave it as it was, so the flag changes only on a final
        // outcome.
        case rtc::RegistrationState::NotRegistered:
            view.EnableRedial(false);
            view.ShowStatus(QStringLiteral("Logged off..."));
            state.isRegistered = false;
            view.ShowLoggedOut();
            break;
        case rtc::RegistrationState::Registering:
            view.EnableRedial(false);
            view.ShowStatus(QStringLiteral("Registering..."));
            view.ShowLoggedOut();
            break;
        case rtc::RegistrationState::Registered:
            view.ShowLoggedIn();
            view.ShowStatus(QStringLiteral("Ready to call..."));
            state.isRegistered = true;
            // The balance is fetched only once the registration has succeeded.
            context_.dialer.refreshBalance();
            break;
        case rtc::RegistrationState::Unregistering:
            view.EnableRedial(false);
            view.ShowStatus(QStringLiteral("Logging off..."));
            view.ShowLoggedOut();
            break;
        case rtc::RegistrationState::Error:
            // The registrar did not answer, or failed: the credentials may well be right, so
            // the user is not sent to correct them.
            view.EnableRedial(false);
            view.ShowStatus(QStringLiteral("Server not available..."));
            state.isRegistered = false;
            view.ShowLoggedOut();
            break;
        default:
            // Any other state counts as a rejection: the status code picks the text, and the
            // credential fields are reopened so the user can correct them.
            view.EnableRedial(false);
            view.ShowStatus(FailedRegistrationStatus(statusCode));
            state.isRegistered = false;
            view.EnableCredentialFields();
            view.ShowLoggedOut();
            break;
    }
    // Every state that reaches the switch ends with the dialer refreshing its registration
    // display; the early returns above skip this.
    context_.dialer.showRegistration();
}
