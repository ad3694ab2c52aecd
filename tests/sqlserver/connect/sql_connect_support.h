#pragma once

#include "core/settings/base_connection.h"
#include "platform/dac/scripted_connection.h"
#include "sqlserver/connect/sql_physical_connect.h"

#include <QStringList>

#include <memory>

// A SQL Server connection over a scripted data-access connection: the statements it runs are answered by the
// records a test adds, and any other statement fails with its text.
struct TScriptedSqlServer {
    TScriptedSqlServer() {
        Settings.WriteServerName("S");
        Settings.WriteDatabase("D");
        Settings.WriteUseWinAuth(false);
        Settings.WriteUserName("sa");
        Settings.WritePassword("Very-Secret-Word");
        Conn = std::make_unique<TSQLPhysicalConnect>([this](const TDbConnectParams& P) {
            auto Db = std::make_unique<TScriptedDbConnection>(TDbScriptMode::Strict, P);
            Scripted = Db.get();
            return Db;
        });
        Conn->SetConnection(&Settings);
    }

    // One record: the statement, its columns ("name Kind settings" each) and rows (values as fixture files
    // write them).
    void Answer(const QStringList& Statement, const QStringList& Columns, const QStringList& Rows) {
        QString Text = QStringLiteral("query\n");
        for (const QString& Line : Statement)
            Text += QStringLiteral("  ") + Line + u'\n';
        Text += QStringLiteral("columns\n");
        for (const QString& Column : Columns)
            Text += QStringLiteral("  ") + Column + u'\n';
        Text += QStringLiteral("rows\n");
        for (const QString& Row : Rows)
            Text += QStringLiteral("  ") + Row + u'\n';
        Scripted->AddFixture(Text + QStringLiteral("end\n"));
    }
    void Fail(const QStringList& Statement, const QString& Message = QStringLiteral("Invalid object name")) {
        QString Text = QStringLiteral("query\n");
        for (const QString& Line : Statement)
            Text += QStringLiteral("  ") + Line + u'\n';
        Scripted->AddFixture(Text + QStringLiteral("error Other state=42S02 code=208 \"") + Message +
                             QStringLiteral("\"\nend\n"));
    }
    void Version(const QString& Product, const QString& Edition = QStringLiteral("Developer Edition (64-bit)")) {
        Answer({"SELECT SERVERPROPERTY('productversion'), SERVERPROPERTY('edition')"}, {"v WideString", "e WideString"},
               {u'"' + Product + QStringLiteral("\" \"") + Edition + u'"'});
    }

    TSQLConnection Settings;
    TScriptedDbConnection* Scripted = nullptr;
    std::unique_ptr<TSQLPhysicalConnect> Conn;
};
