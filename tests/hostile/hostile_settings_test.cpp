#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "platform/settings/settings_store.h"
#include "support/clicks.h"
#include "support/data_files.h"
#include "support/dialer_window_fixture.h"
#include "ui/dialog_ids.h"
#include "ui/login_dialog.h"

namespace {

const QByteArray kLongValue(10000, 'v');

// A settings file edited by hand or by another program: values of types that are not text, a
// value that does not even decode, values of 10 000 characters, and settings the dialer does
// not know.
QByteArray HostileSettingsFile() {
    return "[General]\n"
           "UserName=@Rect(1 2 3 4)\n"
           "Password1=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x5)\n"
           "SIPIP=@ByteArray(sip.example.net)\n"
           "Save=@Size(1 2)\n"
           "AccNumber=" +
           kLongValue +
           "\n"
           "Theme=" +
           kLongValue +
           "\n"
           "[Elsewhere]\n"
           "Kept=for another program\n";
}

// The login dialog on that file, handing over to the real window's dialer.
class HostileSettings : public DialerWindowFixture {
  protected:
    void SetUp() override {
        WriteBytes(store.FilePath(), HostileSettingsFile());
        services = platform.Services();
        services.settings = &store;
    }

    QLineEdit* Field(const LoginDialog& dialog, const char* name) {
        return dialog.findChild<QLineEdit*>(QLatin1StringView(name));
    }

    QTemporaryDir settingsDir;
    QSettingsStore store{settingsDir.filePath("Tavro/SoftPhone.ini")};
    PlatformServices services;
};

TEST_F(HostileSettings, RestoreNothingUnusableAndLoseNoSettingAtTheNextSave) {
    LoginDialog dialog(TheDialer().credentials(), services);
    dialog.show();
    for (const char* name :
         {login_ctl::kUserNameField, login_ctl::kPasswordField, login_ctl::kSipDomainField}) {
        EXPECT_EQ(Field(dialog, name)->text(), "") << name;
    }
    auto* save = dialog.findChild<QCheckBox*>(QLatin1StringView(login_ctl::kSaveBox));
    EXPECT_FALSE(save->isChecked());

    Field(dialog, login_ctl::kUserNameField)->setText("alice");
    Field(dialog, login_ctl::kPasswordField)->setText("secret");
    save->setChecked(true);
    ClickControl(dialog, login_ctl::kLoginButton);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(platform.journal.Matching("box:").isEmpty())
        << platform.journal.Entries().join('\n').toStdString();
    EXPECT_EQ(TheDialer().credentials().userName, "alice");
    const QSettings saved(store.FilePath(), QSettings::IniFormat);
    EXPECT_EQ(saved.value("UserName").toString(), "alice");
    EXPECT_EQ(saved.value("Password1").toString(), "secret");
    EXPECT_EQ(saved.value("Save").toString(), "Y");
    // What the dialer does not own it leaves as it found it.
    EXPECT_EQ(saved.value("Theme").toString(), QString::fromLatin1(kLongValue));
    EXPECT_EQ(saved.value("Elsewhere/Kept").toString(), "for another program");
}

}  // namespace
