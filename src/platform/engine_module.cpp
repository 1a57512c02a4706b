#include "platform/engine_module.h"

#include <QCoreApplication>
#include <QLibrary>
#include <optional>
#include <utility>

#include "platform/module_paths.h"

namespace {

// The module's factory as found by the loading thread, or why there is none.
struct LoadedModule {
    MakeEnginePlatformFunction make = nullptr;
    QString problem;
};

// Every symbol is bound as the module loads rather than at each first call. The engine's
// libraries look for their symbols among themselves first: otherwise each of their
// tens of thousands of lookups first walks every library of the dialer's own, which doubles the
// load. The address sanitizer cannot work with that lookup order, so its builds go without.
QLibrary::LoadHints EngineLoadHints() {
#if defined(__SANITIZE_ADDRESS__)
    return QLibrary::ResolveAllSymbolsHint;
#else
    return QLibrary::ResolveAllSymbolsHint | QLibrary::DeepBindHint;
#endif
}

LoadedModule LoadModule(const QString& path) {
    if (path.isEmpty()) {
        return {nullptr, QStringLiteral("the engine module is not installed")};
    }
    QLibrary library(path);
    library.setLoadHints(EngineLoadHints());
    if (!library.load()) {
        return {nullptr, library.errorString()};
    }
    // The library stays loaded for good: the engine's objects live as long as the process.
    const auto make =
        reinterpret_cast<MakeEnginePlatformFunction>(library.resolve(kMakeEnginePlatformSymbol));
    if (!make) {
        return {nullptr, QStringLiteral("%1 has no function %2")
                             .arg(path, QLatin1String(kMakeEnginePlatformSymbol))};
    }
    return {make, {}};
}

// The engine, loaded and made on the dialer's thread when first needed.
class DeferredEngine {
  public:
    DeferredEngine(QString modulePath, EngineOptions options)
        : modulePath_(std::move(modulePath)), options_(std::move(options)) {}

    // Loads the module and makes the engine, once; null when the module failed.
    const EnginePlatform* Made() {
        if (!asked_) {
            asked_ = true;
            const LoadedModule module = LoadModule(modulePath_);
            if (module.make) {
                EnginePlatform platform;
                module.make(options_, &platform);
                engine_ = std::move(platform);
            } else {
                qWarning("The telephony engine could not be loaded: %s",
                         qUtf8Printable(module.problem));
            }
        }
        return AlreadyMade();
    }

    const EnginePlatform* AlreadyMade() const { return engine_ ? &*engine_ : nullptr; }

  private:
    QString modulePath_;
    EngineOptions options_;
    bool asked_ = false;
    std::optional<EnginePlatform> engine_;
};

// Plays through the engine's player once the engine is made; before, like that player before
// its client is initialised, it plays nothing.
class DeferredSoundPlayer : public ISoundPlayer {
  public:
    explicit DeferredSoundPlayer(std::shared_ptr<DeferredEngine> engine)
        : engine_(std::move(engine)) {}

    void Play(const QString& fileName) override {
        if (const EnginePlatform* made = engine_->AlreadyMade()) {
            made->sounds->Play(fileName);
        }
    }
    void Stop() override {
        if (const EnginePlatform* made = engine_->AlreadyMade()) {
            made->sounds->Stop();
        }
    }
    void StopIfPlaying(const QString& fileName) override {
        if (const EnginePlatform* made = engine_->AlreadyMade()) {
            made->sounds->StopIfPlaying(fileName);
        }
    }

  private:
    std::shared_ptr<DeferredEngine> engine_;
};

}  // namespace

EnginePlatform LoadEnginePlatformWhenNeeded(const QString& modulePath,
                                            const EngineOptions& options) {
    auto engine = std::make_shared<DeferredEngine>(modulePath, options);
    EnginePlatform platform;
    platform.createClient = [engine](std::shared_ptr<rtc::Client>* client) -> rtc::HResult {
        const EnginePlatform* made = engine->Made();
        return made ? made->createClient(client) : rtc::kFail;
    };
    platform.sounds = std::make_shared<DeferredSoundPlayer>(engine);
    return platform;
}

QString EngineModulePath() {
    return FirstExistingFile(
        ModuleCandidates(QCoreApplication::applicationDirPath(), BuiltEngineModuleLayout()));
}
