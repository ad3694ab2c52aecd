#pragma once

// Registers the Oracle model classes by name; call once at start-up, later calls are harmless.
void RegisterOracleClasses();
