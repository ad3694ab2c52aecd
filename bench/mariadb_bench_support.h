#pragma once

// The MariaDB server a bench runs against: the variables the tests read, or a word on what to set.

#include "tests/support/mariadb_env.h"

#include <cstdio>

// Fills Server from the environment; without one, says which variables to set (Variables, when given) and gives
// false, and the bench ends.
inline bool FindBenchServer(TMariaDbTestServer& Server, const char* Variables = nullptr) {
    const auto Found = MariaDbTestServer();
    if (!Found) {
        std::fprintf(stderr, "No MariaDB server: set %s.\n",
                     Variables ? Variables : "ZELVO_MARIADB_HOST, _PORT, _USER and _PASSWORD");
        return false;
    }
    Server = *Found;
    return true;
}
