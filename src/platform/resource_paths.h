#pragma once

#include <QString>

// The folder of the dialer's WAV files: beside an installed binary
// (<prefix>/share/norvexa-softphone/sounds), or the source tree's when run from the build tree.
QString SoundsDirectory();
