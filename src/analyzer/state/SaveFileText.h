#pragma once
// The save file text of status panel 2.
#include <QString>

namespace quilvo {

// "保存ﾌｧｲﾙ名：" + name + "（" + size + "ﾊﾞｲﾄ）": below 1 MiB whole KiB ("0K",
// "1023K"), else MiB at one decimal without a trailing ".0" ("1M", "1.5M").
QString SaveFileText(const QString &fileName, qint64 bytes);
// The same for the file at path (its name part and current length; 0 when missing).
QString SaveFileText(const QString &path);
// Panel 2 before anything has been saved or opened.
QString NoSaveFileText();

} // namespace quilvo
