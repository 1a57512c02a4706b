#pragma once

#include <QProgressBar>

// A level bar: range and position in the engine's own units.
class LevelBar : public QProgressBar {
    Q_OBJECT
  public:
    explicit LevelBar(QWidget* parent);
};
