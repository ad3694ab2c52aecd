// The 7.0/2000 extended properties, filed with the objects they describe.

#include "sqlserver/load/sql_load.h"

#include "core/base/sql_literals.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/catalog.h"
#include "core/model/general_definition.h"
#include "core/model/permission.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"

namespace {

// Columns of the property query.
enum : int { KName, KValue, KType, KXType, KOid, KSmallId, KColName, KIndexName, KOwner, KObjectType, KId };

// Picks the list that stores an object's properties. The table cast is tried first, then the
// general definition. A null result means the object has no such list, and FetchProperties then
// drops the property instead of filing it.
TBaseList* PropertiesOf(TPersistent* Object) {
    if (auto* Table = dynamic_cast<TBaseTable*>(Object)) return Table->Properties();
    if (auto* Definition = dynamic_cast<TGeneralDefinition*>(Object)) return Definition->Properties();
    return nullptr;
}

} // namespace

// A linear scan that returns the first item whose ID matches. Items that are not a TBaseObject are
// skipped, and null comes back when nothing matches. List is dereferenced at once, so it must not
// be null.
TBaseObject* TSQLLoad::ObjectWithID(const TBaseList* List, int ID) {
    for (TPersistent* Item : *List)
        if (auto* Object = dynamic_cast<TBaseObject*>(Item); Object && Object->ID == ID) return Object;
    return nullptr;
}

// Resolves an id column of the current row to a loaded object. A null column is searched for as -1
// rather than as whatever number a null would read as.
TBaseObject* TSQLLoad::FindObjectByID(TBaseList* List, int Column) {
    Trace(1926);
    return ObjectWithID(List, Q()->Field(Column).IsNull() ? -1 : ColInt(Column));
}

// Resets the parent and owner fields of P, then reads name and value from the current row. Because
// it clears Parent and ParentType, a caller must set those after this call, not before. An empty
// OwnerName leaves OwnerType and TypeDesc empty too, which is how a database property is stored.
void TSQLLoad::InitExtendedProperty(TExtendedProperty& P, const QString& Kind, const QString& OwnerName,
                                    const QString& ParentOwner) {
    Trace(1925);
    P.Parent.clear();
    P.ParentType.clear();
    P.TypeDesc.clear();
    P.ParentOwner = ParentOwner;
    P.OwnerName = OwnerName;
    P.OwnerType = OwnerName.isEmpty() ? QString() : Kind;
    // A default word only: callers that know better overwrite it, for example with "Primary Key"
    // or "Trigger".
    if (!OwnerName.isEmpty()) P.TypeDesc = QStringLiteral("Type");
    P.PropName = TextOr(KName, QString(), esBad, QStringLiteral("%1 Extended Property Name is Null").arg(Kind));
    // PropName has to be read before this step, because the message for a null value quotes it.
    P.PropValue =
        EscapeQuotes(TextOr(KValue, QString(), esBad,
                            QStringLiteral("%1 Extended Property Value for %2 is Null").arg(Kind, P.PropName)),
                     false);
}

// Finds the loaded object a property row belongs to and fills P to match. The type column chooses
// the level (type, user, object, column, parameter or index) and the object type column chooses
// which list of the schema to search. The lists must therefore be loaded before this runs. It
// returns null for an unknown combination or an object that was not loaded, and the caller then
// discards P.
TBaseObject* TSQLLoad::ReadPropertyOwner(TExtendedProperty& P) {
    auto* S = dynamic_cast<TSQLSvrBaseSchema*>(Schema());
    const int Type = ColInt(KType);
    const int Kind = ColInt(KObjectType);
    // The object holding a sub-object: it names the property's parent.
    const auto Hold = [&](TBaseObject* Owner, const QString& OwnerKind, const QString& SubKind, int NameColumn) {
        // With no owner loaded, the null goes straight back and P stays untouched.
        if (!Owner) return Owner;
        InitExtendedProperty(P, SubKind, ColText(NameColumn), QString());
        // These three follow InitExtendedProperty because it has just cleared or blanked them. For
        // a property on column Price of table Orders, OwnerName is Price, Parent is Orders, and
        // the table is returned, so the property lands in the table's own list.
        P.Parent = Owner->ReadName();
        P.ParentType = OwnerKind;
        P.ParentOwner = Owner->ReadOwner();
        return Owner;
    };
    switch (Type) {
    case 1:
    case 2: {
        // Types and users are found through smallid, not through the object id: the row has no
        // sysobjects entry to join to at this level.
        TBaseObject* Owner = FindObjectByID(Type == 1 ? S->UDTs() : S->Users(), KSmallId);
        if (Owner)
            InitExtendedProperty(P, Type == 1 ? QStringLiteral("Type") : QStringLiteral("User"), Owner->ReadName(),
                                 QString());
        return Owner;
    }
    case 3: {
        if (Kind == 1) {
            // The oid column holds the parent's id when there is one. A primary key with id 200 on
            // table 100 comes with oid 100, so this lookup finds the table for the table's own row
            // and for its constraints alike.
            TBaseObject* Owner = FindObjectByID(S->Tables(), KOid);
            const bool IsTable = Owner != nullptr;
            // A constraint can also belong to a table that a function returns, so the functions
            // are searched when no table has the id.
            if (!Owner) Owner = FindObjectByID(S->Functions(), KOid);
            if (!Owner) return nullptr;
            const QString OwnerKind = IsTable ? QStringLiteral("Table") : QStringLiteral("Function");
            InitExtendedProperty(P, OwnerKind, Owner->ReadName(), Owner->ReadOwner());
            const QString XType = ColText(KXType).trimmed();
            if (XType != QLatin1String("U")) {
                // For a constraint row the table or function becomes the parent and the constraint
                // takes over as the described object. This overwrites the owner fields that
                // InitExtendedProperty filled a few steps earlier. The method still returns the
                // table or function, as that is where the property is stored.
                P.Parent = Owner->ReadName();
                P.ParentType = OwnerKind;
                P.ParentOwner = Owner->ReadOwner();
                P.OwnerName = ColText(KOwner);
                P.OwnerType = QStringLiteral("Constraint");
                P.TypeDesc = XType == QLatin1String("PK")  ? QStringLiteral("Primary Key")
                             : XType == QLatin1String("F") ? QStringLiteral("Foreign Key")
                                                           : QStringLiteral("Constraint");
                P.ForeignKey = XType == QLatin1String("F");
            }
            return Owner;
        }
        TBaseObject* Owner = nullptr;
        TBaseObject* Holder = nullptr;
        QString KindText;
        switch (Kind) {
        case 2:
            Owner = FindObjectByID(S->Views(), KOid), KindText = QStringLiteral("View");
            break;
        case 3:
            Owner = FindObjectByID(S->Procedures(), KOid), KindText = QStringLiteral("Procedure");
            break;
        case 4:
            Owner = FindObjectByID(S->Functions(), KOid), KindText = QStringLiteral("Function");
            break;
        case 5:
            KindText = QStringLiteral("Trigger");
            // Triggers have no list of their own at schema level, so the trigger lists of tables
            // and then views are walked until one holds the id.
            for (TBaseList* Parents : {S->Tables(), S->Views()}) {
                for (TPersistent* Item : *Parents) {
                    TBaseList* Triggers = nullptr;
                    if (auto* Table = dynamic_cast<TBaseTable*>(Item)) Triggers = Table->Triggers();
                    if (auto* View = dynamic_cast<TBaseView*>(Item)) Triggers = View->Triggers();
                    // The trigger's own id is needed here. The oid column would give the table or
                    // view it sits on, because a trigger has a parent object.
                    if (Triggers && (Owner = FindObjectByID(Triggers, KId))) {
                        Holder = dynamic_cast<TBaseObject*>(Item);
                        break;
                    }
                }
                // The break above leaves only the inner loop. This second test stops the outer
                // one, so that a trigger found on a table is not overwritten by the search through
                // the views.
                if (Owner) {
                    P.ParentType = Parents == S->Tables() ? QStringLiteral("Table") : QStringLiteral("View");
                    break;
                }
            }
            break;
        case 6:
            Owner = FindObjectByID(S->ReadDefaults(), KOid), KindText = QStringLiteral("Default");
            break;
        case 7:
            Owner = FindObjectByID(S->ReadRules(), KOid), KindText = QStringLiteral("Rule");
            break;
        default:
            return nullptr;
        }
        if (!Owner) return nullptr;
        // ParentType was set in the trigger search, and InitExtendedProperty clears it, so it is
        // kept aside and put back below when there is a holder.
        const QString ParentType = P.ParentType;
        InitExtendedProperty(P, QString(), QString(), QString());
        P.OwnerType = P.TypeDesc = KindText;
        P.OwnerName = Owner->ReadName();
        if (Holder) {
            P.Parent = Holder->ReadName();
            P.ParentType = ParentType;
            P.ParentOwner = Holder->ReadOwner();
        } else {
            // With no holder the object stands by itself, so ParentOwner carries its own owner and
            // Parent stays empty.
            P.ParentOwner = Owner->ReadOwner();
        }
        return Owner;
    }
    case 4:
        if (Kind == 1)
            return Hold(FindObjectByID(S->Tables(), KOid), QStringLiteral("Table"), QStringLiteral("Column"), KColName);
        if (Kind == 2)
            return Hold(FindObjectByID(S->Views(), KOid), QStringLiteral("View"), QStringLiteral("Column"), KColName);
        // Kinds other than table and view end up here, such as the columns of a table-valued
        // function. If the id is not among the functions, the result is null.
        return Hold(FindObjectByID(S->Functions(), KOid), QStringLiteral("Function"), QStringLiteral("Column"),
                    KColName);
    case 5:
        if (Kind == 3)
            return Hold(FindObjectByID(S->Procedures(), KOid), QStringLiteral("Procedure"), QStringLiteral("Parameter"),
                        KColName);
        return Hold(FindObjectByID(S->Functions(), KOid), QStringLiteral("Function"), QStringLiteral("Parameter"),
                    KColName);
    case 6:
        if (Kind == 1)
            return Hold(FindObjectByID(S->Tables(), KOid), QStringLiteral("Table"), QStringLiteral("Index"),
                        KIndexName);
        return Hold(FindObjectByID(S->Views(), KOid), QStringLiteral("View"), QStringLiteral("Index"), KIndexName);
    default:
        return nullptr;
    }
}

// Reads the properties row by row and files each with its owner, so it relies on the objects being
// loaded already. False is returned only when CancelProcess asks to stop. Errors become alerts and
// leave the result true.
bool TSQLLoad::FetchProperties() {
    Trace(1927);
    auto* S = dynamic_cast<TSQLSvrBaseSchema*>(Schema());
    if (!S || !PhysicalConnect) return true;
    int Total = 0;
    try {
        if (CountIsZero2000(QStringLiteral("select Count(*) From dbo.sysproperties WITH (NOLOCK) "), Total))
            return true;
    } catch (const std::exception&) {
        // 7.0 has no sysproperties: no properties and nothing to say.
        CloseQ();
        return true;
    }
    bool Result = true;
    try {
        // The select list must keep the order of the column enum, since fields are read by
        // position. Left joins keep rows without a matching object, which get object type 0.
        // Columns and parameters share syscolumns, and a leading @ in the name tells them apart.
        TDbQuery* Query = OpenQ(
            {QStringLiteral(
                 "Select sysproperties.name as PropName, sysproperties.value as PropValue, sysproperties.type,"),
             QStringLiteral("sysobjects.xtype, Case IsNull(sysobjects.parent_obj, 0) When 0 Then sysobjects.id Else "
                            "sysobjects.parent_obj End As oid, sysproperties.smallid, syscolumns.name as colname,"),
             QStringLiteral("sysindexes.name as indexname, sysobjects.name as owner,"),
             QStringLiteral("Case When sysobjects.xtype is null Then 0"),
             QStringLiteral("     When sysobjects.xtype in ('U', 'S', 'C', 'PK', 'UQ', 'F') Then 1"),
             QStringLiteral("     When sysobjects.xtype = 'V' Then 2"),
             QStringLiteral("     When sysobjects.xtype = 'P' Then 3"),
             QStringLiteral("     When sysobjects.xtype in ('FN', 'IF', 'TF') Then 4"),
             QStringLiteral("     When sysobjects.xtype = 'TR' Then 5"),
             QStringLiteral("     When sysobjects.xtype = 'D' Then 6"),
             QStringLiteral("     When sysobjects.xtype = 'R' Then 7 End As objecttype, sysobjects.id"),
             QStringLiteral("From dbo.sysproperties WITH (NOLOCK)"),
             QStringLiteral("Left Join dbo.sysobjects WITH (NOLOCK)"),
             QStringLiteral("On sysobjects.id = sysproperties.id"),
             QStringLiteral("Left Join dbo.syscolumns WITH (NOLOCK)"),
             QStringLiteral(
                 "On ((sysproperties.type = 4 And Left(syscolumns.name, 1) <> '@') Or (sysproperties.type = 5 "
                 "And Left(syscolumns.name, 1) = '@'))"),
             QStringLiteral("And syscolumns.colid = sysproperties.smallid And syscolumns.id = sysobjects.id"),
             QStringLiteral("Left Join dbo.sysindexes WITH (NOLOCK)"),
             QStringLiteral("On sysproperties.type = 6 And sysindexes.id = sysproperties.id And sysindexes.indid = "
                            "sysproperties.smallid"),
             QStringLiteral("Where sysproperties.name <> N'MS_DiagramPaneCount'"),
             QStringLiteral("And not sysproperties.name like N'MS_DiagramPane%'"),
             QStringLiteral("Order By objecttype, sysobjects.oid, sysproperties.type, sysproperties.id")});
        for (int K = 1; !Query->Eof(); ++K, Query->Next()) {
            if (K % 10 == 0 && CancelProcess(QStringLiteral("Loading Properties"), K, Total)) {
                Result = false;
                break;
            }
            // One bad row costs its own property only.
            try {
                // A fresh property for each row, so nothing from the previous row can leak in. It
                // is held by a unique_ptr, which frees it when an exception is thrown or no target
                // is found.
                auto P = std::make_unique<TExtendedProperty>();
                TBaseList* Target = nullptr;
                // Type 0 is a property of the database itself. It has no owning object, so
                // ReadPropertyOwner is not asked.
                if (ColInt(KType) == 0) {
                    InitExtendedProperty(*P, QStringLiteral("Database"), QString(), QString());
                    TBaseList* SchemaProperties = S->ReadPropertyList();
                    TSQLDatabaseProperties* Database = nullptr;
                    for (TPersistent* Item : *SchemaProperties)
                        if ((Database = dynamic_cast<TSQLDatabaseProperties*>(Item))) break;
                    // Each failed cast sets Database back to null, so it is null here exactly when
                    // no item in the list matched. The holder is then created once, and later rows
                    // find it in the list.
                    if (!Database) {
                        Database = new TSQLDatabaseProperties;
                        SchemaProperties->Add(Database);
                    }
                    Target = Database->Properties();
                } else if (TBaseObject* Owner = ReadPropertyOwner(*P)) {
                    Target = PropertiesOf(Owner);
                }
                // The list takes over the pointer only at this point. Without a target the
                // property is dropped silently when P goes out of scope.
                if (Target) Target->Add(P.release());
            } catch (const std::exception& E) {
                AddAlert(ExceptionText(E), esBad, QStringLiteral("Extended Properties"));
            }
        }
    } catch (const std::exception& E) {
        AddAlert(ExceptionText(E), esBad, QStringLiteral("Extended Properties"));
    }
    CloseQ();
    return Result;
}
