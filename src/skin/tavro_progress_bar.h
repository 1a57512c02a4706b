#pragma once

#include <QProgressBar>

// A level bar: range and position in the engine's own units.
class CTavroProgressBar : public QProgressBar {
    Q_OBJECT
  public:
    explicit CTavroProgressBar(QWidget* parent);
};
