#pragma once
// The directory list's two folder pictures: an open folder for the open
// directory and those above it, a closed one for its subdirectories. Drawn
// here, since the styles' own pair can hardly be told apart.
#include <QIcon>

namespace quilvo::converter {

QIcon OpenFolderIcon();
QIcon ClosedFolderIcon();

} // namespace quilvo::converter
