#include "Priority.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace tavix::Priority {

void giveWayToTheWindow()
{
#ifdef Q_OS_LINUX
    // Linux gives each thread its own niceness; new threads inherit it.
    constexpr int backgroundNiceness = 10;
    const id_t thread = id_t(::syscall(SYS_gettid));
    if (::getpriority(PRIO_PROCESS, thread) < backgroundNiceness)
        ::setpriority(PRIO_PROCESS, thread, backgroundNiceness);
#endif
}

} // namespace tavix::Priority
