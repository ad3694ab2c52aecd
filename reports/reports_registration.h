#pragma once

// Registers the report writers by load type (widgets/report_port.h); the program calls it at start-up.
void RegisterReportsLibrary();
