/*
 * Reads SHOW GRANTS lines by pattern to tell whether an account may name another definer and
 * whether it holds, or may hold, SYSTEM_USER. One matching line is enough, and an empty list gives
 * no rights.
 */
#include "mysql/mysql_definer_rights.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The privileges of a grant on *.*, upper case; none for other grants.
QStringList GlobalPrivileges(const QString& Line) {
    static const QRegularExpression Grant(QStringLiteral("^GRANT (.+) ON \\*\\.\\* TO "),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch M = Grant.match(Line);
    QStringList Names;
    if (!M.hasMatch()) return Names;
    // GRANT SUPER, Process ON *.* TO u gives SUPER and PROCESS, so the later tests can compare
    // exact upper-case names.
    for (const QString& P : M.captured(1).split(u','))
        Names << P.trimmed().toUpper();
    return Names;
}

bool IsAll(const QString& Name) {
    return Name == u"ALL" || Name == u"ALL PRIVILEGES";
}

} // namespace

TDefinerRights ReadDefinerGrants(const QStringList& Grants) {
    TDefinerRights R;
    for (const QString& Line : Grants)
        for (const QString& Name : GlobalPrivileges(Line)) {
            if (IsAll(Name) || Name == u"SUPER" || Name == u"SET USER" || Name == u"SET_USER_ID" ||
                Name == u"SET_ANY_DEFINER")
                R.CanSetDefiner = true;
            if (IsAll(Name) || Name == u"SYSTEM_USER") R.HasSystemUser = true;
        }
    return R;
}

bool HasSystemUserRule(bool MariaDB, int Version) {
    // The flag is needed because a MariaDB number such as 100310 would pass the comparison.
    return !MariaDB && Version >= 80016;
}

// Each step of the Role pattern refuses to cross the word ON, so GRANT SELECT ON d.* TO u does not
// match, while a role's line does.
bool DefinerHoldsSystemUser(const QStringList& Grants) {
    // A role's grant names no privilege and no ON: GRANT `r`@`%` TO `u`@`h`.
    static const QRegularExpression Role(QStringLiteral("^GRANT (?:(?! ON ).)+ TO "),
                                         QRegularExpression::CaseInsensitiveOption);
    return ReadDefinerGrants(Grants).HasSystemUser ||
           std::any_of(Grants.begin(), Grants.end(), [](const QString& Line) { return Role.match(Line).hasMatch(); });
}
