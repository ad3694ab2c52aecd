/*
 * Declares the options for connecting to a database and loading its schema. The storage for the
 * common options sits in the base class, and each derived class publishes the ones that its
 * platform offers. Code that holds a TBaseLoadOptions can therefore read any of the common values,
 * published or not.
 */
#pragma once

#include "core/options/base_options.h"

// How the schema loaders connect and what they load.
class TBaseLoadOptions : public TBaseOptions {
    // Only the two timeouts and SlowConnection are published at this level, and the derived
    // classes inherit them.
    Q_GADGET
    ZELVO_CLASS(TBaseLoadOptions)
    Q_PROPERTY(int ConnectionTimeout READ ConnectionTimeout WRITE SetConnectionTimeout)
    Q_PROPERTY(int CommandTimeout READ CommandTimeout WRITE SetCommandTimeout)
    Q_PROPERTY(bool SlowConnection READ SlowConnection WRITE SetSlowConnection)

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;

    // UseMySQLOwner is not published by any class here. Its value comes from SetDefaultValues or
    // from a direct call of its setter.
    ZELVO_OPTION(int, ConnectionTimeout, FConnectionTimeout)
    ZELVO_OPTION(int, CommandTimeout, FCommandTimeout)
    ZELVO_OPTION(bool, SlowConnection, FSlowConnection)
    ZELVO_OPTION(bool, EncryptedConnection, FEncryptedConnection)
    ZELVO_OPTION(bool, LegacyDependManager, FLegacyDependManager)
    ZELVO_OPTION(bool, UseMySQLOwner, FUseMySQLOwner)
};

// The one class here that publishes EncryptedConnection.
class TSQLSvrLoadOptions : public TBaseLoadOptions {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrLoadOptions)
    Q_PROPERTY(bool LoadSystemObjects READ LoadSystemObjects WRITE SetLoadSystemObjects)
    Q_PROPERTY(bool EncryptedConnection READ EncryptedConnection WRITE SetEncryptedConnection)
    Q_PROPERTY(bool LegacyDependManager READ LegacyDependManager WRITE SetLegacyDependManager)

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;

    ZELVO_OPTION(bool, LoadSystemObjects, FLoadSystemObjects)
};

// Keeps UseMySQLOwner at the base value, false.
class TMySQLLoadOptions : public TBaseLoadOptions {
    Q_GADGET
    ZELVO_CLASS(TMySQLLoadOptions)
    Q_PROPERTY(bool LegacyDependManager READ LegacyDependManager WRITE SetLegacyDependManager)
};

// Publishes the same options as the MySQL class, as a type of its own.
class TOraLoadOptions : public TBaseLoadOptions {
    Q_GADGET
    ZELVO_CLASS(TOraLoadOptions)
    Q_PROPERTY(bool LegacyDependManager READ LegacyDependManager WRITE SetLegacyDependManager)
};

// Differs from the two classes above in its default for UseMySQLOwner, which is true. TOptions
// uses it for the schema kinds that pair Oracle with MySQL and for the Oracle data compare kinds.
class TMySQLOraLoadOptions : public TBaseLoadOptions {
    Q_GADGET
    ZELVO_CLASS(TMySQLOraLoadOptions)
    Q_PROPERTY(bool LegacyDependManager READ LegacyDependManager WRITE SetLegacyDependManager)

public:
    void SetDefaultValues() override;
};
