#pragma once

#include <cstddef>
#include <string_view>

#include "platform/rtc/sip_message.h"

// What the gate reads in the body of a message: a multipart body's parts, a session
// description's origin.
namespace sipgate {

// Whether the message has a multipart body (of `bodyBytes`) other than parts between delimiter
// lines of a boundary of at most 70 characters, closed by the last delimiter, as MIME has it,
// the last part holding something. The engine meets a null on a body with no part, no closing
// delimiter or an empty last part, and overruns its stack on a long boundary.
bool HasMalformedMultipart(std::string_view datagram, const Message& message,
                           std::size_t bodyBytes);

// Whether a session description in the body (of `bodyBytes`, or in a part of a multipart
// body) lacks its origin line ("o=" and six fields): the engine reads the origin without
// looking whether it is there.
bool HasSessionDescriptionWithoutOrigin(std::string_view datagram, const Message& message,
                                        std::size_t bodyBytes);

}  // namespace sipgate
