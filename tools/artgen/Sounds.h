#pragma once

#include <vector>

namespace artgen {

// The game's sounds, synthesised: mono samples at kSampleRate, -1..1.
std::vector<float> clickSound();
std::vector<float> stripTickSound();
std::vector<float> wheelTickSound();
// The case closing: a plain one, and a brighter one for the rarest prizes.
std::vector<float> closeSound(bool rare);
// A calm background loop; its end runs straight into its start.
std::vector<float> musicLoop();

}  // namespace artgen
