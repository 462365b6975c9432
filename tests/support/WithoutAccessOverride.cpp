/*
 * Takes two file access capabilities out of the calling thread's effective set on construction and
 * puts the saved set back on destruction. m_dropped tells the destructor whether there is anything
 * to restore. Outside Linux nothing is dropped and the object simply counts as active.
 */
#include "support/WithoutAccessOverride.h"
#include <unistd.h>
#ifdef __linux__
#include <linux/capability.h>
#include <sys/syscall.h>
#endif

namespace quilvo::test {

#ifdef __linux__
namespace {

// The override lives in the thread's effective capabilities: CAP_DAC_OVERRIDE
// (write and read anything) and CAP_DAC_READ_SEARCH (read and search anything).
constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool Capabilities(__user_cap_data_struct (&data)[2])
{
    // Version 3 sets are 64 bits wide and fill two structs; pid 0 means the calling thread, so the
    // object must be destroyed on the thread that made it.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

bool SetCapabilities(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
}

} // namespace

WithoutAccessOverride::WithoutAccessOverride()
{
    __user_cap_data_struct data[2] = {};
    if (!Capabilities(data))
        return;
    m_effective = data[0].effective;
    if ((m_effective & kOverrides) == 0) {
        m_active = true;
        return;
    }
    // The permitted set keeps both bits, which is what lets the destructor raise them again.
    data[0].effective &= ~kOverrides;
    m_dropped = m_active = SetCapabilities(data);
}

WithoutAccessOverride::~WithoutAccessOverride()
{
    __user_cap_data_struct data[2] = {};
    if (!m_dropped || !Capabilities(data))
        return;
    data[0].effective = m_effective;
    SetCapabilities(data);
}
#else
WithoutAccessOverride::WithoutAccessOverride() : m_active(true) {}
WithoutAccessOverride::~WithoutAccessOverride() = default;
#endif

} // namespace quilvo::test
