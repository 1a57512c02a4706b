#include "ui/browser_dialog.h"

#include <QEvent>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/browser/browser_view.h"

BrowserDialog::BrowserDialog(IBrowserFactory* browsers, QWidget* parent)
    : QWidget(parent), browsers_(browsers) {}

BrowserDialog::~BrowserDialog() = default;

bool BrowserDialog::IsEmbedded() const {
    return view_ || (!creationFailed_ && browsers_ && browsers_->CanEmbed());
}

void BrowserDialog::Navigate(const QString& url) {
    if (view_) {
        view_->Navigate(url);
    } else {
        url_ = url;
    }
}

void BrowserDialog::DisableScrollBars() {
    if (view_) {
        view_->DisableScrollBars();
    } else {
        scrollBarsDisabled_ = true;
    }
}

void BrowserDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (view_ || creationQueued_ || !IsEmbedded()) {
        return;
    }
    // Queued, so that the window that shows the area is drawn before the engine starts.
    creationQueued_ = true;
    QMetaObject::invokeMethod(this, &BrowserDialog::CreateViewOnceOnScreen, Qt::QueuedConnection);
}

void BrowserDialog::CreateViewOnceOnScreen() {
    creationQueued_ = false;
    // Hidden again in the meantime: the next showing makes it.
    if (view_ || !isVisible()) {
        return;
    }
    QWindow* window = this->window()->windowHandle();
    if (window && !window->isExposed()) {
        if (watchedWindow_ != window) {
            watchedWindow_ = window;
            window->installEventFilter(this);
        }
        return;
    }
    CreateView();
}

bool BrowserDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Expose &&
        watchedWindow_->isExposed()) {
        watchedWindow_->removeEventFilter(this);
        watchedWindow_ = nullptr;
        // After the window has handled its exposure, that is once it is drawn.
        creationQueued_ = true;
        QMetaObject::invokeMethod(this, &BrowserDialog::CreateViewOnceOnScreen,
                                  Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void BrowserDialog::CreateView() {
    if (!IsEmbedded()) {
        return;
    }
    view_ = browsers_->Create(this);
    if (!view_) {
        creationFailed_ = true;
        return;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_->Widget());
    view_->Widget()->show();
    if (!url_.isEmpty()) {
        view_->Navigate(url_);
    }
    if (scrollBarsDisabled_) {
        view_->DisableScrollBars();
    }
}
