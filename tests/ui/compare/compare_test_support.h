/*
 * Builds the outcome of a comparison in memory, without reading any database. The constructor
 * links a list item and a project with empty schemas and results; a test then calls AddGroup and
 * passes the returned group to Add. Layout gives access to the settings stored for that item,
 * which the form tests change and read back.
 */
#pragma once

// Hand-built compare results for the tab and tree tests: a project list item, a compare project with two schemas,
// and groups of results over objects the test owns.

#include "core/model/base_object.h"
#include "core/model/base_table.h"
#include "core/model/compare_results.h"
#include "core/model/schema.h"
#include "core/project/base_project.h"
#include "core/project/project_list.h"
#include "core/settings/system_settings.h"

#include <memory>
#include <vector>

class THandBuilt {
public:
    THandBuilt() {
        Item = List.Add();
        Item->ID = 41;
        Item->ProjectName = QStringLiteral("Hand");
        Item->Source = QStringLiteral("src");
        Item->Target = QStringLiteral("tgt");
        Item->SourceType = Item->TargetType = SettingsTypes::ctMySQL;
        Project = std::make_unique<TSchemaCompareProject>();
        Project->WriteProjectName(QStringLiteral("Hand"));
        Project->SetSourceSchema(new TSchema);
        Project->SetTargetSchema(new TSchema);
        Project->SetCompareResults(std::make_unique<TCompareResults>());
        Settings.DoneFirstSchema = true;
    }

    // The returned group is already part of the project, so results may be added to it at any
    // later time.
    TCompareResultGroup* AddGroup(const QString& Type, bool NotSupported = false) {
        auto* G = new TCompareResultGroup;
        G->ObjectType = Type;
        G->NotSupportedGroup = NotSupported;
        Project->CompareResults()->ResultGroups()->Add(G);
        return G;
    }
    // Src or Tgt empty: that side is missing.
    TCompareResult* Add(TCompareResultGroup* G, TObjectStatus Status, const QString& Src, const QString& Tgt,
                        TObjectType Type = otTable) {
        auto* R = new TCompareResult;
        R->Status = Status;
        R->Source = Object(Src, Type);
        R->Target = Object(Tgt, Type);
        G->Results()->Add(R);
        return R;
    }
    // Each object is a table whatever Type says; only its ObjectType differs. An empty name gives
    // null, which marks the side as missing.
    TBaseObject* Object(const QString& Name, TObjectType Type) {
        if (Name.isEmpty()) return nullptr;
        auto O = std::make_unique<TBaseTable>();
        O->WriteName(Name);
        O->WriteOwner(QStringLiteral("dbo"));
        O->ObjectType = Type;
        Objects.push_back(std::move(O));
        return Objects.back().get();
    }
    // Found through the item's ID, which the constructor must therefore set first.
    TCompareLayout* Layout() { return List.SysLayout()->CompareLayoutsList()->GetProjectLayout(Item->ID); }

    TSystemSettings Settings;
    TProjectList List;
    TProjectListItem* Item = nullptr;
    std::unique_ptr<TSchemaCompareProject> Project;
    // Holds pointers, not values, so the addresses stored in the results stay valid when the
    // vector grows.
    std::vector<std::unique_ptr<TBaseObject>> Objects;
};
