#pragma once

#include <QDateTime>

// The wall clock and the blocking pause of the tone preview; tests replace both.
class IClock {
  public:
    virtual ~IClock() = default;
    virtual QDateTime Now() const = 0;
    virtual void Sleep(int milliseconds) = 0;
};

class SystemClock : public IClock {
  public:
    QDateTime Now() const override;
    void Sleep(int milliseconds) override;
};
