#pragma once

#include <QDateTime>

// The wall clock the call records are stamped with; tests replace it.
class IClock {
  public:
    virtual ~IClock() = default;
    virtual QDateTime Now() const = 0;
};

class SystemClock : public IClock {
  public:
    QDateTime Now() const override;
};
