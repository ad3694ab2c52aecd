/*
 * Declares the text export options, which keep the delimiters, the qualifier and the output format
 * as numbers. GetOptionsList gives the names behind those numbers, and the value getters give the
 * characters for them.
 */
#pragma once

#include "core/options/base_options.h"

// How compared rows are exported as text.
class TBaseDataExportOptions : public TBaseOptions {
    // The properties publish the stored numbers, not the characters, so what is saved depends on
    // the order of the choice lists.
    Q_GADGET
    ZELVO_CLASS(TBaseDataExportOptions)
    Q_PROPERTY(int RowDelimiter READ RowDelimiter WRITE SetRowDelimiter)
    Q_PROPERTY(int ColumnDelimiter READ ColumnDelimiter WRITE SetColumnDelimiter)
    Q_PROPERTY(int TextQualifier READ TextQualifier WRITE SetTextQualifier)
    Q_PROPERTY(int OutputFormat READ OutputFormat WRITE SetOutputFormat)
    Q_PROPERTY(QString NullAs READ NullAs WRITE SetNullAs)
    Q_PROPERTY(bool AddTypeToHeader READ AddTypeToHeader WRITE SetAddTypeToHeader)

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;
    // Answers for the four numeric options and passes other names on to TBaseOptions.
    QString GetOptionsList(const QString& PropName) const override;

    // The characters that the stored choices stand for; empty for a value outside the list.
    QString GetRowDelimiterValue() const;
    QString GetColumnDelimiterValue() const;
    // Also empty for choice 0, None, which is a valid setting.
    QString GetTextQualifierValue() const;

    ZELVO_OPTION(int, RowDelimiter, FRowDelimiter)
    ZELVO_OPTION(int, ColumnDelimiter, FColumnDelimiter)
    ZELVO_OPTION(int, TextQualifier, FTextQualifier)
    ZELVO_OPTION(int, OutputFormat, FOutputFormat)
    ZELVO_TEXT_OPTION(NullAs, FNullAs)
    ZELVO_OPTION(bool, AddTypeToHeader, FAddTypeToHeader)
};
