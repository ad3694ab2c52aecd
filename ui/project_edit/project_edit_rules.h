#pragma once

// The project editor's rules that need no window: the name check, the layout sizes, the schema filter text, the
// load filter storage and the reconcile of a map list with the schema lists of both sides.

#include "core/project/project_types.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TMapList;

// ---- name check

struct TNameCheck {
    bool Accepted = false;
    QString Name;  // what the edit and the project hold afterwards
    QString Error; // for the error strip; empty when accepted
};

// Allowed answers whether no other list item has the name (ignoring case).
TNameCheck CheckProjectName(const QString& Text, const QString& ProjectName, const QString& ItemName,
                            const std::function<bool(const QString&)>& Allowed);

// The kind a new project opens with, from the system settings' default project type.
TProjectType DefaultEditProjectType(int Setting);

// ---- layout

int EditCenterWidth(int ClientWidth);
int EditCenterHeight(int ClientHeight);
// The gap between the two connection panels on a page of that width.
int DataSourceGap(int PageWidth);
int DataSourcePanelWidth(int PageWidth, int MinWidth);

// ---- schema filter

// The checked names joined by "," in list order.
QString SchemaFilterText(const QStringList& Names, const QList<bool>& Checked);
// Which listed names a stored filter checks (whole names, any case, single quotes ignored); without a stored
// filter, the one named as the user.
QList<bool> SchemaFilterChecks(const QStringList& Names, const QString& Stored, const QString& UserName);
// Only commas separate; empty entries dropped.
QStringList StrictCommaList(const QString& Text);

// ---- load filters

// Commas never reach an entry.
QString CleanLoadFilterEntry(const QString& Entry);
// Delimited by ",", each entry between double quotes.
QString LoadFilterText(const QStringList& Entries);
QStringList LoadFilterEntries(const QString& Text);

// ---- map reconcile

// One row of a side's schema list.
struct TSchemaRow {
    QString Name;
    bool Hidden = false;
};
using TSchemaRows = QList<TSchemaRow>;

// Each map item takes the first visible row of its name on each side (the row is hidden, the id is its
// position); an item without one gets a new side; items new on both sides are deleted.
void ReconcileMap(TMapList& Map, TSchemaRows& Source, TSchemaRows& Target);
// Pairs every visible source row with the visible target rows of the same name (ignoring case); returns how many
// items were made.
int MatchAllSchemas(TMapList& Map, TSchemaRows& Source, TSchemaRows& Target);
