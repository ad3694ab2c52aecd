// Every reader of outside input against damaged copies of files the suite writes: each load ends in a clean
// success or a clean failure (our own error type), never a crash or a hang, and no load changes a file.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "core/base/errors.h"
#include "core/options/options.h"
#include "core/persist/base_xml.h"
#include "core/persist/load_xml.h"
#include "core/persist/pfxml.h"
#include "core/persist/pxml_map_list.h"
#include "core/project/base_project.h"
#include "core/project/project_factory.h"
#include "core/settings/filter_list.h"
#include "core/settings/settings_registration.h"
#include "core/settings/system_settings.h"
#include "tests/core/options/options_test_support.h"
#include "tests/core/persist/persist_fixtures.h"
#include "tests/core/settings/settings_test_support.h"
#include "tests/support/fuzz_mutations.h"

namespace {

// A fixed seed, passed through FuzzSeed, so that a failing copy can be made again.
constexpr quint32 kSeed = 16;

// Each test saves one good file with the code's own writer, then lets Fuzz damage it and load
// every copy.
class ReaderFuzz : public testing::Test {
protected:
    // Runs once before the first test, as the readers need the classes registered to create
    // objects by name.
    static void SetUpTestSuite() {
        RegisterPersistFixtures();
        StartSettings();
        StartOptions();
        RegisterProjectClasses();
    }

    QString Path(const QString& Name) const { return Dir.filePath(Name); }
    // A file that cannot be opened gives empty bytes, which Fuzz refuses.
    QByteArray Bytes(const QString& Name) const {
        QFile f(Path(Name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Writes each damaged copy of the file over it and runs Load; a load may fail only with our own error.
    void Fuzz(const QString& Name, const std::function<void()>& Load, int Count = 270) {
        // Kept in memory because the file itself is overwritten; each copy is made from this
        // original, not from the copy before it.
        const QByteArray original = Bytes(Name);
        // With nothing to damage, the test would pass without testing a thing.
        ASSERT_FALSE(original.isEmpty()) << Name.toStdString();
        for (const TDamagedCopy& copy : DamagedCopies(original, FuzzCount(Count), FuzzSeed(kSeed))) {
            // Names the kind of damage in the message of any failure inside this round.
            SCOPED_TRACE(copy.What.toStdString());
            WriteFuzzFile(Path(Name), copy.Bytes);
            // Taken after the damaged copy is written and before the load, so any difference is
            // the load's doing, including a file it adds or removes.
            const QMap<QString, QByteArray> before = FolderState(Dir.path());
            // Any other exception type passes through here and fails the test.
            try {
                Load();
            } catch (const EZelvoError&) {
            }
            EXPECT_EQ(FolderState(Dir.path()), before);
            if (HasFatalFailure() || HasNonfatalFailure()) return; // one copy tells it
        }
    }

    QTemporaryDir Dir;
};

TEST_F(ReaderFuzz, StreamingEngine) {
    TPFXML writer;
    writer.SetAddCRLF(true);
    ASSERT_TRUE(writer.SaveObjectToFile(QStringLiteral("Project"), Path("holder.xml"), MakeSampleHolder().get()));
    Fuzz(QStringLiteral("holder.xml"), [&] {
        // The name is set beforehand so that a failed load can be seen to have left the object
        // alone.
        TPxHolder h;
        h.HolderName = QStringLiteral("as it was");
        TPFXML reader;
        if (!reader.LoadObjectFromFile(QStringLiteral("Project"), Path("holder.xml"), &h)) {
            // A failure has to explain itself, whichever damage caused it.
            EXPECT_FALSE(reader.ErrorMsg().isEmpty());
            // A value that is no number is met while the object is filled, and stops the read there; any other
            // damage is found before anything is filled.
            if (reader.ErrorMsg().contains(QLatin1String("where a number belongs"))) return;
            EXPECT_EQ(h.HolderName, QStringLiteral("as it was"));
            EXPECT_EQ(h.FItems->Count(), 0);
        }
    });
}

TEST_F(ReaderFuzz, ElementTree) {
    ASSERT_TRUE(TPFXML().SaveObjectToFile(QStringLiteral("Project"), Path("tree.xml"), MakeSampleHolder().get()));
    Fuzz(QStringLiteral("tree.xml"), [&] {
        TLoadXML loader;
        loader.LoadFromFile(Path("tree.xml"));
        // Only a tree that was read whole is turned into an object. What the object then holds is
        // not checked: damage may leave valid XML with other values.
        if (loader.LoadXML() && loader.IsWhole() && loader.TopNode) {
            TPxHolder h;
            TPXMLMapList list;
            list.ParseObject(&h, loader.TopNode);
        }
    });
}

TEST_F(ReaderFuzz, DomEngine) {
    {
        // The block ends the writing document before the fuzzing starts.
        TBaseXML xml;
        xml.NewDocument();
        ASSERT_TRUE(xml.ObjectSave(QString(), MakeSampleHolder().get(), xml.IX().append_child("Settings"), false));
        xml.SaveToFile(Path("settings.xml"));
    }
    Fuzz(QStringLiteral("settings.xml"), [&] {
        TBaseXML xml;
        // A refused file is a clean failure and ends this copy.
        if (!xml.LoadFile(Path("settings.xml"))) return;
        TPxHolder h;
        // Damage can rename or remove the Settings element; the node is then null, tests as false
        // and nothing is loaded.
        if (const pugi::xml_node start = xml.Start(QStringLiteral("Settings"))) xml.ObjectLoad(start, &h);
    });
}

TEST_F(ReaderFuzz, ProjectFiles) {
    TSchemaCompareProject project;
    project.WriteFilePath(Dir.path());
    project.WriteProjectName(QStringLiteral("Fuzz"));
    project.WriteSourceType(QStringLiteral("TSQLConnection"));
    project.WriteTargetType(QStringLiteral("TSQLConnection"));
    // With saving switched on as well, the project file is written with a password set, so that
    // reading it back is part of what gets damaged.
    project.ReadSourceConnection()->WritePassword(QStringLiteral("s3cret"));
    project.ReadSourceConnection()->WriteSavePassword(true);
    project.CreateOptions();
    ASSERT_TRUE(project.SaveProject()) << project.ProcessError.toStdString();
    Fuzz(QStringLiteral("Fuzz.wkf"), [&] {
        std::unique_ptr<TBaseProject> loaded;
        // A new pointer for each copy, so nothing loaded from one copy reaches the next.
        const TItemStatus status = OpenProjectFile(Path("Fuzz.wkf"), ptSchemaCompare, loaded);
        // Damage may yield a loaded project or a failed load; any other status is wrong.
        EXPECT_TRUE(status == psNone || status == psLoadFailed) << int(status);
    });
}

TEST_F(ReaderFuzz, SystemSettings) {
    const QString folder = IncludeTrailingPathDelimiter(Dir.path());
    TSystemSettings settings;
    settings.WriteProjectFolder(folder);
    settings.WriteHTTP_Password(QStringLiteral("proxy secret"));
    settings.MySQLSettings()->UseExternalDLL = true;
    ASSERT_TRUE(settings.Save());
    // The name comes from the settings object, so the test damages the very file that Load reads.
    Fuzz(settings.SystemSettingsFilename(), [&] {
        // The result of Load is not looked at, since either outcome is allowed; Fuzz checks the
        // exception type and the folder.
        TSystemSettings read;
        read.WriteProjectFolder(folder);
        read.Load();
    });
}

TEST_F(ReaderFuzz, FilterImport) {
    TFilterList list;
    TFilterItem* item = list.Add();
    // One item with a regular expression and one with a plain list of names, so damage can hit
    // both kinds.
    item->FilterOperator = foRegEx;
    item->Value = QStringLiteral("^x\\d");
    list.Add()->Value = QStringLiteral("dbo,hr");
    ASSERT_TRUE(list.ExportList(Path("DCF_Fuzz.xml")));
    Fuzz(QStringLiteral("DCF_Fuzz.xml"), [&] {
        // Imports into an empty list each time, so items from earlier copies cannot pile up.
        TFilterList into;
        into.ImportList(Path("DCF_Fuzz.xml"));
    });
}

TEST_F(ReaderFuzz, OptionFiles) {
    auto saved = std::make_unique<TOptions>();
    saved->SetExternalFolder(Dir.path());
    saved->WriteOptionsType(otSSComp);
    saved->LoadOptions()->SetCommandTimeout(120);
    ASSERT_TRUE(saved->SaveExternalDefaults());
    const QString name = TOptions::GlobalFileName(otSSComp);
    Fuzz(name, [&] {
        // The defaults are cached globally, so the cache is dropped before each copy; otherwise a
        // later load could be answered from an earlier one and never read the damaged file. The
        // classes are registered again after that and before the load.
        FreeGlobalOptionsCache();
        RegisterOptionClasses();
        TOptions read;
        // The folder and the type together choose the file, so both are set before loading, to the
        // same values as when it was saved.
        read.SetExternalFolder(Dir.path());
        read.WriteOptionsType(otSSComp);
        read.LoadExternalDefaults();
    });
}

} // namespace
