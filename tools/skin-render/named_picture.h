#pragma once

#include <QImage>
#include <QString>

// A finished picture and the name it is stored under (<name>.png).
struct NamedPicture {
    QString name;
    QImage picture;
};
