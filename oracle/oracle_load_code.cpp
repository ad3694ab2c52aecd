/*
 * Loads the stored code of an Oracle schema: procedures, functions, packages, triggers and user
 * defined types, then the source text of all but the triggers. Each loader opens the shared
 * catalog query and turns its rows into model objects filed in the schema's dictionaries.
 * LoadObjectDefinitions makes no objects: it finds the filed ones by owner and name and appends
 * their source lines, so LoadProcedures and LoadUDTs must have run before it. LoadTriggers hangs
 * triggers on loaded tables and views, so those must come first too. An exception ends a family
 * through FamilyFailed, and a stop makes it answer false.
 */
#include "oracle/oracle_load.h"

#include "core/base/errors.h"
#include "core/model/base_list.h"
#include "oracle/oracle_physical_connect.h"
#include "platform/dac/db_error.h"
#include "platform/dac/db_query.h"
#include "schema/oracle/oracle_code.h"
#include "schema/oracle/oracle_keys.h"
#include "schema/oracle/oracle_schema.h"
#include "schema/oracle/oracle_table.h"

#include <QHash>

namespace {

const QString KProcedures = QStringLiteral("Loading Procedures/Functions");
const QString KTriggers = QStringLiteral("Loading Triggers");
const QString KUDTs = QStringLiteral("Loading User Defined Data Types");
const QString KDefinitions = QStringLiteral("Loading Object Definitions");

// An unreadable time leaves the object's own.
void ReadModified(TBaseObject* Object, TDbQuery& Q, int I) {
    if (Q.Field(I).IsNull()) return;
    // Caught here so that a bad date costs one field and not the whole family: an exception that
    // reached the loader's own handler would end the load of all remaining rows.
    try {
        Object->Modified = Q.Field(I).AsDateTime();
    } catch (const EDbError& E) {
        // the object's time stands
        LogSkipped("reading a modification time", E);
    }
}

// What a collection type knows of its elements, held by value until the row of the type itself
// comes by. Null sizes are stored as 0.
struct TCollectionRow {
    QString ElementOwner;
    QString ElementName;
    int Length = 0;
    int Precision = 0;
    int Scale = 0;
};

} // namespace

bool TOracleLoad::LoadProcedures() {
    QStringList Types;
    // Each object type has its own switch in the load options, and the query asks just for those
    // left on. With functions and package bodies switched off the list reads 'PROCEDURE',
    // 'PACKAGE'.
    for (const auto& [Key, Type] : {std::pair{"Stored Procedure", "'PROCEDURE'"},
                                    {"Function", "'FUNCTION'"},
                                    {"Package", "'PACKAGE'"},
                                    {"Package Body", "'PACKAGE BODY'"}})
        if (!PhysicalConnect->IsStopLoad(QLatin1String(Key))) Types << QLatin1String(Type);
    // With all four switched off the list would be empty, and "in ()" is not valid SQL. Nothing to
    // read counts as success.
    if (Types.isEmpty()) return true;
    try {
        TOracleSchema* S = OracleSchema();
        QStringList L{QStringLiteral("Select objs.object_type, objs.owner, objs.object_name, objs.status, "
                                     "objs.last_ddl_time"),
                      QStringLiteral("From sys.all_objects objs"),
                      QStringLiteral("Where objs.object_type in (") + Types.join(QLatin1String(", ")) + u')'};
        const QString Filter =
            ObjFilter(QStringLiteral("objs.object_name"), QStringLiteral("objs.owner"), QStringLiteral(" AND "));
        // The filter text brings its own " AND ", which is why the object type condition has to
        // stand before it as the Where clause.
        if (!Filter.isEmpty()) L << Filter;
        L << QStringLiteral("Order by objs.owner, objs.object_name");
        TDbQuery& Q = OpenCatalog(L);
        const TOracleRead R{*this, Q};
        int Row = 0;
        int Total = 500;
        for (; !Q.Eof(); Q.Next()) {
            if (RowProgress(KProcedures, ++Row, Total, false)) return false;
            const QString Type = R.Str(0, QStringLiteral("Procedure type is null"));
            std::unique_ptr<TBaseDefinition> Object;
            TBaseList* List = nullptr;
            if (Type == u"PROCEDURE") {
                Object = std::make_unique<TOracleStoredProcedure>();
                List = S->Procedures();
            } else if (Type == u"FUNCTION") {
                Object = std::make_unique<TOracleUserFunction>();
                List = S->Functions();
            } else if (Type == u"PACKAGE BODY") {
                Object = std::make_unique<TOraclePackageBody>();
                // The where clause lets through just the four types listed above, so the branch
                // after this one can take what is left as a package.
                List = S->PackageBodies();
            } else {
                Object = std::make_unique<TOraclePackage>();
                List = S->Packages();
            }
            Object->UseOraName = true;
            Object->WriteOwner(R.Name(1));
            Object->WriteName(R.Name(2));
            Object->ID = Object->OraID();
            // A null status reads as valid; any text other than VALID marks the object invalid.
            Object->Valid = R.Is(3, "VALID", true);
            ReadModified(Object.get(), Q, 4);
            Object->HasExtDef = true;
            // The key is taken in a statement of its own because the order in which call arguments
            // are evaluated is not fixed: the release in the next call could otherwise leave
            // Object null before its name is read. LoadObjectDefinitions looks the object up by
            // quoted owner, dot and quoted name, so the display name must keep that spelling.
            const QString Key = Object->DisplayName();
            List->AddDict(Key, Object.release());
        }
        // The closing progress report can also bring a stop, and then the family answers false
        // although all its rows were read.
        return !CancelProcess(QStringLiteral("Loading Procedures"), 100, 100);
    } catch (const std::exception& E) {
        return FamilyFailed(E, QStringLiteral("Functions Packages"));
    }
}

// Expects TriggerOwner, OwnerOwner and OwnerName to be set. On true a list of the parent holds the
// pointer and the caller must give up its ownership; on false the caller still owns the trigger.
// An exception becomes an alert and false, so one bad trigger does not end the family.
bool TOracleLoad::MapTrigger(TOracleTrigger* Trigger) {
    TOracleSchema* S = OracleSchema();
    try {
        const QString Key = Trigger->OwnerOwner + u'.' + Trigger->OwnerName;
        switch (Trigger->TriggerOwner) {
        case toTable:
            // The cast covers both a key that finds nothing and an entry of another class; in
            // either case the trigger has no parent to hang on.
            if (auto* T = dynamic_cast<TBaseTable*>(S->Tables()->GetDict(Key))) {
                T->Triggers()->Add(Trigger);
                return true;
            }
            return false;
        case toView:
            if (auto* V = dynamic_cast<TBaseView*>(S->Views()->GetDict(Key))) {
                V->Triggers()->Add(Trigger);
                return true;
            }
            return false;
        case toDB:
            // Needs no lookup, since the schema itself is the parent; the owner names of the
            // trigger play no part here.
            S->DDLTriggers()->Add(Trigger);
            return true;
        }
        return false;
    } catch (const std::exception& E) {
        AddAlert(ExceptionText(E), esBad, QStringLiteral("Map Triggers"));
        return false;
    }
}

bool TOracleLoad::LoadTriggers() {
    // Triggers switched off in the options are no failure, so the load goes on with the next
    // family.
    if (PhysicalConnect->IsStopLoad(QStringLiteral("Trigger"))) return true;
    try {
        TOracleSchema* S = OracleSchema();
        QStringList L{QStringLiteral("Select trgs.trigger_name, trgs.owner,"),
                      QStringLiteral("objs.last_ddl_time, trgs.base_object_type,"),
                      QStringLiteral("trgs.table_owner, trgs.table_name, trgs.description,"),
                      QStringLiteral("trgs.trigger_body, trgs.status, objs.status, trgs.when_clause"),
                      QStringLiteral("From sys.all_triggers trgs"),
                      QStringLiteral("Inner Join sys.all_objects objs"),
                      QStringLiteral("On trgs.owner = objs.owner"),
                      QStringLiteral("And trgs.trigger_name = objs.object_name"),
                      QStringLiteral("Where objs.object_type = 'TRIGGER'")};
        const QString Filter =
            ObjFilter(QStringLiteral("trgs.trigger_name"), QStringLiteral("trgs.owner"), QStringLiteral(" AND "));
        if (!Filter.isEmpty()) L << Filter;
        L << QStringLiteral("Order by trgs.trigger_name, trgs.owner");
        TDbQuery& Q = OpenCatalog(L);
        const TOracleRead R{*this, Q};
        int Row = 0;
        int Total = 500;
        for (; !Q.Eof(); Q.Next()) {
            if (RowProgress(KTriggers, ++Row, Total, false)) return false;
            auto Trigger = std::make_unique<TOracleTrigger>();
            Trigger->UseOraName = true;
            Trigger->WriteName(R.Name(0, QStringLiteral("Trigger name is null")));
            Trigger->WriteOwner(R.Name(1, QStringLiteral("Trigger owner is null")));
            ReadModified(Trigger.get(), Q, 2);
            const QString Base = R.Str(3);
            // Whatever is neither TABLE nor VIEW, a null included, is filed with the schema's
            // triggers. The next line marks only SCHEMA and DATABASE triggers as DDL triggers.
            Trigger->TriggerOwner = Base == u"TABLE" ? toTable : Base == u"VIEW" ? toView : toDB;
            if (Base == u"SCHEMA" || Base == u"DATABASE") Trigger->ObjectType = otDDLTrigger;
            Trigger->TriggerType = ttSQL;
            Trigger->OwnerOwner = R.Name(4);
            Trigger->OwnerName = R.Name(5);
            Trigger->TrigDef = R.Str(6);
            Trigger->TrigBody = R.Str(7);
            // the dictionary keeps the WHEN condition apart from both texts
            const QString When = R.Str(10);
            // Joined without separators, so line breaks come from the parts themselves. A
            // description "HR.T1 BEFORE INSERT ON HR.EMP" ending in a line break, the condition
            // "NEW.ID > 0" and a body starting with BEGIN give "TRIGGER HR.T1 BEFORE INSERT ON
            // HR.EMP", "WHEN (NEW.ID > 0)" and "BEGIN" on three lines.
            Trigger->Definition =
                QStringLiteral("TRIGGER ") + Trigger->TrigDef +
                (When.isEmpty() ? QString() : QStringLiteral("WHEN (") + When + QStringLiteral(")\n")) +
                Trigger->TrigBody;
            Trigger->Enabled = R.Is(8, "ENABLED", true);
            Trigger->Valid = R.Is(9, "VALID", true);
            Trigger->HasExtDef = true;
            // A trigger whose table or view was not loaded, for instance because a filter left it
            // out, is freed here by its unique_ptr and appears nowhere in the schema.
            if (!MapTrigger(Trigger.get())) continue;
            // The parent's list already points to the trigger, so the unique_ptr must let go
            // before the end of the pass, or that list would keep a pointer to freed memory.
            TOracleTrigger* Mapped = Trigger.release();
            S->Triggers()->AddDict(Mapped->DisplayName(), Mapped);
        }
        return !CancelProcess(KTriggers, 100, 100);
    } catch (const std::exception& E) {
        return FamilyFailed(E, QStringLiteral("Triggers"));
    }
}

bool TOracleLoad::LoadUDTs() {
    // Declared outside the try so that the handler can still close it when reading fails halfway.
    std::unique_ptr<TDbQuery> Collections;
    try {
        TOracleSchema* S = OracleSchema();
        QStringList L{QStringLiteral("Select typs.owner, typs.type_name, objs.status,"),
                      QStringLiteral("objs.last_ddl_time, typs.supertype_owner, typs.supertype_name"),
                      QStringLiteral("From sys.all_types typs"),
                      QStringLiteral("Inner Join sys.all_objects objs"),
                      QStringLiteral("On typs.owner = objs.owner"),
                      QStringLiteral("And typs.type_name = objs.object_name"),
                      QStringLiteral("WHERE NVL(objs.SUBOBJECT_NAME,'.') <> '$VSN_1'")};
        const QString Filter =
            ObjFilter(QStringLiteral("typs.type_name"), QStringLiteral("typs.owner"), QStringLiteral(" AND "));
        if (!Filter.isEmpty()) L << Filter;
        L << QStringLiteral("Order by typs.owner, typs.type_name");
        TDbQuery& Q = OpenCatalog(L);
        // A second query of its own, because the shared one is already open on the types and has
        // to keep its rows until the loop below.
        Collections = PhysicalConnect->CreateQuery();
        Collections->SQL() = QStringList{QStringLiteral("Select cols.owner, cols.type_name, cols.elem_type_owner,"),
                                         QStringLiteral("cols.elem_type_name, cols.length, cols.precision, cols.scale"),
                                         QStringLiteral("From sys.all_coll_types cols")};
        // This query has no other condition, so the filter leads with WHERE. Only the owner column
        // is handed over; a collection whose type is not loaded simply stays unused in the hash.
        if (const QString C = ObjFilter(QString(), QStringLiteral("cols.owner"), QStringLiteral("WHERE "));
            !C.isEmpty())
            Collections->SQL() << C;
        Collections->SQL() << QStringLiteral("Order by cols.owner, cols.type_name");
        Collections->Open();
        // the server's collation need not be ours: collections attach by key, not by a merge of two orders
        QHash<QString, TCollectionRow> ByType;
        {
            const TOracleRead C{*this, *Collections};
            for (; !Collections->Eof(); Collections->Next())
                // a built-in element type (no owner) keeps its own spelling: NUMBER is a reserved word,
                // and the type's size text is chosen by it
                ByType.insert(C.Name(0) + u'.' + C.Name(1),
                              TCollectionRow{C.Name(2), C.IsNull(2) ? C.Str(3) : C.Name(3), C.Int(4, 0), C.Int(5, 0),
                                             C.Int(6, 0)});
        }
        Collections->Close();
        Collections.reset();
        // The collections are all in memory by now, so the loop below has just one open query to
        // walk.
        const TOracleRead R{*this, Q};
        int Row = 0;
        int Total = 500;
        for (; !Q.Eof(); Q.Next()) {
            if (RowProgress(KUDTs, ++Row, Total, false)) return false;
            auto Type = std::make_unique<TOracleUDT>();
            Type->UseOraName = true;
            Type->UDTType = utUserDefined;
            Type->WriteOwner(R.Name(0, QStringLiteral("UDT owner is null")));
            Type->WriteName(R.Name(1, QStringLiteral("UDT name is null")));
            Type->ID = Type->OraID();
            Type->Valid = R.Is(2, "VALID", true);
            ReadModified(Type.get(), Q, 3);
            Type->SuperOwner = R.Name(4);
            Type->SuperName = R.Name(5);
            Type->HasExtDef = true;
            const QString Key = Type->DisplayName();
            // the type and its body come as two rows
            if (S->UDTs()->GetDict(Key)) continue;
            // Both sides of the key are names read through Name, so they are spelled alike. A type
            // without an entry is no collection and keeps its own element fields. The second row
            // of a type never gets here; its object is freed with the unique_ptr.
            if (const auto It = ByType.constFind(Type->ReadOwner() + u'.' + Type->ReadName()); It != ByType.cend()) {
                Type->ElementOwner = It->ElementOwner;
                Type->ElementName = It->ElementName;
                Type->Precision = Type->FPrecision = It->Precision;
                Type->Scale = Type->FScale = It->Scale;
                Type->SetRawSize(It->Length);
            }
            S->UDTs()->AddDict(Key, Type.release());
        }
        Q.Close();
        // Runs once after the loop, when every type of the result has been filed, since an object
        // may use a type that sorts after others.
        S->AssignUDTToObjects(true);
        return !CancelProcess(KUDTs, 100, 100);
    } catch (const std::exception& E) {
        CloseQuietly(Collections.get());
        return FamilyFailed(E, QStringLiteral("Load UDTs"));
    }
}

bool TOracleLoad::LoadObjectDefinitions() {
    try {
        TOracleSchema* S = OracleSchema();
        // One row is one source line. The ordering is what makes the loop work: the lines of an
        // object come together and in line order, so plain appending rebuilds its text.
        QStringList L{QStringLiteral("Select s.type, s.owner, s.name, s.text, s.line"),
                      QStringLiteral("From sys.all_source s")};
        // Only the owner is filtered, so source may come for objects that were never loaded; those
        // rows are passed over below.
        if (const QString C = ObjFilter(QString(), QStringLiteral("s.owner"), QStringLiteral("WHERE ")); !C.isEmpty())
            L << C;
        L << QStringLiteral("Order by s.type, s.owner, s.name, s.line");
        TDbQuery& Q = OpenCatalog(L);
        const TOracleRead R{*this, Q};
        int Row = 0;
        int Total = 500;
        QString CurrentType;
        TBaseList* List = nullptr;
        QString CurrentKey;
        TBaseDefinition* Object = nullptr;
        TOracleUDT* UDT = nullptr;
        // The head and the body of a type share one TOracleUDT, and this flag tells which of its
        // two texts a row belongs to.
        bool TypeBody = false;
        // the rows of one object come together: its type, owner and name are taken apart only when they change,
        // told by the bytes those texts were read from: equal bytes are the same text, compared without decoding
        std::string TypeBytes;
        std::string OwnerBytes;
        std::string NameBytes;
        for (; !Q.Eof(); Q.Next()) {
            if (RowProgress(KDefinitions, ++Row, Total, false)) return false;
            const bool SameType = R.SameBytes(0, TypeBytes);
            // Without a list the type is looked at on each row, so rows of a type that has no
            // list, TRIGGER for one, are passed over one by one. Triggers get their definition in
            // LoadTriggers.
            if (!List || R.IsNull(0) || !SameType) {
                const QString Type = R.Str(0, QStringLiteral("Source type is null"));
                if (Type != CurrentType || List == nullptr) {
                    if (Type != CurrentType) {
                        CurrentType = Type;
                        TypeBody = Type == u"TYPE BODY";
                        if (Type == u"PROCEDURE")
                            List = S->Procedures();
                        else if (Type == u"FUNCTION")
                            List = S->Functions();
                        else if (Type == u"PACKAGE")
                            List = S->Packages();
                        else if (Type == u"PACKAGE BODY")
                            List = S->PackageBodies();
                        else if (Type == u"TYPE" || TypeBody)
                            List = S->UDTs();
                        else
                            List = nullptr;
                        // A package and its body have the same owner and name. If HR.PKG is the
                        // last package and also the first package body, the owner and name bytes
                        // do not change between the two rows; without this reset the body's lines
                        // would be appended to the package.
                        Object = nullptr;
                        CurrentKey.clear();
                    }
                    if (!List) continue;
                }
            }
            // Both comparisons run on each row and are kept in variables, because SameBytes also
            // stores the new bytes. Joined in one condition, the second could be skipped and would
            // then compare the next row with old bytes.
            const bool SameOwner = R.SameBytes(1, OwnerBytes);
            const bool SameName = R.SameBytes(2, NameBytes);
            if (!Object || !SameOwner || !SameName) {
                const QString Key = QuoteOracleName(R.Str(1)) + u'.' + QuoteOracleName(R.Str(2));
                if (Key != CurrentKey) {
                    if (R.IsNull(1))
                        AddAlert(QStringLiteral("Source owner is null"), esBad, QStringLiteral("Value Assign"));
                    Object = dynamic_cast<TBaseDefinition*>(List->GetDict(Key));
                    UDT = dynamic_cast<TOracleUDT*>(Object);
                    // An object that is not found leaves the key empty, so that no later row can
                    // match it and take the missing object for a known one.
                    CurrentKey = Object ? Key : QString();
                }
            }
            if (!Object) continue;
            const QString Text = R.Str(3);
            // A null line number reads as -1 and so never counts as the first line. The first line
            // becomes the title and is appended to the full text as well.
            if (R.Int(4, -1) == 1) {
                if (TypeBody && UDT)
                    UDT->BodyTitle = Text;
                else
                    Object->Title = Text;
            }
            if (TypeBody && UDT)
                UDT->TypeBody += Text;
            else
                Object->Definition += Text;
        }
        return !CancelProcess(KDefinitions, 100, 100);
    } catch (const std::exception& E) {
        return FamilyFailed(E, QStringLiteral("Load Source"));
    }
}
