#pragma once

// Enumerations shared by the whole model. They live in one Qt namespace so published properties of every class
// resolve them by name (write them as ModelTypes::TObjectType in Q_PROPERTY); the names are also in global scope.

#include <QObject>
#include <initializer_list>

namespace ModelTypes {
Q_NAMESPACE

enum TObjectType {
    otTable,
    otView,
    otSP,
    otTrigger,
    otFunction,
    otDefault,
    otRule,
    otUDT,
    otUser,
    otRole,
    otDB,
    otCatalog,
    otDiagram,
    otSynonym,
    otDDLTrigger,
    otAssembly,
    otXMLSchemaCollection,
    otMessageType,
    otContract,
    otQueue,
    otService,
    otRoute,
    otRemoteServiceBinding,
    otSchema,
    otPartitionFunction,
    otPartitionScheme,
    otCertificate,
    otAsymmetricKey,
    otSymmetricKey,
    otEventNotification,
    otSequence,
    otPackage,
    otStoplist,
    otPlanGuide,
    otBrokerPriority,
    otIndex,
    otMaterializedView,
    otMaterializedViewLog,
    otUnknown,
    otDatabase,
    otHeader,
    otLogin,
    otUserDefined,
    otSearchPropertyList,
    otFileTable,
    otAssemblyFile,
    otDBLink,
    otJava,
    otPackageBody,
    otMasterKey,
    otColumnKey,
    otSecurityPolicy
};
Q_ENUM_NS(TObjectType)

// The kind of child detail a schema detail grid shows.
enum TGridDisplayMode {
    gdmNA,
    gdmColumn,
    gdmIndex,
    gdmForeignKey,
    gdmConstraint,
    gdmFullText,
    gdmTriggers,
    gdmProperty,
    gdmPermission,
    gdmCheckCons
};
Q_ENUM_NS(TGridDisplayMode)

enum TOracleVersion { svoNA, svo8i, svo9i, svo10i, svo11i, svo11_2i, svo12, svo18, svo19 };
Q_ENUM_NS(TOracleVersion)

// Version-dependent code tests ranges of this order.
enum TSQLServerVersion { svNA, sv7, sv8, sv9, svAZ, sv10, svAZ12, sv11, sv14, sv16, sv17, sv19 };
Q_ENUM_NS(TSQLServerVersion)

enum TServerClass { scSQLServer, scOracle, scMySQL };
Q_ENUM_NS(TServerClass)

// Chooses the physical connection and the loader. Of a fixed type: a damaged file can hold any number here, and
// ConnectionLoadType must be able to tell.
enum TLoadType : int { ltSQLServer, ltOracle, ltMySQL };
Q_ENUM_NS(TLoadType)

// Severity of an alert and of a load's outcome.
enum TErrorState {
    esNone,
    esFatal,
    esBad,
    esWarning,
    esSuggestion,
    esIgnore,
    esInternal,
    esInternalIgnore,
    esPassingAlerts
};
Q_ENUM_NS(TErrorState)

} // namespace ModelTypes

// A set over an enumeration of consecutive ordinals from 0 (at most 64 members): bit N stands for ordinal N.
// Published set properties are Q_FLAG types instead, whose members are bit masks.
template <class E> class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> Members) {
        for (E M : Members)
            Include(M);
    }
    constexpr bool Contains(E M) const { return (FBits >> unsigned(M)) & 1u; }
    constexpr TSet& Include(E M) {
        FBits |= quint64(1) << unsigned(M);
        return *this;
    }
    constexpr TSet& Exclude(E M) {
        FBits &= ~(quint64(1) << unsigned(M));
        return *this;
    }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr quint64 Bits() const { return FBits; }
    friend constexpr bool operator==(TSet, TSet) = default;

private:
    quint64 FBits = 0;
};

using TErrorStates = TSet<ModelTypes::TErrorState>;

using ModelTypes::TErrorState;
using ModelTypes::TGridDisplayMode;
using ModelTypes::TLoadType;
using ModelTypes::TObjectType;
using ModelTypes::TOracleVersion;
using ModelTypes::TServerClass;
using ModelTypes::TSQLServerVersion;
using enum ModelTypes::TErrorState;
using enum ModelTypes::TGridDisplayMode;
using enum ModelTypes::TLoadType;
using enum ModelTypes::TObjectType;
using enum ModelTypes::TOracleVersion;
using enum ModelTypes::TServerClass;
using enum ModelTypes::TSQLServerVersion;
