#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>

#include "hostile/permission_watcher.h"
#include "platform/settings/settings_store.h"
#include "support/clicks.h"
#include "support/data_files.h"
#include "support/loopback_http_server.h"
#include "support/modal_driver.h"
#include "support/qt_printers.h"
#include "support/real_services.h"
#include "support/sipp_process.h"
#include "ui/control_ids.h"
#include "ui/dialer_window.h"
#include "ui/dialog_ids.h"

namespace {

using namespace std::chrono_literals;

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The permission bits of a file: who may read, write or run it.
int ModeOf(const QString& path) {
    struct stat status {};
    return ::stat(path.toLocal8Bit().constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// Sets the process's file creation mask for as long as it lives.
class FileCreationMask {
  public:
    explicit FileCreationMask(mode_t mask) : old_(umask(mask)) {}
    ~FileCreationMask() { umask(old_); }

  private:
    mode_t old_;
};

TEST(SettingsFile, IsNeverOpenToOthersThroughAnyRewrite) {
    QTemporaryDir home;
    const QString folder = home.filePath("Tavro");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/SoftPhone.ini";
    FileCreationMask usual(022);
    PermissionWatcher watcher(folder);
    ASSERT_TRUE(watcher.Watching());

    for (int round = 0; round < 100; ++round) {
        if (round % 2 == 0) {
            QFile::remove(path);  // the first save of a new user creates the file
        }
        QSettingsStore store(path);
        ASSERT_TRUE(store.SetValue("UserName", QStringLiteral("user%1").arg(round)));
        ASSERT_TRUE(store.SetValue("Password1", QStringLiteral("secret%1").arg(round)));
        ASSERT_EQ(ModeOf(path), 0600) << "round " << round;
    }
    EXPECT_TRUE(watcher.Exposed().isEmpty()) << watcher.Exposed().join(", ").toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"SoftPhone.ini"});
    EXPECT_EQ(QSettingsStore(path).Value("Password1"), "secret99");
}

TEST(SettingsFile, AFileLeftOpenToOthersIsClosedToThemAtTheNextSave) {
    QTemporaryDir home;
    const QString path = home.filePath("SoftPhone.ini");
    WriteBytes(path, "[General]\nPassword1=old\n");
    ASSERT_TRUE(
        QFile::setPermissions(path, kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    ASSERT_TRUE(QSettingsStore(path).SetValue("Password1", "new"));

    EXPECT_EQ(ModeOf(path), 0600);
}

// The whole dialer on real services, with its messages, its console and the command lines of
// the browser it starts all recorded: the password must show up in none of them.
class PasswordSecrecy : public ::testing::Test {
  protected:
    static inline const QString kPassword = QStringLiteral("Qx7-unguessable-9vK");

    PasswordSecrecy() {
        // A stand-in for the desktop's browser launcher that writes down how it was started.
        const QString launcher = home.filePath("bin/xdg-open");
        WriteBytes(launcher, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" >> \"" +
                                 BrowserLogPath().toUtf8() + "\"\n");
        QFile::setPermissions(launcher, kOwnerOnly | QFileDevice::ExeOwner);
        oldPath_ = qgetenv("PATH");
        qputenv("PATH", home.filePath("bin").toUtf8() + ':' + oldPath_);
        qputenv("BROWSER", launcher.toUtf8());
    }
    ~PasswordSecrecy() override {
        window.reset();
        qunsetenv("BROWSER");
        qputenv("PATH", oldPath_);
    }

    QString BrowserLogPath() const { return home.filePath("browser.log"); }

    PlatformServices Services(const QString& registrar) {
        PlatformServices services = real.Services();
        services.provider.sipDomain = registrar;
        services.provider.accountService = accountService.Endpoint();
        services.provider.homePage = accountService.Endpoint();
        services.provider.customerPortal = accountService.Endpoint();
        services.provider.supportSite = accountService.Endpoint();
        return services;
    }

    bool WaitForStatus(const QString& text) {
        return QTest::qWaitFor([&] { return window->Text(ctl::kStatusLabel) == text; }, 30000);
    }

    // The pages that forward the browser to an address, in the user's runtime directory.
    static QStringList ForwardingPages() {
        const QDir runtime(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
        QStringList pages;
        for (const QString& name : runtime.entryList({"norvexa-page-*.html"}, QDir::Files)) {
            pages.append(runtime.filePath(name));
        }
        return pages;
    }

    // Every file under the home that holds the password, but the saved login.
    QStringList FilesHoldingThePassword() const {
        QStringList holders;
        QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (path != real.settings.FilePath() && ReadBytes(path).contains(kPassword.toUtf8())) {
                holders.append(path);
            }
        }
        return holders;
    }

    QTemporaryDir home;
    LoopbackHttpServer accountService{{.body = "<credit>5.00</credit><currency>USD</currency>"}};
    RealServices real{home.path(),
                      [](EngineOptions& options) { options.registrationTimeout = 10s; }};
    ModalDriver driver;
    std::unique_ptr<DialerWindow> window;

  private:
    QByteArray oldPath_;
};

// Sends everything written to the process's standard output and error into a file while it
// lives: the console of the dialer, where the engine and the toolkit report.
class ConsoleCapture {
  public:
    explicit ConsoleCapture(const QString& path) {
        std::fflush(nullptr);
        const int file = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        out_ = ::dup(STDOUT_FILENO);
        err_ = ::dup(STDERR_FILENO);
        ::dup2(file, STDOUT_FILENO);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
    }
    ~ConsoleCapture() {
        std::fflush(nullptr);
        ::dup2(out_, STDOUT_FILENO);
        ::dup2(err_, STDERR_FILENO);
        ::close(out_);
        ::close(err_);
    }

  private:
    int out_ = -1;
    int err_ = -1;
};

TEST_F(PasswordSecrecy, NeverAppearsInTheConsoleTheMessagesTheFilesOrACommandLine) {
    SippProcess registrar(RegistrarOptions("alice", kPassword, 600));
    ASSERT_TRUE(registrar.Start()) << registrar.Diagnostics();
    driver.On("LoginDialog", [](QDialog& login) {
        login.findChild<QLineEdit*>(QLatin1StringView(login_ctl::kUserNameField))->setText("alice");
        login.findChild<QLineEdit*>(QLatin1StringView(login_ctl::kPasswordField))
            ->setText(kPassword);
        login.findChild<QCheckBox*>(QLatin1StringView(login_ctl::kSaveBox))->setChecked(true);
        ClickControl(login, login_ctl::kLoginButton);
    });
    const QString consolePath = home.filePath("console.log");
    {
        ConsoleCapture console(consolePath);
        window = std::make_unique<DialerWindow>(Services(registrar.Address()));
        window->show();
        ASSERT_TRUE(window->initialise());
        if (driver.Handled("LoginDialog") == 0) {
            ClickControl(
                *window,
                ctl::kLoginButton);  // without a sound card the login is not shown at start
        }
        ASSERT_TRUE(WaitForStatus("Ready to call...")) << registrar.Diagnostics();
        window->openCallHistoryPage();
        ClickControl(*window, ctl::kLogoffButton);
        EXPECT_TRUE(WaitForStatus("Logged off...")) << registrar.Diagnostics();
        window.reset();
    }

    const QByteArray secret = kPassword.toUtf8();
    EXPECT_FALSE(ReadBytes(consolePath).contains(secret)) << ReadBytes(consolePath).toStdString();
    EXPECT_FALSE(ReadBytes(real.MessageLogPath()).contains(secret));
    // The browser is started with a page of the dialer's (the launcher's command line under a
    // desktop; the toolkit's complaint on a platform without a browser, as here).
    const QByteArray launched = ReadBytes(BrowserLogPath()) + ReadBytes(consolePath);
    EXPECT_TRUE(launched.contains("norvexa-page-")) << launched.toStdString();
    EXPECT_FALSE(launched.contains(QUrl::toPercentEncoding(kPassword))) << launched.toStdString();
    const QStringList pages = ForwardingPages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(ModeOf(pages.first()), 0600);
    EXPECT_TRUE(ReadBytes(pages.first()).contains(QUrl::toPercentEncoding(kPassword)));
    real.urls.reset();
    EXPECT_TRUE(ForwardingPages().isEmpty()) << "the page outlived the dialer";
    EXPECT_TRUE(FilesHoldingThePassword().isEmpty())
        << FilesHoldingThePassword().join('\n').toStdString();
    // Asked to remember it, the dialer keeps the password in the saved login only, closed to
    // others.
    EXPECT_TRUE(ReadBytes(real.settings.FilePath()).contains(secret));
    EXPECT_EQ(ModeOf(real.settings.FilePath()), 0600);
}

}  // namespace
