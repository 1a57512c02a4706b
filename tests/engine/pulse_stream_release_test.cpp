#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/engine_module.h"

// The engine module lets go of PulseAudio streams with their main loop's lock held: a stream of
// a connection made through the module's stand-ins is not let go of while another thread holds
// that loop, and is once the loop is let go of. That holds for a stream that has ended too, as the
// engine lets go of its streams once they have: it no longer names its connection. No sound
// server is needed: a stream is made on a connection that is never made, or that fails.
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
constexpr int kContextFailed = 5;         // PA_CONTEXT_FAILED
constexpr int kNoAutoSpawn = 1;           // PA_CONTEXT_NOAUTOSPAWN

enum class Connection { NeverMade, Failed };

// The PulseAudio client library as the engine's libraries find it: the module's stand-ins first.
struct PulseLibrary {
    PulseLibrary() {
        void* pulse = ::dlopen("libpulse.so.0", RTLD_NOW);
        void* module =
            ::dlopen(EngineModulePath().toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        newLoop = From<pa_threaded_mainloop* (*)()>(pulse, "pa_threaded_mainloop_new");
        startLoop = From<int (*)(pa_threaded_mainloop*)>(pulse, "pa_threaded_mainloop_start");
        stopLoop = From<void (*)(pa_threaded_mainloop*)>(pulse, "pa_threaded_mainloop_stop");
        freeLoop = From<void (*)(pa_threaded_mainloop*)>(pulse, "pa_threaded_mainloop_free");
        lock = From<void (*)(pa_threaded_mainloop*)>(pulse, "pa_threaded_mainloop_lock");
        unlock = From<void (*)(pa_threaded_mainloop*)>(pulse, "pa_threaded_mainloop_unlock");
        connect =
            From<int (*)(pa_context*, const char*, int, const void*)>(pulse, "pa_context_connect");
        contextState = From<int (*)(const pa_context*)>(pulse, "pa_context_get_state");
        contextUnref = From<void (*)(pa_context*)>(pulse, "pa_context_unref");
        getApi = From<pa_mainloop_api* (*)(pa_threaded_mainloop*)>(module,
                                                                   "pa_threaded_mainloop_get_api");
        newContext = From<pa_context* (*)(pa_mainloop_api*, const char*)>(module, "pa_context_new");
        newStream =
            From<pa_stream* (*)(pa_context*, const char*, const SampleFormat*, const void*)>(
                module, "pa_stream_new");
        streamUnref = From<void (*)(pa_stream*)>(module, "pa_stream_unref");
    }
    bool Complete() const {
        return newLoop && startLoop && stopLoop && freeLoop && lock && unlock && connect &&
               contextState && contextUnref && getApi && newContext && newStream && streamUnref;
    }

    pa_threaded_mainloop* (*newLoop)() = nullptr;
    int (*startLoop)(pa_threaded_mainloop*) = nullptr;
    void (*stopLoop)(pa_threaded_mainloop*) = nullptr;
    void (*freeLoop)(pa_threaded_mainloop*) = nullptr;
    void (*lock)(pa_threaded_mainloop*) = nullptr;
    void (*unlock)(pa_threaded_mainloop*) = nullptr;
    int (*connect)(pa_context*, const char*, int, const void*) = nullptr;
    int (*contextState)(const pa_context*) = nullptr;
    void (*contextUnref)(pa_context*) = nullptr;
    pa_mainloop_api* (*getApi)(pa_threaded_mainloop*) = nullptr;
    pa_context* (*newContext)(pa_mainloop_api*, const char*) = nullptr;
    pa_stream* (*newStream)(pa_context*, const char*, const SampleFormat*, const void*) = nullptr;
    void (*streamUnref)(pa_stream*) = nullptr;
};

class PulseStreamRelease : public testing::TestWithParam<Connection> {};

}  // namespace

TEST_P(PulseStreamRelease, AStreamIsLetGoOfOnlyWithItsLoopsLockHeld) {
    const PulseLibrary pulse;
    ASSERT_TRUE(pulse.Complete()) << "libpulse.so.0 or the engine module is missing";

    pa_threaded_mainloop* loop = pulse.newLoop();
    pa_context* context = pulse.newContext(pulse.getApi(loop), "test");
    ASSERT_TRUE(context);
    const SampleFormat format{kSignedLittleEndian16, 8000, 1};
    pa_stream* stream = pulse.newStream(context, "test", &format, nullptr);
    ASSERT_TRUE(stream);
    ASSERT_EQ(pulse.startLoop(loop), 0);
    if (GetParam() == Connection::Failed) {
        // A connection that fails ends its streams, which then no longer name it.
        pulse.lock(loop);
        pulse.connect(context, "unix:/nonexistent/norvexa-test-sound-server", kNoAutoSpawn,
                      nullptr);
        pulse.unlock(loop);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                pulse.lock(loop);
                const bool failed = pulse.contextState(context) == kContextFailed;
                pulse.unlock(loop);
                return failed;
            },
            10000));
    }

    std::atomic<bool> released{false};
    pulse.lock(loop);
    std::thread releasing([&] {
        pulse.streamUnref(stream);
        released = true;
    });
    // However long this waits, the stream cannot be let go of while the lock is held here.
    QTest::qWait(200);
    EXPECT_FALSE(released);
    pulse.unlock(loop);
    EXPECT_TRUE(QTest::qWaitFor([&] { return released.load(); }, 10000));
    releasing.join();

    pulse.lock(loop);
    pulse.contextUnref(context);
    pulse.unlock(loop);
    pulse.stopLoop(loop);
    pulse.freeLoop(loop);
}

INSTANTIATE_TEST_SUITE_P(Connections, PulseStreamRelease,
                         testing::Values(Connection::NeverMade, Connection::Failed),
                         [](const testing::TestParamInfo<Connection>& info) {
                             return info.param == Connection::NeverMade ? "NeverMade" : "Failed";
                         });
