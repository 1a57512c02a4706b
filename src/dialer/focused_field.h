#pragma once

// The field of the dialer that last had the focus: before a call the keypad, Back and
// Clear work on it.
enum class FocusedField {
    SipDomain,
    Password,
    UserName,
    Number,
    AccountNumber,
    AccountPassword,
};
