#include "skin/tavro_progress_bar.h"

CTavroProgressBar::CTavroProgressBar(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(false);
}
