#pragma once
// A message the core hands back instead of showing it, so that the window
// decides when to show it (ShowMsg style code: tens the icon, units the buttons).
#include "common/General.h"
#include <QString>

namespace quilvo {

struct UserNotice {
    QString title;
    QString text;
    int style = 0;

    friend bool operator==(const UserNotice &, const UserNotice &) = default;
};

inline int ShowNotice(const UserNotice &notice)
{
    return ShowMsg(notice.title, notice.text, notice.style);
}

} // namespace quilvo
