#include "account/url_encoding.h"

#include <QByteArray>

QString EncodeQueryValue(const QString& value) {
    // With nothing excluded or included, Qt leaves exactly the unreserved set of RFC 3986 alone.
    return QString::fromLatin1(value.toUtf8().toPercentEncoding());
}
