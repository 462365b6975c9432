#pragma once
// The converter's dialogs are fixed tool windows with a title and a close box;
// owned by the settings window, they have no task bar entry of their own.
#include <Qt>

namespace quilvo::converter {

inline constexpr Qt::WindowFlags kToolDialogFlags =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

} // namespace quilvo::converter
