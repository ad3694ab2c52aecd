/*
 * Shows two definition texts in equal, read-only, fixed-width editors. Load replaces both texts at
 * once, and the getters read them back from the editors, which are the only place they are kept.
 */
#include "ui/compare/definition_pair.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>

TDefinitionPair::TDefinitionPair(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("DefinitionPair"));
    auto* L = new QHBoxLayout(this);
    L->setContentsMargins(0, 0, 0, 0);
    L->setSpacing(4);
    const QFont Fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The loop runs over the addresses of the members, so it can create each editor and store it
    // in the same step.
    for (QPlainTextEdit** E : {&eSource, &eTarget}) {
        *E = new QPlainTextEdit(this);
        (*E)->setReadOnly(true);
        (*E)->setLineWrapMode(QPlainTextEdit::NoWrap);
        (*E)->setFont(Fixed);
        L->addWidget(*E, 1);
    }
    eSource->setObjectName(QStringLiteral("eSource"));
    eTarget->setObjectName(QStringLiteral("eTarget"));
}

// The compare result goes unused here; only the two texts count.
void TDefinitionPair::Load(const QString& SourceText, const QString& TargetText, TCompareResult*) {
    eSource->setPlainText(SourceText);
    eTarget->setPlainText(TargetText);
}

QString TDefinitionPair::SourceText() const {
    return eSource->toPlainText();
}

QString TDefinitionPair::TargetText() const {
    return eTarget->toPlainText();
}
