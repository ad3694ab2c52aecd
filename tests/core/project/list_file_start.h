/*
 * Registers the settings, project and list classes and saves a one-project list to a given path;
 * writing does not register anything itself, so that call belongs first.
 */
#pragma once

// The list file the writers' tests start from: Shop alone, with the default group when asked.

#include "core/project/project_factory.h"
#include "core/project/project_list.h"
#include "core/settings/project_groups.h"
#include "core/settings/settings_registration.h"

#include <gtest/gtest.h>

inline void RegisterListFileClasses() {
    RegisterSettingsClasses();
    RegisterProjectClasses();
    RegisterProjectListClasses();
}

inline void WriteStartList(const QString& File, bool WithDefaultGroup) {
    TProjectList Start;
    TProjectListItem* Shop = Start.Add();
    Shop->ProjectName = QStringLiteral("Shop");
    Shop->ProjectFilename = QStringLiteral("Shop.wkf");
    TProjectGroups Groups;
    if (WithDefaultGroup) Groups.AddKnown(0)->GroupName = QStringLiteral("(Default)");
    TServerList Servers;
    TXMLProjectList Xml;
    Xml.WriteFilename(File);
    // Without the default group both other arguments are null, so the local Groups and Servers
    // stay unused. A failed assertion leaves this helper only, not the calling test.
    ASSERT_TRUE(WithDefaultGroup ? Xml.Save(&Start, &Groups, &Servers) : Xml.Save(&Start, nullptr, nullptr));
}
