#include "app/tavro_softphone_app.h"

#include <QApplication>

int CTavroSoftPhoneApp::Run(int argc, char** argv) {
    QApplication app(argc, argv);
    return 0;
}
