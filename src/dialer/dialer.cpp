/*
 * Dialer is the hub the window talks to: each slot forwards to one behaviour unit, and every unit
 * is built on the same context of dialer, state, view and services. It owns three Qt timers whose
 * ticks drive the window's flashing, the call duration's text and the tone preview's beat. Engine
 * events arrive as posted Qt events of RtcEventMessage::kType; event() catches them and
 * HandleEngineEvent sends each kind to the unit that handles it. Calls that need the engine check
 * for its client and do nothing, or give nothing, without one.
 */
#include "dialer/dialer.h"

#include <QTimer>
#include <chrono>

#include "account/web_page_commands.h"
#include "dialer/balance_display.h"
#include "dialer/call_control.h"
#include "dialer/call_links.h"
#include "dialer/call_notification.h"
#include "dialer/device_notices.h"
#include "dialer/dial_rules.h"
#include "dialer/engine_event_sink.h"
#include "dialer/engine_startup.h"
#include "dialer/event_dispatch.h"
#include "dialer/keypad.h"
#include "dialer/level_meters.h"
#include "dialer/network_presence.h"
#include "dialer/registration.h"
#include "dialer/session_states.h"

namespace {

constexpr int kFlashPeriodMs = 500;
constexpr int kDurationPeriodMs = 1000;
// One tone of the dialled number, then this pause before the next, and after the last one.
constexpr std::chrono::milliseconds kDialPreviewBeat{100};

QTimer* MakeTimer(const QString& name, QObject* owner) {
    auto* timer = new QTimer(owner);
    timer->setObjectName(name);
    return timer;
}

}  // namespace

// context_ refers to the member copy services_, not the argument, and to state_ and view_, all
// declared before it; the units are built after it, so it is complete when each takes it.
Dialer::Dialer(const PlatformServices& services, DialerView& view, QObject* parent)
    : QObject(parent),
      services_(services),
      view_(view),
      context_{*this, state_, view_, services_},
      calls_(std::make_unique<CallControl>(context_)),
      registration_(std::make_unique<Registration>(context_)),
      sessions_(std::make_unique<SessionStates>(context_)),
      keypad_(std::make_unique<Keypad>(context_)),
      balance_(std::make_unique<BalanceDisplay>(context_)),
      network_(std::make_unique<NetworkPresence>(context_)),
      links_(std::make_unique<CallLinks>(context_)),
      notification_(std::make_unique<CallNotification>(context_)),
      flashTimer_(MakeTimer(QStringLiteral("flashTimer"), this)),
      durationTimer_(MakeTimer(QStringLiteral("durationTimer"), this)),
      dialPreviewTimer_(MakeTimer(QStringLiteral("dialPreviewTimer"), this)) {
    connect(flashTimer_, &QTimer::timeout, this, &Dialer::tickFlash);
    connect(durationTimer_, &QTimer::timeout, this, &Dialer::tickDuration);
    // The tones are a rhythm the user hears: a coarse timer would let it stumble.
    dialPreviewTimer_->setTimerType(Qt::PreciseTimer);
    // The beat is set once here, so startDialPreview only starts the timer, while the flash and
    // duration timers get their period when they start.
    dialPreviewTimer_->setInterval(kDialPreviewBeat);
    connect(dialPreviewTimer_, &QTimer::timeout, this, &Dialer::tickDialPreview);
}

Dialer::~Dialer() {
    // The engine stops when the state goes, after this body: what it reports while stopping
    // finds no dialer half taken apart to post to.
    if (state_.eventSink) {
        state_.eventSink->SetReceiver(nullptr);
    }
}

bool Dialer::startEngine() {
    const rtc::HResult result =
        InitializeRTCApp(state_, services_.createRtcClient, *services_.messages, this);
    // On failure the code is shown in hexadecimal and nothing below runs, so the network watch
    // never starts.
    if (rtc::Failed(result)) {
        ShowRtcError(*services_.messages, "InitializeRTCApp() Failed: 0x%x",
                     static_cast<unsigned>(result));
        return false;
    }
    // The dialer starts unregistered and idle, whatever the state held, before the network watch
    // begins.
    state_.isRegistered = false;
    state_.callPhase = CallPhase::Idle;
    network_->Start();
    return true;
}

bool Dialer::soundCardPresent() const {
    return state_.rtcClient && state_.rtcClient->HasUsableAudioDevice();
}

std::optional<long> Dialer::volume(rtc::AudioDevice device) const {
    long volume = 0;
    // A missing engine or a failing get_Volume gives nullopt, never a volume of 0.
    if (!state_.rtcClient || rtc::Failed(state_.rtcClient->get_Volume(device, &volume))) {
        return std::nullopt;
    }
    return volume;
}

void Dialer::setVolume(rtc::AudioDevice device, long volume) {
    if (state_.rtcClient) {
        state_.rtcClient->put_Volume(device, volume);
    }
}

void Dialer::runAudioWizard() {
    if (state_.rtcClient) {
        // The wizard's result is only kept in lastResult; nothing here acts on it.
        state_.lastResult = state_.rtcClient->InvokeTuningWizard();
    }
}

CallLog Dialer::takeOpeningHistoryTab() {
    return TakeOpeningHistoryTab(state_.history);
}

void Dialer::logIn() {
    registration_->Register();
}

void Dialer::logOff() {
    registration_->LogOffIfRegistered();
}

void Dialer::logOffAndShowLogin() {
    registration_->LogOffIfRegistered();
    balance_->Blank();
    view_.ShowLoginFace();
}

void Dialer::pickup() {
    calls_->Pickup();
}

void Dialer::redial() {
    calls_->Redial();
}

void Dialer::hangUp() {
    calls_->HangUp();
}

void Dialer::cancelDialling() {
    calls_->CancelDialling();
}

void Dialer::pressKey(QChar key) {
    keypad_->PressButton(key);
}

bool Dialer::pressKeyboardKey(KeyboardKey key, bool onWindowItself) {
    return keypad_->PressKeyboardKey(key, onWindowItself);
}

void Dialer::back() {
    keypad_->Back();
}

void Dialer::clearField() {
    keypad_->ClearField();
}

void Dialer::selectField(FocusedField field) {
    state_.focusedField = field;
}

void Dialer::minimise() {
    view_.FocusNumber();
    view_.Minimise();
    // Set after the view minimises; CallLinks::Take clears it when a link brings the window to the
    // front.
    state_.minimisedByButton = true;
    view_.FocusNumber();
}

void Dialer::openPage(WebPage page) {
    OpenWebPage(services_, state_.credentials, page);
}

void Dialer::refreshBalance() {
    balance_->Refresh();
}

void Dialer::takeCallLink(const QString& link) {
    links_->Take(link);
}

void Dialer::startFlashing() {
    flashTimer_->start(kFlashPeriodMs);
}

void Dialer::stopFlashing() {
    flashTimer_->stop();
    view_.StopFlash();
}

void Dialer::tickFlash() {
    view_.Flash();
}

void Dialer::startCountingDuration() {
    // The count restarts at 0 on each start; tickDuration shows the count before raising it, so
    // the first tick, a second in, reads 00:00:00.
    state_.durationSeconds = 0;
    durationTimer_->start(kDurationPeriodMs);
}

void Dialer::stopCountingDuration() {
    durationTimer_->stop();
}

void Dialer::tickDuration() {
    view_.ShowDuration(DurationText(state_.durationSeconds));
    ++state_.durationSeconds;
}

void Dialer::startDialPreview() {
    dialPreviewTimer_->start();
}

void Dialer::stopDialPreview() {
    dialPreviewTimer_->stop();
}

void Dialer::tickDialPreview() {
    calls_->PlayNextPreviewSlot();
}

void Dialer::notifyIncomingCall(const QString& caller) {
    notification_->Announce(caller);
}

void Dialer::showRegistration() {
    // Shown as registered only with the network reachable too, so a lost network shows not
    // registered before any report from the registrar.
    view_.ShowRegistered(state_.isRegistered && state_.networkReachable);
}

bool Dialer::event(QEvent* event) {
    // Engine messages are consumed here and never reach QObject::event; every other event goes on
    // as usual.
    if (event->type() == RtcEventMessage::kType) {
        HandleEngineEvent(event);
        return true;
    }
    return QObject::event(event);
}

void Dialer::HandleEngineEvent(QEvent* event) {
    // The message owns the event object and lets go of it once, when Qt destroys the message.
    const auto* message = static_cast<RtcEventMessage*>(event);
    // A fresh set of handlers is built for each message; they capture this and are used only
    // within this call.
    RtcEventHandlers handlers;
    handlers.registration = [this](rtc::RegistrationEvent& registration) {
        registration_->HandleRegistrationStateChange(registration);
    };
    handlers.session = [this](rtc::SessionEvent& session) {
        // FollowCallPhase runs after the session change, so it sees the phase that change produced
        // and closes the notification once the call no longer rings.
        sessions_->HandleSessionStateChange(session);
        notification_->FollowCallPhase();
    };
    handlers.intensity = [this](rtc::IntensityEvent& intensity) {
        HandleIntensityEvent(context_, intensity);
    };
    handlers.deviceLost = [this](rtc::DeviceLostEvent& lost) { HandleDeviceLost(context_, lost); };
    HandleRtcEvent(message->eventType(), message->eventObject(), handlers);
}
