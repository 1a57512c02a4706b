/*
 * Runs the dialog in Qt's nested event loop, returning exec's result.
 */
#include "platform/ui/dialog_runner.h"

#include <QDialog>

int QtDialogRunner::Run(QDialog& dialog) {
    return dialog.exec();
}
