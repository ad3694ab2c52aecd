#pragma once

// The skip dialog of a paused data compare: the compare's tables, each "state:table" (0 not yet compared,
// 1 stopped, 2 compared, 3 skipped); a click or Space marks a table not yet compared as skipped, or back.

#include <QFrame>
#include <QStringList>
#include <functional>

class QListWidget;
class QPushButton;

// Toggles an entry between state 0 and 3; false, and the entry unchanged, for any other state or no ":".
bool ToggleSkipEntry(QString& Entry);
// The table of an entry: the text after its first ":", or all of it.
QString SkipEntryTable(const QString& Entry);

class TfDataSkip : public QFrame {
    Q_OBJECT
public:
    explicit TfDataSkip(QWidget* Parent = nullptr);
    // The list edited in place; the caller owns it.
    void Load(QStringList* List);
    // Toggles the entry at Row as a click does.
    void ToggleRow(int Row);

    QListWidget* Grid = nullptr;
    QPushButton *bOK = nullptr, *bCancel = nullptr;
    // OK or Cancel: the caller closes the dialog.
    std::function<void(bool OK)> OnDone;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Fill();
    QStringList* FList = nullptr;
    bool FShown = false;
};
