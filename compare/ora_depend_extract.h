#pragma once

#include "compare/keyword_depend_extract.h"

// The keyword-driven extractor for PL/SQL: ten more keywords and the attribute lists of Oracle object types.
class TOraDependencyExtract : public TDependencyExtract {
    Q_GADGET
    ZELVO_CLASS(TOraDependencyExtract)

public:
    explicit TOraDependencyExtract(TCvtType CvtFrom = ctOracle);

    bool LoadReservedWords() override;
    static const TTable& OracleTable();

    void TypeMode(QStringView buffer, TProcessedMode& Processed);
    void ObjectMode(QStringView buffer, TProcessedMode& Processed);
    // LISTAGG (x, sep ON OVERFLOW ... WITH COUNT) WITHIN GROUP (ORDER BY ...): its words are no clauses of the query.
    void ListAggMode(QStringView buffer, TProcessedMode& Processed);
    // The supertype of CREATE TYPE t UNDER s is collected by TypeMode, so the keyword itself does nothing.
    void UnderMode(QStringView buffer, TProcessedMode& Processed) override;

private:
    // A type's name and supertype (TYPE) or its attribute list (OBJECT), recording the user types met.
    void TypeBody(bool attributes, TProcessedMode& Processed);
};
