// Built only by the layer fence test, with the behaviour's compile settings: the behaviour's own
// headers and the platform's contracts must be found.
#include "dialer/dialer.h"
#include "platform/http/http_client.h"
#include "platform/platform_services.h"
#include "platform/rtc/rtc_client.h"

bool HasHttpClient(const PlatformServices& services) {
    return services.http != nullptr;
}
