/*
 * Returns paths compiled in through the KOVA_GATEWAY_BINARY and KOVA_JSON_SUITE macros.
 */
#include "TestPaths.h"

namespace kova::test {

QString gatewayBinary()
{
    return QStringLiteral(KOVA_GATEWAY_BINARY);
}

QString jsonSuitePath()
{
    return QStringLiteral(KOVA_JSON_SUITE);
}

} // namespace kova::test
