// ZelvoOracleTrial: the small program in which SQLQRV_SM loads an Oracle client first, so that a client the system's
// loader cannot take ends this process and not the program. It links only the loader, so that it starts in a few
// milliseconds; the trial itself runs as the program starts it (AnswerOracleClientTrial).
#include "platform/dac/oracle_client.h"

#include <cstdio>

int main() {
    AnswerOracleClientTrial();
    std::fputs("ZelvoOracleTrial is started by SQLQRV_SM, to try an Oracle client before it loads it.\n", stderr);
    return 2;
}
