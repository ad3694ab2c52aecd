// The 7.0/2000 object and column permissions of tables, views, procedures and functions.

#include "sqlserver/load/sql_load.h"

#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/general_definition.h"
#include "core/model/permission.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_base.h"

namespace {

// Columns of the permission query.
enum : int { KXType, KId, KUser, KAction, KProtect, KLength, KStatus, KColumns, KObjType };

const QString KProgress = QStringLiteral("Loading Permissions");

TBaseList* PermissionsOf(TPersistent* Object) {
    if (auto* Table = dynamic_cast<TBaseTable*>(Object)) return Table->Permissions();
    if (auto* Code = dynamic_cast<TGeneralDefinition*>(Object)) return Code->Permissions();
    return nullptr;
}

// The set bits of a column bitmap in hexadecimal text, from bit 1 of the first byte, as column positions from 0;
// bit 0 of the first byte stands for the whole object.
QList<int> SetColumns(const QString& Hex, int ColumnCount) {
    QList<int> Positions;
    const QByteArray Bytes = QByteArray::fromHex(Hex.toLatin1());
    for (int Bit = 1; Bit <= ColumnCount && Bit / 8 < Bytes.size(); ++Bit)
        if (quint8(Bytes[Bit / 8]) & (1u << (Bit % 8))) Positions << Bit - 1;
    return Positions;
}

} // namespace

std::unique_ptr<TSQLPermission> TSQLLoad::ReadPermissionRow(const QString& UserMsg, const QString& ActionMsg,
                                                            const QString& ProtectMsg) {
    auto Permission = std::make_unique<TSQLPermission>();
    Permission->User = TextOr(KUser, QString(), esBad, UserMsg);
    // A NULL code keeps the permission's own start value; the alert marks it.
    Permission->Action = IntOr(KAction, Permission->Action, esBad, ActionMsg);
    Permission->ActionName = Permission->ActionAsString();
    Permission->ProtectType = IntOr(KProtect, Permission->ProtectType, esBad, ProtectMsg);
    return Permission;
}

bool TSQLLoad::FetchPermissions() {
    return RunFamilyFrame(1923, QString(), QStringLiteral("Permissions"), [this] {
        auto* S = dynamic_cast<TBaseSchema*>(Schema());
        const bool System = LoadSystemDatabases();
        int Count = 0;
        if (CountIsZero2000(QStringLiteral("select Count(*) From dbo.sysprotects WITH (NOLOCK) "), Count)) return true;
        QStringList Lines{
            QStringLiteral("Select sysobjects.xtype, sysobjects.id,"),
            QStringLiteral(
                "IsNull(User_Name(sysprotects.uid), '') as [user], [action], protecttype, len(columns) * 2 as "
                "length,"),
            QStringLiteral(
                "Case SubString(IsNull(columns, 0x1), 1, 1) & 1 When null Then 0 When 1 Then 1 Else 2 End as "
                "status, Convert(image, columns) as columns,"),
            QStringLiteral("Case When sysobjects.xtype in ('U', 'S') Then 0 When sysobjects.xtype = 'V' Then 1 When "
                           "sysobjects.xtype in ('RF', 'P', 'X') Then 2 Else 3 End as objType"),
            QStringLiteral("From dbo.sysprotects WITH (NOLOCK)"),
            QStringLiteral("Inner Join dbo.sysobjects WITH (NOLOCK)"),
            QStringLiteral(
                "On sysprotects.id = sysobjects.id And sysobjects.xtype in ('TF', 'FN', 'IF','U','V','P','TR'") +
                (System ? QStringLiteral(",'S'") : QString()) + u')',
            QStringLiteral(
                "Where ((Not sysobjects.xtype in ('U', 'S')) Or OBJECTPROPERTY(sysobjects.id, 'TableIsFake') = 0)")};
        if (!System)
            Lines << QStringLiteral("And OBJECTPROPERTY(sysobjects.id, 'IsMSShipped') = 0")
                  << QStringLiteral("And OBJECTPROPERTY(sysobjects.id, 'IsSystemTable') = 0");
        Lines << QStringLiteral("Order By objType, sysobjects.id, action, protecttype");
        TDbQuery* Query = OpenQ(Lines);
        const std::pair<TBaseList*, int> Kinds[] = {
            {S->Tables(), 0}, {S->Views(), 1}, {S->Procedures(), 2}, {S->Functions(), 3}};
        const int Objects =
            S->Tables()->Count() + S->Views()->Count() + S->Procedures()->Count() + S->Functions()->Count();
        const int Total = Objects + S->Views()->Count() - 2;
        const auto IntOrMinus = [&](int N) { return Query->Field(N).IsNull() ? -1 : ColInt(N); };
        bool Result = true;
        int I = 0;
        for (const auto& [List, Kind] : Kinds) {
            for (TPersistent* Item : *List) {
                if (I % 10 == 0 && CancelProcess(KProgress, I, Total)) Result = false;
                ++I;
                if (!Result || Query->Eof()) break;
                auto* Object = dynamic_cast<TBaseObject*>(Item);
                TBaseList* Permissions = PermissionsOf(Item);
                if (!Object || !Permissions) continue;
                const std::pair<int, int> At{Kind, Object->ID};
                while (!Query->Eof() && std::pair{IntOrMinus(KObjType), IntOrMinus(KId)} < At)
                    Query->Next();
                for (; !Query->Eof() && IntOrMinus(KId) == Object->ID; Query->Next()) {
                    if (ColInt(KStatus) != 2) {
                        Permissions->Add(ReadPermissionRow(QStringLiteral("Null User for Permission"),
                                                           QStringLiteral("Null Action for Permission"),
                                                           QStringLiteral("Null Protect Type for Permission"))
                                             .release());
                        continue;
                    }
                    const QString Hex = QString::fromLatin1(Query->Field(KColumns).AsBytes().toHex().toUpper())
                                            .rightJustified(ColInt(KLength), u'0');
                    auto* Table = dynamic_cast<TBaseTable*>(Item);
                    if (!Table) {
                        // Resolved against the view's column names in the second pass.
                        auto Marked = ReadPermissionRow(
                            QStringLiteral("Null User for Permission"), QStringLiteral("Null Action for Permission"),
                            QStringLiteral("Null Protect Type for Permission %1").arg(ColText(KUser)));
                        Marked->Column = u' ' + Hex;
                        Permissions->Add(Marked.release());
                        continue;
                    }
                    const QString Name = Table->ReadName();
                    for (int Position : SetColumns(Hex, Table->Columns()->Count())) {
                        auto Permission = ReadPermissionRow(
                            QStringLiteral("Null User for Permission for Table %1").arg(Name),
                            QStringLiteral("Null Action for Permission for Table %1").arg(Name),
                            QStringLiteral("Null Protect Type for Permission for Table %1").arg(Name));
                        if (auto* Col = Table->Columns()->Item<TColumn>(Position)) Permission->Column = Col->ColName;
                        Permissions->Add(Permission.release());
                    }
                }
            }
        }
        CloseQ();
        if (S->Views()->Count() == 0) return Result;
        Query = OpenQ(
            {QStringLiteral("Select Distinct sysobjects.id, syscolumns.colid, IsNull(syscolumns.name, '') as colname"),
             QStringLiteral("From dbo.sysprotects"), QStringLiteral("Inner Join dbo.sysobjects"),
             QStringLiteral("On sysprotects.id = sysobjects.id And sysobjects.xtype = 'V' And sysobjects.status >= 0"),
             QStringLiteral("Inner Join dbo.syscolumns"), QStringLiteral("On syscolumns.id = sysobjects.id"),
             QStringLiteral("Where IsNull(SubString(IsNull(columns, 0x1), 1, 1) & 1, 2) <> 1"),
             QStringLiteral("Order By sysobjects.id, syscolumns.colid")});
        for (int J = 0; J < S->Views()->Count(); ++J) {
            if (J % 10 == 0 && CancelProcess(KProgress, Objects - 1 + J, Total)) return false;
            if (Query->Eof()) break;
            auto* View = S->Views()->Item<TGeneralDefinition>(J);
            if (!View) continue;
            while (!Query->Eof() && ColInt(0) < View->ID)
                Query->Next();
            QStringList Names;
            for (; !Query->Eof() && ColInt(0) == View->ID; Query->Next())
                Names << ColText(2);
            TBaseList* Permissions = View->Permissions();
            for (int P = Permissions->Count() - 1; P >= 0; --P) {
                auto* Marked = Permissions->Item<TPermission>(P);
                if (!Marked || !Marked->Column.startsWith(u' ')) continue;
                for (int Position : SetColumns(Marked->Column.mid(1), int(Names.size()))) {
                    auto Permission = std::make_unique<TSQLPermission>();
                    Permission->User = Marked->User;
                    Permission->Action = Marked->Action;
                    Permission->ActionName = Marked->ActionName;
                    Permission->ProtectType = Marked->ProtectType;
                    Permission->Column = Names[Position];
                    Permissions->Add(Permission.release());
                }
                Permissions->Delete(P);
            }
        }
        return Result;
    });
}
