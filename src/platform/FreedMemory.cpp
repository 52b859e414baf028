/*
 * On glibc, malloc_trim hands freed heap memory back; elsewhere nothing happens.
 */
#include "FreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kova::platform {

void returnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace kova::platform
