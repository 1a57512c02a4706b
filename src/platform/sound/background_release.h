#pragma once

#include <future>
#include <memory>
#include <vector>

// Lets go of objects on threads of their own, for objects whose last release waits: letting go
// of an engine sound player ends its media thread, which sleeps up to a 10 ms tick before it can
// end. The window's thread hands such a player over and goes on at once.
class BackgroundRelease {
  public:
    BackgroundRelease() = default;
    ~BackgroundRelease() { WaitForAll(); }
    BackgroundRelease(const BackgroundRelease&) = delete;
    BackgroundRelease& operator=(const BackgroundRelease&) = delete;

    // Takes `object` over; it is let go of on another thread (here, should no thread start).
    void Release(std::shared_ptr<void> object);
    // Returns once every object handed over so far has been let go of.
    void WaitForAll();

  private:
    std::vector<std::future<void>> releases_;
};
