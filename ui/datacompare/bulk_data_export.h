#pragma once

// The bulk export panel: the tables of a result with four export switches each (In Source, Different, In Target,
// all rows), the format and layout, and the two iterators that hand the result tab the next table and class to
// export, interactively or for an On Completion step.

#include <QAbstractTableModel>
#include <QWidget>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTreeView;
class TBaseList;
class TDC_Result;

// Sender, dialog name, result code (0 export started, 1 closed or done).
using TBulkResultEvent = std::function<void(QObject* Sender, const QString& Name, int Result)>;

class TBulkExportModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { colType, colOwner, colName, colIdentical, colInSource, colDifferent, colInTarget, colAll };
    static constexpr int ColumnCount = 8;
    struct TRow {
        int Index = 0;
        // In Source, Different, In Target, Export All.
        bool Switch[4] = {true, true, true, true};
    };
    using QAbstractTableModel::QAbstractTableModel;
    void SetResults(TBaseList* Results);
    TDC_Result* Result(int Row) const;
    std::vector<TRow> Rows;
    static int SwitchOf(int Column) { return Column >= colInSource && Column <= colAll ? Column - colInSource : -1; }
    void Toggle(int Row, int Column);
    void SetAll(int Column, bool Value);
    // The same column again reverses; Type and Export All do not sort.
    void SortBy(int Column);
    int SortColumn = -1;
    bool SortDesc = false;

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

private:
    TBaseList* FResults = nullptr;
};

class TfBulkDataExport : public QWidget {
    Q_OBJECT
public:
    explicit TfBulkDataExport(QWidget* Parent = nullptr);

    void Load(TBaseList* AResults, const QString& ScriptFolder);
    // Interactive: the next table (Index) and class (AType) to export with the format (Style 1 CSV, 2 HTML); both
    // -1 when there is none left, which also raises the result 1.
    void GetCurrentExportItem(int& Index, int& AType, int& Style);
    // On Completion: the next table holding rows of the set Style (0 all, 5 not equal, 1, 2, 3 a class).
    void GetCurrentExportItemForOnCom(int& Index, int& AType, int Style);
    void bExportClick();
    void bCloseClick();

    TBaseList* DataCompareResults = nullptr;
    QString CurExportFolder;
    int CurExportNode = -1;
    int CurExportCol = -1;
    bool CurExportActive = false;
    TBulkResultEvent FOnResult;
    // The folder dialog: the chosen folder, empty when cancelled; tests answer it.
    std::function<QString(const QString& StartFolder)> ChooseFolder;
    // Why the last start failed.
    QString LastError;

    TBulkExportModel* Model;
    QTreeView* vtResults;
    QComboBox* cbFormat;
    QCheckBox* cbSideBySide;
    QPushButton *bExport, *bClose;

protected:
    void paintEvent(QPaintEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Owner and name share what the fixed columns leave of the grid's width.
    void SizeColumns();
};
