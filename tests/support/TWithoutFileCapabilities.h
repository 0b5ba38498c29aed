#pragma once

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// Takes from the calling thread, while it lives, the capabilities that let root pass over file
// permissions and ownership, so that a test sees what any other user would, and any `more` it
// names (CAP_CHOWN, say, for a user who may not give files away). Capabilities belong to a thread,
// so the rest of the program keeps them.
class TWithoutFileCapabilities
{
public:
    explicit TWithoutFileCapabilities(std::initializer_list<int> more = {})
    {
        if (!capget(saved))
            return;
        __user_cap_data_struct reduced[_LINUX_CAPABILITY_U32S_3];
        std::copy(std::begin(saved), std::end(saved), std::begin(reduced));
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            reduced[capability / 32].effective &= ~(1u << (capability % 32));
        for (const int capability : more)
            reduced[capability / 32].effective &= ~(1u << (capability % 32));
        dropped = capset(reduced);
    }
    ~TWithoutFileCapabilities()
    {
        if (dropped)
            capset(saved);
    }
    bool dropped = false;

private:
    static bool capget(__user_cap_data_struct* data)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return syscall(SYS_capget, &header, data) == 0;
    }
    static bool capset(__user_cap_data_struct* data)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return syscall(SYS_capset, &header, data) == 0;
    }

    __user_cap_data_struct saved[_LINUX_CAPABILITY_U32S_3]{};
};
