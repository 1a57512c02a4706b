#pragma once

// The application object: guards against a second copy, runs the main window and ends.
class Application {
  public:
    static int Run(int argc, char** argv);
};
