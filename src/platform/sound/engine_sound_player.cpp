#include "platform/sound/engine_sound_player.h"

#include <QDir>
#include <QFileInfo>

EngineSoundPlayer::EngineSoundPlayer(std::shared_ptr<EngineContext> context)
    : context_(std::move(context)) {
    // The player belongs to the core: let go of it before the core stops.
    coreStopping_ =
        QObject::connect(context_.get(), &EngineContext::coreStopping, [this] { Stop(); });
}

EngineSoundPlayer::~EngineSoundPlayer() {
    QObject::disconnect(coreStopping_);
}

void EngineSoundPlayer::Play(const QString& fileName) {
    auto core = context_->Core();
    // A bare name only: nothing outside the sounds directory is played.
    const QString path = QDir(context_->Options().soundsDirectory).filePath(fileName);
    if (!core || fileName.isEmpty() || QFileInfo(fileName).fileName() != fileName ||
        !QFileInfo(path).isFile()) {
        return;
    }
    Stop();
    player_ = core->createLocalPlayer(core->getPlaybackDevice(), "", nullptr);
    if (!player_ || player_->open(path.toStdString()) != 0 || player_->start() != 0) {
        Stop();
    }
}

void EngineSoundPlayer::Stop() {
    if (player_) {
        player_->close();
        player_.reset();
    }
}

bool EngineSoundPlayer::IsPlaying() {
    return player_ && player_->getState() == linphone::Player::State::Playing;
}
