#pragma once

#include <QDialog>

// The About box: the application icon, the product name and version, and OK.
class AboutDialog : public QDialog {
    Q_OBJECT
  public:
    explicit AboutDialog(QWidget* parent);
};
