#pragma once
// The message both option dialogs show after OK has stored their settings.

namespace quilvo {

void ConfirmOptionsSaved();

} // namespace quilvo
