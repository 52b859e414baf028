#include "ChildProcess.h"

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace kova::test {

void endWithTest(QProcess &process)
{
    const pid_t test = ::getpid();
    // Runs in the child between fork and exec: only async-signal-safe calls.
    process.setChildProcessModifier([test] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The test may have died before the signal was asked for.
        if (::getppid() != test)
            ::_exit(127);
    });
}

} // namespace kova::test
