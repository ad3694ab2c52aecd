#pragma once

#include <QWidget>

class QPlainTextEdit;
class TCompareResult;

// The plain stand-in of the definition display: both definition texts side by side, read-only. The tab reaches it
// only through DisplayCompare and HideDisplay, so the full display can take its place there.
class TDefinitionPair : public QWidget {
    Q_OBJECT
public:
    explicit TDefinitionPair(QWidget* Parent = nullptr);

    void Load(const QString& SourceText, const QString& TargetText, TCompareResult* Result);
    QString SourceText() const;
    QString TargetText() const;

    QPlainTextEdit* eSource;
    QPlainTextEdit* eTarget;
};
