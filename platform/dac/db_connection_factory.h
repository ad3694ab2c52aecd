#pragma once

#include "platform/dac/db_connection.h"

#include <memory>

// A connection of the provider the parameters name; nothing is opened yet.
std::unique_ptr<TDbConnection> CreateDbConnection(const TDbConnectParams& params);
