#pragma once

#include "core/model/base_schema.h"
#include "core/project/data_compare_project.h"
#include "core/project/project_factory.h"
#include "core/settings/system_settings.h"

#include <memory>

// A data compare project of two connections of ConnectionType whose scripts and temp files go to Folder, with a
// target schema of server S, database D.
inline std::unique_ptr<TDataCompareProject> NewScriptProject(const QString& ConnectionType, TSystemSettings& Settings,
                                                             const QString& Folder) {
    Settings.WriteTempfolder(Folder);
    Settings.WriteScriptfolder(Folder);
    std::unique_ptr<TBaseProject> B;
    if (CreateProjectOfType(ptDataCompare, B) != psNone) return nullptr;
    std::unique_ptr<TDataCompareProject> P(dynamic_cast<TDataCompareProject*>(B.release()));
    if (!P) return nullptr;
    P->WriteSourceType(ConnectionType);
    P->WriteTargetType(ConnectionType);
    P->CreateOptions();
    auto* Schema = new TBaseSchema;
    Schema->ServerName = QStringLiteral("S");
    Schema->DatabaseName = QStringLiteral("D");
    P->SetTargetDataSchema(Schema);
    return P;
}
