#pragma once

#include <linphone++/linphone.hh>

// The driver name of the engine's own silent card.
inline constexpr const char* kSilentCardDriver = "Norvexa";

// Adds a sound card of the engine's own that captures silence and plays into nothing, so calls
// still carry RTP (silence) and report levels on a machine without a sound card.
void RegisterSilentSoundCard(linphone::Core& core);
