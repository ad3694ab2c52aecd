/*
 * Registers the settings classes, items and collections alike, in one call, then has the
 * connection classes registered by their own function.
 */
#include "core/settings/settings_registration.h"

#include "core/settings/base_connection.h"
#include "core/settings/filter_list.h"
#include "core/settings/map_list.h"
#include "core/settings/project_groups.h"
#include "core/settings/system_layout_cfg.h"
#include "core/settings/system_settings.h"

void RegisterSettingsClasses() {
    // The list is kept by hand: a new settings class needs an entry here, and its header above,
    // for this function to register it.
    RegisterClasses({
        TProjectGroup::StaticClass(),
        TProjectGroups::StaticClass(),
        TServerListItem::StaticClass(),
        TServerList::StaticClass(),
        THistoryItem::StaticClass(),
        THistoryList::StaticClass(),
        TViewLayout::StaticClass(),
        TViewLayouts::StaticClass(),
        TCompareLayout::StaticClass(),
        TCompareLayouts::StaticClass(),
        TSystemLayoutCfg::StaticClass(),
        TSystemSettings::StaticClass(),
        TSQLServerSystemSettings::StaticClass(),
        TMySQLSystemSettings::StaticClass(),
        TOracleSystemSettings::StaticClass(),
        TEmail::StaticClass(),
        TMapItem::StaticClass(),
        TMapList::StaticClass(),
        TFilterItem::StaticClass(),
        TFilterList::StaticClass(),
    });
    // Connection classes come from this separate call, which is why none are named in the list.
    RegisterConnectionClasses();
}
