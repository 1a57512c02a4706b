/*
 * Builds the skinned login window and carries out its login. The constructor creates the fields
 * and captions, wires the two skin buttons, then fills the fields from the saved login. The field
 * helpers must therefore run before RestoreSavedLogin. logIn gathers the field texts and passes
 * them, with the provider's default SIP domain, to PerformLogin. It accepts the dialog unless the
 * login was blank. keyPressEvent sends Return and Enter either to the focused push button or
 * straight to logIn.
 */
#include "ui/login_dialog.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "data/login_sequence.h"
#include "data/saved_login.h"
#include "platform/platform_services.h"
#include "platform/ui/message_boxes.h"
#include "ui/control_factory.h"
#include "ui/dialog_ids.h"
#include "ui/skin/dialog_skin_layout.h"
#include "ui/skin/skin_label.h"

namespace {

// Passed with the login picture to SkinnedDialog as the size of the dialog.
constexpr QSize kLoginSkinSize(288, 329);

// Creates a line edit that Qt's parent ownership ties to parent. It is named by its login_ctl
// string so findChild can locate it; the caller sets its geometry.
QLineEdit* AddField(QWidget* parent, const char* name, QLineEdit::EchoMode echo) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1StringView(name));
    field->setEchoMode(echo);
    return field;
}

SkinLabel* AddCaption(QWidget* parent, const char* name, const QString& text) {
    auto* caption = new SkinLabel(text, false, parent);
    caption->setObjectName(QLatin1StringView(name));
    return caption;
}

}  // namespace

LoginDialog::LoginDialog(Credentials& handedOver, const PlatformServices& services, QWidget* parent)
    : SkinnedDialog(SkinPicture::LoginDialog, kLoginSkinSize, parent),
      handedOver_(handedOver),
      settings_(*services.settings),
      messages_(*services.messages),
      defaultSipDomain_(services.provider.sipDomain) {
    setWindowTitle(QStringLiteral("Login"));
    AddFields();
    AddCaptions();
    connect(AddSkinButton(login_skin::kButtons[0], login_ctl::kLoginButton), &QPushButton::clicked,
            this, &LoginDialog::logIn);
    connect(AddSkinButton(login_skin::kButtons[1], login_ctl::kExitButton), &QPushButton::clicked,
            this, &LoginDialog::reject);
    // Must follow AddFields, because it writes into the field pointers, which stay null until
    // then.
    RestoreSavedLogin();
    // Focus starts on the user name even when RestoreSavedLogin has already filled it.
    userName_->setFocus(Qt::OtherFocusReason);
}

void LoginDialog::AddFields() {
    userName_ = AddField(this, login_ctl::kUserNameField, QLineEdit::Normal);
    userName_->setGeometry(login_skin::kUserNameField);
    password_ = AddField(this, login_ctl::kPasswordField, QLineEdit::Password);
    password_->setGeometry(login_skin::kPasswordField);
    save_ = new QCheckBox(this);
    save_->setObjectName(QLatin1StringView(login_ctl::kSaveBox));
    save_->setGeometry(login_skin::kSaveBox);
    // The account and domain fields lie outside the skin: they take part in the login unseen.
    accountNumber_ = AddField(this, login_ctl::kAccountNumberField, QLineEdit::Normal);
    accountPassword_ = AddField(this, login_ctl::kAccountPasswordField, QLineEdit::Password);
    sipDomain_ = AddField(this, login_ctl::kSipDomainField, QLineEdit::Normal);
    for (QLineEdit* unseen : {accountNumber_, accountPassword_, sipDomain_}) {
        unseen->hide();
    }
    SetSpokenText(userName_, QStringLiteral("User name"),
                  QStringLiteral("The user name you log in with"));
    SetSpokenText(password_, QStringLiteral("Password"),
                  QStringLiteral("The password you log in with"));
    SetSpokenText(save_, QStringLiteral("Save"),
                  QStringLiteral("Remember the user name and password"));
    SetSpokenText(accountNumber_, QStringLiteral("Account number"),
                  QStringLiteral("The number of your account"));
    SetSpokenText(accountPassword_, QStringLiteral("Account password"),
                  QStringLiteral("The password of your account"));
    SetSpokenText(sipDomain_, QStringLiteral("SIP domain"),
                  QStringLiteral("Your provider's SIP domain"));
}

void LoginDialog::AddCaptions() {
    const QFont labelFont = MakeSkinFont(QStringLiteral("Arial"), 15, 5, false);
    auto* userName = AddCaption(this, login_ctl::kUserNameCaption, QStringLiteral("Username"));
    userName->setGeometry(login_skin::kUserNameCaption);
    auto* password = AddCaption(this, login_ctl::kPasswordCaption, QStringLiteral("Password"));
    password->setGeometry(login_skin::kPasswordCaption);
    auto* save = AddCaption(this, login_ctl::kSaveCaption, QStringLiteral("Save"));
    save->setGeometry(login_skin::kSaveCaption);
    // Only the three captions on the skin turn white; the hidden ones keep SkinLabel's colour.
    for (SkinLabel* onSkin : {userName, password, save}) {
        onSkin->SetTextColor(Qt::white);
    }
    auto* accountNumber =
        AddCaption(this, login_ctl::kAccountNumberCaption, QStringLiteral("Acc. Number"));
    auto* accountPassword =
        AddCaption(this, login_ctl::kAccountPasswordCaption, QStringLiteral("Acc. Password"));
    auto* sipDomain =
        AddCaption(this, login_ctl::kSipDomainCaption, QStringLiteral("SIP IP/Domain"));
    for (SkinLabel* unseen : {accountNumber, accountPassword, sipDomain}) {
        unseen->hide();
    }
    // The Save and SIP-domain captions are left out here, so they keep the font SkinLabel gives
    // them.
    for (SkinLabel* caption : {userName, password, accountNumber, accountPassword}) {
        caption->setFont(labelFont);
    }
}

// Each saved value is applied only when present, so an absent one leaves its field empty. The Save
// box is always set from the saved flag.
void LoginDialog::RestoreSavedLogin() {
    const SavedLogin saved = LoadSavedLogin(settings_);
    if (saved.password) {
        password_->setText(*saved.password);
    }
    save_->setChecked(saved.save);
    if (saved.sipDomain) {
        sipDomain_->setText(*saved.sipDomain);
    }
    if (saved.userName) {
        userName_->setText(*saved.userName);
    }
}

void LoginDialog::logIn() {
    // The texts are taken as they stand in the fields. The hidden account fields go along even
    // though the user cannot see them.
    const LoginEntries entries{userName_->text(), password_->text(), accountNumber_->text(),
                               accountPassword_->text(), save_->isChecked()};
    // The provider's own domain is used whatever the field held.
    const LoginResult result = PerformLogin(entries, defaultSipDomain_, settings_, handedOver_);
    // A blank login shows its message and returns first, so the dialog stays open and is not
    // accepted.
    if (result.outcome == LoginOutcome::Blank) {
        messages_.ShowMessage(kBlankLoginMessage, IMessageBoxes::Icon::None);
        return;
    }
    // The hidden SIP-domain field is overwritten with the trimmed default, which replaces any
    // domain restored from the saved login.
    sipDomain_->setText(defaultSipDomain_.trimmed());
    if (!result.stored) {
        // The login goes on, but the user must not believe the details are remembered (or,
        // with the box unchecked, forgotten).
        messages_.ShowMessage(QStringLiteral("Your login details could not be saved."),
                              IMessageBoxes::Icon::Warning);
    }
    // Accepted only after any warning has been shown.
    accept();
}

void LoginDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A button reached with Tab is pressed by Enter: Exit must not log in.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            // click() emits clicked, so the button's own connection decides the result: Login
            // calls logIn and Exit rejects.
            button->click();
        } else {
            logIn();
        }
        return;
    }
    // Every other key, Escape included, goes to SkinnedDialog's handling.
    SkinnedDialog::keyPressEvent(event);
}
