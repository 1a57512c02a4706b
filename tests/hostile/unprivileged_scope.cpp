#include "hostile/unprivileged_scope.h"

#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
}  // namespace

UnprivilegedScope::UnprivilegedScope() {
    if (geteuid() != 0) {
        bound_ = true;
        return;
    }
    const int count = getgroups(0, nullptr);
    groups_.resize(static_cast<std::size_t>(count > 0 ? count : 0));
    if (count > 0) {
        getgroups(count, groups_.data());
    }
    switched_ = setgroups(0, nullptr) == 0 && setresgid(kNoGroup, kNoGroup, 0) == 0 &&
                setresuid(kNobody, kNobody, 0) == 0;
    bound_ = switched_;
}

UnprivilegedScope::~UnprivilegedScope() {
    if (!switched_) {
        return;
    }
    // Back to root: the saved user id allows it.
    if (setresuid(0, 0, 0) == 0) {
        setresgid(0, 0, 0);
        setgroups(groups_.size(), groups_.data());
        // Changing the user cleared the flag that lets the process read its own /proc entries.
        prctl(PR_SET_DUMPABLE, 1);
    }
}
