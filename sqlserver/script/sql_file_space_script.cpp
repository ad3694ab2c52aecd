/*
 * Writes the ALTER DATABASE statements that add a file group to the target database, give it a
 * data file when a default folder is known, and make it the default where the source group is one.
 * The group has to be added before the file and the default setting, since both refer to it.
 */
#include "sqlserver/script/sql_file_space_script.h"

#include "compare/script_environment.h"
#include "core/base/sql_literals.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"

bool TSQLFileSpaceScript::Describe() {
    if (auto* FS = dynamic_cast<TSQLFileSpace*>(FScriptObject)) return Describe(FS);
    return TSQLSvrScript::Describe();
}

bool TSQLFileSpaceScript::Describe(TSQLFileSpace* FSObject) {
    // These two levels get no file group statements at all.
    if (!FSObject || GenScriptAs == 2006 || GenScriptAs == 2013) return false;
    const QString Name = FSObject->ReadName();
    const QString Database = FTargetSchema ? BracketName(FTargetSchema->DatabaseName) : QString();
    const QString Alter = QStringLiteral("ALTER DATABASE ") + Database + QStringLiteral(" \r\n") + ISpaces();
    DoShowPrint(QStringLiteral("File Group %1 ").arg(Name), false);
    const QString Code = FSObject->TypeCode;
    const bool Handled = Code == QStringLiteral("FG") || Code == QStringLiteral("FX") || Code == QStringLiteral("FD");
    // The script's size before the statements tells later whether a group was written; for FX at
    // level 2012 or below, for example, none is.
    const int Before = int(Script().size());
    if (Code == QStringLiteral("FG"))
        AddStr(Alter + QStringLiteral("ADD FILEGROUP ") + QuoteName(Name), teGO);
    else if (Code == QStringLiteral("FX") && GenScriptAs > 2012)
        AddStr(Alter + QStringLiteral("ADD FILEGROUP ") + QuoteName(Name) +
                   QStringLiteral(" CONTAINS MEMORY_OPTIMIZED_DATA"),
               teGO);
    else if (Code == QStringLiteral("FD") && GenScriptAs > 2005)
        AddStr(Alter + QStringLiteral("ADD FILEGROUP ") + QuoteName(Name) + QStringLiteral(" CONTAINS FILESTREAM"),
               teGO);
    if (!Handled) return false;
    // A level without this kind of file group has no group to take the file: the statement could only fail.
    if (int(Script().size()) == Before) return true;
    const auto* Target = dynamic_cast<const TSQLSvrBaseSchema*>(FTargetSchema);
    const QString Path = Target ? Target->FDefaultFilePath : QString();
    // A path of "none", in upper or lower case, means the same as an empty one: the group gets no
    // file here.
    if (!Path.isEmpty() && Path.compare(QStringLiteral("none"), Qt::CaseInsensitive) != 0) {
        // A fresh suffix each run keeps the new file clear of files an earlier run left behind.
        const QString Suffix = QStringLiteral("_dl_%1").arg(ScriptRandom(10000));
        // Path is joined to the file name as it is, so it must end in a separator.
        AddStr(Alter + QStringLiteral("ADD FILE (NAME = %1, FILENAME = N'%2.mdf') TO FILEGROUP %3 ")
                           .arg(BracketName(Name + Suffix), EscapeQuotes(Path + Name + Suffix, false), QuoteName(Name)),
               teGO);
    }
    if (FSObject->IsDefault && Code == QStringLiteral("FG"))
        AddStr(Alter + QStringLiteral("MODIFY FILEGROUP ") + QuoteName(Name) + QStringLiteral(" DEFAULT"), teGO);
    return true;
}
