#include "platform/sound/background_release.h"

#include <chrono>

void BackgroundRelease::Release(std::shared_ptr<void> object) {
    std::erase_if(releases_, [](const std::future<void>& release) {
        return release.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    releases_.push_back(
        std::async(std::launch::async, [object = std::move(object)]() mutable { object.reset(); }));
}

void BackgroundRelease::WaitForAll() {
    for (std::future<void>& release : releases_) {
        release.wait();
    }
    releases_.clear();
}
