#pragma once
// The busy pointer for the lifetime of a scope, through the installed prompt.
// Nests: each instance turns it on once and off once.
#include "common/Prompt.h"

namespace quilvo {

class BusyPointer {
public:
    BusyPointer() { prompt().setBusy(true); }
    ~BusyPointer() { prompt().setBusy(false); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};

} // namespace quilvo
