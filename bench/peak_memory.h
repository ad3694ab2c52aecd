#pragma once

// Peak resident memory of the bench's own process, read from /proc.

#include <cstdlib>
#include <fstream>
#include <string>

inline long StatusKb(const char* Field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t n = std::char_traits<char>::length(Field);
    while (std::getline(status, line))
        if (line.compare(0, n, Field) == 0) return std::strtol(line.c_str() + n, nullptr, 10);
    return 0;
}

// Peak resident memory of this process since the last reset, in kB.
inline long PeakRssKb() {
    return StatusKb("VmHWM:");
}

// Resident memory of this process now, in kB.
inline long CurrentRssKb() {
    return StatusKb("VmRSS:");
}

inline void ResetPeakRss() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}
