#pragma once

#include "core/options/base_options.h"

// How the row values of a data compare are compared.
class TBaseDataCompareOptions : public TBaseOptions {
    Q_GADGET
    ZELVO_CLASS(TBaseDataCompareOptions)
    Q_PROPERTY(bool IgnoreCase READ IgnoreCase WRITE SetIgnoreCase)
    Q_PROPERTY(bool IgnoreKeyCase READ IgnoreKeyCase WRITE SetIgnoreKeyCase)
    Q_PROPERTY(bool ForceBinaryCollation READ ForceBinaryCollation WRITE SetForceBinaryCollation)
    Q_PROPERTY(bool RightTrimColumns READ RightTrimColumns WRITE SetRightTrimColumns)
    Q_PROPERTY(bool ConvertToCRLF READ ConvertToCRLF WRITE SetConvertToCRLF)
    Q_PROPERTY(bool MatchNull_toString READ MatchNull_toString WRITE SetMatchNull_toString)
    Q_PROPERTY(bool CompressTempFiles READ CompressTempFiles WRITE SetCompressTempFiles)

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;
    // Whether a column type counts as character data for IgnoreCase, IgnoreKeyCase and RightTrimColumns.
    virtual bool IsCharType(const QString& Value) const;

    ZELVO_OPTION(bool, CompressTempFiles, FCompressTempFiles)
    ZELVO_OPTION(bool, IgnoreCase, FIgnoreCase)
    ZELVO_OPTION(bool, MatchNull_toString, FMatchNull_toString)
    ZELVO_OPTION(bool, ConvertToCRLF, FConvertToCRLF)
    ZELVO_OPTION(bool, RightTrimColumns, FRightTrimColumns)
    ZELVO_OPTION(bool, ForceBinaryCollation, FForceBinaryCollation)
    ZELVO_OPTION(bool, ConvertCLRDataTypes_ToBinary, FConvertCLRDataTypes_ToBinary)
    ZELVO_OPTION(bool, IgnoreKeyCase, FIgnoreKeyCase)

protected:
    // Value lower-cased (A to Z only) and framed with "," is looked up in CharTypes.
    static bool InTypeList(const QString& Value, QLatin1StringView CharTypes);
};

class TSQLDataCompareOptions : public TBaseDataCompareOptions {
    Q_GADGET
    ZELVO_CLASS(TSQLDataCompareOptions)
    Q_PROPERTY(bool ReadWithNoLock READ ReadWithNoLock WRITE SetReadWithNoLock)

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;
    bool IsCharType(const QString& Value) const override;

    // The tables are read WITH (NOLOCK): no locks waited for, but a row moved while it is read can be missed.
    ZELVO_OPTION(bool, ReadWithNoLock, FReadWithNoLock)
};

class TOraDataCompareOptions : public TBaseDataCompareOptions {
    Q_GADGET
    ZELVO_CLASS(TOraDataCompareOptions)

public:
    void LoadDefaults() override;
    bool IsCharType(const QString& Value) const override;
};

class TMySQLDataCompareOptions : public TBaseDataCompareOptions {
    Q_GADGET
    ZELVO_CLASS(TMySQLDataCompareOptions)

public:
    void LoadDefaults() override;
    bool IsCharType(const QString& Value) const override;
};
