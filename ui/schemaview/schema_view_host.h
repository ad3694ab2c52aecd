#pragma once

// What the details form asks of the schema view that hosts it: the tree node being dragged onto the query editor.

#include <QString>

class TBaseObject;

class TSchemaViewHost {
public:
    virtual ~TSchemaViewHost() = default;
    // The object of the focused tree node of the drag, or null.
    virtual TBaseObject* GetDropObject() = 0;
    // The schema view's text for the focused tree node of the drag.
    virtual QString CalcDropNodeText() = 0;
};
