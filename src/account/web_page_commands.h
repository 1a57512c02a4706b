#pragma once

#include "account/web_pages.h"
#include "telephony/dialer_context.h"

// Opens `page` in the user's web browser, with the credentials the window's user-name and
// password edits hold at this moment. When no browser can be asked to open it, says so.
void OpenWebPage(DialerContext& context, WebPage page);
