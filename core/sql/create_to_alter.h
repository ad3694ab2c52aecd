#pragma once

#include "core/sql/def_convert.h"

// Rewrites stored CREATE source into the form a change script writes: the first CREATE becomes the dialect's head
// (ALTER here), a GO that stands alone on its line goes, and with RemoveSchemaBind SCHEMABINDING leaves the WITH
// clause. The dialects' converters derive from this class.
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
    // Oracle has no ALTER for code: it keeps CREATE and makes sure OR REPLACE follows it.
    virtual bool KeepsCreate() const { return false; }
};
