#pragma once

#include <sys/types.h>

#include <vector>

// While it lives, the test process runs as the unprivileged user "nobody" when the tests run as
// root, so that file permissions bind the dialer as they bind any user (root may write into a
// read-only file). It does nothing for any other user. Root stays the saved user id, so the
// process becomes root again when the scope ends.
class UnprivilegedScope {
  public:
    UnprivilegedScope();
    ~UnprivilegedScope();
    UnprivilegedScope(const UnprivilegedScope&) = delete;
    UnprivilegedScope& operator=(const UnprivilegedScope&) = delete;

    // Whether the process runs as a user whom permissions bind (always, unless becoming nobody
    // failed).
    bool Bound() const { return bound_; }

  private:
    bool switched_ = false;
    bool bound_ = false;
    std::vector<gid_t> groups_;
};
