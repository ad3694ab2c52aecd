#include "core/options/view_options.h"

void TBaseViewOptions::SetDefaultValues() {
    TBaseOptions::SetDefaultValues();
    FAddComments = true;
    FIndentSpaces = 3;
    FRecordsToLoad = 1000;
}

void TBaseViewOptions::LoadDefaults() {
    TBaseOptions::LoadDefaults();
    AddHelpData(hlInfo, QStringLiteral("Script Display Options"), QString());
    AddHelpData(hlItem, QStringLiteral("AddComments"),
                QStringLiteral("Insert information comments between object script groups in the scripts."));
    AddHelpData(hlItem, QStringLiteral("RecordsToLoad"),
                QStringLiteral("The default number of records to load and display when viewing data."));
    AddHelpData(hlItem, QStringLiteral("IndentSpaces"),
                QStringLiteral("Some script items are indented by the number of Indent Spaces."));
}

void TSQLSvrViewOptions::SetDefaultValues() {
    TBaseViewOptions::SetDefaultValues();
    FAddGO = true;
    FShowBrackets = true;
}

void TMySQLViewOptions::SetDefaultValues() {
    TBaseViewOptions::SetDefaultValues();
    FAddSemi = true;
    FShowBrackets = true;
}

void TOraViewOptions::SetDefaultValues() {
    TBaseViewOptions::SetDefaultValues();
    FAddSemi = true;
    FShowBrackets = true;
}
