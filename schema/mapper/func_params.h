/*
 * Holds a routine's parameter list, in which each item parses its own declaration and reads the
 * dialects and the type map from the list that owns it.
 */
#pragma once

#include "schema/mapper/data_map_list.h"
#include "schema/mapper/map_parser.h"

#include <QString>

#include <memory>
#include <vector>

class TFuncParams;

// One routine parameter declaration, parsed when Value is written.
class TFuncParamItem {
public:
    explicit TFuncParamItem(TFuncParams* owner) : FOwner(owner) {}

    QString Value() const { return FValue; }
    void SetValue(const QString& value);
    // The type mapped for the target when the list has a data type map.
    QString PType() const;
    void SetPType(const QString& value) { FPType = value; }
    void Assign(const TFuncParamItem& source);

    QString PName;
    QString PDefault;
    QString PStyle;
    bool HasAt = false;
    bool StartCRLF = false;
    bool Ignore = false;

private:
    // Not owned. SetValue and PType read the list through it, so the list must outlive the item
    // and stay at the same address.
    TFuncParams* FOwner;
    QString FValue;
    QString FPType;
};

class TFuncParams {
public:
    TFuncParamItem* Add();
    TFuncParamItem* GetItem(int index) const { return FItems[size_t(index)].get(); }
    int Count() const { return int(FItems.size()); }

    QString ExportAsSQLSvr(bool AsProc) const;
    QString ExportAsMySQL() const;
    QString ExportAsOracle() const;

    // Not owned; when null, types are written as declared.
    TDataMapList* DataMapList = nullptr;
    // Set this before SetValue, which parses by it.
    TCvtType CvtFrom = ctSqlSvr;
    TCvtType CvtTo = ctSqlSvr;

private:
    QString Export(TCvtType target, bool asProc) const;
    std::vector<std::unique_ptr<TFuncParamItem>> FItems;
};
