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

EngineSoundPlayer::EngineSoundPlayer(std::shared_ptr<EngineContext> context)
    : context_(std::move(context)), endListener_(std::make_shared<EndListener>(*this)) {
    // The player belongs to the core: let go of it before the core stops.
    coreStopping_ =
        QObject::connect(context_.get(), &EngineContext::coreStopping, [this] { Stop(); });
}

EngineSoundPlayer::~EngineSoundPlayer() {
    QObject::disconnect(coreStopping_);
    if (player_) {
        player_->removeListener(endListener_);
    }
}

void EngineSoundPlayer::Play(const QString& fileName) {
    auto core = context_->Core();
    // A bare name only: nothing outside the sounds directory is played.
    const QString path = QDir(context_->Options().soundsDirectory).filePath(fileName);
    if (!core || fileName.isEmpty() || QFileInfo(fileName).fileName() != fileName ||
        !QFileInfo(path).isFile()) {
        return;
    }
    if (core->getCallsNb() > 0) {
        // Cutting off the sound before waits for its thread: that waits too.
        waitingSound_ = path;
        QMetaObject::invokeMethod(
            &queuedCalls_, [this] { StartWaitingSound(); }, Qt::QueuedConnection);
        return;
    }
    Start(path);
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
    player_->addListener(endListener_);
    if (player_->open(path.toStdString()) != 0 || player_->start() != 0) {
        Stop();
    }
}

void EngineSoundPlayer::Stop() {
    waitingSound_.clear();
    if (player_) {
        player_->removeListener(endListener_);
        player_->close();
        player_.reset();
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
