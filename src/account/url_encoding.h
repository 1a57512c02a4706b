#pragma once

#include <QString>

// Percent-encodes one query value so that it reaches the web server exactly as typed: the
// unreserved characters A-Z a-z 0-9 - . _ ~ stay as they are, every other byte of the value's
// UTF-8 form becomes %XX (upper-case hex). Separators such as & = # + and blanks are encoded too.
QString EncodeQueryValue(const QString& value);
