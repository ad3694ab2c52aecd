/*
 * Builds Oracle schema models in memory, so that tests need no database to get one. A test starts
 * with NewSchema, adds tables, users and tablespaces to the schema it returns, and then passes
 * those tables or their lists on to the helpers for columns, indexes, keys, permissions and
 * comments. The helpers return the raw pointer of what they made, so a test can set further fields
 * on it. Tables must exist before their columns, keys and indexes, which keep a pointer to the
 * table and, for indexes, copy its owner at that moment.
 */
#pragma once

// In-code Oracle models for script tests: a schema of a server level with tables, keys, indexes, code objects,
// security and storage objects of the classes the Oracle loader creates.

#include "core/model/base_list.h"
#include "core/options/options.h"
#include "schema/oracle/oracle_code.h"
#include "schema/oracle/oracle_column.h"
#include "schema/oracle/oracle_keys.h"
#include "schema/oracle/oracle_registration.h"
#include "schema/oracle/oracle_schema.h"
#include "schema/oracle/oracle_security.h"
#include "schema/oracle/oracle_storage.h"
#include "schema/oracle/oracle_table.h"
#include "tests/support/sqlserver_model_builder.h"

#include <QStringList>
#include <memory>

namespace OraModel {

using SqlModel::NewItem;

// The schema belongs to the caller, and the pointers the other helpers give out are to be used
// only while it lives.
inline std::unique_ptr<TOracleSchema> NewSchema(TOracleVersion Level = svo11_2i,
                                                const QString& Database = QStringLiteral("ORCL")) {
    // Registration comes before the lookup by level below. It runs on every call, so it has to
    // bear being repeated.
    RegisterOracleClasses();
    std::unique_ptr<TOracleSchema> Schema;
    if (TClassRef Class = OracleSchemaClass(Level)) {
        std::unique_ptr<TPersistent> Obj = Class->Create();
        Schema.reset(dynamic_cast<TOracleSchema*>(Obj.release()));
    }
    // Reached when the level has no class or its object is not a TOracleSchema; the result is then
    // an Oracle 11 schema whatever Level asked for, and never null.
    if (!Schema) Schema = std::make_unique<TOracle11Schema>();
    Schema->DatabaseName = Database;
    return Schema;
}

// The option set of an Oracle schema compare with its built-in defaults.
inline std::unique_ptr<TOptions> CompareOptions(TOptionsType Kind = otOraComp) {
    auto Options = std::make_unique<TOptions>();
    Options->WriteOptionsType(Kind);
    return Options;
}

// T needs a default constructor, WriteOwner and WriteName.
template <class T> T* AddObject(TBaseList* List, const QString& Owner, const QString& Name) {
    T* Obj = NewItem<T>(List);
    // NewItem gives an object that is already in the list; only one made here after a null result
    // must be added by hand.
    if (!Obj) {
        Obj = new T;
        List->Add(Obj);
    }
    Obj->WriteOwner(Owner);
    Obj->WriteName(Name);
    return Obj;
}

inline TOracleTable* AddTable(TOracleSchema& Schema, const QString& Owner, const QString& Name) {
    return AddObject<TOracleTable>(Schema.Tables(), Owner, Name);
}

inline TOracleColumn* AddColumn(TBaseTable* Table, const QString& Name, const QString& Type, bool Nullable = true) {
    auto* Column = NewItem<TOracleColumn>(Table->Columns());
    Column->ColName = Name;
    // Counted after the new column has joined the list, so positions start at 1: the third column
    // added gets 3.
    Column->ColPos = Table->Columns()->Count();
    Column->WriteDataType(Type);
    // Type is not parsed: "VARCHAR2(10)" leaves its length in BaseType too.
    Column->BaseType = Type;
    Column->Nullable = Nullable;
    Column->InTable = Table;
    return Column;
}

// Key columns by name; "-name" is a descending column, "=text" an expression.
inline void AddKeyColumns(TBaseList* List, const QStringList& Columns) {
    for (const QString& C : Columns) {
        auto* Col = NewItem<TOracleConstraintCol>(List);
        if (C.startsWith(u'=')) {
            // "=UPPER(NAME)" stores UPPER(NAME) and skips the rest, so ColName and SortDir keep
            // the values of a new item.
            Col->Expression = C.mid(1);
            continue;
        }
        // "-ID" gives column ID with sdDesc, "ID" the same column with sdAsc.
        Col->ColName = C.startsWith(u'-') ? C.mid(1) : C;
        Col->SortDir = C.startsWith(u'-') ? sdDesc : sdAsc;
    }
}

// The index is in no list yet: the caller must hand it on, as AddIndex does to the table and
// AddKey to the constraint.
inline TOracleIndex* NewIndex(TBaseObject* Table, const QString& Name, TIndexType Type, const QStringList& Columns) {
    auto* Index = new TOracleIndex;
    Index->WriteIndexName(Name);
    Index->IndexOwner = Table->ReadOwner();
    Index->IndexType = Type;
    Index->InTableView = Table;
    Index->PCTIncrease.clear();
    AddKeyColumns(Index->Columns(), Columns);
    return Index;
}

inline TOracleIndex* AddIndex(TBaseColumnObject* Table, const QString& Name, TIndexType Type,
                              const QStringList& Columns, bool Unique = false) {
    TOracleIndex* Index = NewIndex(Table, Name, Type, Columns);
    Index->IsUnique = Unique;
    Table->Indexes()->Add(Index);
    return Index;
}

// A primary key or unique constraint; Index names the enforcing index, which the constraint then owns.
inline TOracleConstraint* AddKey(TOracleTable* Table, const QString& Name, TConstraintType Type,
                                 const QStringList& Columns, const QString& Index = QString()) {
    // Check constraints live in a list of their own, apart from the other kinds.
    auto* Key = NewItem<TOracleConstraint>(Type == ctCheck ? Table->CheckConstraints() : Table->Constraints());
    Key->ConstraintName = Name;
    Key->ConstraintType = Type;
    Key->InTable = Table;
    Key->Validated = true;
    AddKeyColumns(Key->Columns(), Columns);
    if (!Index.isEmpty()) {
        // Made from the same column texts as the key, so order and direction agree. It is attached
        // through WriteIndexed only and does not appear in Table->Indexes().
        TOracleIndex* I = NewIndex(Table, Index, itIndex, Columns);
        I->IsUnique = true;
        Key->IndexName = Index;
        Key->IndexOwner = Table->ReadOwner();
        Key->WriteIndexed(I);
    }
    return Key;
}

inline TOraclePermission* AddPermission(TBaseList* List, const QString& Owner, const QString& Name,
                                        const QString& Privilege, const QString& Grantee, int ProtectType = 205) {
    auto* P = NewItem<TOraclePermission>(List);
    if (!P) {
        P = new TOraclePermission;
        List->Add(P);
    }
    P->Owner = Owner;
    P->Name = Name;
    P->ActionName = Privilege;
    P->User = Grantee;
    P->ProtectType = ProtectType;
    return P;
}

// The texts are stored as given; nothing here checks that the commented object exists in the
// model.
inline TOracleExtendedProperty* AddComment(TBaseList* List, const QString& OwnerType, const QString& ParentOwner,
                                           const QString& Parent, const QString& OwnerName, const QString& Text) {
    auto* P = NewItem<TOracleExtendedProperty>(List);
    if (!P) {
        P = new TOracleExtendedProperty;
        List->Add(P);
    }
    P->OwnerType = OwnerType;
    P->ParentOwner = ParentOwner;
    P->Parent = Parent;
    P->OwnerName = OwnerName;
    P->PropValue = Text;
    return P;
}

// Users are added with an empty owner, and the tablespace name is kept in DefaultSchema.
inline TOracleUser* AddUser(TOracleSchema& Schema, const QString& Name, const QString& DefaultTablespace = QString()) {
    auto* User = AddObject<TOracleUser>(Schema.Users(), QString(), Name);
    User->DefaultSchema = DefaultTablespace;
    return User;
}

inline TOracleCatalog* AddTablespace(TOracleSchema& Schema, const QString& Name) {
    auto* Space = new TOracleCatalog;
    Space->WriteName(Name);
    Schema.Catalogs()->Add(Space);
    return Space;
}

} // namespace OraModel
