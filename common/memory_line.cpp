#include "common/memory_line.h"

#include <cstdio>

#include "kit/backend.h"
#include "kit/kit.h"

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

void print_free_memory_line()
{
    if (kit::backend() != nullptr && kit::backend()->headless())
        return;
    kit::console_printf("Keskusmuistia jäljellä %u tavua\n", free_memory_16());
}
