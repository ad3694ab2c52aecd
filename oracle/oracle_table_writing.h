#pragma once

#include "oracle/oracle_script.h"

#include <functional>
#include <memory>

class TBaseTable;
class TColumn;
class TForeignKey;
class TOracleTable;

// What the script manager asks of the Oracle table writer beyond the writer base: the column changes, the
// re-creation through a copy, the foreign keys and the physical properties. The table writer (registered by name
// as TOracleTableScript) implements it next to TOracleScript; the manager reaches it only through this interface.
class TOracleTableWriting {
public:
    virtual ~TOracleTableWriting() = default;
    // The rows copied into a re-created table; borrowed for the call.
    virtual void UseInsertColumns(TBaseList* Columns) = 0;
    virtual bool DescribeAsReCreate(TBaseTable* TargetTable) = 0;
    virtual bool DescribeColumnAdd(TBaseList* ColItems) = 0;
    virtual bool DescribeColumnAlter(TColumn* ColItem, int Mode, const QString& OldName) = 0;
    virtual bool DescribeColumnDrop(TColumn* ColItem) = 0;
    virtual bool DescribeColumns(bool AsSelect) = 0;
    virtual bool DescribeCheckConstraints() = 0;
    virtual bool DescribeFK(TForeignKey* FItem, bool DescriptOnly) = 0;
    virtual bool DescribeDropFK(TForeignKey* FItem) = 0;
    virtual bool DescribeEnableConstraint() = 0;
    virtual bool DescribeOtherTableProperties(TOracleTable* TgtTable) = 0;
    virtual bool DescribeAlterDataType(TColumn* CItem, bool AsCreate) = 0;
};

// What the manager asks of the Oracle column writer, which is created directly, never by name.
class TOracleColumnWriting {
public:
    virtual ~TOracleColumnWriting() = default;
    virtual QString DescribeColName(bool AsSelect) const = 0;
    virtual QString DescribeDataType(bool ForceWithBaseType) const = 0;
    virtual QString DescribeAdditional(bool IgnoreNull, bool ForceAll) const = 0;
};

// A LONG column made a CLOB or NCLOB, or a LONG RAW made a BLOB: Oracle converts these in place (MODIFY), rows
// and all; DescribeColumnAlter's mode 4 writes the type alone.
bool OracleLongToLob(const TColumn* From, const TColumn* To);

// The column writer's maker; the table writers' registration installs it. Empty until then.
using TOracleColumnWriterFactory = std::function<std::unique_ptr<TOracleScript>()>;
void SetOracleColumnWriterFactory(TOracleColumnWriterFactory Factory);
const TOracleColumnWriterFactory& OracleColumnWriterFactory();
