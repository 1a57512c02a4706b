/*
 * Turns a provisioning document into a liblinphone account with its credentials, and tracks the
 * registration state reported for it. StartRegistering and StartUnregistering each bump the
 * attempt counter and set the disabling flag. RegisterAgain forces a fresh REGISTER after a
 * network change, and Forget removes the account and credentials from the core. Follow passes each
 * engine state change through NextRegistrationState.
 */
#include "platform/rtc/linphone_profile.h"

#include "platform/rtc/registration_rules.h"
#include "platform/rtc/sip_transport.h"

namespace {

std::shared_ptr<linphone::Address> SipAddress(linphone::Core& core, const QString& where,
                                              const QString& parameters = {}) {
    const QString uri = where.startsWith("sip:", Qt::CaseInsensitive) ? where : "sip:" + where;
    return core.createAddress((uri + parameters).toStdString());
}

}  // namespace

std::shared_ptr<linphone::AccountParams> LinphoneProfile::AccountParamsFor(
    linphone::Core& core, const ProvisioningDocument& document) {
    auto identity = SipAddress(core, document.userUri);
    const QString transport =
        QStringLiteral(";transport=") + TransportParameter(document.transport);
    auto registrar = SipAddress(core, document.registrarAddress, transport);
    // The proxy route carries ";lr" so that it is treated as a loose router and requests keep
    // their real target through it.
    auto proxy = SipAddress(core, document.proxyAddress, transport + ";lr");
    // An identity without a user part is rejected, because StartRegistering keys the credentials
    // on that user.
    if (!identity || !registrar || !proxy || identity->getUsername().empty()) {
        return nullptr;
    }
    if (!document.displayName.isEmpty()) {
        identity->setDisplayName(document.displayName.toStdString());
    }
    auto params = core.createAccountParams();
    // Any setter that returns nonzero fails the whole set; the short-circuit skips the setters
    // after it.
    if (params->setIdentityAddress(identity) != 0 || params->setServerAddress(registrar) != 0 ||
        params->setRoutesAddresses({proxy}) != 0) {
        return nullptr;
    }
    params->setExpires(document.expiresSeconds);
    params->enableRegister(true);
    // Presence publishing stays off; only registering is enabled.
    params->enablePublish(false);
    return params;
}

bool LinphoneProfile::StartRegistering(linphone::Core& core) {
    auto params = AccountParamsFor(core, document_);
    if (!params) {
        return false;
    }
    // The counter and flags are reset before anything reaches the core, so a failure below still
    // counts as a new attempt.
    ++attempt_;
    disabling_ = false;
    registeredOnce_ = false;
    state_ = rtc::RegistrationState::NotRegistered;
    // The challenge is answered for the identity's user; the digest itself carries the account.
    authInfo_ = linphone::Factory::get()->createAuthInfo(
        params->getIdentityAddress()->getUsername(), document_.account.toStdString(),
        document_.password.toStdString(), "", "", "");
    core.addAuthInfo(authInfo_);
    account_ = core.createAccount(params);
    if (!account_ || core.addAccount(account_) != 0) {
        // Forget removes the auth info that was already added, along with any account that was
        // created.
        Forget(core);
        return false;
    }
    core.setDefaultAccount(account_);
    return true;
}

void LinphoneProfile::StartUnregistering() {
    ++attempt_;
    disabling_ = true;
    state_ = rtc::RegistrationState::Unregistering;
    if (account_) {
        // The params are cloned, changed and set back on the account as a whole.
        auto params = account_->getParams()->clone();
        params->enableRegister(false);
        account_->setParams(params);
    }
}

void LinphoneProfile::RegisterAgain() {
    // Does nothing without an account or while unregistering, so a network change never turns a
    // disable back into a registration.
    if (!account_ || disabling_) {
        return;
    }
    // Only a change of the register setting makes the engine send a REGISTER of its own.
    auto off = account_->getParams()->clone();
    off->enableRegister(false);
    account_->setParams(off);
    auto on = account_->getParams()->clone();
    on->enableRegister(true);
    account_->setParams(on);
}

void LinphoneProfile::Forget(linphone::Core& core) {
    if (account_) {
        core.removeAccount(account_);
        account_.reset();
    }
    if (authInfo_) {
        core.removeAuthInfo(authInfo_);
        authInfo_.reset();
    }
}

std::optional<rtc::RegistrationState> LinphoneProfile::Follow(linphone::RegistrationState engine,
                                                              int statusCode) {
    // registeredOnce_ latches on the first Registered since StartRegistering. When next is empty,
    // nothing changes and nothing is reported.
    auto next = NextRegistrationState({state_, disabling_, registeredOnce_}, engine, statusCode);
    if (next) {
        state_ = *next;
        registeredOnce_ = registeredOnce_ || state_ == rtc::RegistrationState::Registered;
    }
    return next;
}
