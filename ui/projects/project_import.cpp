#include "ui/projects/project_import.h"

#include "core/base/text_rules.h"
#include "core/project/base_project.h"
#include "core/project/message_bus.h"
#include "core/project/project_factory.h"
#include "core/project/project_list.h"
#include "widgets/msg_dialog.h"
#include "widgets/notes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringDecoder>
#include <QWidget>

namespace {

const QString TooShort = QStringLiteral(
    "The project file does not appear to be valid or is corrupt. The length of the file is less than expected");
const QString Missing = QStringLiteral("Cannot locate the import file");

bool ReadText(const QString& Filename, QString& Text) {
    QFile F(Filename);
    if (!F.open(QIODevice::ReadOnly)) throw std::runtime_error(F.errorString().toStdString());
    Text = DecodeLegacyText(F.readAll());
    return true;
}

} // namespace

bool ExtractTagValue(const QString& Tag, const QString& Text, QString& Value, int& Position, bool WholeElement) {
    Value.clear();
    QString Buffer;
    bool Inside = false, Done = false, Closing = false;
    for (int i = qMax(0, Position); i < Text.size(); ++i) {
        const QChar C = Text.at(i);
        const bool SlashNext = i + 1 < Text.size() && Text.at(i + 1) == u'/';
        if (C == u'<') {
            if (Inside && SlashNext) {
                Value = Buffer;
                Done = true;
            }
            Buffer.clear();
            Closing = SlashNext;
            if (SlashNext) ++i; // the "/" that marks the closing tag is no part of its name
        } else if (C == u'>') {
            Position = i + 1;
            if (Done) return true;
            if (WholeElement && Buffer.compare(Tag, Qt::CaseInsensitive) == 0) {
                Value = Buffer;
                return true;
            }
            if (Closing) {
                if (Inside) {
                    Value = Buffer;
                    return true;
                }
            } else if (Buffer.compare(Tag, Qt::CaseInsensitive) == 0) {
                Inside = true;
            }
            Buffer.clear();
            Closing = false;
        } else if (C != u'\r' && C != u'\n') {
            Buffer += C;
        }
    }
    Position = int(Text.size());
    if (!Done) Value.clear();
    return Done;
}

QString DecodeLegacyText(const QByteArray& Bytes) {
    if (auto Bom = QStringConverter::encodingForData(Bytes)) {
        QStringDecoder D(*Bom); // the mark is dropped by default
        return D(Bytes);
    }
    QStringDecoder Utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString Text = Utf8(Bytes);
    if (!Utf8.hasError()) return Text;
    return FromAnsi(Bytes);
}

TProjectImport::TProjectImport(TProjectList* List, QWidget* Parent) : FList(List), FParent(Parent) {
    Ask = [this](const QString& Name, const QString& Title, const QString& Msg) {
        return ShowMsgDlg(Name, FParent, nullptr, Title, Msg, bttYesNo) == mrYes;
    };
    Note = [this](const QString& Msg, TNoteKind Kind) { ShowNoteMsg(FParent, Msg, QPixmap(), 10000, true, Kind); };
    ReportError = [](const QString& Msg) { PostError(Msg); };
    ChooseImportFiles = [this] {
        return QFileDialog::getOpenFileNames(FParent, QStringLiteral("Import SQL Zelvo Project"), QString(),
                                             QStringLiteral("SQL Zelvo 6 Project (*.wkf);;SQL Zelvo 4-5 Project "
                                                            "(*.jvl);;SQL Zelvo Oracle Project (*.hzn);;SQl Zelvo 5 "
                                                            "Project List (*.xml)"));
    };
    ChooseExportFile = [this] {
        return QFileDialog::getSaveFileName(FParent, QStringLiteral("Export SQL Zelvo Project"), QString(),
                                            QStringLiteral("SQL Zelvo Project (*.wkf)"));
    };
    KeepGoing = [] {
        QCoreApplication::processEvents();
        return !ProgramClosing();
    };
}

void TProjectImport::ShowNote(const QString& Msg, TNoteKind Kind) {
    Notes << Msg;
    if (Note) Note(Msg, Kind);
}

void TProjectImport::Import() {
    if (ChooseImportFiles) ImportFiles(ChooseImportFiles());
}

void TProjectImport::ImportFiles(const QStringList& Files) {
    for (const QString& F : Files) {
        const QString Ext = QLatin1Char('.') + QFileInfo(F).suffix();
        if (Ext == QLatin1String(".wkf"))
            ImportProject(F);
        else if (Ext == QLatin1String(".jvl") || Ext == QLatin1String(".hzn"))
            ImportV5Project(F, ptNone);
        else if (Ext == QLatin1String(".xml"))
            ImportV5ProjectList(F);
    }
}

bool TProjectImport::ImportProject(const QString& Filename) {
    TProjectListItem* Item = nullptr;
    QString Err;
    if (!FList->ImportV6Project(Filename, Item, Err, true) || !Item) {
        ShowNote(Err);
        return false;
    }
    if (OpenImportTab) OpenImportTab(Item);
    return true;
}

bool TProjectImport::ImportV5Project(const QString& Filename, TProjectType SuggestType) {
    try {
        if (!QFileInfo(Filename).isFile()) {
            ShowNote(Missing);
            return false;
        }
        QString Text;
        ReadText(Filename, Text);
        if (Text.size() < 100) {
            ShowNote(TooShort);
            return false;
        }
        int Pos = 0;
        QString Version;
        if (!ExtractTagValue(QStringLiteral("Version"), Text, Version, Pos, false)) {
            ShowNote(QStringLiteral("Cannot find the Version Number - is this a valid SQL Zelvo V5 project?"));
            return false;
        }
        QString Data;
        const bool HasData = ExtractTagValue(QStringLiteral("Data"), Text, Data, Pos, true);
        TProjectType Type = SuggestType;
        if (SuggestType == ptNone) {
            const QString Both =
                QStringLiteral("Old SQL Zelvo projects were Schema and Data compare. New projects must "
                               "be Schema OR Data compare.<br><br>");
            if (HasData) {
                if (Ask(QStringLiteral("ImportLegacy1"), QStringLiteral("Import Type"),
                        Both + QStringLiteral("Import as Schema Compare Project?")))
                    Type = ptSchemaCompare;
                else if (Ask(QStringLiteral("ImportLegacy1"), QStringLiteral("Import Type"),
                             Both + QStringLiteral("Import as Data Compare Project?")))
                    Type = ptDataCompare;
                else
                    return false;
            } else {
                if (!Ask(QStringLiteral("ImportLegacy1"), QStringLiteral("Import Project"),
                         QStringLiteral("Old SQL Zelvo projects were Schema and Data compare however this one appeas "
                                        "to be just a schema compare. Proceed with the import ?")))
                    return false;
                Type = ptSchemaCompare;
            }
        }
        if (ProgramClosing()) return false;
        TProjectListItem* Item = FList->Add();
        Item->IsV5Import = true;
        Item->SetUntitledName();
        Item->ProjectType = Type;
        Item->ProjectFilename = Filename;
        if (FList->ProjectSettings()) FList->ProjectSettings()->LastActive = Item->ID;
        if (OpenImportTab) OpenImportTab(Item);
        return true;
    } catch (const std::exception& E) {
        ShowNote(QStringLiteral("Cannot import file ") + Filename + u' ' + QString::fromUtf8(E.what()));
        return false;
    }
}

void TProjectImport::ImportV5ProjectList(const QString& Filename) {
    try {
        if (!QFileInfo(Filename).isFile()) return ShowNote(Missing);
        QString Text;
        ReadText(Filename, Text);
        if (Text.size() < 100) return ReportError(TooShort);
        QString Value;
        int Pos = 0;
        const bool HasManager = ExtractTagValue(QStringLiteral("ProjectManager"), Text, Value, Pos, true);
        Pos = 0;
        const bool HasList = ExtractTagValue(QStringLiteral("Projectlist"), Text, Value, Pos, true);
        if (!HasManager || !HasList)
            return ShowNote(QStringLiteral("This does not appear to be a SQL Zelvo Version 5 Project List"));
        const QString Folder = QFileInfo(Filename).absolutePath() + u'/';
        QStringList Files;
        // A "\" in a stored name is the old system's folder separator.
        while (ExtractTagValue(QStringLiteral("ProjectFilename"), Text, Value, Pos, false))
            Files << Folder + QString(Value).replace(u'\\', u'/');
        if (Files.isEmpty()) return;
        const QString Start =
            QStringLiteral("Discovered %1 projects in your project list<br>Old SQL Zelvo projects can "
                           "include both Schema and Data Compare. Each new project must be Schema OR "
                           "Data compare.<br><br>")
                .arg(Files.size());
        TProjectType Type;
        if (Ask(QStringLiteral("ImportLegacy3"), QStringLiteral("Import Type"),
                Start + QStringLiteral("Import as Schema Compare Projects?")))
            Type = ptSchemaCompare;
        else if (Ask(QStringLiteral("ImportLegacy3"), QStringLiteral("Import Type"),
                     Start + QStringLiteral("Import as Data Compare Projects?")))
            Type = ptDataCompare;
        else
            return ShowNote(QStringLiteral("You must select Schema or Data Compare"), nkWarning);
        const bool Confirm = Ask(QStringLiteral("ImportLegacy3"), QStringLiteral("Ask to Confirm Import"),
                                 QStringLiteral("Would you like to confirm each project ?<br><br>You will see the "
                                                "project filename and be asked to proceed if you answer yes."));
        for (const QString& F : Files) {
            if (KeepGoing && !KeepGoing()) return;
            if (Confirm && !Ask(QStringLiteral("ImportLegacy3"), QStringLiteral("Confirm Import"),
                                QStringLiteral("Import Project File %1 ?").arg(F)))
                continue;
            ImportV5Project(F, Type);
        }
    } catch (const std::exception& E) {
        ReportError(QStringLiteral("Cannot import file ") + Filename + u' ' + QString::fromUtf8(E.what()));
    }
}

void TProjectImport::Export(TProjectListItem* Item) {
    if (!Item) return ShowNote(QStringLiteral("No selected project or the details are unavailable"), nkWarning);
    const QString Chosen = ChooseExportFile ? ChooseExportFile() : QString();
    if (Chosen.isEmpty()) return;
    std::unique_ptr<TBaseProject> Project;
    const QString Full = Item->ProjectFilename;
    if (OpenProjectFile(Full, Item->ProjectType, Project) != psNone || !Project)
        return ShowNote(QStringLiteral("Failed to load the existing project %1").arg(Full));
    Project->WriteFullFileName(Chosen);
    if (Project->SaveProject())
        ShowNote(QStringLiteral("Project exported to %1").arg(Chosen), nkResult);
    else
        ShowNote(QStringLiteral("Project failed to export to %1").arg(Chosen));
}
