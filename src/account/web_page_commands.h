#pragma once

#include "account/web_pages.h"
#include "telephony/dialer_context.h"

// Opens `page` in the user's web browser, with the user name and password of the last login.
// When no browser can be asked to open it, says so.
void OpenWebPage(DialerContext& context, WebPage page);
