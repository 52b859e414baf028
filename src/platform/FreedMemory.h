#pragma once

namespace kova::platform {

// The C allocator keeps what a large piece of work freed (a reply of many megabytes and
// what reading it took) for later use, and after such a peak its free-space thresholds
// stay high, so that memory stays counted against the app. Handing it back once the work
// is done leaves the app holding what it uses. It is never called from a hot path: it
// walks the heap.
void returnFreedMemory();

} // namespace kova::platform
