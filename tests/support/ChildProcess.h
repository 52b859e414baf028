#pragma once

class QProcess;

namespace kova::test {

// Makes a process the test starts end with the test however the test ends, a crash or
// SIGKILL included: the kernel kills it when the thread that started it is gone. Call
// before start(), from the thread that lives as long as the process is needed (the
// test's main thread).
void endWithTest(QProcess &process);

} // namespace kova::test
