/*
 * Tries the named lock once and, when that fails, tells the user before it hands false back to the
 * caller.
 */
#include "converter/ConverterInstance.h"

#include "common/General.h"
#include "common/SingleInstance.h"

namespace quilvo {

bool AcquireConverterInstance(platform::SingleInstance &lock)
{
    if (lock.tryAcquire(kConverterInstanceName))
        return true;
    ShowMsg(QStringLiteral("２重起動不可"), QStringLiteral("既に【 Quilvo Convert 】は起動しています."), 30);
    return false;
}

} // namespace quilvo
