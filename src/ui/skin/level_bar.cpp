/*
 * A progress bar used as a level meter, with its percentage text hidden.
 */
#include "ui/skin/level_bar.h"

LevelBar::LevelBar(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(false);
}
