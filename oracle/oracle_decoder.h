#pragma once

#include "core/sql/create_to_alter.h"

// The change form of stored Oracle source. Oracle changes code in place with CREATE OR REPLACE (there is no ALTER
// VIEW ... AS or ALTER PROCEDURE ... IS), so CREATE stays and OR REPLACE is added where it is missing.
class TOracle_DefConvert : public TCreateToAlterConvert {
    Q_GADGET
    ZELVO_CLASS(TOracle_DefConvert)

public:
    TOracle_DefConvert() { Lang = LangOracle; }

protected:
    TLangType TextLanguage() const override { return ltOracle; }
    bool KeepsCreate() const override { return true; }
};
