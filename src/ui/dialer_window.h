#pragma once

#include <QDialog>
#include <QFont>
#include <map>
#include <memory>

#include "dialer/dialer.h"
#include "dialer/dialer_view.h"
#include "platform/platform_services.h"

class QMenu;
class SkinnedWindow;
class TitleFlash;
class TrayIcon;

// The dialer window: the handset's controls, its menus and dialogs. It shows what the dialer asks
// for and forwards what the user does to the dialer, which it owns; it runs the start-up in its
// fixed order.
class DialerWindow : public QDialog, public DialerView {
    Q_OBJECT
  public:
    explicit DialerWindow(const PlatformServices& services, QWidget* parent = nullptr);
    ~DialerWindow() override;

    Dialer& dialer() { return *dialer_; }

    // Shows the window, runs the start-up at the first turn of its loop and returns the result
    // the window ended with.
    int run();

    // The start-up sequence. False when the engine could not be started.
    bool initialise();

    // The controls by their ids.
    QWidget* Control(int controlId) const;
    template <typename T>
    T* ControlAs(int controlId) const {
        return qobject_cast<T*>(Control(controlId));
    }
    QString Text(int controlId) const;
    void SetText(int controlId, const QString& text);
    void SetEnabled(int controlId, bool enabled);
    void SetVisible(int controlId, bool visible);

    // DialerView
    void RevealStatus() override;
    void ShowStatus(const QString& text) override;
    void ShowRegistered(bool registered) override;
    void ShowCallStatus(const QString& text) override;
    void ShowDuration(const QString& text) override;
    void ShowBalance(const QString& text) override;
    void BlankBalance() override;
    void ShowLoggedIn() override;
    void ShowLoggedOut() override;
    void ShowLoginFace() override;
    void EnableCredentialFields() override;
    void EnableLogin(bool enabled) override;
    void EnableRedial(bool enabled) override;
    void EnableAccountPage(bool enabled) override;
    QString Number() const override;
    void SetNumber(const QString& text) override;
    void FocusNumber() override;
    void FocusNumberAtEnd() override;
    QString FieldText(FocusedField field) const override;
    void SetFieldText(FocusedField field, const QString& text) override;
    void FocusField(FocusedField field) override;
    int FieldCaret(FocusedField field) const override;
    void SetFieldCaret(FocusedField field, int position) override;
    void SetLevelRange(rtc::AudioDevice device, int minimum, int maximum) override;
    void ShowLevel(rtc::AudioDevice device, int level) override;
    void Flash() override;
    void StopFlash() override;
    void RestoreWindow() override;
    void Minimise() override;
    void BringToFront() override;
    bool OutOfSight() const override;

  public slots:
    // The dialog's own accept and cancel (Enter, Escape, a close request) do nothing.
    void accept() override {}
    void reject() override {}

    // A window-menu command; 16 (masked with 0xFFF0) is About.
    void runWindowMenuCommand(int command);
    void showWindowMenu(const QPoint& globalPosition);
    void showAboutBox();

    // The close button: give up a number still being dialled, log off when registered, then
    // accept the window.
    void closeWindow();
    // The LOGIN button: the login dialog, then registration.
    void logIn();

    // The Option menu's commands.
    void openPhoneBook();
    void openRecentCalls();
    void runAudioWizard();
    void openCallHistoryPage();
    // The Option button: the Option menu under the button; its choice runs as runOptionCommand.
    void showOptionMenu();
    void runOptionCommand(int command);

  signals:
    void initialised();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // Key presses anywhere in the window pass the keypad first.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateControls();
    void NameControlsForScreenReaders();
    void SetTabOrder();
    void ConnectCommands();
    void ConnectWindowCommands();

    // Start-up steps, in their order.
    void LoadPromotionBanner();
    void AddToolTips();
    void AddAboutToWindowMenu();
    void SetWindowIcons();
    void LoadButtonBitmaps();
    void SetNumberEditColours();
    void CreateNumberFont();
    void SetUpSliders();
    void ReadVolumesIntoSliders();
    void CreateLabelFonts();
    int RunStartupLogin();

    int RunLoginDialog();
    // The links and buttons that open the provider's web pages.
    void ConnectWebCommands();
    // Every move of a volume slider becomes the engine's volume.
    void ConnectVolumeSliders();
    void SetVolumeFromSlider(int sliderId, int position);
    // The feedback form in its own dialog, or in the system browser where nothing can be
    // embedded.
    void ShowFeedbackForm();
    void SetFocus(int controlId);
    // Whether Tab stops at a button.
    void SetTabStop(int controlId, bool stop);
    // Puts an edit's caret after its last character and scrolls it into view.
    void PlaceCaretAtEnd(int controlId);

    PlatformServices services_;
    std::map<int, QWidget*> controls_;
    std::unique_ptr<Dialer> dialer_;
    QMenu* windowMenu_ = nullptr;
    SkinnedWindow* skin_ = nullptr;     // a child of the window
    TitleFlash* titleFlash_ = nullptr;  // a child of the window, over every control
    TrayIcon* tray_ = nullptr;          // a child of the window; none where the desktop has no tray
    QFont numberFont_;
};
