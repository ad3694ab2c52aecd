#pragma once

#include "core/options/base_options.h"

// How a schema view shows object scripts and table data.
class TBaseViewOptions : public TBaseOptions {
    Q_GADGET
    ZELVO_CLASS(TBaseViewOptions)
    Q_PROPERTY(bool AddComments READ AddComments WRITE SetAddComments)
    Q_PROPERTY(int IndentSpaces READ IndentSpaces WRITE SetIndentSpaces)
    Q_PROPERTY(int RecordsToLoad READ RecordsToLoad WRITE SetRecordsToLoad)

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;

    ZELVO_OPTION(bool, AddComments, FAddComments)
    ZELVO_OPTION(int, RecordsToLoad, FRecordsToLoad)
    ZELVO_OPTION(int, IndentSpaces, FIndentSpaces)
};

class TSQLSvrViewOptions : public TBaseViewOptions {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrViewOptions)
    Q_PROPERTY(bool AddGO READ AddGO WRITE SetAddGO)
    Q_PROPERTY(bool ShowBrackets READ ShowBrackets WRITE SetShowBrackets)

public:
    void SetDefaultValues() override;

    ZELVO_OPTION(bool, ShowBrackets, FShowBrackets)
    ZELVO_OPTION(bool, AddGO, FAddGO)
};

class TMySQLViewOptions : public TBaseViewOptions {
    Q_GADGET
    ZELVO_CLASS(TMySQLViewOptions)
    Q_PROPERTY(bool AddSemi READ AddSemi WRITE SetAddSemi)
    Q_PROPERTY(bool ShowBrackets READ ShowBrackets WRITE SetShowBrackets)

public:
    void SetDefaultValues() override;

    ZELVO_OPTION(bool, ShowBrackets, FShowBrackets)
    ZELVO_OPTION(bool, AddSemi, FAddSemi)
};

class TOraViewOptions : public TBaseViewOptions {
    Q_GADGET
    ZELVO_CLASS(TOraViewOptions)
    Q_PROPERTY(bool AddSemi READ AddSemi WRITE SetAddSemi)
    Q_PROPERTY(bool ShowBrackets READ ShowBrackets WRITE SetShowBrackets)

public:
    void SetDefaultValues() override;

    ZELVO_OPTION(bool, ShowBrackets, FShowBrackets)
    ZELVO_OPTION(bool, AddSemi, FAddSemi)
};
