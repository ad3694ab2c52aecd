#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TSchema;

// Direction of a data type map.
enum TDataMapType { fmtMYSS, fmtSSMY, fmtSSOR, fmtORSS, fmtORMY, fmtMYOR };

// One row of a type map. InternalSz and InternalType are scratch fields of the shared row that every
// lookup overwrites: read them right after MapSrc and CheckSx.
class TDataItemMap {
public:
    QString SrcName;
    QString NewName;
    bool WantSize = false;
    bool HasMaxSz = false;
    int MaxValue = 0;
    QString NewMaxSz;
    QString NewMaxType;
    int NewPrec = -2;
    int NewScale = -2;
    QString InternalSz;
    QString InternalType;

    // Applies the size rules to the size text MapSrc prepared.
    void CheckSx();

    // Set by the list: "-1" sizes mean max in SQL Server texts.
    bool TargetIsSqlServer = false;
};

// One default-value rewrite.
class TDefaultMap {
public:
    QString SrcName;
    QString TgtName;
    bool FullReplace = false;
};

// One owner (schema) name pair.
class TMapNameItem {
public:
    QString SrcName;
    QString TgtName;
};

class TMapName {
public:
    TMapNameItem* Add();
    TMapNameItem* GetItem(int index) const { return FItems[size_t(index)].get(); }
    int Count() const { return int(FItems.size()); }
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TMapNameItem>> FItems;
};

// The type map of one direction, its default rewrites, the owner map and the target schema names.
class TDataMapList {
public:
    TDataMapList();
    ~TDataMapList();
    TDataMapList(const TDataMapList&) = delete;
    TDataMapList& operator=(const TDataMapList&) = delete;

    // Appends the built-in rows and default rewrites of a direction. listName is a caller's label and
    // selects nothing. A direction already loaded into this list is not loaded again.
    void MapfromResource(const QString& listName, TDataMapType forMapType);
    // Parses rows from a map text (fields by comma, rows by CR) and appends them; raises
    // EZelvoError on a malformed integer field.
    void MapFromList(const QString& aList, TDataMapType forMapType);
    // Looks a type up; on success dataValue is the shared row with InternalSz prepared.
    bool MapSrc(const QString& aSrcValue, TDataItemMap*& dataValue);
    // Applies the default rewrites to a default-value text.
    QString CvtDefault(const QString& aSrcValue) const;

    TDataMapType DataMapType() const { return FDataMapType; }
    void SetDataMapType(TDataMapType value) { FDataMapType = value; }
    // The list's own owner map unless a caller set another one (which the list does not own).
    TMapName* MapNames() const { return FMapNames; }
    void SetMapNames(TMapName* value) { FMapNames = value ? value : FOwnMapNames.get(); }
    QStringList& SchemaList() { return FSchemaList; }
    const QStringList& SchemaList() const { return FSchemaList; }
    TSchema* OwnerSchema() const { return FOwnerSchema; }
    void SetOwnerSchema(TSchema* value) { FOwnerSchema = value; }

    int Count() const { return int(FItems.size()); }
    TDataItemMap* Item(int index) const { return FItems[size_t(index)].get(); }
    int DefaultCount() const { return int(FDefaults.size()); }

private:
    void AddDefaultMap(const QString& srcName, const QString& tgtName, bool fullReplace);

    std::vector<std::unique_ptr<TDataItemMap>> FItems;
    TDataMapType FDataMapType = fmtMYSS;
    std::unique_ptr<TMapName> FOwnMapNames;
    TMapName* FMapNames = nullptr;
    QStringList FSchemaList;
    std::vector<TDefaultMap> FDefaults;
    TSchema* FOwnerSchema = nullptr;
    unsigned FLoaded = 0; // bit per direction loaded by MapfromResource
};

// Twice the length of the longest member of a MySQL ENUM(...) or SET(...) type; members keep their quotes.
int MySQLEnumRawSize(const QString& DataType);
// The SQL Server collation that stands for a MySQL collation name.
QString SQLCollationFromMySQL(const QString& Collation);
// Whether a MySQL collation holds multi-byte Unicode text.
bool IsMySQLUnicodeCollation(const QString& Collation);
