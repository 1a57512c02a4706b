#include "platform/sound/engine_sound_player.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

// The engine may report the end of a sound from its media thread: the player is let go on the
// thread that owns it, once the report has crossed over.
class EngineSoundPlayer::EndListener final : public linphone::PlayerListener {
  public:
    explicit EndListener(EngineSoundPlayer& owner) : owner_(owner) {}
    void onEofReached(const std::shared_ptr<linphone::Player>& player) override {
        const linphone::Player* ended = player.get();
        EngineSoundPlayer& owner = owner_;
        QMetaObject::invokeMethod(
            &owner.queuedCalls_, [&owner, ended] { owner.OnSoundEnded(ended); },
            Qt::QueuedConnection);
    }

  private:
    EngineSoundPlayer& owner_;
};

// Closes a player handed over and lets go of it, on the thread that lets go of this object.
class EngineSoundPlayer::ClosingPlayer final {
  public:
    ClosingPlayer(std::shared_ptr<linphone::Player> player, std::shared_ptr<EndListener> listener)
        : player_(std::move(player)), listener_(std::move(listener)) {}
    ~ClosingPlayer() {
        player_->removeListener(listener_);
        player_->close();
    }
    ClosingPlayer(const ClosingPlayer&) = delete;
    ClosingPlayer& operator=(const ClosingPlayer&) = delete;

  private:
    std::shared_ptr<linphone::Player> player_;
    std::shared_ptr<EndListener> listener_;
};

EngineSoundPlayer::EngineSoundPlayer(std::shared_ptr<EngineContext> context)
    : context_(std::move(context)) {
    // The players belong to the core: they are closed before the core stops.
    coreStopping_ = QObject::connect(context_.get(), &EngineContext::coreStopping, [this] {
        Stop();
        closingPlayers_.WaitForAll();
    });
}

EngineSoundPlayer::~EngineSoundPlayer() {
    QObject::disconnect(coreStopping_);
    LetGoOfPlayer();
    closingPlayers_.WaitForAll();
}

void EngineSoundPlayer::Play(const QString& fileName) {
    auto core = context_->Core();
    // A bare name only: nothing outside the sounds directory is played.
    const QString path = PathOf(fileName);
    if (!core || fileName.isEmpty() || QFileInfo(fileName).fileName() != fileName ||
        !QFileInfo(path).isFile()) {
        return;
    }
    if (core->getCallsNb() > 0) {
        // Starting a player opens the playback device: the call comes first.
        waitingSound_ = path;
        QMetaObject::invokeMethod(
            &queuedCalls_, [this] { StartWaitingSound(); }, Qt::QueuedConnection);
        return;
    }
    Start(path);
}

QString EngineSoundPlayer::PathOf(const QString& fileName) const {
    return QDir(context_->Options().soundsDirectory).filePath(fileName);
}

void EngineSoundPlayer::StartWaitingSound() {
    if (!waitingSound_.isEmpty()) {
        Start(std::exchange(waitingSound_, QString()));
    }
}

void EngineSoundPlayer::Start(const QString& path) {
    auto core = context_->Core();
    Stop();
    if (!core) {
        return;
    }
    player_ = core->createLocalPlayer(core->getPlaybackDevice(), "", nullptr);
    if (!player_) {
        return;
    }
    playerSound_ = path;
    endListener_ = std::make_shared<EndListener>(*this);
    player_->addListener(endListener_);
    if (player_->open(path.toStdString()) != 0 || player_->start() != 0) {
        Stop();
    }
}

void EngineSoundPlayer::Stop() {
    waitingSound_.clear();
    LetGoOfPlayer();
}

void EngineSoundPlayer::StopIfPlaying(const QString& fileName) {
    const QString path = PathOf(fileName);
    if (waitingSound_ == path) {
        waitingSound_.clear();
    }
    if (player_ && playerSound_ == path) {
        LetGoOfPlayer();
    }
}

void EngineSoundPlayer::LetGoOfPlayer() {
    playerSound_.clear();
    if (player_) {
        closingPlayers_.Release(std::make_shared<ClosingPlayer>(
            std::exchange(player_, nullptr), std::exchange(endListener_, nullptr)));
    }
}

bool EngineSoundPlayer::IsPlaying() {
    return player_ && player_->getState() == linphone::Player::State::Playing;
}

void EngineSoundPlayer::OnSoundEnded(const linphone::Player* player) {
    // A report about a sound that a newer one has already cut off changes nothing.
    if (player_ && player_.get() == player) {
        Stop();
    }
}
