#include "schema/oracle/oracle_security.h"

// The Oracle kinds and the project kinds share enumerator names, so the shell tests read this one apart.
QString ProbeOraclePlaceholderPassword() {
    return OraclePlaceholderPassword();
}
