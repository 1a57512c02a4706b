#pragma once

#include <QChar>
#include <QObject>
#include <memory>
#include <optional>

#include "account/web_pages.h"
#include "data/call_log.h"
#include "dialer/dialer_context.h"
#include "dialer/dialer_state.h"
#include "dialer/dialer_view.h"
#include "dialer/keypad_keys.h"
#include "platform/platform_services.h"

class QTimer;
class CallControl;
class Registration;
class SessionStates;
class Keypad;
class BalanceDisplay;
class NetworkPresence;
class CallLinks;
class CallNotification;

// The softphone's behaviour: it owns the engine, the registration and the call, the units that
// hold the rules, and the flash, duration and tone preview timers. The engine's events are posted
// to it and handled one at a time, in the order they were posted. It shows what happens through its
// view; the window forwards what the user does to its slots.
class Dialer : public QObject {
    Q_OBJECT
  public:
    // `view` and the services must outlive the dialer.
    Dialer(const PlatformServices& services, DialerView& view, QObject* parent = nullptr);
    ~Dialer() override;

    // Creates the engine and connects its events to the dialer; false (after saying why) when
    // it could not be started.
    bool startEngine();
    // The engine found an audio device it can use.
    bool soundCardPresent() const;
    // The engine's volume of the device; nothing without an engine or when it cannot tell.
    std::optional<long> volume(rtc::AudioDevice device) const;

    CallPhase phase() const { return state_.callPhase; }
    bool registered() const { return state_.isRegistered; }
    // A call's session is open: pickup made one, or the engine's was adopted.
    bool hasSession() const { return state_.currentSession != nullptr; }
    // What the login hands over: the login dialog writes it in, value by value.
    Credentials& credentials() { return state_.credentials; }
    // The log the call history is to open on now; what it shows counts as seen.
    CallLog takeOpeningHistoryTab();

    // Used by the units: the window's flashing while a call waits, the call's duration, and the
    // beat of the tones of a number being dialled.
    void startFlashing();
    void startCountingDuration();
    void stopCountingDuration();
    void startDialPreview();
    void stopDialPreview();
    // The desktop's notification of the incoming call from `caller`, for a window out of sight.
    void notifyIncomingCall(const QString& caller);
    // Tells the window whether the user can be called: registered, with a network.
    void showRegistration();

  public slots:
    // Registers with the credentials handed over (logging off first when registered).
    void logIn();
    // Logs off when registered: the credential fields take typing again, any call ends.
    void logOff();
    // The LOGOFF button: logs off when registered, blanks the balance and shows the LOGIN face
    // at once, before the registrar answers.
    void logOffAndShowLogin();
    // Answers the waiting call, or dials the number; nothing while a call is connected or the
    // user's own is being dialled or set up.
    void pickup();
    // Calls the number last dialled again.
    void redial();
    // Ends a ringing or connected call, or refuses the waiting one with busy; a number still
    // being dialled is not called.
    void hangUp();
    // The window closes: a number still being dialled is not called.
    void cancelDialling();
    // A keypad button: "0".."9", "*" or "#".
    void pressKey(QChar key);
    // A key pressed anywhere in the window, before the focused control sees it, by its place on
    // the keyboard; true when it was Enter, which places or answers a call (or logs in) and goes
    // no further.
    bool pressKeyboardKey(KeyboardKey key, bool onWindowItself);
    // Back and Clear on the field the keypad types into.
    void back();
    void clearField();
    // The user put the focus in a field: the keypad types into it before a call.
    void selectField(FocusedField field);
    // The minimise button; an incoming call brings the window back.
    void minimise();
    void setVolume(rtc::AudioDevice device, long volume);
    void runAudioWizard();
    // Opens one of the provider's pages in the user's browser, with the credentials.
    void openPage(WebPage page);
    // Asks the account service for the balance, which shows when the answer arrives.
    void refreshBalance();
    // A sip: or tel: link to call: its number goes into the number box, or the user is told why
    // it cannot be called.
    void takeCallLink(const QString& link);
    // Stops the window's flashing, its title drawn plain again.
    void stopFlashing();
    // One tick of the flash timer, of the duration timer and of the tone preview's timer.
    void tickFlash();
    void tickDuration();
    void tickDialPreview();

  protected:
    bool event(QEvent* event) override;

  private:
    void HandleEngineEvent(QEvent* event);

    PlatformServices services_;
    DialerView& view_;
    DialerState state_;
    DialerContext context_;
    std::unique_ptr<CallControl> calls_;
    std::unique_ptr<Registration> registration_;
    std::unique_ptr<SessionStates> sessions_;
    std::unique_ptr<Keypad> keypad_;
    std::unique_ptr<BalanceDisplay> balance_;
    std::unique_ptr<NetworkPresence> network_;
    std::unique_ptr<CallLinks> links_;
    std::unique_ptr<CallNotification> notification_;
    QTimer* flashTimer_;        // a child of the dialer
    QTimer* durationTimer_;     // a child of the dialer
    QTimer* dialPreviewTimer_;  // a child of the dialer
};
