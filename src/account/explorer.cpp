#include "account/explorer.h"

#include <QVBoxLayout>

#include "platform/browser/browser_view.h"

CExplorer::CExplorer(IBrowserFactory* browsers, QWidget* parent) : QWidget(parent) {
    if (!browsers || !browsers->CanEmbed()) {
        return;
    }
    view_ = browsers->Create(this);
    if (view_) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view_->Widget());
    }
}

CExplorer::~CExplorer() = default;

void CExplorer::Navigate(const QString& url) {
    if (view_) {
        view_->Navigate(url);
    }
}

void CExplorer::DisableScrollBars() {
    if (view_) {
        view_->DisableScrollBars();
    }
}
