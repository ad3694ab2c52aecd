#pragma once

// The release notes and the about box.

#include <QDialog>

class QLabel;
class QPushButton;
class QTextBrowser;

class TfReleaseNotes : public QDialog {
    Q_OBJECT
public:
    explicit TfReleaseNotes(QWidget* Parent = nullptr);
    // Reads the notes from the program's resources; Source replaces them (tests).
    void Load(const QString& Source = QStringLiteral(":/shell/ReleaseNotes.html"));

    QTextBrowser* reRelNotes;
    QPushButton* bClose;
};

class TfStartUp : public QDialog {
    Q_OBJECT
public:
    // SupportSite: the maker's support address from the machine settings; empty hides the button.
    TfStartUp(const QString& SupportSite, QWidget* Parent = nullptr);

    QLabel* lProductName;
    QLabel* lVersion;
    QPushButton* bCancel;
    QPushButton* bWebSite;
};

void InitShellResources();
