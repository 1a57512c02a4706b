#include "app/tavro_softphone_app.h"

int main(int argc, char** argv) {
    return CTavroSoftPhoneApp::Run(argc, argv);
}
