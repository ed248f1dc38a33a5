// The photo tool bar offscreen over a real document store: a graphic-file
// layer whose objects in hand the test sets, a server client double for
// "MgrDoc", and a photo program written by the test (a shell script that
// puts photos into the photo folder and then waits to be ended). The clock
// is pinned an hour back and the pauses move it on, so nothing waits for
// real except the program's own start.
#include "../store/LinksWorld.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/DbActionTable.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/ProgramStart.h"
#include "kernel/controls/SystemRoutines.h"
#include "kernel/documents/browsers/TbMgrDoc.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/gui/MapGUI.h"
#include "support/ShownMessages.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>

#include <ostream>
#include <unistd.h>

namespace tbmgrdoctest {

namespace {

using namespace karbo::test;
using namespace karbo::test::store;

// Answers for the application in the two ways a test can forbid the command: Permitted takes away
// the right to edit documents, Refusal turns down the single action with a text.
class TPhotoApp : public IGrfAppInterface
{
public:
    bool Permitted = true;
    QString Refusal;
    // Permitted affects dbaDocumentsEdit only; any other action is allowed.
    bool GetActionPermited(TDBAction Action) override { return Action == dbaDocumentsEdit ? Permitted : true; }
    bool AcceptAction(TDBAction, QString& LogText) override
    {
        // Written in both outcomes, so an accepted action leaves the text empty.
        LogText = Refusal;
        return Refusal.isEmpty();
    }
};

class TPhotoLayer : public ILayerGRF
{
public:
    std::shared_ptr<TPhotoApp> App = std::make_shared<TPhotoApp>();
    // The count and the first object both come from this list. A list holding one default TGrfIdt
    // therefore counts as one object whose identifier is empty, which the "noObject" check relies
    // on.
    QList<TGrfIdt> Work;
    bool Active = true;
    QString Table = u("MAPA");
    QString Database = TStoreWorld::Db;
    int WorkCount() override { return int(Work.size()); }
    TGrfIdt WorkFirstIdt() override { return Work.isEmpty() ? TGrfIdt() : Work.first(); }
    bool IsActiveFile() override { return Active; }
    QString WorkDatabaseName() override { return Database; }
    QString WorkTableName() override { return Table; }
    QString WorkPassword() override { return QString(); }
    IGrfAppInterfacePtr GetApp() override { return App; }
};

class TPhotoLayers : public ILayerMgr
{
public:
    std::shared_ptr<TPhotoLayer> Grf;
    // With Grf unset both getters return null, which is how a test gets a layer manager without
    // the graphic layer.
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltGrf ? Grf : nullptr; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
};

class TDocActions : public TMapActionModule
{
public:
    TDocActions()
    {
        setObjectName(u("DocActions"));
        // Registered under the name by which the tool bar test later looks the command up, and
        // with a shortcut, so that the test can see that the key stays with this command.
        AddAction(DbActionName(dbaDocumentsEdit), u("Editace dokumentace"), TShortCut(0x6000 | 'O'));
    }
};

// A small JPEG of its own content.
QByteArray Jpeg(int Seed)
{
    QImage image(16, 12, QImage::Format_RGB32);
    // The seed only changes the red part, so files from different seeds differ: 1 gives 40, 2
    // gives 80. The remainder keeps larger seeds within a colour's range, as with 7, where 280
    // becomes 24.
    image.fill(QColor(Seed * 40 % 256, 90, 200));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return data;
}

void WriteFile(const QString& Path, const QByteArray& Data, const QDateTime& Modified = QDateTime())
{
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Data);
    f.close();
    // The time is set in a second opening, after the data has been written and closed, because a
    // later write would move it to the present again. ReadWrite is used since WriteOnly would
    // empty the file. Without a valid date the file keeps the real time of writing.
    if (Modified.isValid()) {
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(Modified, QFileDevice::FileModificationTime));
    }
}

// Fixture that builds the photo tool bar in a main form with its store, layer, clock and photo
// program, all in working order. A test changes one thing, runs A_NewPhotoExecute() and then looks
// at the links, the photo folder and the shown messages.
class TbMgrDocTest : public ::testing::Test
{
protected:
    TbMgrDocTest()
    {
        World.Ida->SetDefaultSession(TStoreWorld::Applic);
        Layers->Grf = Layer;
        Map->SetLayers(Layers);
        Map->SetGUI(Gui);
        Gui->RegisterActionModule(new TDocActions());
        Bar = TMapToolBar::Create<TTbMgrDoc>(Main.get());
        Bar->SetProperties();
        Layer->Work = {A};
        // The run starts at a whole second an hour ago; the program writes
        // its photos now, well after it.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // Dropping the milliseconds puts the start on a whole second: 10 000 789 becomes 10 000
        // 000 before the hour, 3 600 000, is taken off. Start.addMSecs(400) is thus surely within
        // the same second.
        Start = QDateTime::fromMSecsSinceEpoch(now - now % 1000 - 3600 * 1000);
        Clock = std::make_shared<TFixedClock>(Start);
        FClockScope = std::make_unique<TScopedClock>(Clock);
        // A pause moves the pinned clock by its full length but takes only a fraction of a
        // millisecond, so waits measured by the clock end quickly. The lambda holds this and must
        // be taken out again before the fixture goes.
        FPrevPause = SetPauseProc([this](int Ms) {
            Clock->Advance(Ms);
            // The program runs for real: give it the processor for a moment.
            QThread::usleep(200);
        });
        Photos = Dir.path() + u("/fotky");
        QDir().mkpath(Photos);
        Bar->FCfg.PhotosDir = Photos;
        // The photo folder must be set before this call, because Program() writes its path into
        // the script.
        Bar->FCfg.PhotosExe = Program(u("a.jpg b.jpg"));
    }
    ~TbMgrDocTest() override
    {
        // The order matters: the pause procedure that refers to this fixture goes first, then the
        // bar, which the fixture holds by plain pointer, is deleted while the GUI and the layers
        // are still attached to Map.
        SetPauseProc(FPrevPause);
        delete Bar;
        Map->SetGUI(nullptr);
        Map->SetLayers(nullptr);
    }
    // The photo program: copies the named photos of the stock folder into
    // the photo folder, notes its number and waits until it is ended.
    QString Program(const QString& Names)
    {
        // The photos are prepared in a folder of their own, and cp without options gives each copy
        // the present time. That makes them newer than the pinned start.
        const QString stock = Dir.path() + u("/sklad");
        QDir().mkpath(stock);
        int seed = 1;
        for (const QString& n : Names.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            WriteFile(stock + QLatin1Char('/') + n, Jpeg(seed++));
        // The path is the same on every call, so a second call replaces the script that the first
        // one made.
        const QString script = Dir.path() + u("/foto.sh");
        QFile f(script);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The shell writes its own number first, and exec then turns that very process into sleep,
        // so the number in the file is that of the process to be ended. The names stand unquoted
        // so that the shell splits them; with none the loop runs zero times. The arguments are
        // filled in by one call, so a percent sign in a path is not replaced again.
        f.write(QStringLiteral("#!/bin/sh\necho $$ > '%1/pid'\nfor n in %2; do cp '%3/'\"$n\" '%4/'; done\nexec sleep 600\n")
                    .arg(Dir.path(), Names, stock, Photos)
                    .toUtf8());
        f.close();
        // Without the execute bit the script could not be started as a program.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return script;
    }
    IDocumentLinkFilePtr Links() { return World.Links(u("MAPA_Doc")); }
    // The captions (file names without extension) of the pictures linked to
    // the object, sorted.
    QStringList Attached(const TGrfIdt& Idt)
    {
        QStringList names;
        // The link file is opened anew, so the result is what the run has really stored and not
        // what the bar holds in memory.
        const auto links = Links();
        for (const TDocumentObjectRec& r : links->ReadDocs(Idt, TDocumentTypesMask(1u << dtPicture), u("*")))
            names << r.Name;
        names.sort();
        return names;
    }
    QStringList InFolder() const
    {
        // Sorted by name, so the tests can compare with a fixed list.
        return QDir(Photos).entryList(QDir::Files, QDir::Name);
    }
    uint32_t ProgramPid() const
    {
        QFile f(Dir.path() + u("/pid"));
        // Zero stands for a program that never ran, as the script writes the file before anything
        // else. The line end left by echo is trimmed before the number is read.
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toUInt() : 0;
    }

    TLinksWorld World;
    QTemporaryDir Dir;
    QString Photos;
    std::shared_ptr<TPhotoLayers> Layers = std::make_shared<TPhotoLayers>();
    std::shared_ptr<TPhotoLayer> Layer = std::make_shared<TPhotoLayer>();
    // Declared before Gui, which gets a plain pointer to it, so the form outlives the GUI.
    std::unique_ptr<TMapMainForm> Main = std::make_unique<TMapMainForm>();
    std::shared_ptr<TMapGUI> Gui = std::make_shared<TMapGUI>(Main.get());
    TTbMgrDoc* Bar = nullptr;
    QDateTime Start;
    std::shared_ptr<TFixedClock> Clock;
    TShownMessages Shown;
    const TGrfIdt A = Obj(1), B = Obj(2);

private:
    // Stands after Clock, so the pinned clock is taken off before the fixture lets go of the clock
    // itself.
    std::unique_ptr<TScopedClock> FClockScope;
    TPauseProc FPrevPause;
};

// --- IsMgrDocEnabled ------------------------------------------------------

struct TEnabledCase
{
    // One value of the server variable "MgrDoc", with or without a graphic layer, and whether the
    // photo bar is then enabled.
    const char* Name;
    const char* Value;
    bool Layer;
    bool Enabled;
};
void PrintTo(const TEnabledCase& c, std::ostream* os) { *os << c.Name; }

class MgrDocEnabled : public ::testing::TestWithParam<TEnabledCase>
{
};

TEST_P(MgrDocEnabled, FollowsTheVariableAndTheLayer)
{
    const TEnabledCase& c = GetParam();
    // This test needs no tool bar, so it sets up only a store world with its server double and
    // leaves the large fixture aside.
    TStoreWorld world;
    world.Asc->AppVars.insert(u("MgrDoc"), u(c.Value));
    auto layers = std::make_shared<TPhotoLayers>();
    if (c.Layer)
        layers->Grf = std::make_shared<TPhotoLayer>();
    // The manager is set in both cases; the one without a layer merely returns null for it.
    Map->SetLayers(layers);
    EXPECT_EQ(IsMgrDocEnabled(), c.Enabled);
    // Map outlives the test, so the layers made here must not stay in it for the next one.
    Map->SetLayers(nullptr);
}

// The value counts in any mixture of case, while "false" and an empty text both switch the bar
// off. The last case shows that the variable alone is not enough without the layer.
INSTANTIATE_TEST_SUITE_P(Cases, MgrDocEnabled,
                         ::testing::Values(TEnabledCase{"lower", "true", true, true},
                                           TEnabledCase{"upper", "TRUE", true, true},
                                           TEnabledCase{"mixed", "True", true, true},
                                           TEnabledCase{"false", "false", true, false},
                                           TEnabledCase{"empty", "", true, false},
                                           TEnabledCase{"noLayer", "true", false, false}),
                         [](const auto& i) { return std::string(i.param.Name); });

// --- state of the command ---------------------------------------------------

TEST_F(TbMgrDocTest, CommandNeedsAnActiveFileOneObjectAndNoProcess)
{
    // The right is taken over in RefreshRights and the changing state in UpdateControls, so the
    // test calls both here and again after it withdraws the right.
    Bar->RefreshRights(nullptr);
    Bar->UpdateControls();
    EXPECT_TRUE(Bar->A_NewPhoto->isEnabled());
    Layer->Work = {A, B};
    Bar->UpdateControls();
    EXPECT_FALSE(Bar->A_NewPhoto->isEnabled()) << "two objects";
    Layer->Work = {};
    Bar->UpdateControls();
    EXPECT_FALSE(Bar->A_NewPhoto->isEnabled()) << "no object";
    Layer->Work = {A};
    Layer->Active = false;
    Bar->UpdateControls();
    EXPECT_FALSE(Bar->A_NewPhoto->isEnabled()) << "no active file";
    Layer->Active = true;
    SetAppState(asProcess);
    Bar->UpdateControls();
    EXPECT_FALSE(Bar->A_NewPhoto->isEnabled()) << "a long process";
    // The state is cleared before the last check, so that the command is off there because of the
    // missing right and not because of the process.
    ResetAppState(asProcess);
    Layer->App->Permitted = false;
    Bar->RefreshRights(nullptr);
    Bar->UpdateControls();
    // Without the right the command is expected to vanish, not just to turn grey.
    EXPECT_FALSE(Bar->A_NewPhoto->isVisible());
    EXPECT_FALSE(Bar->A_NewPhoto->isEnabled());
}

TEST_F(TbMgrDocTest, PreviousItemStandsForTheLayersDocumentCommand)
{
    Bar->Activate();
    EXPECT_EQ(Bar->DocEditMnu->text(), u("Předchozí"));
    // Two Qt actions with the same key make it ambiguous and neither is triggered, so the
    // stand-alone item has to go without one.
    EXPECT_TRUE(Bar->DocEditMnu->shortcut().isEmpty());
    QAction* edit = Gui->GetActions()->Find(DbActionName(dbaDocumentsEdit));
    ASSERT_TRUE(edit);
    int runs = 0;
    // Counting the triggers of the layer's own action proves that the menu item passes the click
    // on and does so exactly once.
    QObject::connect(edit, &QAction::triggered, [&runs] { ++runs; });
    Bar->DocEditMnu->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(edit->shortcut().isEmpty()) << "the layer's own command keeps its key";
    EXPECT_EQ(Bar->ToolBar()->windowTitle(), u("Připojování fotek k objektu"));
    EXPECT_EQ(Bar->TBXSubmenuItem1->text(), u("Fotky"));
    EXPECT_EQ(Bar->DocNewMnu->text(), u("Nová"));
}

// --- settings ----------------------------------------------------------------

TEST_F(TbMgrDocTest, SettingsKeepTheirKeysAndDefaults)
{
    const IMapCfgStoragePtr empty = TMapCfgStorage::Create();
    Bar->LoadConfiguration(empty);
    // The fixture has already put its own folder and program into FCfg, so equality with a default
    // value also shows that loading from an empty storage overwrites what was there.
    EXPECT_EQ(Bar->FCfg, tMgrDocCfg());
    EXPECT_TRUE(Bar->FCfg.PhotosDel);
    EXPECT_EQ(Bar->FCfg.PhotosDelay, 2500);
    EXPECT_EQ(Bar->FCfg.AppDelay, 50);

    // The switch and the two delays differ from the defaults checked above (false, 4000 and 700
    // against true, 2500 and 50), so a field lost on the way would come back with its default and
    // be noticed.
    tMgrDocCfg set{u("/usr/bin/foto"), u("foto"), u("/tmp/fotky"), false, 4000, 700};
    Bar->FCfg = set;
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    cfg->BeginWrite();
    Bar->SaveConfiguration(cfg);
    // Unchecked only after the first save, so it is the second one, with the tool bar's own
    // section, that has to carry it.
    Bar->ShowCaptionsMnu->setChecked(false);
    Bar->SaveConfiguration(cfg, u("ToolBars\\Map\\TTbMgrDoc"));
    cfg->EndWrite(false);
    // Reads one entry by its literal section and key, which fixes the names in the storage; saving
    // and loading alone would also agree on a renamed key.
    EXPECT_EQ(cfg->ReadString(u("Layers\\GRF\\MgrDoc"), u("PhotosProcs"), QString()), u("foto"));
    // Both settings are turned back before loading, or a load that does nothing would pass.
    Bar->FCfg = tMgrDocCfg();
    Bar->ShowCaptionsMnu->setChecked(true);
    Bar->LoadConfiguration(cfg);
    Bar->LoadConfiguration(cfg, u("ToolBars\\Map\\TTbMgrDoc"));
    EXPECT_EQ(Bar->FCfg, set);
    EXPECT_FALSE(Bar->ShowCaptionsMnu->isChecked());
}

// --- the checks --------------------------------------------------------------

struct TCheckCase
{
    const char* Name;
    // What the case changes: "refuse", "noExe", "missingExe", "noDir",
    // "missingDir", "noObject", "badExe".
    const char* Change;
    // The whole text shown, except for "badExe", where the test adds the path of the program
    // behind it.
    const char* Message;
};
void PrintTo(const TCheckCase& c, std::ostream* os) { *os << c.Name; }

class MgrDocChecks : public TbMgrDocTest, public ::testing::WithParamInterface<TCheckCase>
{
};

TEST_P(MgrDocChecks, EndTheCommandWithTheirMessageAndStoreNothing)
{
    const TCheckCase& c = GetParam();
    // Each case spoils one part of a setup that would otherwise run through, so the message must
    // come from that one check.
    const std::string change = c.Change;
    if (change == "refuse")
        Layer->App->Refusal = u("Objekt je zamčen");
    else if (change == "noExe")
        Bar->FCfg.PhotosExe.clear();
    else if (change == "missingExe")
        Bar->FCfg.PhotosExe = Dir.path() + u("/chybi");
    else if (change == "noDir")
        Bar->FCfg.PhotosDir.clear();
    else if (change == "missingDir")
        Bar->FCfg.PhotosDir = Dir.path() + u("/nic");
    else if (change == "noObject")
        Layer->Work = {TGrfIdt()};
    else if (change == "badExe") {
        // A file that is no program cannot be started.
        const QString notProgram = Dir.path() + u("/text.txt");
        // The file exists, so it gets past the check for a missing program and fails only when it
        // is started, as it has no execute bit.
        WriteFile(notProgram, "text");
        Bar->FCfg.PhotosExe = notProgram;
    }
    Bar->A_NewPhotoExecute();
    // Comparing the whole list also demands that exactly one message is shown and that no later
    // step adds another.
    EXPECT_EQ(Shown.Texts, QStringList{u(c.Message) + (change == "badExe" ? Bar->FCfg.PhotosExe : QString())});
    EXPECT_TRUE(Attached(A).isEmpty());
    EXPECT_EQ(ProgramPid(), 0u) << "the program never ran";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MgrDocChecks,
    ::testing::Values(TCheckCase{"refused", "refuse", "Objekt je zamčen"},
                      TCheckCase{"noProgram", "noExe", "Není zadán program na pořizování fotodokumentace"},
                      TCheckCase{"missingProgram", "missingExe", "Program na pořizování fotodokumentace nebyl nalezen"},
                      TCheckCase{"noFolder", "noDir", "Není zadáno umístění nově pořízené fotodokumentace"},
                      TCheckCase{"missingFolder", "missingDir", "Zadané umístění pořízených fotografií není platné"},
                      TCheckCase{"noObject", "noObject", "Objekt není vybrán !"},
                      TCheckCase{"notStartable", "badExe", "Chyba při vykonávání programu: "}),
    [](const auto& i) { return std::string(i.param.Name); });

// --- runs ---------------------------------------------------------------------

TEST_F(TbMgrDocTest, RunStoresOnlyThePhotosTakenSinceTheStart)
{
    // Written before the command, and in its very first second: not new.
    WriteFile(Photos + u("/stara.jpg"), Jpeg(7), Start.addDays(-1));
    // This photo is 400 ms newer than the start and must still be left alone, so being later
    // within the starting second does not make a photo new.
    WriteFile(Photos + u("/soucasna.jpg"), Jpeg(8), Start.addMSecs(400));
    WriteFile(Photos + u("/popis.txt"), "text");
    Bar->A_NewPhotoExecute();
    // The captions come without the extension, so a.jpg is listed as a.
    EXPECT_EQ(Attached(A), QStringList({u("a"), u("b")}));
    EXPECT_EQ(Shown.Texts, QStringList{u("Počet připojených fotek: 2")});
    // Only the stored photos are deleted.
    EXPECT_EQ(InFolder(), QStringList({u("popis.txt"), u("soucasna.jpg"), u("stara.jpg")}));
    // A number other than zero proves that the program did run; otherwise the check that it is
    // gone would hold for nothing. A process that has ended but was not yet collected by its
    // parent still has its entry in /proc, so the check covers that too.
    const uint32_t pid = ProgramPid();
    ASSERT_NE(pid, 0u);
    EXPECT_FALSE(QFile::exists(u("/proc/%1").arg(pid))) << "the photo program was ended";
    // One undo block for the run.
    EXPECT_EQ(World.Changes->Steps, 1);
}

TEST_F(TbMgrDocTest, WithoutDeletingEveryPhotoStaysAndAnAttachedOneIsSkipped)
{
    // With the default setting the stored photos would be deleted, and the second run would have
    // nothing to skip.
    Bar->FCfg.PhotosDel = false;
    Bar->A_NewPhotoExecute();
    EXPECT_EQ(InFolder(), QStringList({u("a.jpg"), u("b.jpg")}));
    EXPECT_EQ(Attached(A), QStringList({u("a"), u("b")}));
    // The program would write the same photos again: the files stay as they
    // are, so the second run finds them attached with their name, size and
    // date, stores nothing and shows no count.
    Bar->FCfg.PhotosExe = Program(QString());
    Shown.Texts.clear();
    // Taken as a difference, because the first run has already been counted.
    const int before = World.Counting->Runs;
    Bar->A_NewPhotoExecute();
    EXPECT_EQ(Attached(A), QStringList({u("a"), u("b")}));
    EXPECT_TRUE(Shown.Texts.isEmpty()) << Shown.Texts.join(u("|")).toStdString();
    EXPECT_EQ(World.Counting->Runs, before + 1) << "the progress ran over the skipped photos";
}

TEST_F(TbMgrDocTest, PhotoNamedLikeADocumentOfTheFirstTopicIsRenamedOnDisk)
{
    Bar->FCfg.PhotosDel = false;
    const IDocumentSiteFilePtr store = World.Open(u("MAPA_Doc"));
    // Only the name matters here: the document is put into the store without a link to the object,
    // so the clash comes from the store and not from the object's own documents.
    TLinksWorld::AddDoc(store, u("a.jpg"), dtPicture);
    store->Close();
    Bar->A_NewPhotoExecute();
    const QStringList files = InFolder();
    // ASSERT guards the indexing of both files below.
    ASSERT_EQ(files.size(), 2) << files.join(u(",")).toStdString();
    // The clashing file gets four digits between its name and its extension, as in a0123.jpg,
    // while b.jpg, which clashes with nothing, keeps its name.
    EXPECT_TRUE(QRegularExpression(u("^a\\d{4}\\.jpg$")).match(files[0]).hasMatch()) << files[0].toStdString();
    EXPECT_EQ(files[1], u("b.jpg"));
    // The document has to carry the new name of the file, so the caption expected is derived from
    // what is found on the disk.
    EXPECT_EQ(Attached(A), QStringList({QFileInfo(files[0]).completeBaseName(), u("b")}));
}

TEST_F(TbMgrDocTest, FolderWithoutNewPicturesStoresNothing)
{
    Bar->FCfg.PhotosExe = Program(QString());
    // Five seconds before the start, so the folder does hold a picture, but none that is new. The
    // run must end without even a count being shown.
    WriteFile(Photos + u("/stara.jpg"), Jpeg(3), Start.addSecs(-5));
    Bar->A_NewPhotoExecute();
    EXPECT_TRUE(Attached(A).isEmpty());
    EXPECT_TRUE(Shown.Texts.isEmpty());
    EXPECT_TRUE(Bar->Fotos.contains(QString())) << "the old photo's entry is emptied, not removed";
}

TEST_F(TbMgrDocTest, LinkFileThatCannotBeOpenedStoresNothing)
{
    // A database the session does not know.
    Layer->Database = u("Nezname");
    Bar->A_NewPhotoExecute();
    ASSERT_EQ(Shown.Texts.size(), 1);
    EXPECT_TRUE(Shown.Texts[0].contains(u("dokumentace (link)"))) << Shown.Texts[0].toStdString();
    // The failure comes before any step is counted, so no empty undo step is left behind.
    EXPECT_EQ(World.Changes->Steps, 0);
}

// --- the process layer ----------------------------------------------------------

TEST(ProgramStart, ProgramFilesProcessOfOurUserIsEndedAndNoOther)
{
    QTemporaryDir dir;
    // A program of its own file: a copy of the system's sleep.
    const QString program = dir.path() + u("/fotoaparat");
    // The copy gives the process an executable path of its own. Both processes run the same code
    // with the same argument, so only the path can tell them apart.
    ASSERT_TRUE(QFile::copy(u("/bin/sleep"), program));
    QProcess own;
    own.start(program, {u("600")});
    ASSERT_TRUE(own.waitForStarted());
    QProcess other;
    other.start(u("/bin/sleep"), {u("600")});
    ASSERT_TRUE(other.waitForStarted());
    const QList<uint32_t> ids = GetProgramProcessIds(program);
    // The list must hold the one id and not that of the other sleep.
    EXPECT_EQ(ids, QList<uint32_t>{uint32_t(own.processId())});
    // The id belongs to a living process of the same user, so it is the comparison of the
    // executable that has to refuse it.
    EXPECT_FALSE(TerminateProgramProcess(uint32_t(other.processId()), program)) << "another executable";
    EXPECT_TRUE(TerminateProgramProcess(uint32_t(own.processId()), program));
    // The process was started by this test, so waiting here also collects it and confirms that it
    // ended well before its 600 seconds.
    EXPECT_TRUE(own.waitForFinished(5000));
    EXPECT_EQ(other.state(), QProcess::Running);
    // Nothing else would stop this one early, so it is killed and waited for before the directory
    // goes.
    other.kill();
    other.waitForFinished();
    EXPECT_TRUE(GetProgramProcessIds(dir.path() + u("/chybi")).isEmpty());
}

TEST(ProgramStart, ProcessIsIdleOnlyWhenItSleepsWithoutChildren)
{
    QTemporaryDir root;
    // Builds a small copy of the /proc layout, one folder per process with its stat line, so that
    // states and parents can be set at will without real processes.
    const auto stat = [&root](int Pid, const char* Line) {
        QDir().mkpath(root.path() + u("/%1").arg(Pid));
        QFile f(root.path() + u("/%1/stat").arg(Pid));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Line);
    };
    // The name in brackets holds a blank and brackets itself, so the fields can only be counted
    // from the last closing bracket: there follow the state S and the parent 1. Cutting at the
    // first one would read a bracket as the state.
    stat(10, "10 (foto (1)) S 1 10 10");
    EXPECT_TRUE(IsProcessIdle(10, root.path()));
    // Its fourth field names 10 as the parent, so process 10 is no longer idle although its own
    // line has not changed.
    stat(11, "11 (cp) Z 10 10 10");
    EXPECT_FALSE(IsProcessIdle(10, root.path())) << "a child not yet collected";
    // The parent is 1 and there are no children, so the state R alone decides.
    stat(12, "12 (sh) R 1 12 12");
    EXPECT_FALSE(IsProcessIdle(12, root.path())) << "running";
    // There is no folder for 99, and a process that cannot be read counts as not idle.
    EXPECT_FALSE(IsProcessIdle(99, root.path())) << "no such process";
}

} // namespace

} // namespace tbmgrdoctest
