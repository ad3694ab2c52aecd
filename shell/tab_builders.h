#pragma once

// The form of each tab kind comes from a builder that the library holding the form registers at start-up, so the
// shell links none of the form libraries.

#include "core/project/project_types.h"

#include <functional>

class QWidget;
class TProjectListItem;
class TTabManager;
struct TTabItem;

// Creates the form of Item's kind (Item.Form) and may set its caption, hint and placement through the manager;
// Other carries the help page ID of a help tab. Throws on failure. The form's button panel, a child named "PM", is
// given the common look afterwards; the form's own actions are live only while its tab is shown.
using TTabBuilder = std::function<void(TTabManager& Manager, TTabItem& Item, TProjectListItem* ProjectItem, int Other)>;

// Replaces the kind's builder; an empty builder removes it.
void RegisterTabBuilder(TTabType Kind, TTabBuilder Builder);
const TTabBuilder* FindTabBuilder(TTabType Kind);
