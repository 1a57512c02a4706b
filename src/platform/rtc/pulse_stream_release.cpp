// The engine's PulseAudio module lets go of a stream after it has released the lock of the
// threaded main loop that owns the stream's connection. Freeing a stream that captured sound
// hands its shared-memory blocks back to the server: messages queued on the connection, which
// the loop's thread is using at the same time. The two threads corrupt the connection's queue,
// and the PulseAudio client library aborts the dialer, now and then during calls. The module
// exports the functions below, which its libraries find first (as the SIP gate's socket calls):
// streams are let go of with their loop's lock held, and the loops of the connections and their
// streams are noted as they are made. A stream's loop is noted apart from its connection because
// a stream that has ended no longer names its connection, and that is when the module lets go of
// it.
#include <map>
#include <mutex>

#include "platform/rtc/loaded_library.h"

extern "C" {
struct pa_stream;
struct pa_context;
struct pa_mainloop_api;
struct pa_threaded_mainloop;
struct pa_sample_spec;
struct pa_channel_map;
struct pa_proplist;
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
    std::map<const pa_stream*, pa_threaded_mainloop*> byStream;
};

Loops& KnownLoops() {
    static Loops loops;
    return loops;
}

pa_threaded_mainloop* LoopOfContext(const Loops& loops, const pa_context* context) {
    const auto found = loops.byContext.find(context);
    return found != loops.byContext.end() ? found->second : nullptr;
}

pa_stream* NoteStream(pa_stream* stream, pa_context* context) {
    if (stream == nullptr) {
        return stream;
    }
    Loops& loops = KnownLoops();
    const std::lock_guard<std::mutex> guard(loops.lock);
    // A stream made anew where a freed one was takes over its entry.
    loops.byStream[stream] = LoopOfContext(loops, context);
    return stream;
}

// The loop of the stream about to be let go of. A stream that has ended (it names no connection
// any more) is let go of by its last holder: its entry goes before the stream does, so that a
// stream made at once at the same address keeps its own.
pa_threaded_mainloop* LoopOfStreamLetGoOf(const pa_stream* stream, const pa_context* context) {
    Loops& loops = KnownLoops();
    const std::lock_guard<std::mutex> guard(loops.lock);
    const auto found = loops.byStream.find(stream);
    if (found == loops.byStream.end()) {
        return LoopOfContext(loops, context);
    }
    pa_threaded_mainloop* loop = found->second;
    if (context == nullptr) {
        loops.byStream.erase(found);
    }
    return loop;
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

extern "C" __attribute__((visibility("default"))) pa_stream* pa_stream_new(
    pa_context* context, const char* name, const pa_sample_spec* format,
    const pa_channel_map* map) {
    static const auto original =
        PulseFunction<pa_stream* (*)(pa_context*, const char*, const pa_sample_spec*,
                                     const pa_channel_map*)>("pa_stream_new");
    return NoteStream(original(context, name, format, map), context);
}

extern "C" __attribute__((visibility("default"))) pa_stream* pa_stream_new_with_proplist(
    pa_context* context, const char* name, const pa_sample_spec* format, const pa_channel_map* map,
    pa_proplist* properties) {
    static const auto original =
        PulseFunction<pa_stream* (*)(pa_context*, const char*, const pa_sample_spec*,
                                     const pa_channel_map*, pa_proplist*)>(
            "pa_stream_new_with_proplist");
    return NoteStream(original(context, name, format, map, properties), context);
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
    pa_threaded_mainloop* loop =
        stream != nullptr ? LoopOfStreamLetGoOf(stream, contextOf(stream)) : nullptr;
    // The loop's lock may be taken again by the thread that holds it; its own thread holds it.
    if (loop == nullptr || inLoopThread(loop) != 0) {
        original(stream);
        return;
    }
    lock(loop);
    original(stream);
    unlock(loop);
}
