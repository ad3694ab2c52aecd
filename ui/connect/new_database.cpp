/*
 * Asks for a new database's name and options and packs them into one comma-separated text on the
 * connection, for the script job to use. StartNewDatabase creates the hidden form, loads its page
 * and requests the server's defaults, which arrive later in LoadDefaults. Preview and Create both
 * end in BuildCreateInfo and differ in the script display mode they set on the project item first.
 * BuildCreateInfo stores the text, tells the project manager to open a tab and closes the form
 * through Finish, which also schedules its deletion. The connection and the project item are
 * borrowed pointers that this form does not delete.
 */
#include "ui/connect/new_database.h"

#include "core/project/message_ids.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "jobs/control_unit.h"
#include "ui/connect/data_source.h"
#include "widgets/notes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Offered in this order on the SQL Server page, after the system default entry. The chosen name
// goes into the create text as it is, so an entry must be a name the server accepts and must not
// contain a comma.
const char* const Collations[] = {"SQL_Latin1_General_Cp1_CI_AS",
                                  "SQL_Latin1_General_Cp1_CS_AS",
                                  "SQL_Latin1_General_Cp437_BIN",
                                  "SQL_Latin1_General_Cp437_CS_AS",
                                  "SQL_Latin1_General_Cp437_CI_AS",
                                  "SQL_Latin1_General_Pref_CP437_CI_AS",
                                  "SQL_Latin1_General_Cp437_CI_AI",
                                  "SQL_Latin1_General_Cp850_BIN",
                                  "SQL_Latin1_General_Cp850_CS_AS",
                                  "SQL_Latin1_General_Cp850_CI_AS",
                                  "SQL_Latin1_General_Pref_CP850_CI_AS",
                                  "SQL_Latin1_General_Cp850_CI_AI",
                                  "SQL_1Xcompat_CP850_CI_AS",
                                  "Latin1_General_BIN",
                                  "SQL_Latin1_General_Pref_CP1_CI_AS",
                                  "SQL_Latin1_General_Cp1_CI_AI",
                                  "SQL_AltDiction_Cp850_CS_AS",
                                  "SQL_AltDiction_Pref_CP850_CI_AS",
                                  "SQL_AltDiction_Cp850_CI_AI",
                                  "SQL_Scandinavian_Pref_Cp850_CI_AS",
                                  "SQL_Scandinavian_Cp850_CS_AS",
                                  "SQL_Scandinavian_Cp850_CI_AS",
                                  "SQL_AltDiction_Cp850_CI_AS",
                                  "Latin1_General_CS_AS",
                                  "Latin1_General_CI_AS",
                                  "Danish_Norwegian_CS_AS",
                                  "Finnish_Swedish_CS_AS",
                                  "Icelandic_CS_AS",
                                  "Hungarian_BIN",
                                  "Albanian_BIN",
                                  "Czech_BIN",
                                  "SQL_Latin1_General_Cp1250_CS_AS",
                                  "SQL_Latin1_General_Cp1250_CI_AS",
                                  "SQL_Czech_Cp1250_CS_AS",
                                  "SQL_Czech_Cp1250_CI_AS",
                                  "SQL_Hungarian_Cp1250_CS_AS",
                                  "SQL_Hungarian_Cp1250_CI_AS",
                                  "SQL_Polish_Cp1250_CS_AS",
                                  "SQL_Polish_Cp1250_CI_AS",
                                  "SQL_Romanian_Cp1250_CS_AS",
                                  "SQL_Romanian_Cp1250_CI_AS",
                                  "SQL_Croatian_Cp1250_CS_AS",
                                  "SQL_Croatian_Cp1250_CI_AS",
                                  "SQL_Slovak_Cp1250_CS_AS",
                                  "SQL_Slovak_Cp1250_CI_AS",
                                  "SQL_Slovenian_Cp1250_CS_AS",
                                  "SQL_Slovenian_Cp1250_CI_AS",
                                  "Cyrillic_General_BIN",
                                  "Ukrainian_BIN",
                                  "Macedonian_FYROM_90_BIN",
                                  "SQL_Latin1_General_Cp1251_CS_AS",
                                  "SQL_Latin1_General_Cp1251_CI_AS",
                                  "SQL_Ukrainian_Cp1251_CS_AS",
                                  "SQL_Ukrainian_Cp1251_CI_AS",
                                  "Greek_BIN",
                                  "SQL_Latin1_General_Cp1253_CS_AS",
                                  "SQL_Latin1_General_Cp1253_CI_AS",
                                  "SQL_MixDiction_Cp1253_CS_AS",
                                  "SQL_AltDiction_Cp1253_CS_AS",
                                  "SQL_Latin1_General_Cp1253_CI_AI",
                                  "Turkish_BIN",
                                  "SQL_Latin1_General_Cp1254_CS_AS",
                                  "SQL_Latin1_General_Cp1254_CI_AS",
                                  "Hebrew_BIN",
                                  "SQL_Latin1_General_Cp1255_CS_AS",
                                  "SQL_Latin1_General_Cp1255_CI_AS",
                                  "Arabic_BIN",
                                  "SQL_Latin1_General_Cp1256_CS_AS",
                                  "SQL_Latin1_General_Cp1256_CI_AS",
                                  "SQL_Latin1_General_Cp1257_CS_AS",
                                  "SQL_Latin1_General_Cp1257_CI_AS",
                                  "SQL_Estonian_Cp1257_CS_AS",
                                  "SQL_Estonian_Cp1257_CI_AS",
                                  "SQL_Latvian_Cp1257_CS_AS",
                                  "SQL_Latvian_Cp1257_CI_AS",
                                  "SQL_Lithuanian_Cp1257_CS_AS",
                                  "SQL_Lithuanian_Cp1257_CI_AS",
                                  "SQL_Danish_Pref_Cp1_CI_AS",
                                  "SQL_SwedishPhone_Pref_Cp1_CI_AS",
                                  "SQL_SwedishStd_Pref_Cp1_CI_AS",
                                  "SQL_Icelandic_Pref_Cp1_CI_AS",
                                  "Japanese_BIN",
                                  "Japanese_CI_AS",
                                  "Korean_Wansung_BIN",
                                  "Korean_Wansung_CI_AS",
                                  "Chinese_Taiwan_Stroke_BIN",
                                  "Chinese_Taiwan_Stroke_CI_AS",
                                  "Chinese_PRC_BIN",
                                  "Chinese_PRC_CI_AS",
                                  "Japanese_CS_AS",
                                  "Korean_Wansung_CS_AS",
                                  "Chinese_Taiwan_Stroke_CS_AS",
                                  "Chinese_PRC_CS_AS",
                                  "Thai_BIN",
                                  "Thai_CI_AS",
                                  "Thai_CS_AS",
                                  "SQL_EBCDIC037_CP1_CS_AS",
                                  "SQL_EBCDIC273_CP1_CS_AS",
                                  "SQL_EBCDIC277_CP1_CS_AS",
                                  "SQL_EBCDIC278_CP1_CS_AS",
                                  "SQL_EBCDIC280_CP1_CS_AS",
                                  "SQL_EBCDIC284_CP1_CS_AS",
                                  "SQL_EBCDIC285_CP1_CS_AS",
                                  "SQL_EBCDIC297_CP1_CS_AS"};

// Marks a field left to the server's default. An explicit word keeps the number and order of the
// comma-separated fields fixed.
const QString None = QStringLiteral("NONE");

// Text made only of spaces counts as empty and gives NONE. Other text is returned as typed,
// without trimming.
QString PathField(const QString& Typed) {
    return Typed.trimmed().isEmpty() ? None : Typed;
}

// A list item "utf8mb4 - UTF-8 Unicode" stands for its name.
QString ListField(const QString& Item) {
    // The system default entry and an empty box mean the same: no choice was made. An empty box
    // occurs on the MySQL page if the form is used before LoadDefaults has filled the lists.
    if (Item.isEmpty() || Item == SystemDefaultText) return None;
    // Takes the part before the first hyphen: "utf8mb4 - UTF-8 Unicode" gives "utf8mb4 ", and
    // trimming leaves "utf8mb4". An item without a hyphen is returned whole. A name that itself
    // contains a hyphen would be cut there.
    return Item.section(QLatin1Char('-'), 0, 0).trimmed();
}

// The comma is the separator and there is no escaping, so a field that contains one cannot be
// carried. The first such field stops the work: BadField gets its position counted from 1 and Text
// stays unset. {"Shop", "NONE", "a,b", "NONE"} gives BadField 3.
TCreateInfo Join(const QStringList& Fields) {
    TCreateInfo Info;
    for (int I = 0; I < Fields.size(); ++I)
        if (Fields.at(I).contains(QLatin1Char(','))) {
            Info.BadField = I + 1;
            return Info;
        }
    // Reached only if no field holds a comma, so splitting the text at commas gives back exactly
    // the fields passed in.
    Info.Text = Fields.join(QLatin1Char(','));
    return Info;
}

const QString CommaNote = QStringLiteral("A name or path cannot contain a comma");

} // namespace

// The field order is name, file path, log path, collation. "Shop" with everything else left alone
// gives "Shop,NONE,NONE,NONE". The collation skips ListField because its items are bare names
// without a description.
TCreateInfo SQLServerCreateInfo(const QString& Name, const QString& Path, const QString& Log,
                                const QString& Collation) {
    const QString C = Collation.isEmpty() || Collation == SystemDefaultText ? None : Collation;
    return Join({Name, PathField(Path), PathField(Log), C});
}

// Has the same four positions as the SQL Server text, with character set and collation in the last
// two. MySQL has no path here, so the second is a fixed NONE: "shop" with the utf8mb4 item and the
// default collation gives "shop,NONE,utf8mb4,NONE".
TCreateInfo MySQLCreateInfo(const QString& Name, const QString& Charset, const QString& Collation) {
    return Join({Name, None, ListField(Charset), ListField(Collation)});
}

// The default entry comes first, so a freshly filled box starts on it and the create text gets
// NONE unless the user chooses otherwise.
QStringList SQLServerCollations() {
    QStringList L{SystemDefaultText};
    for (const char* N : Collations)
        L << QString::fromLatin1(N);
    return L;
}

// Builds both server pages in one stack; Load later picks the one that fits the connection. Both
// name fields report to NameChanged, which looks only at the visible page.
TfNewDatabase::TfNewDatabase(QWidget* Parent) : QDialog(Parent), TJobCaller(QStringLiteral("fNewDatabase")) {
    setObjectName(QStringLiteral("fNewDatabase"));
    resize(460, 260);
    auto* Main = new QVBoxLayout(this);
    lCaption = new QLabel(QStringLiteral("Create New Database on Server"), this);
    lCaption->setObjectName(QStringLiteral("lCaption"));
    QFont Bold = lCaption->font();
    Bold.setBold(true);
    lCaption->setFont(Bold);
    Main->addWidget(lCaption);
    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    Main->addWidget(Pages, 1);

    pSQLSvr = new QWidget(Pages);
    pSQLSvr->setObjectName(QStringLiteral("pSQLSvr"));
    auto* S = new QFormLayout(pSQLSvr);
    eDatabase = new QLineEdit(pSQLSvr);
    eDatabase->setObjectName(QStringLiteral("eDatabase"));
    ePath = new QLineEdit(pSQLSvr);
    ePath->setObjectName(QStringLiteral("ePath"));
    eLog = new QLineEdit(pSQLSvr);
    eLog->setObjectName(QStringLiteral("eLog"));
    cbCollation = new QComboBox(pSQLSvr);
    cbCollation->setObjectName(QStringLiteral("cbCollation"));
    cbCollation->addItems(SQLServerCollations());
    S->addRow(QStringLiteral("New Database Name:"), eDatabase);
    S->addRow(QStringLiteral("File Path:"), ePath);
    S->addRow(QStringLiteral("Log Path:"), eLog);
    S->addRow(QStringLiteral("Collation:"), cbCollation);
    auto* SNote = new QLabel(QStringLiteral("Use Preview to display the script and customize. The default database "
                                            "filename and log file name will be used.\nCreate a new database at the "
                                            "File Path Location on the current server. The database will be created "
                                            "on the Primary file group."),
                             pSQLSvr);
    SNote->setWordWrap(true);
    S->addRow(SNote);
    Pages->addWidget(pSQLSvr);

    pMYSQL = new QWidget(Pages);
    pMYSQL->setObjectName(QStringLiteral("pMYSQL"));
    auto* M = new QFormLayout(pMYSQL);
    eMyDatabase = new QLineEdit(pMYSQL);
    eMyDatabase->setObjectName(QStringLiteral("eMyDatabase"));
    cbMyCharset = new QComboBox(pMYSQL);
    cbMyCharset->setObjectName(QStringLiteral("cbMyCharset"));
    cbMyCollation = new QComboBox(pMYSQL);
    cbMyCollation->setObjectName(QStringLiteral("cbMyCollation"));
    M->addRow(QStringLiteral("New Database Name:"), eMyDatabase);
    M->addRow(QStringLiteral("Character Set:"), cbMyCharset);
    M->addRow(QStringLiteral("Collation:"), cbMyCollation);
    auto* MNote = new QLabel(
        QStringLiteral("Create a new database. You must have sufficient privileges to create a new database."), pMYSQL);
    MNote->setWordWrap(true);
    M->addRow(MNote);
    Pages->addWidget(pMYSQL);

    lFieldNote = new QLabel(this);
    lFieldNote->setObjectName(QStringLiteral("lFieldNote"));
    QPalette Pal = lFieldNote->palette();
    Pal.setColor(QPalette::WindowText, Qt::red);
    lFieldNote->setPalette(Pal);
    // Hidden until FieldNote has something to say, and hidden again by NameChanged.
    lFieldNote->hide();
    Main->addWidget(lFieldNote);

    auto* Buttons = new QHBoxLayout;
    bPreview = new QPushButton(QStringLiteral("&Preview"), this);
    bPreview->setObjectName(QStringLiteral("bPreview"));
    bPreview->setToolTip(QStringLiteral("Preview the create script"));
    bCreate = new QPushButton(QStringLiteral("&Create"), this);
    bCreate->setObjectName(QStringLiteral("bCreate"));
    bCreate->setToolTip(QStringLiteral("Create the database"));
    bCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bCancel->setToolTip(QStringLiteral("Cancel the process"));
    Buttons->addStretch(1);
    Buttons->addWidget(bPreview);
    Buttons->addWidget(bCreate);
    Buttons->addWidget(bCancel);
    Main->addLayout(Buttons);

    connect(eDatabase, &QLineEdit::textChanged, this, [this] { NameChanged(); });
    connect(eMyDatabase, &QLineEdit::textChanged, this, [this] { NameChanged(); });
    connect(bPreview, &QPushButton::clicked, this, [this] { bPreviewClick(); });
    connect(bCreate, &QPushButton::clicked, this, [this] { bCreateClick(); });
    connect(bCancel, &QPushButton::clicked, this, [this] { bCancelClick(); });
    // Registers the handler under the name that StartNewDatabase gives in its event record. The
    // two strings must stay the same, or the defaults will not find their way back to this form.
    Publish(QStringLiteral("LoadDefaults"),
            TDBEvent([this](TPersistent* CallForm, const QString& List, TConnectStatus Status) {
                LoadDefaults(CallForm, List, Status);
            }));
    // Called last because it uses the pages, both buttons and the note label. With empty names it
    // leaves Preview and Create disabled.
    NameChanged();
}

// Both marks are set before anything is torn down, and LoadDefaults checks both, so an answer that
// arrives during destruction is dropped.
TfNewDatabase::~TfNewDatabase() {
    FDestroying = true;
    SetDestroying();
}

// Decided by the connection's class. A null connection gives false and so selects the SQL Server
// page, which is why DSConnect has to be set before Load.
bool TfNewDatabase::IsMySQL() const {
    return dynamic_cast<const TMySQLConnection*>(DSConnect) != nullptr;
}

void TfNewDatabase::Load() {
    if (IsMySQL()) {
        Pages->setCurrentWidget(pMYSQL);
        // Emptied here and filled by LoadDefaults when the server answers, so lists from an
        // earlier load are not offered for this one.
        cbMyCharset->clear();
        cbMyCollation->clear();
    } else {
        Pages->setCurrentWidget(pSQLSvr);
    }
    eDatabase->clear();
    eMyDatabase->clear();
    // Called directly because clearing a field that is already empty emits no textChanged, and
    // changing the page emits none either. The buttons would otherwise keep the state of the other
    // page.
    NameChanged();
}

void TfNewDatabase::LoadDefaults(TPersistent*, const QString& DefaultsList, TConnectStatus) {
    if (FDestroying || Destroying()) return;
    const QStringList Lines = DefaultsList.split(QLatin1Char('\r'));
    if (!IsMySQL()) {
        if (Lines.value(0) == QLatin1String("AZURE")) {
            // The note is attached to the parent window because this form closes on the next line.
            ShowNoteMsg(parentWidget(), QStringLiteral("Cannot create a new Database on the Azure Platform"), QPixmap(),
                        10000, true, nkWarning);
            bCancelClick();
            // Finish has only scheduled the deletion, so the object still exists here. The return
            // keeps the word AZURE from being entered as a path.
            return;
        }
        ePath->setText(Lines.value(0));
        eLog->setText(Lines.value(1));
        return;
    }
    // Puts the default entry first and then the items of one line, separated by semicolons.
    // "latin1;utf8mb4" gives three entries, and empty parts are skipped. An empty line still
    // leaves the default to choose.
    auto Fill = [](QComboBox* Box, const QString& Line) {
        Box->clear();
        Box->addItem(SystemDefaultText);
        for (const QString& Item : Line.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            Box->addItem(Item);
        Box->setCurrentIndex(0);
    };
    Fill(cbMyCharset, Lines.value(0));
    Fill(cbMyCollation, Lines.value(1));
}

// Follows the visible page's name field: blank or only spaces disables both buttons. An earlier
// warning is hidden, since the text it spoke of has changed.
void TfNewDatabase::NameChanged() {
    const QString Name = (Pages->currentWidget() == pMYSQL ? eMyDatabase : eDatabase)->text().trimmed();
    bPreview->setEnabled(!Name.isEmpty());
    bCreate->setEnabled(!Name.isEmpty());
    lFieldNote->hide();
}

// Shows the message twice on purpose: the red label stays until the name changes, and the note
// points at the field concerned.
void TfNewDatabase::FieldNote(QWidget* Field, const QString& Msg) {
    lFieldNote->setText(Msg);
    lFieldNote->show();
    ShowNoteAtControl(Field, Msg, true, QPixmap(), nkWarning);
}

// Repeats the test behind the buttons' enabled state, so BuildCreateInfo does not depend on how it
// was called. On failure the message is shown here and the caller just stops.
bool TfNewDatabase::Validate() {
    QLineEdit* Name = Pages->currentWidget() == pMYSQL ? eMyDatabase : eDatabase;
    if (!Name->text().trimmed().isEmpty()) return true;
    FieldNote(Name, QStringLiteral("Please enter a Database Name"));
    return false;
}

void TfNewDatabase::bPreviewClick() {
    // The display mode must be set before BuildCreateInfo, which reads it to tell a preview from a
    // direct create.
    if (ProjectListItem) ProjectListItem->ScriptDisplay = sdAlways;
    BuildCreateInfo();
}

void TfNewDatabase::bCreateClick() {
    if (ProjectListItem) {
        // Shows the script only if it fails, and socRun marks the item to run. BuildCreateInfo
        // also takes sdOnError as the sign to announce that a creation has started.
        ProjectListItem->ScriptDisplay = sdOnError;
        ProjectListItem->SOC = socRun;
    }
    BuildCreateInfo();
}

void TfNewDatabase::BuildCreateInfo() {
    // HaveRun stops a second click from sending the request again while the form waits to be
    // deleted.
    if (!Validate() || HaveRun || !DSConnect) return;
    const bool MySQL = IsMySQL();
    const TCreateInfo Info =
        MySQL ? MySQLCreateInfo(eMyDatabase->text(), cbMyCharset->currentText(), cbMyCollation->currentText())
              : SQLServerCreateInfo(eDatabase->text(), ePath->text(), eLog->text(), cbCollation->currentText());
    if (!Info.OK()) {
        // Lists the widgets in the order of the create text, so BadField - 1 is the index.
        // BadField 3 leads to the log path on the SQL Server page and to the character set on the
        // MySQL page. For MySQL the second entry is only a placeholder, as that field is always
        // NONE and cannot hold a comma.
        QWidget* Fields[] = {MySQL ? static_cast<QWidget*>(eMyDatabase) : eDatabase, ePath,
                             MySQL ? static_cast<QWidget*>(cbMyCharset) : eLog,
                             MySQL ? static_cast<QWidget*>(cbMyCollation) : cbCollation};
        FieldNote(Fields[Info.BadField - 1], CommaNote);
        return;
    }
    // Set only after the fields have passed, so the user can correct a comma and press the button
    // again.
    HaveRun = true;
    // The text has to be on the connection before the messages below go out, because the tab they
    // open works from the project item and its TmpConnect.
    DSConnect->CreateInfo = Info.Text;
    if (ProjectListItem) {
        ProjectListItem->TmpConnect = DSConnect;
        ProjectListItem->WriteAskSrcPassword(DSConnect->NeedsPassword());
        const int ID = ProjectListItem->ID;
        // Sent for Create only. A preview opens the tab without announcing a new database.
        if (ProjectListItem->ScriptDisplay == sdOnError)
            BroadcastToForms(MakeMessageRec(ZM_NewDatabaseStarted, 0, ID), false);
        TMessageRec M = MakeMessageRec(ZM_OpenNewDatabaseTab, 0, ID);
        SendToProjectManager(M);
    }
    // Also reached without a project item: the text is then stored on the connection and the form
    // closes as accepted, but no message is sent.
    Finish(1);
}

void TfNewDatabase::bCancelClick() {
    Finish(2);
}

// The single way out for Create, Preview and Cancel: 1 means accepted, other values rejected. The
// callback gets a pointer to this form, so the deletion comes after it, and deleteLater lets the
// calling handlers return through a live object.
void TfNewDatabase::Finish(int Result) {
    done(Result == 1 ? QDialog::Accepted : QDialog::Rejected);
    if (OnSubsResult) OnSubsResult(this, Result);
    deleteLater();
}

void TfNewDatabase::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    // Each showing allows one new run. The focus goes to the name field of the page that Load
    // selected.
    HaveRun = false;
    QLineEdit* Name = Pages->currentWidget() == pMYSQL ? eMyDatabase : eDatabase;
    if (Name->isEnabled()) Name->setFocus();
}

// Prepares the form in a fixed order: the connection first, then Load, which picks the page from
// it, then the request for defaults. Load empties the lists, so it must not run after the answer
// has filled them. Without a data source or connection nothing happens; Item may be null.
void StartNewDatabase(QWidget* Panel, TfDataSource* DataSource, TBaseConnection* Connection, TProjectListItem* Item,
                      const QString& ServerText) {
    if (!DataSource || !Connection) return;
    // One form per data source: an earlier one is scheduled for deletion before its pointer is
    // replaced.
    if (DataSource->NewDatabaseForm) DataSource->NewDatabaseForm->deleteLater();
    auto* Form = new TfNewDatabase(Panel->window());
    // The form stays hidden here; the message at the end asks for it to be shown.
    Form->hide();
    DataSource->NewDatabaseForm = Form;
    Form->DSConnect = Connection;
    Form->ProjectListItem = Item;
    Form->lCaption->setText(QStringLiteral("Create New Database on %1").arg(ServerText));
    Form->Load();
    // Without a command handler the form still opens, with empty paths on the SQL Server page or
    // empty lists on the MySQL page. Both lead to NONE in the create text.
    if (ControlUnitCommand())
        ControlUnitCommand()(taServerDefaults, Item, Connection, Form, nullptr,
                             {MakeEventRec(etiServerDefaults, QStringLiteral("LoadDefaults"))});
    // The message carries the project item's ID so that receivers can tell which item it concerns;
    // -1 stands for no item.
    PostToAllForms(MakeMessageRec(ZM_ShowNewDatabase, 0, Item ? Item->ID : -1));
}
