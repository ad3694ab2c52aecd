/*
 * Extends the inherited no-compare list with the properties describing how a name is written.
 */
#include "core/model/definition.h"

QString TDefinition::NoCompareList() const {
    static const QString List =
        TBaseDefinition::NoCompareList() +
        QStringLiteral(" QualifiedName, IncorrectName, OwnerLine, OwnerPos, BracketName, QuoteName, NameFixed, ");
    return List;
}
