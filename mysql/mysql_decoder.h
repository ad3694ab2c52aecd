#pragma once

#include "core/sql/def_convert.h"

// Rewrites stored CREATE source into the ALTER form a change script writes: the first CREATE becomes ALTER, GO
// lines go, and with RemoveSchemaBind SCHEMABINDING leaves the WITH clause. The Oracle converter shares the rewrite
// by deriving from this class.
class TCreateToAlterConvert : public TDefConvert {
    Q_GADGET
    ZELVO_CLASS(TCreateToAlterConvert)

public:
    TCreateToAlterConvert() = default;
    QString ChangeToAlter(const QString& def, bool removeSchemaBind) override;

protected:
    void FinishRun() { EndRun(); }
    // The tokenizer dialect of the text.
    virtual TLangType TextLanguage() const { return ltMYSQL; }
};

class TMySQL_DefConvert : public TCreateToAlterConvert {
    Q_GADGET
    ZELVO_CLASS(TMySQL_DefConvert)

public:
    TMySQL_DefConvert() { Lang = LangMySQL; }
};
