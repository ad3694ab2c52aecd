// Another writer of a project list file, as a second window or a quiet run is one:
//   project_list_writer add <list file> <name prefix> <count>   makes the group G-<prefix>, then adds that many
//                                                                projects to it, saving after each ("saved <name>");
//                                                                a fifth argument: after that many it says "paused"
//                                                                and waits, holding no lock, until killed
//   project_list_writer hold <list file> <milliseconds>          holds the list's lock that long (0: until killed)
//   project_list_writer history <project folder> <first ID> <count>  adds that many run history entries, saving after
//                                                                 each, as quiet runs ending one after another do
// Each says "ready" on stdout once it has read the list or holds the lock; an adding one then waits for a line on
// stdin, so several start their saves at one moment.

#include "core/base/errors.h"
#include "core/project/project_factory.h"
#include "core/project/project_history.h"
#include "core/project/project_list.h"
#include "core/settings/project_groups.h"
#include "core/settings/settings_registration.h"
#include "core/settings/system_settings.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QThread>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

void SayReadyAndWait() {
    std::printf("ready\n");
    std::fflush(stdout);
    std::string Go;
    std::getline(std::cin, Go);
}

int AddHistory(const QString& Folder, int FirstID, int Count) {
    TSystemSettings Settings;
    Settings.WriteProjectFolder(Folder);
    TXMLProjectHistory Xml;
    Xml.LockWait = std::chrono::seconds(60);
    THistoryList History;
    Xml.Load(Settings, &History);
    SayReadyAndWait();
    for (int I = 0; I < Count; ++I) {
        THistoryItem* Entry = History.Add();
        Entry->PID = FirstID + I;
        Entry->HistoryName = QStringLiteral("P%1").arg(Entry->PID);
        Entry->Frequency = 1;
        QString Error;
        if (!Xml.Save(Settings, &History, Folder + QStringLiteral("/SZSS_ProjectList.xml"), &Error)) {
            std::fprintf(stderr, "%s\n", qPrintable(Error));
            return 5;
        }
    }
    return 0;
}

} // namespace

int main(int Argc, char** Argv) {
    QCoreApplication App(Argc, Argv);
    const QStringList Args = App.arguments();
    if (Args.size() < 4) return 2;
    const QString Mode = Args.at(1), File = Args.at(2);
    if (Mode == QLatin1String("hold")) {
        QLockFile Lock(File + QStringLiteral(".lock"));
        if (!Lock.tryLock(std::chrono::seconds(30))) return 3;
        std::printf("ready\n");
        std::fflush(stdout);
        const int Ms = Args.at(3).toInt();
        QThread::msleep(Ms > 0 ? Ms : 3'600'000);
        return 0;
    }
    if (Args.size() < 5) return 2;
    RegisterSettingsClasses();
    RegisterProjectClasses();
    RegisterProjectListClasses();
    if (Mode == QLatin1String("history")) return AddHistory(File, Args.at(3).toInt(), Args.at(4).toInt());
    if (Mode != QLatin1String("add")) return 2;
    TXMLProjectList Xml;
    Xml.WriteFilename(File);
    Xml.LockWait = std::chrono::seconds(60);
    TProjectList List;
    TProjectGroups Groups;
    TServerList Servers;
    if (!Xml.LoadList(&List)) return 4;
    Xml.LoadGroups(&Groups);
    Xml.LoadServers(&Servers);
    // IDs as a window gives them: reserved in the file.
    const auto Reserved = [&](int ID) {
        if (ID < 0) throw EZelvoError(Xml.SaveError());
        return ID;
    };
    List.ReserveID = [&] { return Reserved(Xml.ReserveID(List, &Groups, &Servers)); };
    Groups.ReserveID = [&] { return Reserved(Xml.ReserveGroupID(&Groups, &Servers)); };
    SayReadyAndWait();
    const int Count = Args.at(4).toInt();
    try {
        TProjectGroup* Group = Groups.Add();
        Group->GroupName = QStringLiteral("G-") + Args.at(3);
        const int GroupID = Group->GroupID;
        for (int I = 0; I < Count; ++I) {
            TProjectListItem* Item = List.Add();
            Item->ProjectName = QStringLiteral("%1-%2").arg(Args.at(3)).arg(I);
            Item->ProjectFilename = Item->ProjectName + QStringLiteral(".wkf");
            Item->ProjectGroupID = GroupID;
            Item->WriteSaved(true);
            if (!Xml.Save(&List, &Groups, &Servers)) {
                std::fprintf(stderr, "%s\n", qPrintable(Xml.SaveError()));
                return 5;
            }
            std::printf("saved %s\n", qPrintable(Item->ProjectName));
            std::fflush(stdout);
            if (Args.size() > 5 && I + 1 == Args.at(5).toInt()) {
                std::printf("paused\n");
                std::fflush(stdout);
                QThread::msleep(3'600'000);
            }
        }
    } catch (const EZelvoError& E) {
        std::fprintf(stderr, "%s\n", qPrintable(E.Message()));
        return 6;
    }
    return 0;
}
