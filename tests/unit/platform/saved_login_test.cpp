/*
 * Tests LoadSavedLogin, which reads the user name, password, SIP domain and save flag from a
 * QSettingsStore backed by an INI file in a temporary folder. Each field is optional and is left
 * empty when it is not stored or not acceptable.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/saved_login.h"
#include "platform/settings/settings_store.h"
#include "support/data_files.h"
#include "support/qt_printers.h"

namespace {

class SavedLoginTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    // Declared after `dir`, so the folder exists before the store's path is built from it.
    QSettingsStore store{dir.filePath("Tavro/SoftPhone.ini")};
};

TEST_F(SavedLoginTest, NothingIsRestoredBeforeTheFirstLogin) {
    const SavedLogin saved = LoadSavedLogin(store);
    EXPECT_FALSE(saved.userName);
    EXPECT_FALSE(saved.password);
    EXPECT_FALSE(saved.sipDomain);
    EXPECT_FALSE(saved.save);
}

TEST_F(SavedLoginTest, OnlyASingleCapitalYChecksTheSaveBox) {
    const std::pair<QString, bool> cases[] = {
        {"Y", true}, {"y", false}, {"N", false}, {"YES", false}, {"Y ", false}, {"", false},
    };
    for (const auto& [stored, checked] : cases) {
        ASSERT_TRUE(store.SetValue(login_value::kSave, stored));
        EXPECT_EQ(LoadSavedLogin(store).save, checked) << '"' << stored.toStdString() << '"';
    }
}

TEST_F(SavedLoginTest, ValuesOf127CharactersOrMoreAreNotRestored) {
    // The limit is 126 characters (checked below): a value of that length is restored, and 127 is
    // not.
    const QString longest(kMaxRestoredLoginValue, QLatin1Char('u'));
    ASSERT_TRUE(store.SetValue(login_value::kUserName, longest));
    ASSERT_TRUE(store.SetValue(login_value::kPassword, QString(127, QLatin1Char('p'))));
    const SavedLogin saved = LoadSavedLogin(store);
    EXPECT_EQ(saved.userName, longest);
    EXPECT_EQ(longest.size(), 126);
    EXPECT_FALSE(saved.password);
}

TEST_F(SavedLoginTest, RestoresAUserProvisionedByAHandWrittenFile) {
    // A quoted value keeps its comma as part of the password, and unknown keys such as AccNumber
    // are ignored.
    WriteBytes(store.FilePath(),
               "[General]\nUserName=alice\nPassword1=\"s3cret, really\"\nSIPIP=sip.example.net\n"
               "Save=Y\nAccNumber=ignored\n");
    const SavedLogin saved = LoadSavedLogin(store);
    EXPECT_EQ(saved.userName, "alice");
    EXPECT_EQ(saved.password, "s3cret, really");
    EXPECT_EQ(saved.sipDomain, "sip.example.net");
    EXPECT_TRUE(saved.save);
}

}  // namespace
