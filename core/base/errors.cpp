#include "core/base/errors.h"

EZelvoError::EZelvoError(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}
