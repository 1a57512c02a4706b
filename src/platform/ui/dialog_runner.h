#pragma once

class QDialog;

// Runs a modal dialog and returns its result: QDialog::Accepted or QDialog::Rejected, as the
// dialog ended itself.
// Tests replace it to answer a dialog without a nested event loop.
class IDialogRunner {
  public:
    virtual ~IDialogRunner() = default;
    virtual int Run(QDialog& dialog) = 0;
};

class QtDialogRunner : public IDialogRunner {
  public:
    int Run(QDialog& dialog) override;
};
