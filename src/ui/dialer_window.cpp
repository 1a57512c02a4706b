/*
 * Builds the handset window from the layout tables and wires its buttons, keypad, edits and menus
 * to the Dialer it owns. It also serves the dialer's view calls by looking up each control by its
 * id in controls_. The constructor creates every control before any Connect step runs, because
 * those steps find their buttons in that map. run() defers initialise() to the first turn of the
 * event loop; initialise styles the controls, starts the engine and shows the login dialog. An
 * application-wide event filter hands key presses to the dialer, and a close only comes from
 * closeWindow, which calls done.
 */
#include "ui/dialer_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "platform/ui/app_identity.h"
#include "platform/ui/dialog_runner.h"
#include "platform/ui/message_boxes.h"
#include "ui/about_dialog.h"
#include "ui/control_factory.h"
#include "ui/control_ids.h"
#include "ui/dialer_controls.h"
#include "ui/keyboard_position.h"
#include "ui/login_dialog.h"
#include "ui/main_layout.h"
#include "ui/skin/skin_button.h"
#include "ui/skin/skin_edit.h"
#include "ui/skin/skin_label.h"
#include "ui/skin/skin_resources.h"
#include "ui/skin/skin_slider.h"
#include "ui/skin/skinned_window.h"
#include "ui/skin/title_flash.h"
#include "ui/skin/window_exposure.h"
#include "ui/tray_icon.h"

namespace {

// The About entry of the window menu; AddAboutToWindowMenu adds no menu at all if this text is
// empty.
const QString kAboutMenuText = QStringLiteral("&About NorvexaSoftphone...");
// Clears the low four bits of a window-menu command before it is compared, so 19 (16 | 3) still
// counts as About (16).
constexpr int kSysCommandMask = 0xFFF0;
// How long the start-up waits for the window system to put the window on the screen.
constexpr int kExposureBoundMs = 1000;

}  // namespace

// services_ is declared before dialer_, so it is initialised first, and the Dialer is built from
// the window's own copy.
DialerWindow::DialerWindow(const PlatformServices& services, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint),
      services_(services),
      dialer_(std::make_unique<Dialer>(services_, *this)) {
    setWindowTitle(AppIdentity::kWindowTitle);
    setFixedSize(kDialerWindowWidth, kDialerWindowHeight);
    // Must come before every Connect step: those look their buttons up by id, and ControlAs gives
    // null for an id with no control.
    CreateControls();
    skin_ = new SkinnedWindow(*this, LoadSkinPicture(SkinPicture::Handset));
    // Created after all the controls, so as the youngest child it is stacked above them.
    titleFlash_ = new TitleFlash(*this, kTitleArea, kTitleAreaCornerRadius);
    // Without a tray, tray_ stays null.
    if (services_.trayAvailable) {
        tray_ = new TrayIcon(*this);
    }
    ConnectWindowCommands();
    ConnectCommands();
    ConnectWebCommands();
    ConnectVolumeSliders();
    // Filters events for the whole application, so a key aimed at any child reaches eventFilter
    // first; the destructor removes the filter.
    qApp->installEventFilter(this);
}

DialerWindow::~DialerWindow() {
    qApp->removeEventFilter(this);
}

int DialerWindow::run() {
    // A zero-delay single shot runs initialise only once exec has started its loop. The window is
    // then shown while the start-up draws and runs its dialogs. The bool result is dropped here;
    // the initialised signal marks the end.
    QTimer::singleShot(0, this, [this] { initialise(); });
    return exec();
}

void DialerWindow::CreateControls() {
    for (const ControlSpec& entry : DialerWindowControls()) {
        QWidget* control = CreateControl(entry, this);
        // Each widget is stored under its id. A repeated id would overwrite the earlier pointer,
        // though that widget still stays a child of the window.
        controls_[entry.id] = control;
    }
    NameControlsForScreenReaders();
    SetTabOrder();
}

void DialerWindow::NameControlsForScreenReaders() {
    // Tool tips are indexed by id so that a spoken text with an empty description can fall back on
    // the tip. operator[] yields an empty string for a control with no tip.
    std::map<int, QString> tips;
    for (const ToolTipSpec& tip : DialerWindowToolTips()) {
        tips[tip.id] = tip.text;
    }
    for (const SpokenSpec& spoken : DialerWindowSpokenTexts()) {
        QWidget* control = Control(spoken.id);
        // Labels take their name through SetBlankName rather than setAccessibleName. Ids with no
        // control get neither a name nor a description.
        if (auto* line = qobject_cast<SkinLabel*>(control)) {
            line->SetBlankName(spoken.name);
        } else if (control) {
            control->setAccessibleName(spoken.name);
        }
        if (control) {
            control->setAccessibleDescription(spoken.description.isEmpty() ? tips[spoken.id]
                                                                           : spoken.description);
        }
    }
}

void DialerWindow::SetTabOrder() {
    const std::vector<int>& order = DialerWindowTabOrder();
    // A control outside the tab order keeps click focus if it had it and otherwise gets none, so
    // Tab never lands on it.
    for (const auto& [id, control] : controls_) {
        // Controls kept outside the handset still take the focus the dialer gives them.
        if (std::find(order.begin(), order.end(), id) == order.end()) {
            control->setFocusPolicy((control->focusPolicy() & Qt::ClickFocus) ? Qt::ClickFocus
                                                                              : Qt::NoFocus);
        }
    }
    // Links each pair of neighbours: for the order {a, b, c}, it sets (a, b) and then (b, c). An
    // order with fewer than two ids sets nothing.
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(Control(order[i - 1]), Control(order[i]));
    }
    // Until the logged-in layout shows it, the logged-in Hang up lies under the other one.
    SetTabStop(ctl::kHangupLoggedInButton, false);
}

void DialerWindow::SetTabStop(int controlId, bool stop) {
    if (QWidget* control = Control(controlId)) {
        control->setFocusPolicy(stop ? Qt::TabFocus : Qt::NoFocus);
    }
}

void DialerWindow::ConnectCommands() {
    // Buttons handled by the window itself; the table below sends its clicks straight to the
    // dialer.
    const std::pair<int, void (DialerWindow::*)()> windowCommands[] = {
        {ctl::kCloseButton, &DialerWindow::closeWindow},
        {ctl::kLoginButton, &DialerWindow::logIn},
    };
    for (const auto& [id, command] : windowCommands) {
        connect(ControlAs<QPushButton>(id), &QPushButton::clicked, this, command);
    }
    const std::pair<int, void (Dialer::*)()> dialerCommands[] = {
        {ctl::kLogoffButton, &Dialer::logOffAndShowLogin},
        {ctl::kRegisterButton, &Dialer::logIn},
        {ctl::kLogOffCommandButton, &Dialer::logOff},
        {ctl::kHangupButton, &Dialer::hangUp},
        {ctl::kHangupLoggedInButton, &Dialer::hangUp},
        {ctl::kPickupButton, &Dialer::pickup},
        {ctl::kRedialButton, &Dialer::redial},
        {ctl::kBackButton, &Dialer::back},
        {ctl::kClearButton, &Dialer::clearField},
    };
    for (const auto& [id, command] : dialerCommands) {
        connect(ControlAs<QPushButton>(id), &QPushButton::clicked, dialer_.get(), command);
    }
    for (const KeypadButton& button : KeypadButtons()) {
        // Each connection captures its button's own character, so button 1015 sends '1'. The
        // context object is the dialer, so the connection ends when the dialer does.
        connect(ControlAs<QPushButton>(button.controlId), &QPushButton::clicked, dialer_.get(),
                [this, key = button.key] { dialer_->pressKey(key); });
    }
    for (const FocusedField field :
         {FocusedField::SipDomain, FocusedField::Password, FocusedField::UserName,
          FocusedField::Number, FocusedField::AccountNumber, FocusedField::AccountPassword}) {
        // When focus enters one of the six edits, the dialer is told which field the user is now
        // typing in.
        connect(ControlAs<SkinEdit>(EditOfField(field)), &SkinEdit::focusEntered, dialer_.get(),
                [this, field] { dialer_->selectField(field); });
    }
}

// The steps run in a fixed order. The controls are styled and the number field is selected before
// the window is drawn, and the engine starts while the handset is visible. The volumes, label
// fonts and login follow. Each return path emits initialised exactly once.
bool DialerWindow::initialise() {
    LoadPromotionBanner();
    SetFocus(ctl::kNumberEdit);
    AddToolTips();
    AddAboutToWindowMenu();
    SetWindowIcons();
    LoadButtonBitmaps();
    SetNumberEditColours();
    CreateNumberFont();
    dialer_->selectField(FocusedField::Number);
    SetUpSliders();
    // The engine's start is the slow step: the user sees the handset while it runs.
    DrawShownWindowNow(*this, kExposureBoundMs);
    // The only false result. The volumes, label fonts and login are then all skipped.
    if (!dialer_->startEngine()) {
        emit initialised();
        return false;
    }
    ReadVolumesIntoSliders();
    // Without a sound card, the message is shown and the start-up ends with true, but with no
    // label fonts and no login dialog.
    if (!dialer_->soundCardPresent()) {
        services_.messages->ShowMessage(QStringLiteral("Please check your sound card driver"));
        emit initialised();
        return true;
    }
    SetText(ctl::kHomePageLink, QString());
    CreateLabelFonts();
    RevealStatus();
    const int loginResult = RunStartupLogin();
    // Cancelling the start-up login ends the window through done(Rejected), which makes exec in
    // run() return.
    if (loginResult == QDialog::Rejected) {
        done(QDialog::Rejected);
        emit initialised();
        return true;
    }
    SetFocus(ctl::kNumberEdit);
    emit initialised();
    return true;
}

void DialerWindow::AddToolTips() {
    for (const ToolTipSpec& tip : DialerWindowToolTips()) {
        if (QWidget* control = Control(tip.id)) {
            control->setToolTip(tip.text);
        }
    }
}

void DialerWindow::AddAboutToWindowMenu() {
    // A second call finds windowMenu_ already set and adds no second menu.
    if (windowMenu_ || kAboutMenuText.isEmpty()) {
        return;
    }
    windowMenu_ = new QMenu(this);
    windowMenu_->addSeparator();
    QAction* about = windowMenu_->addAction(kAboutMenuText);
    // The command is stored in the action as well, matching the value that runWindowMenuCommand
    // tests.
    about->setData(ctl::kSysCommandAbout);
    connect(about, &QAction::triggered, this,
            [this] { runWindowMenuCommand(ctl::kSysCommandAbout); });
}

void DialerWindow::SetWindowIcons() {
    setWindowIcon(LoadApplicationIcon());
}

void DialerWindow::LoadButtonBitmaps() {
    // BitmapButtonLoadOrder decides the order; ids that are not SkinButtons are skipped.
    for (const int id : BitmapButtonLoadOrder()) {
        if (auto* button = ControlAs<SkinButton>(id)) {
            button->AutoLoad();
        }
    }
}

void DialerWindow::SetNumberEditColours() {
    if (auto* edit = ControlAs<SkinEdit>(ctl::kNumberEdit)) {
        edit->SetBkColor(QColor(0xF4, 0xF4, 0xF4));
        edit->SetTextColor(Qt::black);
    }
}

void DialerWindow::CreateNumberFont() {
    numberFont_ = MakeSkinFont(QStringLiteral("ArialBlack"), 16, 6, false);
    for (int id : {ctl::kNumberEdit, ctl::kBalanceLabel}) {
        if (QWidget* control = Control(id)) {
            control->setFont(numberFont_);
        }
    }
}

void DialerWindow::SetUpSliders() {
    for (const SliderSpec& entry : DialerWindowSliders()) {
        if (auto* slider = ControlAs<SkinSlider>(entry.id)) {
            slider->ShowFocusRectangle(false);
            slider->LoadThumbPicture(entry.thumb);
            slider->LoadChannelPicture(entry.channel);
            // Every volume slider spans 0 to 65535.
            slider->SetRange(0, 65535);
        }
    }
}

void DialerWindow::CreateLabelFonts() {
    const QFont status = MakeSkinFont(QStringLiteral("Verdana"), 13, 7, true);
    const QFont small = MakeSkinFont(QStringLiteral("Verdana"), 12, 5, true);
    // The same face and sizes as numberFont_, applied again to the balance label along with the
    // other labels.
    const QFont balance = MakeSkinFont(QStringLiteral("ArialBlack"), 16, 6, false);
    const std::pair<int, QFont> assignments[] = {
        {ctl::kPhoneNoCaption, status},  {ctl::kStatusLabel, status},
        {ctl::kCallStatusLabel, status}, {ctl::kPlaceholderLabel, small},
        {ctl::kDurationLabel, small},    {ctl::kBalanceLabel, balance},
    };
    for (const auto& [id, font] : assignments) {
        if (QWidget* control = Control(id)) {
            control->setFont(font);
        }
    }
}

int DialerWindow::RunStartupLogin() {
    // Only an accepted dialog registers. Any result is passed back unchanged, so initialise can
    // compare it with Rejected.
    const int result = RunLoginDialog();
    if (result == QDialog::Accepted) {
        dialer_->logIn();
    }
    return result;
}

int DialerWindow::RunLoginDialog() {
    // The dialog is built on the dialer's credentials and runs through the platform's dialog
    // runner; it is destroyed when this returns.
    LoginDialog login(dialer_->credentials(), services_, this);
    return services_.dialogs->Run(login);
}

void DialerWindow::closeWindow() {
    // Dialling is cancelled and the dialer logged off before done(Accepted) ends exec.
    dialer_->cancelDialling();
    dialer_->logOff();
    done(QDialog::Accepted);
}

void DialerWindow::logIn() {
    if (RunLoginDialog() == QDialog::Accepted) {
        dialer_->logIn();
    }
}

void DialerWindow::runWindowMenuCommand(int command) {
    // The low bits are masked off first: 16 and 19 both open About, while any other command does
    // nothing.
    if ((command & kSysCommandMask) == ctl::kSysCommandAbout) {
        showAboutBox();
    }
}

void DialerWindow::showAboutBox() {
    AboutDialog about(this);
    services_.dialogs->Run(about);
}

void DialerWindow::showWindowMenu(const QPoint& globalPosition) {
    if (windowMenu_) {
        windowMenu_->popup(globalPosition);
    }
}

bool DialerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    auto* target = qobject_cast<QWidget*>(watched);
    // Only presses meant for this window, seen once where they first land (a key a control
    // leaves unused travels on to its parents); a modal dialog or menu above keeps its own keys.
    QWidget* firstReceiver = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    // A press is handled only if it comes to the focus widget, or to the window itself when
    // nothing has focus. It must belong to this window, and no modal dialog or popup may be open.
    if (!target || target != firstReceiver || target->window() != this ||
        QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        return false;
    }
    const auto* press = static_cast<QKeyEvent*>(event);
    const KeyboardKey key = KeyboardKeyOf(*press);
    // Held Enter keys send repeats; these are swallowed (true), so one long press acts only once.
    if (press->isAutoRepeat() && IsEnterKey(key.position)) {
        return true;
    }
    // The dialer decides whether the key is consumed. The second argument says whether the window
    // itself, not a control, received it.
    return dialer_->pressKeyboardKey(key, target == this);
}

void DialerWindow::focusInEvent(QFocusEvent* event) {
    QDialog::focusInEvent(event);
    // Whenever the window gains focus, the number edit is enabled, shown and given the focus.
    SetEnabled(ctl::kNumberEdit, true);
    SetVisible(ctl::kNumberEdit, true);
    SetFocus(ctl::kNumberEdit);
}

void DialerWindow::keyPressEvent(QKeyEvent* event) {
    // Alt+Space opens the window menu at the window's top-left corner.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::AltModifier) {
        showWindowMenu(mapToGlobal(QPoint(0, 0)));
        return;
    }
    switch (event->key()) {
        // Enter, Return and Escape are accepted here, so QDialog's default-button and Escape
        // handling never sees them.
        case Qt::Key_Enter:
        case Qt::Key_Return:
        case Qt::Key_Escape:
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void DialerWindow::closeEvent(QCloseEvent* event) {
    // Every close request from the window system is refused; the window ends only through done, as
    // in closeWindow.
    event->ignore();
}

void DialerWindow::ConnectWindowCommands() {
    connect(ControlAs<QPushButton>(ctl::kMinimiseButton), &QPushButton::clicked, dialer_.get(),
            &Dialer::minimise);
    connect(ControlAs<QPushButton>(ctl::kOptionButton), &QPushButton::clicked, this,
            &DialerWindow::showOptionMenu);
}

void DialerWindow::showOptionMenu() {
    const QWidget* button = Control(ctl::kOptionButton);
    // The menu lives on the stack; exec blocks until a choice or a dismissal and returns null when
    // dismissed.
    QMenu menu(OptionMenuTitle(), this);
    for (const MenuItemSpec& item : OptionMenuItems()) {
        menu.addAction(item.text)->setData(item.command);
    }
    // Under the button, its left edges in line.
    if (const QAction* chosen = menu.exec(button->mapToGlobal(QPoint(0, button->height())))) {
        runOptionCommand(chosen->data().toInt());
    }
}

void DialerWindow::runOptionCommand(int command) {
    // Commands outside the four menu numbers are ignored.
    switch (command) {
        case ctl::kMenuPhoneBook:
            openPhoneBook();
            break;
        case ctl::kMenuRecentCall:
            openRecentCalls();
            break;
        case ctl::kMenuAudioWizard:
            runAudioWizard();
            break;
        case ctl::kMenuCallHistory:
            openCallHistoryPage();
            break;
        default:
            break;
    }
}

void DialerWindow::resizeEvent(QResizeEvent* event) {
    // The outline follows the same event, through the skin.
    QDialog::resizeEvent(event);
    setWindowTitle(AppIdentity::kWindowTitle);
}

void DialerWindow::mousePressEvent(QMouseEvent* event) {
    // Only presses on the bare skin reach the window: controls that take clicks keep them.
    if (event->button() == Qt::LeftButton) {
        // A left press starts dragging the window from the press's screen position and sends focus
        // back to the number edit.
        skin_->StartBackgroundDrag(event->globalPosition().toPoint());
        SetFocus(ctl::kNumberEdit);
    }
    QDialog::mousePressEvent(event);
}

void DialerWindow::contextMenuEvent(QContextMenuEvent* event) {
    // Only a press on the bare skin reaches the window itself.
    showWindowMenu(event->globalPos());
    event->accept();
}

// Null for an id with no control. The setters below skip null, while Text and SetText pass it on
// to ControlText and SetControlText.
QWidget* DialerWindow::Control(int controlId) const {
    const auto found = controls_.find(controlId);
    return found == controls_.end() ? nullptr : found->second;
}

QString DialerWindow::Text(int controlId) const {
    return ControlText(Control(controlId));
}

void DialerWindow::SetText(int controlId, const QString& text) {
    SetControlText(Control(controlId), text);
}

void DialerWindow::SetEnabled(int controlId, bool enabled) {
    if (QWidget* control = Control(controlId)) {
        control->setEnabled(enabled);
    }
}

void DialerWindow::SetVisible(int controlId, bool visible) {
    if (QWidget* control = Control(controlId)) {
        control->setVisible(visible);
    }
}

void DialerWindow::SetFocus(int controlId) {
    if (QWidget* control = Control(controlId)) {
        control->setFocus(Qt::OtherFocusReason);
    }
}

void DialerWindow::PlaceCaretAtEnd(int controlId) {
    // Ids that are not SkinEdits are left alone.
    if (auto* edit = ControlAs<SkinEdit>(controlId)) {
        edit->end(false);
    }
}
