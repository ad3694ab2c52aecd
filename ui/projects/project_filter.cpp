#include "ui/projects/project_filter.h"

#include "core/project/project_list.h"

#include <QRegularExpression>

bool HiddenBySettings(const TProjectListItem& Item, const TProjectListSettings& Settings) {
    if ((Settings.ReadCompareFilter() && Item.ProjectType == ptSchemaCompare) ||
        (Settings.ReadSchemaViewFilter() && Item.ProjectType == ptSchemaView) ||
        (Settings.ReadDataFilter() && Item.ProjectType == ptDataCompare))
        return true;
    return Settings.ReadAllChecked() && !Item.Selected;
}

bool MatchesFindText(const TProjectListItem& Item, const QString& FindText) {
    QString Text = FindText.toLower();
    bool SourceOnly = false, TargetOnly = false;
    if (Text.contains(QLatin1String("/s"))) {
        Text.remove(QLatin1String(" /s")).remove(QLatin1String("/s"));
        SourceOnly = true;
    }
    if (Text.contains(QLatin1String("/t"))) {
        Text.remove(QLatin1String(" /t")).remove(QLatin1String("/t"));
        TargetOnly = true;
    }
    QString Subject;
    if (!SourceOnly && !TargetOnly) Subject = Item.ProjectName.toLower();
    if (!TargetOnly) Subject += QLatin1Char(' ') + Item.Source.toLower();
    if (!SourceOnly && Item.ProjectType != ptSchemaView) Subject += QLatin1Char(' ') + Item.Target.toLower();
    Subject += QLatin1Char(' ') + DaysToDateTime(Item.LastRun).toString(QStringLiteral("yyyy/MMM/dd/hh#mm"));
    const QRegularExpression Re(Text, QRegularExpression::CaseInsensitiveOption);
    if (!Re.isValid()) return true;
    return Re.match(Subject).hasMatch();
}

QString DetailCaption(int Shown, int Total) {
    if (Shown >= Total) return QStringLiteral("Project Details");
    return QStringLiteral("Details  (%1 shown out of %2)").arg(Shown).arg(Total);
}

QDateTime DaysToDateTime(double Days) {
    const qint64 Whole = qint64(Days);
    const qint64 Ms = qint64((Days - double(Whole)) * 86400000.0 + 0.5);
    return QDateTime(QDate(1899, 12, 30).addDays(Whole), QTime(0, 0).addMSecs(int(Ms)));
}
