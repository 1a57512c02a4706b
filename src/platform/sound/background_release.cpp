#include "platform/sound/background_release.h"

#include <chrono>
#include <system_error>

void BackgroundRelease::Release(std::shared_ptr<void> object) {
    std::erase_if(releases_, [](const std::future<void>& release) {
        return release.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    try {
        releases_.push_back(std::async(std::launch::async,
                                       [object = std::move(object)]() mutable { object.reset(); }));
    } catch (const std::system_error&) {
        // No thread to be had: the object was let go of here as the error left std::async.
    }
}

void BackgroundRelease::WaitForAll() {
    for (std::future<void>& release : releases_) {
        release.wait();
    }
    releases_.clear();
}
