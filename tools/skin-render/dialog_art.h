#pragma once

#include <vector>

#include "skin_art.h"

// The skins of the login (329), call history (332) and phone book (331) dialogs, with their
// button faces and the phone book's close picture 350, in the handset's style.
std::vector<SkinArt> DialogArt();
