#include "telephony/registration.h"

#include "mainwindow/control_ids.h"
#include "platform/ui/message_boxes.h"
#include "telephony/provisioning.h"

namespace {

constexpr int kPasswordMaxChars = 127;
constexpr int kUserNameMaxChars = 128;
constexpr int kDomainMaxChars = 128;

}  // namespace

Registration::Registration(DialerContext context, std::function<void()> hangup,
                           std::function<void()> queryBalance)
    : context_(context), hangup_(std::move(hangup)), queryBalance_(std::move(queryBalance)) {}

void Registration::OnRegister() {
    LogOffIfRegistered();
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
    state.sipDomainCopy = domain.left(kCopiedValueMaxChars);
    state.userNameCopy = userName.left(kCopiedValueMaxChars);
    const QString document = BuildProvisioningDocument(domain, userName, password);

    std::shared_ptr<rtc::IRTCClientProvisioning> provisioning;
    state.lastResult = state.rtcClient->QueryProvisioning(&provisioning);
    if (state.lastResult != rtc::kOk) {
        boxes.ShowMessage(QStringLiteral("Provisioning Interface couldn't be initialized"),
                          IMessageBoxes::Icon::Warning);
        return state.lastResult;
    }
    std::shared_ptr<rtc::IRTCProfile> profile;
    state.lastResult = provisioning->CreateProfile(document, &profile);
    if (state.lastResult != rtc::kOk) {
        boxes.ShowMessage(QStringLiteral("Profile couldn't be created :-("),
                          IMessageBoxes::Icon::None);
        return state.lastResult;
    }
    state.currentProfile = profile;
    state.lastResult = provisioning->EnableProfile(state.currentProfile, rtc::kRegisterAll);
    if (state.lastResult != rtc::kOk) {
        boxes.ShowMessage(QStringLiteral("Rtc profile is not created"), IMessageBoxes::Icon::None);
        return state.lastResult;
    }
    return rtc::kOk;
}

rtc::HResult Registration::LogOffProfile() {
    DialerState& state = context_.state;
    if (state.callPhase != CallPhase::Idle) {
        hangup_();
    }
    if (state.currentProfile && state.rtcClient) {
        std::shared_ptr<rtc::IRTCClientProvisioning> provisioning;
        state.lastResult = state.rtcClient->QueryProvisioning(&provisioning);
        if (state.lastResult != rtc::kOk) {
            context_.services.messages->ShowMessage(
                QStringLiteral("Provisioning Interface couldn't be initialized"),
                IMessageBoxes::Icon::Warning);
            return state.lastResult;
        }
        state.lastResult = provisioning->DisableProfile(state.currentProfile);
    }
    return state.lastResult;
}

void Registration::OnLogOff() {
    LogOffIfRegistered();
}

void Registration::LogOffIfRegistered() {
    if (context_.state.isRegistered) {
        EnableCredentialEdits();
        LogOffProfile();
    }
}

void Registration::EnableCredentialEdits() {
    context_.view.SetEnabled(ctl::kUserNameEdit, true);
    context_.view.SetEnabled(ctl::kPasswordEdit, true);
}

void Registration::OnRegistrationStateChange(rtc::IRTCRegistrationStateChangeEvent& event) {
    IDialerView& view = context_.view;
    DialerState& state = context_.state;
    view.SetEnabled(ctl::kStatusLabel, true);
    view.SetVisible(ctl::kStatusLabel, true);

    rtc::RegistrationState registration{};
    long statusCode = 0;
    if (rtc::Failed(event.get_State(&registration)) ||
        rtc::Failed(event.get_StatusCode(&statusCode))) {
        return;
    }

    switch (registration) {
        case rtc::RegistrationState::NotRegistered:
            view.SetEnabled(ctl::kRedialButton, false);
            view.SetText(ctl::kStatusLabel, QStringLiteral("Logged off..."));
            state.isRegistered = false;
            view.SetVisible(ctl::kLoginButton, true);
            view.SetVisible(ctl::kHangupLoggedInButton, false);
            view.SetVisible(ctl::kHangupButton, true);
            view.SetText(ctl::kPlaceholderLabel, QString());
            break;
        case rtc::RegistrationState::Registering:
            view.SetEnabled(ctl::kRedialButton, false);
            view.SetText(ctl::kStatusLabel, QStringLiteral("Registering..."));
            ShowLoggedOutTail();
            break;
        case rtc::RegistrationState::Registered:
            ShowLoggedInLayout();
            view.SetText(ctl::kStatusLabel, QStringLiteral("Ready to call..."));
            state.isRegistered = true;
            queryBalance_();
            break;
        case rtc::RegistrationState::Unregistering:
            view.SetEnabled(ctl::kRedialButton, false);
            view.SetText(ctl::kStatusLabel, QStringLiteral("Logging off..."));
            ShowLoggedOutTail();
            break;
        default:
            view.SetEnabled(ctl::kRedialButton, false);
            view.SetText(ctl::kStatusLabel, QStringLiteral("Invalid User"));
            state.isRegistered = false;
            EnableCredentialEdits();
            ShowLoggedOutTail();
            break;
    }
}

void Registration::ShowLoggedInLayout() {
    IDialerView& view = context_.view;
    view.SetVisible(ctl::kLogoffButton, true);
    view.SetVisible(ctl::kLoginButton, false);
    view.SetVisible(ctl::kHangupLoggedInButton, true);
    view.SetVisible(ctl::kHangupButton, false);
    view.SetFocus(ctl::kLogoffButton);
}

void Registration::ShowLoggedOutTail() {
    IDialerView& view = context_.view;
    view.SetText(ctl::kPlaceholderLabel, QString());
    view.SetVisible(ctl::kLoginButton, true);
    view.SetVisible(ctl::kHangupLoggedInButton, false);
    view.SetVisible(ctl::kHangupButton, true);
}
