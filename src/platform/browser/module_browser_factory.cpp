#include "platform/browser/module_browser_factory.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QOpenGLContext>
#include <QtGlobal>
#include <utility>

#include "platform/browser/browser_module.h"
#include "platform/module_paths.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

ModuleBrowserFactory::ModuleBrowserFactory(QString modulePath, bool userMayEmbed)
    : modulePath_(std::move(modulePath)), userMayEmbed_(userMayEmbed) {}

// The module is never unloaded: the views it made live on in their parents' widget trees.
ModuleBrowserFactory::~ModuleBrowserFactory() = default;

bool ModuleBrowserFactory::CanEmbed() const {
    // Without the shared drawing context PrepareEmbeddedBrowser() asks for, the engine would
    // crash the dialer as it starts.
    return userMayEmbed_ && !modulePath_.isEmpty() && !loadFailed_ &&
           QOpenGLContext::globalShareContext();
}

std::unique_ptr<IBrowserView> ModuleBrowserFactory::Create(QWidget* parent) {
    if (!CanEmbed() || (!loaded_ && !LoadModule())) {
        return nullptr;
    }
    return loaded_->Create(parent);
}

bool ModuleBrowserFactory::LoadModule() {
    QLibrary module(modulePath_);
    QString problem;
    if (!module.load()) {
        problem = module.errorString();
    } else if (const auto newFactory = reinterpret_cast<NewBrowserFactoryFunction>(
                   module.resolve(kNewBrowserFactorySymbol))) {
        loaded_.reset(newFactory());
        if (!loaded_) {
            problem = QStringLiteral("%1 made no browser").arg(modulePath_);
        }
    } else {
        problem = QStringLiteral("%1 has no function %2")
                      .arg(modulePath_, QLatin1String(kNewBrowserFactorySymbol));
    }
    if (!loaded_) {
        module.unload();
        loadFailed_ = true;
        qWarning("The embedded browser is not available (%s); pages open in the system browser.",
                 qUtf8Printable(problem));
        return false;
    }
    return true;
}

bool UserMayEmbedPages() {
#ifdef Q_OS_UNIX
    return ::geteuid() != 0;
#else
    return true;
#endif
}

void PrepareEmbeddedBrowser() {
    // The browser shares the windows' drawing contexts, which must be asked for before the
    // application object exists, long before the module is loaded.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

std::unique_ptr<IBrowserFactory> MakeBrowserFactory() {
    const QString module = FirstExistingFile(
        ModuleCandidates(QCoreApplication::applicationDirPath(), BuiltBrowserModuleLayout()));
    return std::make_unique<ModuleBrowserFactory>(module, UserMayEmbedPages());
}
