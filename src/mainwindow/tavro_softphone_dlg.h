#pragma once

#include <QDialog>
#include <QFont>
#include <map>
#include <memory>

#include "platform/platform_services.h"
#include "telephony/dialer_context.h"
#include "telephony/dialer_state.h"
#include "telephony/dialer_view.h"

class QMenu;
class SkinnedWindow;
class QTimer;
class Registration;
class CallControl;
class SessionStates;
class Keypad;

// The dialer window and the hub of the application: it owns the engine references, the
// registration and call state and every control. The rules themselves live in the subsystem
// units; this class wires them to its controls and runs the start-up in its fixed order.
class CTavroSoftPhoneDlg : public QDialog, public IDialerView {
    Q_OBJECT
  public:
    explicit CTavroSoftPhoneDlg(const PlatformServices& services, QWidget* parent = nullptr);
    ~CTavroSoftPhoneDlg() override;

    // Shows the window, runs the start-up at the first turn of its loop and returns the result
    // the window ended with.
    int DoModal();

    // The start-up sequence. False when the engine could not be started.
    bool OnInitDialog();

    // A window-menu command; 16 (masked with 0xFFF0) is About.
    void OnSysCommand(int command);
    void ShowWindowMenu(const QPoint& globalPosition);
    void ShowAboutBox();

    // The close button: log off when registered, then end the window with OK.
    void OnClose();
    // The LOGIN button: the login dialog, then registration.
    void OnLogin();
    // The LOGOFF button: log off when registered; the LOGIN face comes back at once.
    void OnLogoffButton();
    // Ends, cancels or refuses the current call.
    void OnHangup();

    // The Option menu's commands.
    void OnPhoneBookCommand();
    void OnRecentCallCommand();
    void OnAudioWizardCommand();
    void OnCallHistoryCommand();
    // The Option button: menu 378 under the button; its choice runs as OnOptionCommand.
    void OnOptionButton();
    void OnOptionCommand(int command);
    // The minimise button: a plain minimise, remembered in minimisedByButton.
    void OnMinimize();

    Registration& registration() { return *registration_; }
    CallControl& calls() { return *calls_; }

    QWidget* Control(int controlId) const;
    template <typename T>
    T* ControlAs(int controlId) const {
        return qobject_cast<T*>(Control(controlId));
    }

    // IDialerView
    QString Text(int controlId) const override;
    void SetText(int controlId, const QString& text) override;
    void SetEnabled(int controlId, bool enabled) override;
    void SetVisible(int controlId, bool visible) override;
    void SetFocus(int controlId) override;
    void PlaceCaretAtEnd(int controlId) override;
    int SelectionStart(int controlId) const override;
    void SetCaretPosition(int controlId, int position) override;
    int StartTimer(int timerId, int milliseconds) override;
    void StopTimer(int timerId) override;
    void Flash() override;
    void RestoreWindow() override;
    void SetBarRange(int controlId, int minimum, int maximum) override;
    void SetBarPosition(int controlId, int position) override;

    bool IsTimerRunning(int timerId) const;
    // A tick of the flash or the duration timer.
    void OnCallTimer(int timerId);

    DialerState state;

  public slots:
    // The dialog's own accept and cancel (Enter, Escape, a close request) do nothing.
    void accept() override {}
    void reject() override {}

  signals:
    void initialised();

  protected:
    bool event(QEvent* event) override;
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
    bool StartEngine();
    void ReadVolumesIntoSliders();
    void ResetRegistrationAndCall();
    bool SoundCardPresent();
    void CreateLabelFonts();
    void ShowStatusLabel();
    int RunStartupLogin();

    int RunLoginDialog();
    void HandleRtcEventMessage(QEvent* event);
    void QueryBalance();
    // The links and buttons that open the provider's web pages.
    void ConnectWebCommands();
    // Every move of a volume slider becomes the engine's volume.
    void ConnectVolumeSliders();
    void SetVolumeFromSlider(int sliderId, int position);

    PlatformServices services_;
    DialerContext context_;
    std::unique_ptr<CallControl> calls_;
    std::unique_ptr<Registration> registration_;
    std::unique_ptr<SessionStates> sessions_;
    std::unique_ptr<Keypad> keypad_;
    std::map<int, QWidget*> controls_;
    std::map<int, std::unique_ptr<QTimer>> timers_;
    QMenu* windowMenu_ = nullptr;
    SkinnedWindow* skin_ = nullptr;  // a child of the window
    QFont numberFont_;
};
