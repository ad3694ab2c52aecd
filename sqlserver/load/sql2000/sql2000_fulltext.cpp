// The 7.0/2000 full-text index columns and database diagrams.

#include "sqlserver/load/sql_load.h"

#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"

bool TSQLLoad::FetchFullTextIndexes() {
    return RunFamilyFrame(1918, QString(), QStringLiteral("Full Text Indexes"), [this] {
        auto* S = dynamic_cast<TBaseSchema*>(Schema());
        TBaseList* Tables = S->Tables();
        if (Tables->Count() == 0) return true;
        const bool Is7 = ServerVersion() == sv7;
        QStringList Lines{QStringLiteral("Select Distinct ftcol.id, ftcol.name as colname, ")};
        if (Is7) {
            Lines << QStringLiteral("'' as typecol, 0 as language, ftcol.colid")
                  << QStringLiteral("From syscolumns as ftcol WITH (NOLOCK)");
        } else {
            Lines << QStringLiteral("IsNull(tcol.name, '') as typecol, ftcol.language, ftcol.colid")
                  << QStringLiteral("From syscolumns as ftcol WITH (NOLOCK)")
                  << QStringLiteral("Left Outer Join sysdepends WITH (NOLOCK)")
                  << QStringLiteral("On ftcol.colid = sysdepends.number")
                  << QStringLiteral("Left Outer Join syscolumns as tcol  WITH (NOLOCK)")
                  << QStringLiteral("On ftcol.id = tcol.id and sysdepends.depnumber = tcol.colid")
                  << QStringLiteral("And COLUMNPROPERTY(tcol.id, tcol.name, 'IsTypeForFullTextBlob') = 1");
        }
        Lines << QStringLiteral("Where COLUMNPROPERTY(ftcol.id, ftcol.name, 'IsFullTextIndexed') = 1")
              << QStringLiteral("Order By ftcol.id, ftcol.colid");
        TDbQuery* Query = OpenQ(Lines);
        for (int I = 0; I < Tables->Count(); ++I) {
            if (I % 10 == 0 && CancelProcess(QStringLiteral("Loading Full-Text Indexes"), I, Tables->Count()))
                return false;
            if (Query->Eof()) break;
            auto* Table = Tables->Item<TSQL2000Table>(I);
            if (!Table) continue;
            while (!Query->Eof() && ColInt(0) < Table->ID)
                Query->Next();
            if (Query->Eof() || ColInt(0) != Table->ID) continue;
            // A table has one full-text index: the columns go into the one the table family made.
            TSQLFullTextIndex* Index =
                Table->FullTextIndexes()->Count() > 0 ? Table->FullTextIndexes()->Item<TSQLFullTextIndex>(0) : nullptr;
            if (!Index) {
                Index = new TSQLFullTextIndex;
                Table->FullTextIndexes()->Add(Index);
            }
            for (; !Query->Eof() && ColInt(0) == Table->ID; Query->Next()) {
                auto Col = std::make_unique<TSQLFullTextColumn>();
                Col->ColName = ColText(1);
                Col->TypeCol = ColText(2);
                Col->Language = ColInt(3);
                Col->FullTextIndex = Index;
                Index->FullTextColumns()->Add(Col.release());
            }
        }
        return true;
    });
}

bool TSQLLoad::FetchDiagrams() {
    Trace(1916);
    auto* S = dynamic_cast<TSQLSvrBaseSchema*>(Schema());
    if (!S || !PhysicalConnect) return true;
    try {
        int Total = 0;
        if (CountIsZero2000(
                QStringLiteral(
                    "select Count(*) From dbo.sysobjects WITH (NOLOCK) Where sysobjects.name = N'dtproperties' "),
                Total))
            return true;
        TDbQuery* Query = OpenQ(
            {ServerVersion() == sv7 ? QStringLiteral("Select objectid, property, value as uvalue, lvalue, version")
                                    : QStringLiteral("Select objectid, property, uvalue, lvalue, version"),
             QStringLiteral("From dbo.dtproperties WITH (NOLOCK)"), QStringLiteral("Order By objectid, id")});
        const auto Hex = [&] { return QString::fromLatin1(Query->Field(3).AsBytes().toHex().toUpper()); };
        while (!Query->Eof()) {
            auto Diagram = std::make_unique<TDiagram>();
            Diagram->ID = IntOr(0, -1, esBad, QStringLiteral("Diagram ID for Diagram is Null"));
            const int ID = Diagram->ID;
            for (; !Query->Eof() && (Query->Field(0).IsNull() ? -1 : ColInt(0)) == ID; Query->Next()) {
                const QString Property =
                    TextOr(1, QString(), esBad, QStringLiteral("Diagram Name for Diagram ID %1 is Null").arg(ID))
                        .toLower();
                if (Property == QLatin1String("dtgschemaguid")) {
                    Diagram->SchemaGUID =
                        TextOr(2, QString(), esBad, QStringLiteral("Diagram GUID for Diagram %1 is Null").arg(ID));
                } else if (Property == QLatin1String("dtgschemaname")) {
                    Diagram->WriteName(
                        TextOr(2, QString(), esBad, QStringLiteral("Diagram Name for Diagram %1 is Null").arg(ID)));
                } else if (Property == QLatin1String("dtgdsrefbytes")) {
                    Diagram->DSRefBytes =
                        TextOr(2, QString(), esBad, QStringLiteral("Diagram RefBytes for Diagram %1 is Null").arg(ID));
                    Diagram->Version =
                        TextOr(4, QString(), esBad, QStringLiteral("Diagram Version for Diagram %1 is Null").arg(ID));
                } else if (Property == QLatin1String("dtgdsrefdata")) {
                    Diagram->DSRefData = Hex();
                } else if (Property == QLatin1String("dtgschemabytes")) {
                    Diagram->SchemaBytes = ColText(2);
                } else if (Property == QLatin1String("dtgschemadata")) {
                    Diagram->SchemaData = Hex();
                }
            }
            S->ReadDiagrams()->Add(Diagram.release());
        }
        CloseQ();
        return !CancelProcess(QStringLiteral("Loading Diagrams"), 100, 100);
    } catch (const std::exception& E) {
        // Diagrams are not worth a failed load.
        AddAlert(ExceptionText(E), esBad, QStringLiteral("Diagrams"));
    }
    CloseQ();
    return true;
}
