#pragma once

// The script writers by class name and the MySQL definition comparer; may be called again.
void RegisterMySQLScripting();
