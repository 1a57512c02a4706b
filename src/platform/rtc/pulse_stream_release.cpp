// The engine's PulseAudio module lets go of a stream after it has released the lock of the
// threaded main loop that owns the stream's connection. Freeing a stream that captured sound
// hands its shared-memory blocks back to the server: messages queued on the connection, which
// the loop's thread is using at the same time. The two threads corrupt the connection's queue,
// and the PulseAudio client library aborts the dialer, now and then during calls. The module
// exports the functions below, which its libraries find first (as the SIP gate's socket calls):
// streams are let go of with their loop's lock held, and the loops of the connections are noted
// as they are made.
#include <map>
#include <mutex>

#include "platform/rtc/loaded_library.h"

extern "C" {
struct pa_stream;
struct pa_context;
struct pa_mainloop_api;
struct pa_threaded_mainloop;
}

namespace {

template <typename Function>
Function PulseFunction(const char* name) {
    return LoadedLibraryFunction<Function>("libpulse.so.0", name);
}

struct Loops {
    std::mutex lock;
    std::map<const pa_mainloop_api*, pa_threaded_mainloop*> byApi;
    std::map<const pa_context*, pa_threaded_mainloop*> byContext;
};

Loops& KnownLoops() {
    static Loops loops;
    return loops;
}

pa_threaded_mainloop* LoopOfContext(const pa_context* context) {
    Loops& loops = KnownLoops();
    const std::lock_guard<std::mutex> guard(loops.lock);
    const auto found = loops.byContext.find(context);
    return found != loops.byContext.end() ? found->second : nullptr;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) pa_mainloop_api* pa_threaded_mainloop_get_api(
    pa_threaded_mainloop* loop) {
    static const auto original =
        PulseFunction<pa_mainloop_api* (*)(pa_threaded_mainloop*)>("pa_threaded_mainloop_get_api");
    pa_mainloop_api* api = original(loop);
    Loops& loops = KnownLoops();
    const std::lock_guard<std::mutex> guard(loops.lock);
    loops.byApi[api] = loop;
    return api;
}

extern "C" __attribute__((visibility("default"))) pa_context* pa_context_new(pa_mainloop_api* api,
                                                                             const char* name) {
    static const auto original =
        PulseFunction<pa_context* (*)(pa_mainloop_api*, const char*)>("pa_context_new");
    pa_context* context = original(api, name);
    Loops& loops = KnownLoops();
    const std::lock_guard<std::mutex> guard(loops.lock);
    const auto loop = loops.byApi.find(api);
    if (context != nullptr) {
        // A context made anew where a freed one was takes over its entry.
        loops.byContext[context] = loop != loops.byApi.end() ? loop->second : nullptr;
    }
    return context;
}

extern "C" __attribute__((visibility("default"))) void pa_stream_unref(pa_stream* stream) {
    static const auto original = PulseFunction<void (*)(pa_stream*)>("pa_stream_unref");
    static const auto contextOf =
        PulseFunction<pa_context* (*)(const pa_stream*)>("pa_stream_get_context");
    static const auto inLoopThread =
        PulseFunction<int (*)(pa_threaded_mainloop*)>("pa_threaded_mainloop_in_thread");
    static const auto lock =
        PulseFunction<void (*)(pa_threaded_mainloop*)>("pa_threaded_mainloop_lock");
    static const auto unlock =
        PulseFunction<void (*)(pa_threaded_mainloop*)>("pa_threaded_mainloop_unlock");
    pa_threaded_mainloop* loop = stream != nullptr ? LoopOfContext(contextOf(stream)) : nullptr;
    // The loop's lock may be taken again by the thread that holds it; its own thread holds it.
    if (loop == nullptr || inLoopThread(loop) != 0) {
        original(stream);
        return;
    }
    lock(loop);
    original(stream);
    unlock(loop);
}
