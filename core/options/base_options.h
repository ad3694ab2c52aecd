#pragma once

#include "core/meta/published.h"

#include <QString>
#include <type_traits>
#include <vector>

// Enumerations published by the option classes.
namespace OptionTypes {
Q_NAMESPACE

enum TOptionsType {
    otNone,
    otSSView,
    otOraView,
    otMySQLView,
    otSSComp,
    otOraComp,
    otMySQLComp,
    otSSDataComp,
    otOraDataComp,
    otMySQLDataComp,
    otSSOraComp,
    otSSMySQLComp,
    otOraMySQLComp,
    otSSOraDataComp,
    otSSMySQLDataComp,
    otOraMySQLDataComp,
    otOraSSComp,
    otMySQLSSComp,
    otMySQLOraComp,
    otOraSSDataComp,
    otMySQLSSDataComp,
    otMySQLOraDataComp,
};
Q_ENUM_NS(TOptionsType)

enum TSortColumnsBy { scColumnPos, scColumnName };
Q_ENUM_NS(TSortColumnsBy)

// Owner/schema in generated scripts: not added, added to the object header, added throughout.
enum TOIScript { oiNone, oiHeader, oiAll };
Q_ENUM_NS(TOIScript)
} // namespace OptionTypes

using OptionTypes::TOIScript;
using OptionTypes::TOptionsType;
using OptionTypes::TSortColumnsBy;
using enum OptionTypes::TOptionsType;
using enum OptionTypes::TSortColumnsBy;
using enum OptionTypes::TOIScript;

// An option with its public accessors; the field is protected so that descendants set their defaults.
#define ZELVO_OPTION(Type, Name, Field)                                                                                \
public:                                                                                                                \
    Type Name() const {                                                                                                \
        return Field;                                                                                                  \
    }                                                                                                                  \
    void Set##Name(Type Value) {                                                                                       \
        Field = Value;                                                                                                 \
    }                                                                                                                  \
                                                                                                                       \
protected:                                                                                                             \
    Type Field{};

#define ZELVO_TEXT_OPTION(Name, Field)                                                                                 \
public:                                                                                                                \
    const QString& Name() const {                                                                                      \
        return Field;                                                                                                  \
    }                                                                                                                  \
    void Set##Name(const QString& Value) {                                                                             \
        Field = Value;                                                                                                 \
    }                                                                                                                  \
                                                                                                                       \
protected:                                                                                                             \
    QString Field;

// Option tables. A set's table names each option once, with its type and built-in default; the name is the one
// the option is published and stored under, the accessors are Name() and SetName(), the field FName. So
//   #define ZELVO_EXAMPLE_OPTIONS(X) X(bool, IgnoreThis, false) X(TSortColumnsBy, SortThat, scColumnPos)
// declares them with ZELVO_EXAMPLE_OPTIONS(ZELVO_DECLARE_OPTION) in the class and sets the defaults with
// ZELVO_EXAMPLE_OPTIONS(ZELVO_RESET_OPTION) in SetDefaultValues. Each class publishes its choice in the order its
// files hold it: the yes/no options with ZELVO_PUBLISH_BOOLS(Name, ...) (moc reads the expansion), any other type
// with its own Q_PROPERTY. The published properties carry the reading, writing and copying.
#define ZELVO_DECLARE_OPTION(Type, Name, Default) ZELVO_OPTION(Type, Name, F##Name)
#define ZELVO_RESET_OPTION(Type, Name, Default) F##Name = Default;

// Publishes yes/no options of a table, up to twelve a call; the assertion keeps the published type the table's.
#define ZELVO_PUBLISH_BOOL(Name)                                                                                       \
    Q_PROPERTY(bool Name READ Name WRITE Set##Name)                                                                    \
    static_assert(std::is_same_v<decltype(F##Name), bool>, #Name " is not a yes/no option");
#define ZELVO_PP_EXPAND(X) X
#define ZELVO_PP_EACH1(M, A) M(A)
#define ZELVO_PP_EACH2(M, A, ...) M(A) ZELVO_PP_EXPAND(ZELVO_PP_EACH1(M, __VA_ARGS__))
#define ZELVO_PP_EACH3(M, A, ...) M(A) ZELVO_PP_EXPAND(ZELVO_PP_EACH2(M, __VA_ARGS__))
#define ZELVO_PP_EACH4(M, A, ...) M(A) ZELVO_PP_EXPAND(ZELVO_PP_EACH3(M, __VA_ARGS__))
#define ZELVO_PP_EACH5(M, A, ...) M(A) ZELVO_PP_EXPAND(ZELVO_PP_EACH4(M, __VA_ARGS__))
#define ZELVO_PP_EACH6(M, A, ...) M(A) ZELVO_PP_EXPAND(ZELVO_PP_EACH5(M, __VA_ARGS__))
#define ZELVO_PP_EACH7(M, A, ...) M(A) ZELVO_PP_EXPAND(ZELVO_PP_EACH6(M, __VA_ARGS__))
#define ZELVO_PP_EACH8(M, A, ...) M(A) ZELVO_PP_EXPAND(ZELVO_PP_EACH7(M, __VA_ARGS__))
#define ZELVO_PP_EACH9(M, A, ...) M(A) ZELVO_PP_EXPAND(ZELVO_PP_EACH8(M, __VA_ARGS__))
#define ZELVO_PP_EACH10(M, A, ...) M(A) ZELVO_PP_EXPAND(ZELVO_PP_EACH9(M, __VA_ARGS__))
#define ZELVO_PP_EACH11(M, A, ...) M(A) ZELVO_PP_EXPAND(ZELVO_PP_EACH10(M, __VA_ARGS__))
#define ZELVO_PP_EACH12(M, A, ...) M(A) ZELVO_PP_EXPAND(ZELVO_PP_EACH11(M, __VA_ARGS__))
#define ZELVO_PP_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, Each, ...) Each
#define ZELVO_PUBLISH_BOOLS(...)                                                                                       \
    ZELVO_PP_EXPAND(ZELVO_PP_PICK(__VA_ARGS__, ZELVO_PP_EACH12, ZELVO_PP_EACH11, ZELVO_PP_EACH10, ZELVO_PP_EACH9,      \
                                  ZELVO_PP_EACH8, ZELVO_PP_EACH7, ZELVO_PP_EACH6, ZELVO_PP_EACH5, ZELVO_PP_EACH4,      \
                                  ZELVO_PP_EACH3, ZELVO_PP_EACH2, ZELVO_PP_EACH1)(ZELVO_PUBLISH_BOOL, __VA_ARGS__))

enum THelpLevel { hlInfo, hlItem };

// One help entry of the option editor: a heading (hlInfo) or the help of one option (hlItem).
struct THelpData {
    THelpLevel HelpLevel = hlItem;
    QString HelpName;
    QString HelpValue;
    // Linked options: each name followed by "," (positive link) or "!," (negative link).
    QString LinkedList;
};

// Base of every option class: help entries, built-in defaults and the compare veto.
class TBaseOptions : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TBaseOptions)

public:
    TBaseOptions() = default;

    bool IsViewOptions() const { return FIsViewOptions; }
    void SetIsViewOptions(bool Value) { FIsViewOptions = Value; }
    bool AzureActive() const { return FAzureActive; }
    void SetAzureActive(bool Value) { FAzureActive = Value; }
    bool Azure12Active() const { return FAzure12Active; }
    void SetAzure12Active(bool Value) { FAzure12Active = Value; }
    int SourceOriginalLevel() const { return FSourceOriginalLevel; }
    int TargetOriginalLevel() const { return FTargetOriginalLevel; }
    virtual void WriteSourceOriginalLevel(int Value);
    virtual void WriteTargetOriginalLevel(int Value);
    const QString& SourceOriginalType() const { return FSourceOriginalType; }
    void SetSourceOriginalType(const QString& Value) { FSourceOriginalType = Value; }
    const QString& TargetOriginalType() const { return FTargetOriginalType; }
    void SetTargetOriginalType(const QString& Value) { FTargetOriginalType = Value; }
    int StopOnErrors() const { return FStopOnErrors; }
    void SetStopOnErrors(int Value) { FStopOnErrors = Value; }
    bool IsLoaded() const { return FIsLoaded; }
    void SetIsLoaded(bool Value) { FIsLoaded = Value; }

    // Copies Source's published properties by position, whatever its class.
    void Assign(const TPersistent* Source) override;

    // Sets every option field of the class to its default; each class first calls its parent's.
    virtual void SetDefaultValues();
    // SetDefaultValues, then the help entries of the class (appended: the list is not cleared first).
    virtual void LoadDefaults();

    // The first entry of that exact name; empty when there is none.
    virtual QString GetHelpData(const QString& LookUp) const;
    virtual QString GetHelpLinkedData(const QString& LookUp) const;
    // Choices of an integer option shown as a pick list: the n-th comma-separated item names the value n.
    virtual QString GetOptionsList(const QString& PropName) const;
    // False leaves the property (or the list) out of a compare.
    virtual bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName);

    void AddHelpData(THelpLevel HelpLevel, const QString& HelpName, const QString& HelpValue,
                     const QString& LinkedList = QString());
    void ClearHelpData() { FHelpList.clear(); }
    void CopyHelpData(const TBaseOptions* Source);
    const std::vector<THelpData>& HelpList() const { return FHelpList; }
    // The entry added last, or null.
    const THelpData* HelpData() const { return FHelpList.empty() ? nullptr : &FHelpList.back(); }

    // Item Value (from 0) of the comma-separated OList, blanks kept; empty outside the items.
    static QString GetOptionsValue(int Value, const QString& OList);
    QString GetOptionsValueByName(int Value, const QString& PropName) const;

protected:
    bool FIsViewOptions = false;
    bool FAzureActive = false;
    bool FAzure12Active = false;
    int FSourceOriginalLevel = -1;
    int FTargetOriginalLevel = -1;
    QString FSourceOriginalType;
    QString FTargetOriginalType;
    int FStopOnErrors = 0;
    bool FIsLoaded = false;
    std::vector<THelpData> FHelpList;
};

// True when Name is one of Names (exact comparison).
bool NameIn(const QString& Name, std::initializer_list<const char*> Names);
// The same, ignoring the case of A to Z.
bool NameInIgnoreCase(const QString& Name, std::initializer_list<const char*> Names);
