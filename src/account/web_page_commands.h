#pragma once

#include "account/web_pages.h"
#include "data/credentials.h"
#include "platform/platform_services.h"

// Opens `page` in the user's web browser, with the user name and password of the last login.
// When no browser can be asked to open it, says so.
void OpenWebPage(const PlatformServices& services, const Credentials& login, WebPage page);
