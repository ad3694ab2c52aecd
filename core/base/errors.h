#pragma once

// The error types live below platform/, which throws them too; the layers above include them from here.
#include "platform/base/errors.h"
