#pragma once

#include "schema/sqlserver/sqlserver_code.h"
#include "tests/sqlserver/load/sql2005/sql2005_tables_support.h"

#include <QFile>

#include <gtest/gtest.h>

// A 2005+ loader of one level with an empty schema, for running the view, procedure, function, trigger and type
// families directly over the fixtures of tests/data/sqlserver/load/code/.
struct TCodeScene : TTablesScene {
    explicit TCodeScene(TSQLServerVersion V) : TTablesScene(V) {}

    void UseCode(const char* Fixture) { Use((QStringLiteral("code/") + QLatin1String(Fixture)).toUtf8().constData()); }
    // A code fixture with one placeholder replaced.
    void UseCodeWith(const char* Fixture, const QString& Placeholder, const QString& Text) {
        QFile File(qEnvironmentVariable("ZELVO_TEST_DATA") + QStringLiteral("/sqlserver/load/code/") +
                   QLatin1String(Fixture));
        ASSERT_TRUE(File.open(QIODevice::ReadOnly)) << Fixture;
        S.Scripted->AddFixture(QString::fromUtf8(File.readAll()).replace(Placeholder, Text), QLatin1String(Fixture));
    }
    TSQLView* View(int Index) const { return Schema()->Views()->Item<TSQLView>(Index); }
    // A view put straight into Views, as the view family leaves it.
    TSQLView* AddView(int ID, const QString& Name) {
        auto* View = new TSQL2012View;
        View->ID = ID;
        View->WriteName(Name);
        View->WriteOwner(QStringLiteral("dbo"));
        View->ParentSchema = Schema();
        Schema()->Views()->AddByID(ID, View);
        return View;
    }
    // The alerts of one severity under one object name, without the "Within:" frame.
    QStringList AlertsOf(TErrorState State, const QString& ObjectName) const {
        QStringList Texts;
        const QString Frame = QStringLiteral("Within:%1 - ").arg(ObjectName);
        for (int I = 0; I < Load->SchemaAlerts()->Count(); ++I) {
            const auto* A = Load->SchemaAlerts()->AlertItem(I);
            if (A->AlertType == State && A->Msg.startsWith(Frame)) Texts << A->Msg.mid(Frame.size());
        }
        return Texts;
    }
};
