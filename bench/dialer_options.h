#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/provider_config.h"

// How the benchmark starts the dialer under measure: the provider and account it logs in with.
struct DialerOptions {
    QString provider;  // "127.0.0.1:<port>", the SIP domain
    QString user;
    QString password;
    WebEndpoint accountService;
};

QStringList DialerArguments(const DialerOptions& options);
std::optional<DialerOptions> ParseDialerArguments(const QStringList& arguments);

// The lines the dialer under measure writes on its output, each followed by a moment in
// microseconds of the real-time clock (and, for "dialled", the tone preview's length in ms).
namespace dialer_report {
inline constexpr const char* kMain = "main";                // main() entered: libraries loaded
inline constexpr const char* kPainted = "painted";          // the window's first paint
inline constexpr const char* kInitialised = "initialised";  // the start-up sequence ended
inline constexpr const char* kDialled = "dialled";          // Pickup's tone preview ended
inline constexpr const char* kDialFailed = "dial-failed";   // Pickup placed no call
inline constexpr const char* kHungUp = "hungup";            // the hang-up button is pressed
}  // namespace dialer_report
