#pragma once

// Kinds and states of projects, shared by projects, the project list and the windows that run them.

#include <QObject>
#include <QString>

namespace ProjectTypes {
Q_NAMESPACE

enum TProjectType { ptSchemaCompare, ptDataCompare, ptSchemaView, ptHelpBuilder, ptSnapshot, ptNone };
Q_ENUM_NS(TProjectType)

enum TItemStatus {
    psNone,
    psMissing,
    psLoadFailed,
    psCntFailed,
    psInternalFail,
    psLoadDone,
    psMsg,
    psNeedPass,
    psDataCompareDone
};
Q_ENUM_NS(TItemStatus)

enum TRunAction {
    raLoadSourceSchema,
    raLoadTargetSchema,
    raCompareSchema,
    raCompareData,
    raAnalyseDepend,
    raGenScript
};
Q_ENUM_NS(TRunAction)

enum TSoundOnDone { sodNone, sodALL, sodCompare, sodScriptLoad, sodScriptDone };
Q_ENUM_NS(TSoundOnDone)

// The tab kinds of the main window's tab bar.
enum TTabType {
    ttProjectMgr,
    ttProjectEdit,
    ttProjectDup,
    ttProjectImport,
    ttSchemaCompare,
    ttSchemaView,
    ttDataCompare,
    ttScript,
    ttError,
    ttNA,
    ttPrint,
    ttNewDB,
    ttHelp,
    ttDataScript,
    ttHelpBuilder,
    ttSnapshotMgr,
    ttSnapshot,
    ttSingleScript
};
Q_ENUM_NS(TTabType)

} // namespace ProjectTypes

using ProjectTypes::TItemStatus;
using ProjectTypes::TProjectType;
using ProjectTypes::TRunAction;
using ProjectTypes::TSoundOnDone;
using ProjectTypes::TTabType;
using enum ProjectTypes::TItemStatus;
using enum ProjectTypes::TProjectType;
using enum ProjectTypes::TRunAction;
using enum ProjectTypes::TSoundOnDone;
using enum ProjectTypes::TTabType;

QString ProjectTypeText(TProjectType Value);

// Cleans a file name made from project, server or database names: never "<", ">", "|", a double quote, "*" or "?";
// path characters ("/", "\" and ":") only with KeepPathChars; dots only without RemoveDots; at most 254 characters.
QString CleanFileName(const QString& Text, bool KeepPathChars, bool RemoveDots);

class TSystemSettings;
// The file a snapshot save proposes: "Snap_<server>_<database>.xml" of the cleaned names, in the folder of the last
// snapshot (without settings, relative). The suffix is written out: a dialog adds its default suffix only to a name
// with no dot, and a server's address has some.
QString ProposedSnapshotName(TSystemSettings* Settings, const QString& Server, const QString& Database);
