#pragma once

#include "core/meta/published.h"
#include "core/model/data_compare_types.h"

#include <QObject>
#include <QStringList>

namespace DataCompareTypes {
Q_NAMESPACE

enum TDC_ScriptOption { dcsoNoFK = 0x1, dcsoNoTrigger = 0x2, dcsoNoIndexCon = 0x4 };
Q_DECLARE_FLAGS(TDC_ScriptOptions, TDC_ScriptOption)
Q_FLAG_NS(TDC_ScriptOptions)

} // namespace DataCompareTypes

Q_DECLARE_OPERATORS_FOR_FLAGS(DataCompareTypes::TDC_ScriptOptions)

using DataCompareTypes::TDC_ScriptOption;
using DataCompareTypes::TDC_ScriptOptions;
using enum DataCompareTypes::TDC_ScriptOption;

// The outcome of one compared table pair: row counts per outcome and the user's selection of each outcome.
class TDC_Result : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TDC_Result)
    Q_PROPERTY(int ObjectType MEMBER ObjectType)
    Q_PROPERTY(QString SrcName MEMBER SrcName)
    Q_PROPERTY(QString SrcOwner MEMBER SrcOwner)
    Q_PROPERTY(QString TgtName MEMBER TgtName)
    Q_PROPERTY(QString TgtOwner MEMBER TgtOwner)
    Q_PROPERTY(qint64 Identical MEMBER Identical)
    Q_PROPERTY(qint64 InSource MEMBER InSource)
    Q_PROPERTY(bool InSourceSel READ GetInSourceSel WRITE WriteInSourceSel)
    Q_PROPERTY(qint64 InSrcTotal MEMBER InSrcTotal)
    Q_PROPERTY(int InSrcSelState MEMBER InSrcSelState)
    Q_PROPERTY(qint64 Different MEMBER Different)
    Q_PROPERTY(bool DiffSel READ GetDiffSel WRITE WriteDiffSel)
    Q_PROPERTY(qint64 DiffSelTotal MEMBER DiffSelTotal)
    Q_PROPERTY(int DiffSelState MEMBER DiffSelState)
    Q_PROPERTY(qint64 InTarget MEMBER InTarget)
    Q_PROPERTY(bool InTargetSel READ GetInTargetSel WRITE WriteInTargetSel)
    Q_PROPERTY(qint64 InTgtTotal MEMBER InTgtTotal)
    Q_PROPERTY(int InTgtSelState MEMBER InTgtSelState)
    Q_PROPERTY(DataCompareTypes::TDC_ScriptOptions Options MEMBER Options)
    Q_PROPERTY(qint64 Errors MEMBER Errors)
    Q_PROPERTY(bool Completed MEMBER Completed)
    Q_PROPERTY(QString Filename MEMBER Filename)
    Q_PROPERTY(int MappedTableIndex MEMBER MappedTableIndex)
    ZELVO_MEMBERS(TDC_Result, TPersistent, ObjectType, SrcName, SrcOwner, TgtName, TgtOwner, Identical, InSource,
                  InSrcTotal, InSrcSelState, Different, DiffSelTotal, DiffSelState, InTarget, InTgtTotal, InTgtSelState,
                  Options, Errors, Completed, Filename, MappedTableIndex)

public:
    int ObjectType = 0;
    QString SrcName;
    QString SrcOwner;
    QString TgtName;
    QString TgtOwner;
    qint64 Identical = 0;
    qint64 InSource = 0;
    qint64 InSrcTotal = 0;
    // 0 none selected, 1 all, 2 some rows chosen by hand
    int InSrcSelState = 0;
    qint64 Different = 0;
    qint64 DiffSelTotal = 0;
    int DiffSelState = 0;
    qint64 InTarget = 0;
    qint64 InTgtTotal = 0;
    int InTgtSelState = 0;
    TDC_ScriptOptions Options;
    qint64 Errors = 0;
    bool Completed = false;
    QString Filename;
    int MappedTableIndex = 0;

    QStringList ConvertError;
    QString LastErrMsg;
    int ErrProceedState = 0;
    bool HadManual = false;

    bool GetInSourceSel() const { return FInSourceSel; }
    bool GetDiffSel() const { return FDiffSel; }
    bool GetInTargetSel() const { return FInTargetSel; }
    void WriteInSourceSel(bool Value);
    void WriteDiffSel(bool Value);
    void WriteInTargetSel(bool Value);

    QString DisplayTarget() const;

private:
    bool FInSourceSel = false;
    bool FDiffSel = false;
    bool FInTargetSel = false;
};

// Result files this process made. A result deletes only these: a file name in a result is not trusted, and a
// file of another running copy of the program is never touched. Safe from any thread.
void NoteOwnResultFile(const QString& Path);
bool IsOwnResultFile(const QString& Path);
// Deletes Path when this process made it and it is still a plain file (a link is never followed).
void DeleteOwnResultFile(const QString& Path);
// Deletes every result file this process made that is still there: at the latest when the program ends.
void DeleteOwnResultFiles();
