#pragma once

// Peak resident memory of the bench's own process, read from /proc.

#include <cstdlib>
#include <fstream>
#include <string>

// Peak resident memory of this process since the last reset, in kB.
inline long PeakRssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

inline void ResetPeakRss() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}
