/*
 * Tests LoginDialog against a settings file in a temporary directory, with its credentials handed
 * over to the fixture's dialer. Each test opens a dialog with Open, fills it with Fill, and logs
 * in by click or key. It then checks the dialog's result, the stored values, the journal's boxes
 * and what HandedOver holds. Some tests point services at the fake platform settings instead, to
 * see a save fail.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "data/saved_login.h"
#include "support/clicks.h"
#include "support/data_files.h"
#include "support/dialer_window_fixture.h"
#include "ui/dialog_ids.h"
#include "ui/login_dialog.h"

namespace {

// The store keys of the five credential values, used to seed and to check them; "Save" is handled
// separately.
const QStringList kCredentialValues{"UserName", "Password1", "SIPIP", "AccNumber", "AccPasword"};

// The login dialog on a real settings file, handing over to the real window's dialer.
class LoginDialogTest : public DialerWindowFixture {
  protected:
    // Every service comes from the fake platform except settings, which read and write the file in
    // the temporary directory.
    void SetUp() override {
        services = platform.Services();
        services.settings = &store;
    }

    // Shown without exec, so tests can click and read result() directly. Each call builds a fresh
    // dialog that reads the store again.
    std::unique_ptr<LoginDialog> Open() {
        auto dialog = std::make_unique<LoginDialog>(HandedOver(), services);
        dialog->show();
        return dialog;
    }

    static QLineEdit* Field(const LoginDialog& dialog, const char* name) {
        return ControlOf<QLineEdit>(dialog, name);
    }
    static QCheckBox* SaveBox(const LoginDialog& dialog) {
        return ControlOf<QCheckBox>(dialog, login_ctl::kSaveBox);
    }

    static void Fill(LoginDialog& dialog, const QString& user, const QString& password, bool save) {
        Field(dialog, login_ctl::kUserNameField)->setText(user);
        Field(dialog, login_ctl::kPasswordField)->setText(password);
        SaveBox(dialog)->setChecked(save);
    }

    // What the login hands the dialer.
    Credentials& HandedOver() { return TheDialer().credentials(); }

    QTemporaryDir settingsDir;
    // Declared after settingsDir so the directory exists when the store is built.
    QSettingsStore store{settingsDir.filePath("Tavro/SoftPhone.ini")};
    PlatformServices services;
};

TEST_F(LoginDialogTest, FirstStartShowsEmptyFieldsAndAnUncheckedSaveBox) {
    auto dialog = Open();
    for (const char* name :
         {login_ctl::kUserNameField, login_ctl::kPasswordField, login_ctl::kAccountNumberField,
          login_ctl::kAccountPasswordField, login_ctl::kSipDomainField}) {
        EXPECT_EQ(Field(*dialog, name)->text(), "") << name;
    }
    EXPECT_FALSE(SaveBox(*dialog)->isChecked());
    EXPECT_EQ(Field(*dialog, login_ctl::kPasswordField)->echoMode(), QLineEdit::Password);
}

TEST_F(LoginDialogTest, SavedLoginIsStoredPrivatelyHandedOverAndRestoredNextTime) {
    auto dialog = Open();
    // User name and password are trimmed, but the account number is not. The typed domain is not
    // handed over: "sip.example.net" is.
    Fill(*dialog, "  alice ", " s3cret  ", true);
    Field(*dialog, login_ctl::kSipDomainField)->setText("typed.example.org");
    Field(*dialog, login_ctl::kAccountNumberField)->setText(" 1001 ");
    Field(*dialog, login_ctl::kAccountPasswordField)->setText("pin");
    ClickControl(*dialog, login_ctl::kLoginButton);

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    const std::pair<QString Credentials::*, QString> handedOver[] = {
        {&Credentials::userName, "alice"},
        {&Credentials::password, "s3cret"},
        {&Credentials::sipDomain, "sip.example.net"},
        {&Credentials::accountNumber, " 1001 "},
        {&Credentials::accountPassword, "pin"},
    };
    for (const auto& [credential, text] : handedOver) {
        EXPECT_EQ(HandedOver().*credential, text);
    }
    const std::pair<QString, QString> stored[] = {
        {"UserName", "alice"},   {"Password1", "s3cret"}, {"SIPIP", "sip.example.net"},
        {"AccNumber", " 1001 "}, {"AccPasword", "pin"},   {"Save", "Y"},
    };
    for (const auto& [name, value] : stored) {
        EXPECT_EQ(store.Value(name), value) << name.toStdString();
    }
    // The file holds a password: its owner alone may read it.
    constexpr QFileDevice::Permissions kModeBits =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(store.FilePath()).permissions() & kModeBits,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // A second dialog restores user, password, domain and the save box, but not the account
    // fields, even though they were stored.
    auto again = Open();
    EXPECT_EQ(Field(*again, login_ctl::kUserNameField)->text(), "alice");
    EXPECT_EQ(Field(*again, login_ctl::kPasswordField)->text(), "s3cret");
    EXPECT_EQ(Field(*again, login_ctl::kSipDomainField)->text(), "sip.example.net");
    EXPECT_TRUE(SaveBox(*again)->isChecked());
    EXPECT_EQ(Field(*again, login_ctl::kAccountNumberField)->text(), "");
    EXPECT_EQ(Field(*again, login_ctl::kAccountPasswordField)->text(), "");
}

TEST_F(LoginDialogTest, LoginWithoutSaveForgetsWhatWasSaved) {
    for (const QString& name : kCredentialValues) {
        ASSERT_TRUE(store.SetValue(name, "old"));
    }
    ASSERT_TRUE(store.SetValue("Save", "Y"));
    auto dialog = Open();
    EXPECT_EQ(Field(*dialog, login_ctl::kUserNameField)->text(), "old");
    Fill(*dialog, "bob", "pw", false);
    ClickControl(*dialog, login_ctl::kLoginButton);

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Without save, all five values are emptied and Save becomes "N", yet the login still hands
    // everything over.
    for (const QString& name : kCredentialValues) {
        EXPECT_EQ(store.Value(name), "") << name.toStdString();
    }
    EXPECT_EQ(store.Value("Save"), "N");
    EXPECT_EQ(HandedOver().userName, "bob");
    EXPECT_EQ(HandedOver().sipDomain, "sip.example.net");

    auto again = Open();
    EXPECT_EQ(Field(*again, login_ctl::kUserNameField)->text(), "");
    EXPECT_EQ(Field(*again, login_ctl::kPasswordField)->text(), "");
    EXPECT_FALSE(SaveBox(*again)->isChecked());
}

TEST_F(LoginDialogTest, BlankUserNameOrPasswordIsRefusedAndKeepsTheDialogOpen) {
    // Whitespace counts as blank. With a good user name and a blank password, the trimmed name is
    // already stored and handed over, while the password and Save stay untouched.
    const struct {
        QString user;
        QString password;
        QString userNameStored;  // the user name is saved and handed over before the password
    } cases[] = {
        {"", "pw", "old"},
        {" \t ", "pw", "old"},
        {"carol", "", "carol"},
        {" carol ", "   ", "carol"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user.toStdString() + "/" + c.password.toStdString());
        ASSERT_TRUE(store.SetValue("UserName", "old"));
        ASSERT_TRUE(store.SetValue("Password1", "old"));
        HandedOver().userName = "old";
        platform.journal.Clear();
        auto dialog = Open();
        Fill(*dialog, c.user, c.password, true);
        ClickControl(*dialog, login_ctl::kLoginButton);

        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(platform.journal.Entries(),
                  QStringList{"box:UserName and Password Must Not be Blank"});
        EXPECT_EQ(store.Value("UserName"), c.userNameStored);
        EXPECT_EQ(HandedOver().userName, c.userNameStored);
        EXPECT_EQ(store.Value("Password1"), "old");
        EXPECT_EQ(store.Value("Save"), "");
        EXPECT_EQ(Field(*dialog, login_ctl::kUserNameField)->text(), c.user);
    }
}

TEST_F(LoginDialogTest, EnterInAnyFieldLogsIn) {
    for (const char* focused :
         {login_ctl::kUserNameField, login_ctl::kPasswordField, login_ctl::kSaveBox}) {
        SCOPED_TRACE(focused);
        auto dialog = Open();
        Fill(*dialog, "dave", "pw", false);
        // Return in either field or on the save box accepts the dialog.
        QTest::keyClick(ControlOf<QWidget>(*dialog, focused), Qt::Key_Return);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(HandedOver().userName, "dave");
    }
}

TEST_F(LoginDialogTest, EnterOnAButtonReachedWithTabPressesThatButton) {
    // A button given focus by Tab takes Return itself. Exit rejects and hands over no user name.
    for (const auto& [focused, result] : {std::pair{login_ctl::kExitButton, QDialog::Rejected},
                                          std::pair{login_ctl::kLoginButton, QDialog::Accepted}}) {
        SCOPED_TRACE(focused);
        auto dialog = Open();
        Fill(*dialog, "gail", "pw", false);
        auto* button = ControlOf<QWidget>(*dialog, focused);
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_EQ(dialog->result(), result);
        EXPECT_EQ(HandedOver().userName, result == QDialog::Accepted ? "gail" : "");
    }
}

TEST_F(LoginDialogTest, EscapeAndExitEndWithTwoAndWriteNothing) {
    {
        LoginDialog dialog(HandedOver(), services);
        Fill(dialog, "erin", "pw", true);
        // exec blocks in its own loop, so the Escape key and the Exit click are queued to run
        // inside it.
        QTimer::singleShot(
            0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    }
    {
        LoginDialog dialog(HandedOver(), services);
        Fill(dialog, "erin", "pw", true);
        QTimer::singleShot(0, [] {
            auto* exit = QApplication::activeModalWidget()->findChild<QPushButton*>(
                QLatin1StringView(login_ctl::kExitButton));
            QTest::mouseClick(exit, Qt::LeftButton);
        });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    }
    // Neither way of leaving creates the settings file or hands over a user name.
    EXPECT_FALSE(QFileInfo::exists(store.FilePath()));
    EXPECT_EQ(HandedOver().userName, "");
}

TEST_F(LoginDialogTest, LoginCompletesButTellsTheUserWhenNothingCouldBeSaved) {
    // The fake settings refuse writes; login still accepts and hands over, and a warning tells the
    // user.
    services.settings = &platform.settings;
    platform.settings.writable = false;
    auto dialog = Open();
    Fill(*dialog, "frank", "pw", true);
    ClickControl(*dialog, login_ctl::kLoginButton);

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(HandedOver().password, "pw");
    EXPECT_TRUE(platform.journal.Contains("warning:Your login details could not be saved."));
}

}  // namespace
