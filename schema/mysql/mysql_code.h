#pragma once

#include "core/model/general_definition.h"
#include "schema/mysql/mysql_types.h"

class TMySQLView : public TBaseView {
    Q_GADGET
    ZELVO_CLASS(TMySQLView)
    Q_PROPERTY(TBaseList* Columns READ Columns)
    Q_PROPERTY(MySQLTypes::TCheckOption CheckOption MEMBER CheckOption)
    Q_PROPERTY(TBaseList* Permissions READ Permissions)
    ZELVO_MEMBERS(TMySQLView, TBaseView, CheckOption)

public:
    TMySQLView();

    TCheckOption CheckOption = coNone;

    QString ScriptClass() const override { return QStringLiteral("TMySQLViewScript"); }
    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* AFuncMapList) override;
};

class TMySQLTrigger : public TTrigger {
    Q_GADGET
    ZELVO_CLASS(TMySQLTrigger)
    Q_PROPERTY(bool TriggerBefore MEMBER TriggerBefore)
    Q_PROPERTY(QString TriggerEvent MEMBER TriggerEvent)
    Q_PROPERTY(TBaseList* Permissions READ Permissions)
    ZELVO_MEMBERS(TMySQLTrigger, TTrigger, TriggerBefore, TriggerEvent)

public:
    TMySQLTrigger();

    // BEFORE rather than AFTER.
    bool TriggerBefore = true;
    // The triggering statement kind as the server's trigger catalogue reports it.
    QString TriggerEvent;
    // The SQL mode the trigger was created under and runs with; not compared or stored.
    QString SqlMode;
    // The whole CREATE statement as the server keeps it, with its DEFINER, and the trigger's place among the
    // table's triggers of its timing and event; read by the loader for re-creating it, not compared or stored.
    QString CreateStatement;
    int ActionOrder = 0;
    // user@host the trigger runs as, from the catalogue; not compared or stored.
    QString Definer;
    // The client's character set and the connection's collation the trigger was created under, which it keeps;
    // read with CreateStatement, not compared or stored.
    QString CharacterSetClient, CollationConnection;

    QString ScriptClass() const override { return QStringLiteral("TMySQLTriggerScript"); }
    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* AFuncMapList) override;
};

class TMySQLStoredProcedure : public TStoredProcedure {
    Q_GADGET
    ZELVO_CLASS(TMySQLStoredProcedure)
    Q_PROPERTY(TBaseList* Permissions READ Permissions)

public:
    TMySQLStoredProcedure();

    // The SQL mode the routine was created under and runs with; not compared or stored.
    QString SqlMode;

    QString ScriptClass() const override { return QStringLiteral("TMySQLSPScript"); }
    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* AFuncMapList) override;
};

class TMySQLUserFunction : public TUserFunction {
    Q_GADGET
    ZELVO_CLASS(TMySQLUserFunction)
    Q_PROPERTY(TBaseList* Permissions READ Permissions)

public:
    TMySQLUserFunction();

    // The SQL mode the routine was created under and runs with; not compared or stored.
    QString SqlMode;

    QString ScriptClass() const override { return QStringLiteral("TMySQLFuncScript"); }
    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* AFuncMapList) override;
    // Table-valued, CLR and aggregate functions are not converted.
    int TransInt(int Value, const QString& PropName, const TPersistent* ObjClass, TDataMapList* AFuncMapList) override;
};

class TMySQLUser : public TBaseUser {
    Q_GADGET
    ZELVO_CLASS(TMySQLUser)

public:
    TMySQLUser() = default;

    // No script writer of this name exists; the script manager handles the failed lookup.
    QString ScriptClass() const override { return QStringLiteral("TMySQLUserScript"); }
};
