#pragma once

#include "core/options/base_options.h"

// How the tables and columns of a data compare are matched automatically.
class TBaseDataMapOptions : public TBaseOptions {
    Q_GADGET
    ZELVO_CLASS(TBaseDataMapOptions)
    Q_PROPERTY(bool IgnoreObjectNameCase READ IgnoreObjectNameCase WRITE SetIgnoreObjectNameCase)
    Q_PROPERTY(bool IgnoreSpace_inName READ IgnoreSpace_inName WRITE SetIgnoreSpace_inName)
    Q_PROPERTY(bool IgnoreUnderscore_inName READ IgnoreUnderscore_inName WRITE SetIgnoreUnderscore_inName)
    Q_PROPERTY(bool IncludeViews READ IncludeViews WRITE SetIncludeViews)
    Q_PROPERTY(bool IgnoreTimestamps READ IgnoreTimestamps WRITE SetIgnoreTimestamps)
    Q_PROPERTY(bool IgnoreBinary READ IgnoreBinary WRITE SetIgnoreBinary)

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;
    // Lower-case type names, framed and separated by ",": columns the mapper leaves unmapped when the option is set.
    // Timestamps are only SQL Server's rowversion, which can be neither compared nor written.
    virtual QString BinaryTypes() const { return QString(); }
    virtual QString TimestampTypes() const { return QString(); }
    virtual QString GUIDTypes() const { return QString(); }

    ZELVO_OPTION(bool, IgnoreTimestamps, FIgnoreTimestamps)
    ZELVO_OPTION(bool, IgnoreSpace_inName, FIgnoreSpace_inName)
    ZELVO_OPTION(bool, IncludeViews, FIncludeViews)
    ZELVO_OPTION(bool, IgnoreUnderscore_inName, FIgnoreUnderscore_inName)
    ZELVO_OPTION(bool, IgnoreObjectNameCase, FIgnoreObjectNameCase)
    ZELVO_OPTION(bool, IgnoreBinary, FIgnoreBinary)
};

class TSQLSvrDataMapOptions : public TBaseDataMapOptions {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrDataMapOptions)
    Q_PROPERTY(bool IgnoreIdentityColumns READ IgnoreIdentityColumns WRITE SetIgnoreIdentityColumns)
    Q_PROPERTY(bool IgnoreGUID_Columns READ IgnoreGUID_Columns WRITE SetIgnoreGUID_Columns)

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;
    QString BinaryTypes() const override { return QStringLiteral(",binary,image,varbinary,"); }
    QString TimestampTypes() const override { return QStringLiteral(",timestamp,"); }
    QString GUIDTypes() const override { return QStringLiteral(",uniqueidentifier,"); }

    ZELVO_OPTION(bool, IgnoreGUID_Columns, FIgnoreGUIDColumns)
    ZELVO_OPTION(bool, IgnoreIdentityColumns, FIgnoreIdentityColumns)
};

class TOraDataMapOptions : public TBaseDataMapOptions {
    Q_GADGET
    ZELVO_CLASS(TOraDataMapOptions)

public:
    void LoadDefaults() override;
    QString BinaryTypes() const override { return QStringLiteral(",blob,clob,nclob,bfile,raw,long raw,long,"); }
    // A TIMESTAMP is a date and time like any other: only SQL Server's rowversion is left out.
};

class TMySQLDataMapOptions : public TBaseDataMapOptions {
    Q_GADGET
    ZELVO_CLASS(TMySQLDataMapOptions)

public:
    void LoadDefaults() override;
    QString BinaryTypes() const override { return QStringLiteral(",binary,varbinary,"); }
};
