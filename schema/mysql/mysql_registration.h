#pragma once

// Registers the MySQL model classes by name; call once at start-up, later calls are harmless.
void RegisterMySQLClasses();
