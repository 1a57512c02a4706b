#include "ui/feedback_dialog.h"

#include <QShowEvent>

#include "ui/browser_dialog.h"
#include "ui/control_factory.h"

namespace {

// 236 x 300 dialog units, and the browser 229 x 300 units, in the dialog font's pixels.
const QSize kDialogSize(354, 488);
const QRect kBrowserRect(0, 0, 344, 488);

}  // namespace

FeedbackDialog::FeedbackDialog(IBrowserFactory* browsers, const QString& feedbackUrl,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      browser_(new BrowserDialog(browsers, this)),
      feedbackUrl_(feedbackUrl) {
    setWindowTitle(QStringLiteral("NorvexaSoftphone Feedback Form"));
    setFixedSize(kDialogSize);
    browser_->setObjectName(QStringLiteral("feedbackBrowser"));
    browser_->setGeometry(kBrowserRect);
    SetSpokenText(browser_, QStringLiteral("Feedback form"),
                  QStringLiteral("Tell your provider what you think of the dialer"));
}

void FeedbackDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the dialog's own showing and hiding: restoring it from the taskbar must not reload
    // the form and lose what the user has typed.
    if (!event->spontaneous()) {
        browser_->Navigate(feedbackUrl_);
    }
}

void FeedbackDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous()) {
        browser_->Navigate(feedbackUrl_);
    }
}
