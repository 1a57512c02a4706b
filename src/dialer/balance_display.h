#pragma once

#include "dialer/dialer_context.h"

// Asks the account service for the credit of the user of the last login and shows it in the
// balance line, or says why it could not.
void RefreshBalance(DialerContext& context);
