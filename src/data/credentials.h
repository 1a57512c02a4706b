#pragma once

#include <QString>

// What the login hands the dialer: the SIP account it registers, and the account number and
// password of the provider's account service. (The empty initializers let a value name only the
// members it sets.)
struct Credentials {
    QString userName{};
    QString password{};
    QString sipDomain{};
    QString accountNumber{};
    QString accountPassword{};
};
