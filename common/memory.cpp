#include "common/memory.h"

#include <cstdio>

unsigned free_memory_16()
{
    unsigned long kb = 0;
    if (FILE* f = std::fopen("/proc/meminfo", "r")) {
        char line[128];
        while (std::fgets(line, sizeof line, f) != nullptr)
            if (std::sscanf(line, "MemAvailable: %lu kB", &kb) == 1)
                break;
        std::fclose(f);
    }
    unsigned long bytes = kb > 64 ? 65535ul : kb * 1024ul;
    return bytes > 65535ul ? 65535u : static_cast<unsigned>(bytes);
}
