#pragma once

#include <vector>

#include "skin_art.h"

// The skins of the login, call history and phone book dialogs, with their button faces and the
// phone book's close picture, in the handset's style.
std::vector<SkinArt> DialogArt();
