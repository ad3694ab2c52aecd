#include "ui/projects/data_skip.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

bool ToggleSkipEntry(QString& Entry) {
    const qsizetype Colon = Entry.indexOf(QLatin1Char(':'));
    if (Colon < 0) return false;
    const QString State = Entry.left(Colon).trimmed();
    if (State == QLatin1String("0"))
        Entry = QStringLiteral("3") + Entry.mid(Colon);
    else if (State == QLatin1String("3"))
        Entry = QStringLiteral("0") + Entry.mid(Colon);
    else
        return false;
    return true;
}

QString SkipEntryTable(const QString& Entry) {
    const qsizetype Colon = Entry.indexOf(QLatin1Char(':'));
    return Colon < 0 ? Entry : Entry.mid(Colon + 1);
}

namespace {

// The state of an entry as the row shows it.
QString StateText(const QString& Entry) {
    const qsizetype Colon = Entry.indexOf(QLatin1Char(':'));
    const QString State = Colon < 0 ? QString() : Entry.left(Colon).trimmed();
    if (State == QLatin1String("1")) return QStringLiteral("\u25A0  "); // stopped
    if (State == QLatin1String("2")) return QStringLiteral("\u2713  "); // compared
    if (State == QLatin1String("3")) return QStringLiteral("\u2715  "); // skipped
    return QStringLiteral("\u25CB  ");
}

} // namespace

TfDataSkip::TfDataSkip(QWidget* Parent) : QFrame(Parent) {
    setObjectName(QStringLiteral("fDataSkip"));
    setWindowTitle(QStringLiteral("Skip"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    resize(420, 360);
    auto* L = new QVBoxLayout(this);
    auto* Title = new QLabel(QStringLiteral("Skip Data Compare Items"), this);
    QFont F = Title->font();
    F.setBold(true);
    Title->setFont(F);
    L->addWidget(Title);
    auto* Text = new QLabel(QStringLiteral("Some Tables may have large volumes of data and are naturally slow to "
                                           "compare. Click a row to disable the compare for now."),
                            this);
    Text->setWordWrap(true);
    L->addWidget(Text);
    Grid = new QListWidget(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->installEventFilter(this);
    L->addWidget(Grid, 1);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    bOK = new QPushButton(QStringLiteral("OK"), this);
    bCancel = new QPushButton(QStringLiteral("Cancel"), this);
    Buttons->addWidget(bOK);
    Buttons->addWidget(bCancel);
    L->addLayout(Buttons);
    connect(Grid, &QListWidget::itemClicked, this, [this](QListWidgetItem* I) { ToggleRow(Grid->row(I)); });
    connect(bOK, &QPushButton::clicked, this, [this] {
        if (OnDone) OnDone(true);
    });
    connect(bCancel, &QPushButton::clicked, this, [this] {
        if (OnDone) OnDone(false);
    });
}

void TfDataSkip::Load(QStringList* List) {
    FList = List;
    FShown = false;
    Fill();
}

void TfDataSkip::Fill() {
    if (FShown) return;
    FShown = true;
    Grid->clear();
    if (!FList) return;
    for (const QString& E : *FList)
        Grid->addItem(StateText(E) + SkipEntryTable(E));
}

void TfDataSkip::ToggleRow(int Row) {
    if (!FList || Row < 0 || Row >= FList->size()) return;
    QString& E = (*FList)[Row];
    if (!ToggleSkipEntry(E)) return;
    if (QListWidgetItem* I = Grid->item(Row)) I->setText(StateText(E) + SkipEntryTable(E));
}

bool TfDataSkip::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == Grid && Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Space) {
        ToggleRow(Grid->currentRow());
        return true;
    }
    return QFrame::eventFilter(Watched, Event);
}
