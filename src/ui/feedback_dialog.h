#pragma once

#include <QDialog>

class BrowserDialog;
class IBrowserFactory;

// The feedback form of the maker's support site in an embedded browser. It loads the form each
// time it is shown and once more as it is put away; it has no buttons and closes with its close
// box.
class FeedbackDialog : public QDialog {
    Q_OBJECT
  public:
    FeedbackDialog(IBrowserFactory* browsers, const QString& feedbackUrl, QWidget* parent);

    BrowserDialog* Browser() const { return browser_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    BrowserDialog* browser_;  // a child of the dialog
    QString feedbackUrl_;
};
