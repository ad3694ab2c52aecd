#pragma once

// The texts of the details form's property grid, free of any window: the columns of each mode, the row count, the
// cell texts and the property panel of a row, by the server kind of the table's class.

#include "core/base/model_types.h"

#include <QString>
#include <QVector>

class TBaseObject;
class TBaseSchema;
class TBaseTable;
class TIndex;
class TOptions;
class TPropsList;
class TScriptManager;

struct TGridColumn {
    QString Caption;
    int Width = 150;
    bool Check = false;
};

// What the grid shows: all borrowed. Object is the shown object (a table for every mode but the triggers).
struct TGridSource {
    TBaseObject* Object = nullptr;
    TBaseSchema* Schema = nullptr;
    TScriptManager* ScriptManager = nullptr;
    TOptions* Options = nullptr;

    TBaseTable* Table() const;
};

// The columns of a mode; the full-text columns depend on the table's kind (none for Oracle).
QVector<TGridColumn> GridColumns(TGridDisplayMode Mode, const TGridSource& Source);
int GridRowCount(TGridDisplayMode Mode, const TGridSource& Source);
// Style 0 the text, 1 the check marker ("1"/"0", only the "Nullable" column has one).
QString GridCellText(TGridDisplayMode Mode, const TGridSource& Source, int Col, int Index, int Style);

QString GetColGridText(const TGridSource& Source, int Col, int Index, int Style);
QString GetIndexGridText(const TGridSource& Source, int Col, int Index, int Style);
QString GetFKGridText(const TGridSource& Source, int Col, int Index, int Style);
QString GetConstraintGridText(const TGridSource& Source, int Col, int Index, int Style);
QString GetTriggerGridText(const TGridSource& Source, int Col, int Index, int Style);
QString GetFullTextGridText(const TGridSource& Source, int Col, int Index, int Style);

// The "Type" text of an index of Table, by the table's kind.
QString IndexTypeText(const TIndex* Index, const TBaseTable* Table);

// The property panel of row Index. The trigger mode fills TriggerText instead of List, and the full-text mode
// nothing; ShowsTrigger tells which panel the row wants (vtProps or seTrigger), HidePanel that none is shown.
struct TRowProps {
    bool ShowsTrigger = false;
    bool HidePanel = false;
    QString TriggerText;
};
TRowProps FillRowProps(TGridDisplayMode Mode, const TGridSource& Source, int Index, TPropsList& List);
