#pragma once

class TBaseConnection;

// The library's one registration entry: the Oracle physical connection and loader for the worker threads, the
// script writers by class name and the definition converter.
// Harmless to call again.
void RegisterOracleLibrary();

// The address test the control unit runs once before the first Oracle load: true when the server answers or
// there is nothing to test.
bool OraclePreLoadTest(const TBaseConnection& Connect);
