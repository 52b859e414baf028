#pragma once

#include <QString>

namespace kova::test {

// Where the build put kova-gateway, and the JSON parser suite beside the repository.
// Only TestPaths.cpp is compiled with these paths, so that every other test's object
// is the same in any clone and the compiler cache serves all of them.
QString gatewayBinary();
QString jsonSuitePath();

} // namespace kova::test
