#pragma once

// Which project rows the manager shows: the type switches and the check filter of the list settings, then the
// find box's text. Kept apart from the window so the rules are tested alone.

#include <QDateTime>
#include <QString>

class TProjectListItem;
class TProjectListSettings;

// Hidden by the type switches, or by "All Checked Projects" when not checked.
bool HiddenBySettings(const TProjectListItem& Item, const TProjectListSettings& Settings);
// Whether the find text matches the row. "/s" limits the search to the source, "/t" to the target; the rest is a
// case-insensitive regular expression over the name, the sides and the last run time. An invalid expression
// matches (it hides nothing).
bool MatchesFindText(const TProjectListItem& Item, const QString& FindText);
// The caption over the details zone: "Project Details" when every row shows.
QString DetailCaption(int Shown, int Total);
// A list date (days since 1899-12-30, the time as the fraction) as a local time.
QDateTime DaysToDateTime(double Days);
