#pragma once
// One converter per user.
#include <QString>

namespace quilvo {
namespace platform { class SingleInstance; }

inline const QString kConverterInstanceName = QStringLiteral("zarvic");

// Takes lock for the converter. When another converter runs, shows
// "２重起動不可" (ShowMsg style 30) and returns false: the caller ends.
bool AcquireConverterInstance(platform::SingleInstance &lock);

} // namespace quilvo
