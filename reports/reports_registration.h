#pragma once

// Registers the report writers by load type (ui/common/report_port.h); the program calls it at start-up.
void RegisterReportsLibrary();
