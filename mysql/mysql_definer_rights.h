#pragma once

// What a login's SHOW GRANTS lines say about re-creating a trigger of another definer (CREATE DEFINER).

#include <QString>
#include <QStringList>

struct TDefinerRights {
    // ALL, SUPER, SET USER, SET_USER_ID or SET_ANY_DEFINER on *.*
    bool CanSetDefiner = false;
    // ALL or SYSTEM_USER on *.*
    bool HasSystemUser = false;
};

TDefinerRights ReadDefinerGrants(const QStringList& Grants);

// From MySQL 8.0.16 on, naming a definer that holds SYSTEM_USER needs SYSTEM_USER too; MariaDB has no such rule.
// Version as the server's number: 80016 for 8.0.16.
bool HasSystemUserRule(bool MariaDB, int Version);

// A definer's own SHOW GRANTS lines: SYSTEM_USER or ALL on *.*, or a role granted to it, whose privileges the lines
// do not show, counts as holding it.
bool DefinerHoldsSystemUser(const QStringList& Grants);
