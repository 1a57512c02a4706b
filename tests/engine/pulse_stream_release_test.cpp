#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/engine_module.h"

// The engine module lets go of PulseAudio streams with their main loop's lock held: a stream of
// a connection made through the module's stand-ins is not let go of while another thread holds
// that loop, and is once the loop is let go of. No sound server is needed: a stream is made on
// a context that never connects.
namespace {

extern "C" {
struct pa_threaded_mainloop;
struct pa_mainloop_api;
struct pa_context;
struct pa_stream;
struct SampleFormat {  // the library's description of a stream's samples
    int format;
    std::uint32_t rate;
    std::uint8_t channels;
};
}

template <typename Function>
Function From(void* library, const char* name) {
    return library != nullptr ? reinterpret_cast<Function>(::dlsym(library, name)) : nullptr;
}

constexpr int kSignedLittleEndian16 = 3;  // PA_SAMPLE_S16LE

}  // namespace

TEST(PulseStreamRelease, AStreamIsLetGoOfOnlyWithItsLoopsLockHeld) {
    void* pulse = ::dlopen("libpulse.so.0", RTLD_NOW);
    void* module = ::dlopen(EngineModulePath().toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(pulse) << "libpulse.so.0 is not installed";
    ASSERT_TRUE(module) << ::dlerror();
    const auto newLoop = From<pa_threaded_mainloop* (*)()>(pulse, "pa_threaded_mainloop_new");
    const auto freeLoop = From<void (*)(pa_threaded_mainloop*)>(pulse, "pa_threaded_mainloop_free");
    const auto lock = From<void (*)(pa_threaded_mainloop*)>(pulse, "pa_threaded_mainloop_lock");
    const auto unlock = From<void (*)(pa_threaded_mainloop*)>(pulse, "pa_threaded_mainloop_unlock");
    const auto newStream =
        From<pa_stream* (*)(pa_context*, const char*, const SampleFormat*, const void*)>(
            pulse, "pa_stream_new");
    const auto contextUnref = From<void (*)(pa_context*)>(pulse, "pa_context_unref");
    // The module's stand-ins, as the engine's libraries find them.
    const auto getApi =
        From<pa_mainloop_api* (*)(pa_threaded_mainloop*)>(module, "pa_threaded_mainloop_get_api");
    const auto newContext =
        From<pa_context* (*)(pa_mainloop_api*, const char*)>(module, "pa_context_new");
    const auto streamUnref = From<void (*)(pa_stream*)>(module, "pa_stream_unref");
    ASSERT_TRUE(newLoop && freeLoop && lock && unlock && newStream && contextUnref && getApi &&
                newContext && streamUnref);

    pa_threaded_mainloop* loop = newLoop();
    pa_context* context = newContext(getApi(loop), "test");
    ASSERT_TRUE(context);
    const SampleFormat format{kSignedLittleEndian16, 8000, 1};
    pa_stream* stream = newStream(context, "test", &format, nullptr);
    ASSERT_TRUE(stream);

    std::atomic<bool> released{false};
    lock(loop);
    std::thread releasing([&] {
        streamUnref(stream);
        released = true;
    });
    // However long this waits, the stream cannot be let go of while the lock is held here.
    QTest::qWait(200);
    EXPECT_FALSE(released);
    unlock(loop);
    EXPECT_TRUE(QTest::qWaitFor([&] { return released.load(); }, 10000));
    releasing.join();

    contextUnref(context);
    freeLoop(loop);
}
