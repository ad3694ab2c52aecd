#include "core/model/definition.h"

QString TDefinition::NoCompareList() const {
    return TBaseDefinition::NoCompareList() +
           QStringLiteral(" QualifiedName, IncorrectName, OwnerLine, OwnerPos, BracketName, QuoteName, NameFixed, ");
}
