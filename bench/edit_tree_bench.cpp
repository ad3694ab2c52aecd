// The editable grid over 100,000 rows against 1,000: scrolling to the end and painting a page must cost about the
// same, since rows are drawn from the model on demand and editors exist only while a cell is edited.
#include "bench/widget_bench_main.h"
#include "widgets/virtual_edit_tree.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <benchmark/benchmark.h>

namespace {

// Rows computed on demand: a name, a check column (by its non-display text) and a combo column.
class TRowsModel : public QAbstractTableModel {
public:
    explicit TRowsModel(int Rows) : FRows(Rows) {}
    int rowCount(const QModelIndex& Parent = QModelIndex()) const override { return Parent.isValid() ? 0 : FRows; }
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override { return Parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& Index, int Role) const override {
        const int R = Index.row();
        if (Role == Qt::DisplayRole || Role == Qt::EditRole) {
            switch (Index.column()) {
            case 0:
                return QStringLiteral("dbo.Table%1").arg(R);
            case 1:
                return QStringLiteral("Include");
            default:
                return R % 3 == 0 ? QStringLiteral("Key") : QStringLiteral("Column");
            }
        }
        if (Role == TVirtualEditTree::NonTextRole && Index.column() == 1) return QString::number(R % 4);
        if (Role == TVirtualEditTree::ComboItemsRole && Index.column() == 2)
            return QStringList{QStringLiteral("Key"), QStringLiteral("Column")};
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& Index) const override {
        return QAbstractTableModel::flags(Index) | Qt::ItemIsEditable;
    }

private:
    int FRows;
};

void BM_ScrollToEndAndPaint(benchmark::State& State) {
    TRowsModel Model(int(State.range(0)));
    TVirtualEditTree Tree;
    Tree.setModel(&Model);
    Tree.UseNonText = true;
    Tree.Column(0).SetEditLinkName(QStringLiteral("Edit"));
    Tree.Column(1).SetEditLinkName(QStringLiteral("Check"));
    Tree.Column(2).SetEditLinkName(QStringLiteral("Combo"));
    Tree.resize(600, 400);
    Tree.show();
    QApplication::processEvents();
    QImage Page(Tree.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : State) {
        Tree.verticalScrollBar()->setValue(0);
        Tree.scrollToBottom();
        Tree.viewport()->render(&Page);
        benchmark::DoNotOptimize(Page.bits());
    }
    State.counters["editors"] = TEditTreeDelegate::LiveEditors();
}

BENCHMARK(BM_ScrollToEndAndPaint)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
