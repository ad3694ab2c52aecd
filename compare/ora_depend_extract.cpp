#include "compare/ora_depend_extract.h"

#include <QStringView>

namespace {

bool Is(const QString& token, QStringView word) {
    return DependText::SameWord(token, word);
}

// Built-in types that end an attribute of an object type.
bool IsOracleAttributeType(const QString& token) {
    static constexpr QStringView types[] = {u"BFILE",    u"BINARY_FLOAT", u"BINARY_DOUBLE", u"BLOB",      u"CHAR",
                                            u"CLOB",     u"DATE",         u"NCHAR",         u"NCLOB",     u"NVARCHAR2",
                                            u"NUMBER",   u"RAW",          u"ROWID",         u"TIMESTAMP", u"VARCHAR",
                                            u"VARCHAR2", u"UROWID",       u"XMLDATA"};
    for (QStringView t : types)
        if (Is(token, t)) return true;
    return false;
}

bool Consumed(TProcessedMode p) {
    return p == pmFunction || p == pmContinue || p == pmTable;
}

} // namespace

TOraDependencyExtract::TOraDependencyExtract(TCvtType CvtFrom) : TDependencyExtract(CvtFrom) {
    // The base constructor bound the inherited table; this class dispatches through its own.
    BindTable(&OracleTable());
}

const TDependencyExtract::TTable& TOraDependencyExtract::OracleTable() {
    static const TTable table = [] {
        using T = TOraDependencyExtract;
        TTable t;
        FillStandardTable(t);
        // Added after the inherited keywords: one already bound ("under") keeps its entry.
        t.Add({"body"}, &TDependencyExtract::IgnoreToken);
        t.Add({"is"}, &TDependencyExtract::AsMode);
        t.Add({"object"}, static_cast<THandler>(&T::ObjectMode));
        t.Add({"type"}, static_cast<THandler>(&T::TypeMode));
        t.Add({"under"}, &TDependencyExtract::UnderMode);
        t.Add({"function"}, &TDependencyExtract::CreateFunctionMode);
        t.Add({"trigger"}, &TDependencyExtract::TriggerMode);
        t.Add({"view"}, &TDependencyExtract::ViewMode);
        t.Sort();
        return t;
    }();
    return table;
}

bool TOraDependencyExtract::LoadReservedWords() {
    const bool created = TDependencyExtract::LoadReservedWords();
    if (created) BindTable(&OracleTable());
    return created;
}

void TOraDependencyExtract::UnderMode(const QString&, QString&, TProcessedMode&) {}

void TOraDependencyExtract::TypeMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    DependText::TPush push(*this, QStringLiteral("type"), cmTable);
    TypeBody(false, currentToken, Processed);
}

void TOraDependencyExtract::ObjectMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    TypeBody(true, currentToken, Processed);
}

void TOraDependencyExtract::TypeBody(bool attributes, QString& currentToken, TProcessedMode& Processed) {
    Processed = pmCheck;
    TNameThenType n;
    for (;;) {
        Read(n.Name, Processed, currentToken);
        if (EndFlagged) {
            if (PopNestedBracket()) {
            } else if (FEOF) {
                break;
            } else {
                AddDataType(n.Type);
            }
            EndFlagged = false;
            continue;
        }
        if (Processed == pmBreak) {
            AddDataType(n.Type);
            break;
        }
        if (Consumed(Processed)) {
            if (DependText::IsSymbol(currentToken, u'(')) {
                PopOn(QStringLiteral("("), cmNone, -1);
                Processed = pmContinue;
            } else {
                DependText::SetToken(n.Name, currentToken);
                Processed = pmCheck;
            }
            continue;
        }
        if (attributes && IsOracleAttributeType(currentToken)) {
            n.Name.clear();
            n.Type.clear();
            n.NameMore = false;
        } else if (attributes && DependText::IsSymbol(currentToken, u',')) {
            AddDataType(n.Type);
            n.Restart();
        } else if (!attributes && (Is(currentToken, u"as") || Is(currentToken, u"is") || Is(currentToken, u"under"))) {
            // UNDER introduces the supertype: the keyword is no part of its name.
        } else if (DependText::IsSymbol(currentToken, u'.')) {
            n.Dot();
        } else {
            n.Word(currentToken);
        }
    }
    DependText::EmptyToken(currentToken);
    Processed = pmTable;
}
