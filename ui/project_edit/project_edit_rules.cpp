#include "ui/project_edit/project_edit_rules.h"

#include "connect/base_physical_connect.h"
#include "core/settings/map_list.h"

// ---- name check

TNameCheck CheckProjectName(const QString& Text, const QString& ProjectName, const QString& ItemName,
                            const std::function<bool(const QString&)>& Allowed) {
    TNameCheck R;
    if (Text.trimmed().isEmpty()) {
        R.Name = ProjectName.isEmpty() ? ItemName : ProjectName;
        R.Error = QStringLiteral("The project name must contain some Alphanumeric characters");
        return R;
    }
    if (Text != ProjectName && Allowed && !Allowed(Text)) {
        for (int i = 1; i <= 20; ++i) {
            const QString Candidate = QStringLiteral("%1_%2").arg(Text).arg(i);
            if (Allowed(Candidate)) {
                R.Name = Candidate;
                R.Error = QStringLiteral("Duplicate names are not allowed - name was adjusted");
                return R;
            }
        }
        R.Name = ProjectName;
        R.Error = QStringLiteral("Duplicate names are not allowed - name not stored");
        return R;
    }
    R.Accepted = true;
    R.Name = Text;
    return R;
}

TProjectType DefaultEditProjectType(int Setting) {
    return Setting == 2 ? ptDataCompare : Setting == 3 ? ptSchemaView : ptSchemaCompare;
}

// ---- layout

int EditCenterWidth(int W) {
    if (W <= 0) return 0;
    if (W < 1000) return int(780.0 * (1.0 + double(W - 780) / double(W)));
    if (W <= 1720) return W * 95 / 100;
    if (W > 1920) return W * 85 / 100;
    return W * 90 / 100;
}

int EditCenterHeight(int H) {
    return H >= 1000 ? 990 : H * 95 / 100;
}

int DataSourceGap(int W) {
    if (W < 788) return 4;
    if (W < 824) return (W - 784) / 2;
    return 40;
}

int DataSourcePanelWidth(int PageWidth, int MinWidth) {
    return qMax(MinWidth, int(PageWidth / 2 * 0.9));
}

// ---- schema filter

QStringList StrictCommaList(const QString& Text) {
    QStringList R;
    for (const QString& S : Text.split(u','))
        if (!S.isEmpty()) R << S;
    return R;
}

QString SchemaFilterText(const QStringList& Names, const QList<bool>& Checked) {
    QStringList On;
    for (qsizetype i = 0; i < Names.size() && i < Checked.size(); ++i)
        if (Checked[i]) On << Names[i];
    return On.join(u',');
}

QList<bool> SchemaFilterChecks(const QStringList& Names, const QString& Stored, const QString& UserName) {
    QList<bool> R(Names.size(), false);
    QStringList Wanted;
    if (!Stored.trimmed().isEmpty()) {
        for (QString S : Stored.split(u',')) {
            S.remove(u'\'');
            S = S.trimmed();
            if (!S.isEmpty()) Wanted << S;
        }
    } else if (!UserName.trimmed().isEmpty()) {
        Wanted << UserName.trimmed();
    }
    for (qsizetype i = 0; i < Names.size(); ++i)
        R[i] = Wanted.contains(Names[i], Qt::CaseInsensitive);
    return R;
}

// ---- load filters

QString CleanLoadFilterEntry(const QString& Entry) {
    QString S = Entry;
    S.remove(u',');
    return S.trimmed();
}

QString LoadFilterText(const QStringList& Entries) {
    QStringList Quoted;
    for (QString E : Entries) {
        E.replace(u'"', QLatin1String("\"\""));
        Quoted << u'"' + E + u'"';
    }
    return Quoted.join(u',');
}

QStringList LoadFilterEntries(const QString& Text) {
    // Read as the loaders read it.
    return SplitFilterText(Text).Lines();
}

// ---- map reconcile

namespace {

int TakeRow(TSchemaRows& Rows, const QString& Name) {
    const QString Upper = Name.toUpper();
    for (qsizetype i = 0; i < Rows.size(); ++i)
        if (!Rows[i].Hidden && Rows[i].Name.toUpper() == Upper) {
            Rows[i].Hidden = true;
            return int(i);
        }
    return -1;
}

} // namespace

void ReconcileMap(TMapList& Map, TSchemaRows& Source, TSchemaRows& Target) {
    for (int i = 0; i < Map.Count(); ++i) {
        TMapItem* M = Map.GetItem(i);
        const int S = M->SourceIsNew || M->SourceFailed ? -1 : TakeRow(Source, M->ReadSourceName());
        if (S < 0)
            M->WriteSourceName(QString());
        else
            M->SourceID = S;
        const int T = M->TargetIsNew || M->TargetFailed ? -1 : TakeRow(Target, M->ReadTargetName());
        if (T < 0)
            M->WriteTargetName(QString());
        else
            M->TargetID = T;
    }
    for (int i = Map.Count() - 1; i >= 0; --i)
        if (Map.GetItem(i)->SourceIsNew && Map.GetItem(i)->TargetIsNew) Map.Delete(i);
}

int MatchAllSchemas(TMapList& Map, TSchemaRows& Source, TSchemaRows& Target) {
    int Made = 0;
    for (qsizetype s = 0; s < Source.size() && !Target.isEmpty(); ++s) {
        if (Source[s].Hidden) continue;
        for (qsizetype t = 0; t < Target.size(); ++t) {
            if (Target[t].Hidden || Source[s].Hidden) continue;
            if (Source[s].Name.toLower() != Target[t].Name.toLower()) continue;
            TMapItem* M = Map.Add();
            M->ObjectType = mtSchema;
            M->WriteSourceName(Source[s].Name);
            M->WriteTargetName(Target[t].Name);
            M->SourceID = int(s);
            M->TargetID = int(t);
            Source[s].Hidden = Target[t].Hidden = true;
            ++Made;
        }
    }
    return Made;
}
