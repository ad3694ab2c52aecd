/*
 * Declares three schema objects that own their child lists through unique_ptr and hand them out as
 * raw pointers. Callers may change a list through such a pointer but must not delete it, and it is
 * valid only while its object lives. Some values are plain members and not published properties,
 * so code that walks the property tables does not meet them.
 */
#pragma once

#include "core/model/base_list.h"
#include "core/model/base_object.h"

#include <memory>

// A full-text catalog.
class TCatalog : public TBaseObject {
    Q_GADGET
    ZELVO_CLASS(TCatalog)
    Q_PROPERTY(QString Path MEMBER Path)
    Q_PROPERTY(bool Default MEMBER Default)
    ZELVO_MEMBERS(TCatalog, TBaseObject, Path, Default)

public:
    TCatalog();
    ~TCatalog() override;

    QString Path;
    bool Default = false;
    // Not published by this class, unlike Path and Default, so a property-driven copy or compare
    // has to get it elsewhere.
    bool AccentSensitive = false;
    QString DefaultFileGroup;

    TBaseList* Permissions() const { return FPermissions.get(); }
    // Empty when it names the default file group.
    QString GetFileGroup() const { return FFileGroup == DefaultFileGroup ? QString() : FFileGroup; }
    // Stores the name as given; the default is recognised only on reading, so DefaultFileGroup may
    // be set before or after. With both at "FG1", GetFileGroup returns an empty text, while
    // FFileGroup still holds "FG1".
    void SetFileGroup(const QString& Value) { FFileGroup = Value; }

    int Get_ObjectScriptPosition() const override { return 2; }
    QString NoCompareList() const override;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrCatalogScript"); }

protected:
    QString FFileGroup;

private:
    std::unique_ptr<TBaseList> FPermissions;
};

// The database-level extended properties, as one object.
class TDatabaseProperties : public TBaseObject {
    Q_GADGET
    ZELVO_CLASS(TDatabaseProperties)
    Q_PROPERTY(TBaseList* Properties READ Properties)

public:
    TDatabaseProperties();
    ~TDatabaseProperties() override;

    TBaseList* Properties() const { return FProperties.get(); }

private:
    std::unique_ptr<TBaseList> FProperties;
};

// A sequence. The texts "NA" and "-999999" mark values the loader has not filled; the server kinds publish what
// their servers persist.
class TBaseSequence : public TBaseObject {
    Q_GADGET
    ZELVO_CLASS(TBaseSequence)

public:
    TBaseSequence();
    ~TBaseSequence() override;

    QString MinValue = QStringLiteral("NA");
    QString Cache = QStringLiteral("-999999");
    bool Order = false;
    bool Cycle = false;
    QString LastNumber = QStringLiteral("NA");
    QString MaxValue = QStringLiteral("NA");
    int CacheSize = 0;
    // The numeric members have no "not filled" mark: a 0 here can be a loaded value or the initial
    // one, whereas the text members can tell the two apart.
    qint64 StartValue = 0;
    qint64 Maximum = 0;
    bool isCached = false;
    QString UserType;
    bool IsExhausted = false;
    bool isCycling = false;
    QString Size;
    qint64 Minimum = 0;
    qint64 CurrentValue = 0;
    QString SysType;
    QString IncValue = QStringLiteral("-999999");
    qint64 Increment = 0;

    TBaseList* Permissions() const { return FPermissions.get(); }
    TBaseList* Properties() const { return FProperties.get(); }

private:
    std::unique_ptr<TBaseList> FPermissions;
    std::unique_ptr<TBaseList> FProperties;
};
