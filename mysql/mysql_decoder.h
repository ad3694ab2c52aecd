/*
 * Sets the shared create-to-alter converter to MySQL when constructed.
 */
#pragma once

#include "core/sql/create_to_alter.h"

class TMySQL_DefConvert : public TCreateToAlterConvert {
    Q_GADGET
    ZELVO_CLASS(TMySQL_DefConvert)

public:
    TMySQL_DefConvert() { Lang = LangMySQL; }
};
