#pragma once
// The environment reset: on the user's OK, deletes the analyzer's settings
// sections and ends the program at once, without the shutdown that would
// store them again.
#include <functional>

namespace quilvo {

class SettingsStore;

// Asks first; Cancel returns false with nothing changed. Otherwise deletes
// settings::kResetSections, writes the store and calls endProcess (the real
// one never returns; platform::EndProcessNow).
bool ResetEnvironment(SettingsStore &store, const std::function<void()> &endProcess);

} // namespace quilvo
