#pragma once

// A process's resident memory as /proc tells it, printed on one line for a parent to read:
// "resident <total kB> anon <kB> file <kB> shmem <kB>".

#include <cstdio>
#include <fstream>
#include <string>

namespace kova::bench {

struct Resident
{
    long total = -1, anon = -1, file = -1, shmem = -1; // kB
};

inline Resident residentNow()
{
    Resident r;
    std::ifstream status("/proc/self/status");
    std::string name;
    long value = 0;
    std::string unit;
    while (status >> name) {
        if (name == "VmRSS:" || name == "RssAnon:" || name == "RssFile:" || name == "RssShmem:") {
            status >> value >> unit;
            (name == "VmRSS:"     ? r.total
             : name == "RssAnon:" ? r.anon
             : name == "RssFile:" ? r.file
                                  : r.shmem) = value;
        } else {
            std::getline(status, unit);
        }
    }
    return r;
}

inline void printResident()
{
    const Resident r = residentNow();
    std::printf("resident %ld anon %ld file %ld shmem %ld\n", r.total, r.anon, r.file, r.shmem);
    std::fflush(stdout);
}

} // namespace kova::bench
