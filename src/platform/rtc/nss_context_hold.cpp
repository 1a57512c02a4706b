#include "platform/rtc/nss_context_hold.h"

#include <nss.h>

NssContextHold::NssContextHold() {
    // The same kind of context the SRTP library opens: no databases, read-only, crypto only.
    context_ =
        NSS_InitContext("", "", "", "", nullptr,
                        NSS_INIT_READONLY | NSS_INIT_NOCERTDB | NSS_INIT_NOMODDB |
                            NSS_INIT_FORCEOPEN | NSS_INIT_NOROOTINIT | NSS_INIT_OPTIMIZESPACE);
}

NssContextHold::~NssContextHold() {
    if (context_) {
        NSS_ShutdownContext(context_);
    }
}
