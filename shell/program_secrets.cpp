#include "shell/program_entry.h"

#include "core/crypto/stored_password.h"
#include "core/project/on_completion.h"
#include "core/project/v5_password.h"
#include "platform/os/settings_store.h"
#include "schema/oracle/oracle_security.h"
#include "schema/sqlserver/sqlserver_rules.h"

// Kept apart from the tab manager's unit: the Oracle partition kinds and the project kinds share enumerator names.
void TProgramEntry::InstallSecrets(const TSettingsStore& Store) {
    // Site values replace the built-in ones; an absent value keeps the default. None of them is ever logged.
    const QString Key = QLatin1String(kProgramKey);
    SetStoredPasswordKey(Store.ReadString(Key, QStringLiteral("Stored Key")),
                         Store.ReadString(Key, QStringLiteral("Stored Pass Phrase")));
    if (Store.ValueExists(Key, QStringLiteral("Temp Login Password")))
        SetTempLoginPassword(Store.ReadString(Key, QStringLiteral("Temp Login Password")));
    if (Store.ValueExists(Key, QStringLiteral("Oracle Placeholder Password")))
        SetOraclePlaceholderPassword(Store.ReadString(Key, QStringLiteral("Oracle Placeholder Password")));
    SetV5PasswordKey(Store.ReadString(Key, QStringLiteral("V5 Password Key")));
    TScriptDigestAffixes& Affixes = EditScriptDigestAffixes();
    const TScriptDigestAffixes Defaults;
    Affixes.Prefix = Store.ReadString(Key, QStringLiteral("Script Digest Prefix"), Defaults.Prefix);
    Affixes.Suffix = Store.ReadString(Key, QStringLiteral("Script Digest Suffix"), Defaults.Suffix);
}
