#pragma once

class CTavroSoftPhoneApp {
public:
    static int Run(int argc, char** argv);
};
