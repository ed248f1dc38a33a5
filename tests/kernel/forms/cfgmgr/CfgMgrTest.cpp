// The configuration manager on a real configuration table of the embedded
// engine, reached as the program reaches it through the thread's registry,
// with the stand-in application server (its message bus between clients)
// and the stand-in system administration. The services it hands the
// configuration to are doubles that record their calls.
#include "kernel/base/Messages.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/CfgUniFrm.h"
#include "kernel/forms/cfgdb/MapCfgFile.h"
#include "kernel/forms/cfgmgr/CfgMgr.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"
#include "support/StoreFile.h"
#include "support/StandInGrfCache.h"
#include "support/StandInWorld.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace cfgmgrtest {

namespace {

// The fixture's world and the connection of a Peer both use this name, so the second program in a
// test appears on the server as another running copy of the same application.
const QString AppName = QStringLiteral("Karbolinex");
// Name of the database that SetUp starts, RunSql queries, one test deletes and another puts
// triggers into. The same word also occurs as a column of the table Config, as the UPDATE in the
// damaged-record test shows.
const QString CfgDb = QStringLiteral("CfgData");
const QString Env = QStringLiteral("Environment");

// The lines "Section|Key=Value" of a storage, in order.
QStringList CfgStorageLines(const IMapCfgStoragePtr& Cfg)
{
    // Lines keep the index order of the storage, and the page tests compare whole lists, so order
    // counts. The expected lists there run alphabetically by key, for instance AngleFormat,
    // ControlSize, CoordFormat.
    QStringList lines;
    for (int i = 0; i < Cfg->GetCount(); ++i)
        lines << Cfg->GetItems(i);
    return lines;
}

// ---- doubles that record -------------------------------------------------------------

// The calls of all doubles of one test, in order.
QStringList* Calls = nullptr;
// The doubles get no reference to the fixture. They reach its list through the global pointer,
// which SetUp sets and TearDown clears, so that calls from different services land in one sequence
// whose order a test can compare.
void Record(const QString& Text)
{
    // The pointer is null before SetUp and after TearDown. A double that is still called then
    // drops its line instead of writing into the list of a finished test.
    if (Calls)
        *Calls << Text;
}

// A service's configuration calls: each load records what the stored
// configuration holds under its section's key "Probe", each save writes its
// name there, so that a test sees the storage travel both ways.
template <class Base>
class Recorder : public Base
{
public:
    // The name is more than a label in the recorded lines: SaveConfiguration also appends it to
    // the key it writes. Two recorders that are handed the same section therefore need different
    // names.
    explicit Recorder(QString Name) : FName(std::move(Name)) {}
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override
    {
        // A section without the key yields "-", so a test can tell a missing value from an empty
        // one. With Paint|Probe=kept stored, the recorder named paint writes "load paint Paint
        // kept".
        Record(QStringLiteral("load %1 %2 %3").arg(FName, Section, Cfg->ReadString(Section, QStringLiteral("Probe"), QStringLiteral("-"))));
    }
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override
    {
        Record(QStringLiteral("save %1 %2").arg(FName, Section));
        // Saving writes another key than loading reads: the recorder named snap reads "Probe" but
        // writes "Probesnap". A test can thus see that the new value arrived and that the old
        // "Probe" is gone. The suffix also keeps dbtools and main apart, which share the section
        // Environment.
        Cfg->WriteString(Section, QStringLiteral("Probe") + FName, FName);
    }
    // The call is only noted and adds no page to the registrar, so a page found in a RecReg was
    // not put there by one of these doubles.
    void RegisterConfiguration(const ICfgRegPtr&, const QString& Section, const QString& Description) override
    {
        Record(QStringLiteral("reg %1 %2 %3").arg(FName, Section, Description));
    }

protected:
    QString FName;
};

// Besides the ordinary configuration this service has a part in the desktop storage. Its load
// reads the section CodeBook from that storage, which proves that the manager passed the desktop
// storage here and not the configuration proper.
class RecDbTools : public Recorder<IDbToolsMgr>
{
public:
    using Recorder::Recorder;
    void LoadCodeBookDesktop(const IMapCfgStoragePtr& Dyn) override
    {
        Record(QStringLiteral("load codebook desktop ") + Dyn->ReadString(QStringLiteral("CodeBook"), QStringLiteral("Probe"), QStringLiteral("-")));
    }
    // Nothing is written into the storage, so after a save the line in the list is the sole trace
    // of this call.
    void SaveCodeBookDesktop(const IMapCfgStoragePtr&) override { Record(QStringLiteral("save codebook desktop")); }
};
class RecOMD : public Recorder<IMapOMD>
{
public:
    using Recorder::Recorder;
    // Recorded because a reload message must end with this refresh, after the services have
    // loaded. AReloadMessageReadsTheConfigurationWithoutTheDesktop checks the place of this line
    // in the sequence.
    void RefreshCfg() override { Record(QStringLiteral("refresh omd")); }
};
// The configuration calls of this interface carry no section, so the Recorder template does not
// fit. The double uses the fixed section Layers and the same key pattern, reading "Probe" and
// writing "Probelayers".
class RecLayers : public ILayerMgr
{
public:
    // Whatever layer type is asked for, the answer is null. The double serves for configuration
    // calls alone and has no layers to offer.
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return nullptr; }
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg) override
    {
        Record(QStringLiteral("load layers ") + Cfg->ReadString(QStringLiteral("Layers"), QStringLiteral("Probe"), QStringLiteral("-")));
    }
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg) override
    {
        Record(QStringLiteral("save layers"));
        Cfg->WriteString(QStringLiteral("Layers"), QStringLiteral("Probelayers"), QStringLiteral("layers"));
    }
    void RegisterConfiguration(const ICfgRegPtr&) override { Record(QStringLiteral("reg layers")); }
};
// This double leaves the storage untouched and notes just the section it was given. Its lines
// therefore end after the section, as in "load archive Environment\Archive", with no probe value
// behind it.
class RecArchive : public TStandInArchiveMgr
{
public:
    void LoadConfiguration(const IMapCfgStoragePtr&, const QString& Section) override
    {
        Record(QStringLiteral("load archive ") + Section);
    }
    void SaveConfiguration(const IMapCfgStoragePtr&, const QString& Section) override
    {
        Record(QStringLiteral("save archive ") + Section);
    }
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>&, const QString& Section,
                               const QString& Description) override
    {
        Record(QStringLiteral("reg archive %1 %2").arg(Section, Description));
    }
};
// Works like the archive double, without reading or writing the storage. Its place in the
// sequences differs by phase: first when loading, third when saving, fourth when registering.
class RecCache : public TStandInGrfCache
{
public:
    void LoadConfiguration(const IMapCfgStoragePtr&, const QString& Section) override
    {
        Record(QStringLiteral("load cache ") + Section);
    }
    void SaveConfiguration(const IMapCfgStoragePtr&, const QString& Section) override
    {
        Record(QStringLiteral("save cache ") + Section);
    }
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>&, const QString& Section,
                               const QString& Description) override
    {
        Record(QStringLiteral("reg cache %1 %2").arg(Section, Description));
    }
};
// A recorder with a real window behind it. The manager changes the state of that window when it
// discards the desktop, and a test can read the state back from Window.
class RecMainForm : public Recorder<IMapMainForm>
{
public:
    RecMainForm() : Recorder(QStringLiteral("main")) {}
    // The window is a member, and GetForm and Control hand out its address. It belongs to this
    // object, so a caller must not delete it or keep the pointer longer than the double lives.
    QMainWindow Window;
    QMainWindow* GetForm() override { return &Window; }
    QWidget* Control() override { return &Window; }
};
class RecGUI : public IMapGUI
{
public:
    // The main form lives inside the GUI double. The fixture's Gui pointer keeps both alive, which
    // lets a test look at Gui->Main.Window after a load.
    RecMainForm Main;
    void RefreshCfg() override { Record(QStringLiteral("refresh gui")); }
    IMapMainForm* GetMainForm() override { return &Main; }
    void LoadDesktop(const IMapCfgStoragePtr& Dyn) override
    {
        // The recorded value tells which desktop arrived: "load desktop old" would mean the stored
        // one, while "load desktop -" means that the storage was already emptied when the GUI got
        // it.
        Record(QStringLiteral("load desktop ") + Dyn->ReadString(QStringLiteral("Docks"), QStringLiteral("Top"), QStringLiteral("-")));
    }
    void SaveDesktop(const IMapCfgStoragePtr& Dyn) override
    {
        Record(QStringLiteral("save desktop"));
        // The value goes into the storage in memory whether or not the manager then writes that
        // storage to the table. With saving of the desktop off the two differ: memory holds
        // "saved" while the record still holds "stored".
        Dyn->WriteString(QStringLiteral("Docks"), QStringLiteral("Top"), QStringLiteral("saved"));
    }
    void LoadCfgToolBars(const IMapCfgStoragePtr&) override { Record(QStringLiteral("load photo bar")); }
    void SaveCfgToolBars(const IMapCfgStoragePtr&) override { Record(QStringLiteral("save photo bar")); }
    void RegisterCfgToolBars(const ICfgRegPtr&) override { Record(QStringLiteral("reg photo bar")); }
};

// The registrations of pages, kept as given.
class RecReg : public ICfgReg
{
public:
    TRegisterFrames Frames;
    // Hands out a copy, so later registrations or a Clear do not show in a list fetched earlier.
    // The tests read the member Frames directly instead.
    TRegisterFrames GetRegFrames() const override { return Frames; }
    IMapCfgStoragePtr GetCfg() const override { return nullptr; }
    void Clear() override { Frames.clear(); }
    using ICfgReg::RegisterFrame;
    // Overrides the one overload that carries the full set of arguments. The using declaration
    // above keeps the other overloads of the base visible, which this declaration would otherwise
    // hide by C++ name lookup.
    void RegisterFrame(const QString& Section, const QString& Description, const TOnActivateCfgFrame& OnActivate,
                       TCfgFrameType FrameType, const QString& Caption) override
    {
        // The fields of the record stand in another order than the parameters: the caption comes
        // third and the callback last. With brace initialisation a wrong order of the three
        // strings would compile without complaint.
        Frames.append({Section, Description, Caption, FrameType, OnActivate});
    }
};

class RecRights : public IRightsReg
{
public:
    QStringList Lines;
    using IRightsReg::RegisterRight;
    // Flattens a registration to one comparable line. Name and description arrive as path parts
    // and are joined by backslashes, and the groups follow as a number, as in "Settings\Cfg\Edit |
    // Nastavení\Konfigurace\Editace | 1".
    void RegisterRight(const QStringList& Name, TSystemGroup Groups, const QStringList& Description) override
    {
        Lines << QStringLiteral("%1 | %2 | %3")
                     .arg(Name.join(QLatin1Char('\\')), Description.join(QLatin1Char('\\')))
                     .arg(int(Groups));
    }
};

// ---- the fixture ---------------------------------------------------------------------

// Another program connected to the same server, logged in as a user, that
// records the reload messages it receives.
struct Peer
{
    Peer(const TStandInServerPtr& Server, const QString& Login)
        : Ida(std::make_shared<TidaManager>()), Asc(std::make_shared<TStandInAsc>(Ida, Server))
    {
        QString error;
        // The non-fatal EXPECT form is needed here, since the ASSERT macros of GoogleTest leave
        // the function with a return statement that a constructor cannot contain. After a failure
        // the constructor therefore runs on.
        EXPECT_TRUE(ConnectStandInAsc(*Asc, AppName, error)) << error.toStdString();
        uint32_t id = 0;
        TMsgType type;
        QString msg;
        bool change = false;
        EXPECT_TRUE(Asc->Login(Login, QStringLiteral("pwd"), QString(), id, type, msg, change));
        // The handler captures this, so a Peer must stay where it was built and may not be copied
        // or moved while connected. A message from sender 7 with the data "0" is kept as "7:0".
        Asc->SetReceiveMessage(mtUpdateCfg,
                               [this](uint32_t Sender, const QString& Data) { Received << QStringLiteral("%1:%2").arg(Sender).arg(Data); });
    }
    // The connection is closed in the destructor body, before the members go. Received is
    // destroyed first among them, and the message handler writes into it, so the closing cannot be
    // left to the destruction of Asc.
    ~Peer() { Asc->Disconnect(); }
    std::shared_ptr<TidaManager> Ida;
    std::shared_ptr<TStandInAsc> Asc;
    QStringList Received;
};

// Each test gets a fresh world with its own table, three known users, user 7 logged in, and a
// manager that has neither loaded nor been activated. The services that take configuration are not
// installed here; a test that wants them calls FillServices.
class CfgMgrTest : public testing::Test, protected karbo::test::TStandInWorld<>
{
protected:
    CfgMgrTest() : TStandInWorld(AppName, CfgDb) {}

    void SetUp() override
    {
        // Set before the world starts, so that any double called from here on already has a list
        // to write to.
        Calls = &calls;
        ASSERT_TRUE(Start({CfgDb}));
        ASSERT_TRUE(ServerLogIn({7, 8, 9}, 7));
        ASSERT_TRUE(LogIn({{7, QStringLiteral("user7")}, {8, QStringLiteral("user8")}, {9, QStringLiteral("user9")}}, 7));
        Install();
        // Created last, when the server, the logins and the registry entries are in place. If one
        // of the assertions above fails, GoogleTest skips the test body but still runs TearDown,
        // which then finds a null Mgr.
        Mgr = std::make_shared<TCfgMgr>();
    }

    void TearDown() override
    {
        // The manager goes before the world it works on is stopped. Its OnLoad, OnSave and
        // OnRegister callbacks go with it, and those may refer to local variables of a test that
        // has already ended.
        Mgr.reset();
        Stop();
        Calls = nullptr;
        // The dialog callback is static and would outlive the manager. Tests install lambdas that
        // capture their locals by reference, so leaving one in place would let a later test call
        // into variables that no longer exist.
        TCfgMgr::SetDialogExecute(nullptr);
    }

    // Every service of the lists, each a recording double.
    void FillServices()
    {
        // Kept in the fixture as well as in the registry, so that a test can examine the main
        // window. The tests for missing services rely on this function not being called by SetUp.
        Gui = std::make_shared<RecGUI>();
        Map->SetGUI(Gui);
        Map->SetLayers(std::make_shared<RecLayers>());
        Map->SetPaint(std::make_shared<Recorder<IPaintMgr>>(QStringLiteral("paint")));
        Map->SetIdent(std::make_shared<Recorder<IIdentMgr>>(QStringLiteral("ident")));
        Map->SetDbTools(std::make_shared<RecDbTools>(QStringLiteral("dbtools")));
        Map->SetArchive(std::make_shared<RecArchive>());
        Map->SetGRFCache(std::make_shared<RecCache>());
        Map->SetLocalization(std::make_shared<Recorder<ILocalizationMgr>>(QStringLiteral("localization")));
        Map->SetViewControl(std::make_shared<Recorder<IViewControlMgr>>(QStringLiteral("view")));
        Map->SetPrint(std::make_shared<Recorder<IPrintMgr>>(QStringLiteral("print")));
        Map->SetSnap(std::make_shared<Recorder<ISnapMgr>>(QStringLiteral("snap")));
        Map->SetSound(std::make_shared<Recorder<ISoundMgr>>(QStringLiteral("sound")));
        Map->SetOMD(std::make_shared<RecOMD>(QStringLiteral("omd")));
    }

    // Opens the table for every call instead of asking the manager. What a test stores or reads
    // back through it therefore does not depend on the settings the manager holds in memory.
    IMapCfgFilePtr File()
    {
        IMapCfgFilePtr file;
        TMapCfgFile::Open(false, file);
        return file;
    }
    // Stores the record of a user: Cfg lines and Dyn lines as
    // "Section|Key=Value"; an empty list of Dyn stores no desktop part.
    void Store(uint32_t User, const QStringList& CfgLines, const QStringList& DynLines = {})
    {
        const auto storage = [](const QStringList& Lines) {
            auto s = TMapCfgStorage::Create();
            for (const QString& line : Lines) {
                // The first bar and the first equals sign split the line, so a value may itself
                // contain either character. For "Paint|Probe=kept" bar is 5 and eq is 11: the
                // section is left(5), the key is mid(6, 5) = "Probe" and the value is mid(12) =
                // "kept". A line needs both separators.
                const qsizetype bar = line.indexOf(QLatin1Char('|')), eq = line.indexOf(QLatin1Char('='));
                s->WriteString(line.left(bar), line.mid(bar + 1, eq - bar - 1), line.mid(eq + 1));
            }
            return s;
        };
        // A failing ASSERT returns from this helper only. The calling test is marked as failed but
        // continues with its next statement.
        ASSERT_TRUE(File()->Write(User, storage(CfgLines), DynLines.isEmpty() ? nullptr : storage(DynLines)));
    }
    // The stored value of a key, or "absent".
    QString StoredCfg(uint32_t User, const QString& Section, const QString& Key)
    {
        auto cfg = TMapCfgStorage::Create();
        // Null in place of the desktop storage asks for the configuration part alone; StoredDyn
        // does the reverse. EXPECT is used because this function returns a value, which the ASSERT
        // macros do not allow.
        EXPECT_TRUE(File()->Read(User, cfg, nullptr));
        return cfg->ReadString(Section, Key, QStringLiteral("absent"));
    }
    QString StoredDyn(uint32_t User, const QString& Section, const QString& Key)
    {
        auto dyn = TMapCfgStorage::Create();
        EXPECT_TRUE(File()->Read(User, nullptr, dyn));
        return dyn->ReadString(Section, Key, QStringLiteral("absent"));
    }
    // Goes straight to the engine, past the storage classes, so a test can put bytes into a record
    // that those classes would not produce.
    void RunSql(const QString& Sql)
    {
        const IidaQueryPtr q = Ida->ExecQuery(QStringLiteral("applic"), CfgDb, QString(), Sql, 0);
        ASSERT_TRUE(q) << Ida->GetLastErrorText().toStdString();
    }
    static void DeliverMessages()
    {
        // The stand-in server queues every message for its client's event loop.
        QCoreApplication::processEvents();
        // A second pass gives a turn to events that were posted while the handlers of the first
        // pass were running.
        QCoreApplication::processEvents();
    }

    std::shared_ptr<TCfgMgr> Mgr;
    std::shared_ptr<RecGUI> Gui;
    // The global Calls points at this list from SetUp to TearDown. As the last member it is
    // destroyed first, so the pointer has to be cleared before the fixture goes.
    QStringList calls;
};

// ---- loading and saving -------------------------------------------------------------------

TEST_F(CfgMgrTest, AUserWithoutARecordStartsWithTheDefaults)
{
    // Another user's record is not this user's.
    Store(9, {QStringLiteral("Environment|JpegQuality=20"), QStringLiteral("Environment|ControlSize=150")});
    // User 7 is the active user, so nothing is found and the values 20 and 150 stored above for
    // user 9 must not show up below.
    Mgr->LoadConfiguration(true);
    EXPECT_EQ(Mgr->GetJpegQuality(), 85);
    EXPECT_EQ(Mgr->GetControlSize(), 100);
    EXPECT_EQ(Mgr->GetAngleFormat(), afDeg);
    EXPECT_EQ(Mgr->GetCoordFormat(), cfJTSKmm);
    EXPECT_TRUE(Mgr->GetDesktopSave());
    EXPECT_FALSE(Mgr->GetDesktopDeleteOnce());
    const TDocumentCfg doc = Mgr->GetDocument();
    EXPECT_EQ(doc.MaxDocumentSize, 5000u);
    EXPECT_EQ(doc.MaxPictureSize, 1024u);
    EXPECT_EQ(doc.VideoPlugin, vpWindowsMediaPlayer);
    EXPECT_TRUE(doc.VideoAutoStart);
    EXPECT_TRUE(doc.UseInternalFLVPlayer);
    EXPECT_FALSE(doc.NewDocumentDlg);
    EXPECT_EQ(doc.LoadOverwrite, gcsRequest);
    EXPECT_EQ(doc.LoadResize, gcsRequest) << "photos are reduced only when the user says so";
    EXPECT_EQ(doc.LoadAllowDuplicity, gcsInsertAll);
    EXPECT_EQ(doc.LoadDeleteSource, gcsSkipAll);
    EXPECT_EQ(doc.SaveOverwrite, gcsRequest);
    EXPECT_EQ(doc.ModifyPictures, gcsOverwriteAll);
    EXPECT_EQ(doc.PasteOverwrite, gcsRequest);
    EXPECT_EQ(doc.PasteCopy, gcsOverwriteAll);
    EXPECT_EQ(doc.PasteLink, gcsRequest);
    // The positions follow the rows of the page for the automatic preview: index 0 is the key
    // None, 1 is Picture, and 11 is Audio. A change in the order of that page or of the array must
    // be made in both places.
    EXPECT_EQ(doc.AutoPreview,
              (std::array<bool, 12>{false, true, false, false, true, false, true, false, true, true, true, true}));
}

TEST_F(CfgMgrTest, StoredSettingsAreReadAndWrittenBack)
{
    // Choices are stored as numbers counted from 0, so AngleFormat=2 is the third format,
    // gradians. MaxDocumentSize=0 is a real setting, "without limit" by the hint on its page, and
    // must not be replaced by the default of 5000.
    Store(7, {QStringLiteral("Environment|AngleFormat=2"), QStringLiteral("Environment|CoordFormat=5"),
              QStringLiteral("Environment|JpegQuality=40"), QStringLiteral("Environment|ControlSize=130"),
              QStringLiteral("Environment\\Documents|MaxDocumentSize=0"),
              QStringLiteral("Environment\\Documents|VideoPlugin=2"),
              QStringLiteral("Environment\\Documents\\Collisions|SaveOverwrite=3"),
              QStringLiteral("Environment\\Documents\\AutoPreview|None=True"),
              QStringLiteral("Environment\\Documents\\AutoPreview|Audio=False")});
    Mgr->LoadConfiguration(true);
    EXPECT_EQ(Mgr->GetAngleFormat(), afGrad);
    EXPECT_EQ(Mgr->GetCoordFormat(), cfWGSmin);
    EXPECT_EQ(Mgr->GetJpegQuality(), 40);
    EXPECT_EQ(Mgr->GetControlSize(), 130);
    // Starts from the built-in defaults and changes just the five fields stored above. Comparing
    // the whole structure also shows when a load disturbs a field that was not in the record.
    TDocumentCfg expected;
    expected.MaxDocumentSize = 0;
    expected.VideoPlugin = vpQuickTimePlayer;
    expected.SaveOverwrite = gcsInsertAll;
    expected.AutoPreview[0] = true;
    expected.AutoPreview[11] = false;
    EXPECT_EQ(Mgr->GetDocument(), expected);

    // A save stores every key as it was read, the control size as a byte.
    Mgr->SetJpegQuality(250);
    // The setter limits the value in the same way as a load does: 250 becomes 100 at once, so the
    // getter and the saved record agree.
    EXPECT_EQ(Mgr->GetJpegQuality(), 100);
    Mgr->SaveConfiguration(false);
    EXPECT_EQ(StoredCfg(7, Env, QStringLiteral("AngleFormat")), QStringLiteral("2"));
    EXPECT_EQ(StoredCfg(7, Env, QStringLiteral("CoordFormat")), QStringLiteral("5"));
    EXPECT_EQ(StoredCfg(7, Env, QStringLiteral("JpegQuality")), QStringLiteral("100"));
    EXPECT_EQ(StoredCfg(7, Env, QStringLiteral("ControlSize")), QStringLiteral("130"));
    // This key was not in the record that the test stored. A save writes the settings in force,
    // defaults included, with truth values as the words True and False; MaxPictureSize below
    // appears for the same reason.
    EXPECT_EQ(StoredCfg(7, Env, QStringLiteral("Save")), QStringLiteral("True"));
    EXPECT_EQ(StoredCfg(7, QStringLiteral("Environment\\Documents"), QStringLiteral("MaxPictureSize")),
              QStringLiteral("1024"));
    EXPECT_EQ(StoredCfg(7, QStringLiteral("Environment\\Documents\\Collisions"), QStringLiteral("SaveOverwrite")),
              QStringLiteral("3"));
    EXPECT_EQ(StoredCfg(7, QStringLiteral("Environment\\Documents\\AutoPreview"), QStringLiteral("Audio")),
              QStringLiteral("False"));
    // A second manager has nothing in memory, so equality here proves that the whole document
    // structure survived the way through the table.
    auto fresh = std::make_shared<TCfgMgr>();
    fresh->LoadConfiguration(false);
    EXPECT_EQ(fresh->GetDocument(), expected);
}

// What the user sets up is stored as it changes, not only at the logout
// that a crash, a kill or a lost connection never reaches; a login still
// running is waited for, and an inactive manager stores nothing.
TEST_F(CfgMgrTest, AChangeOfTheConfigurationIsStoredShortlyAfterWithoutALogout)
{
    Store(7, {QStringLiteral("Environment|JpegQuality=20")});
    // Held in a variable because the very same object has to be put back later. It is installed
    // before Activate, and the test expects storing to pause while another GUI stands in the
    // registry.
    const IMapGUIPtr own = std::make_shared<RecGUI>();
    Map->SetGUI(own);
    Mgr->Activate();
    Mgr->LoadConfiguration(true);
    Mgr->SetJpegQuality(33);
    ConfigurationChanged();
    // No event loop has run since the change was announced, so the record still holds the value
    // from the start. The values 20, 33, 44, 50 and 55 are all different, which tells the
    // individual saves apart.
    EXPECT_EQ(StoredCfg(7, Env, QStringLiteral("JpegQuality")), QStringLiteral("20")) << "not at once";
    // The wait processes events, which the delayed save needs in order to run. The test assumes
    // that the delay of the manager is shorter than this second.
    QTest::qWait(1000);
    EXPECT_EQ(StoredCfg(7, Env, QStringLiteral("JpegQuality")), QStringLiteral("33"));

    SetAppState(asStarting);
    Mgr->SetJpegQuality(44);
    ConfigurationChanged();
    QTest::qWait(1000);
    EXPECT_EQ(StoredCfg(7, Env, QStringLiteral("JpegQuality")), QStringLiteral("33")) << "the login runs";
    // The change is not announced a second time. The earlier announcement must stay pending while
    // the starting state is set and lead to a save once it is cleared.
    ResetAppState(asStarting);
    QTest::qWait(1000);
    EXPECT_EQ(StoredCfg(7, Env, QStringLiteral("JpegQuality")), QStringLiteral("44")) << "once it has ended";

    // The definition editor stands its own world in for the program's
    // while it is open: the program's settings are stored once it closes.
    Map->SetGUI(std::make_shared<RecGUI>());
    Mgr->SetJpegQuality(50);
    ConfigurationChanged();
    QTest::qWait(1000);
    EXPECT_EQ(StoredCfg(7, Env, QStringLiteral("JpegQuality")), QStringLiteral("44")) << "the editor is open";
    // As with the login, the pending change is stored without a new announcement as soon as the
    // first GUI is back in the registry.
    Map->SetGUI(own);
    QTest::qWait(1000);
    EXPECT_EQ(StoredCfg(7, Env, QStringLiteral("JpegQuality")), QStringLiteral("50")) << "once it has closed";

    Mgr->Deactivate();
    Mgr->SetJpegQuality(55);
    ConfigurationChanged();
    QTest::qWait(1000);
    // The setter still accepts 55 after Deactivate, but the announcement no longer leads to a
    // save, so the record stays at 50.
    EXPECT_EQ(StoredCfg(7, Env, QStringLiteral("JpegQuality")), QStringLiteral("50"));
}

// The flag asks for a single reset of the desktop. It acts during a load that includes the
// desktop: the desktop storage is emptied, the window maximised, the empty desktop written to the
// table, and the flag cleared in memory.
TEST_F(CfgMgrTest, DeleteOnceEmptiesTheStoredDesktopAtTheNextLogin)
{
    FillServices();
    Store(7, {QStringLiteral("Environment|DeleteOnce=True"), QStringLiteral("Paint|Probe=kept")},
          {QStringLiteral("Docks|Top=old")});
    Mgr->LoadConfiguration(true);
    EXPECT_EQ(Mgr->GetDyn()->GetCount(), 0);
    EXPECT_FALSE(Mgr->GetDesktopDeleteOnce());
    EXPECT_TRUE(Gui->Main.Window.windowState() & Qt::WindowMaximized);
    // The GUI loads the emptied desktop; the configuration proper is read.
    EXPECT_TRUE(calls.contains(QStringLiteral("load desktop -")));
    EXPECT_TRUE(calls.contains(QStringLiteral("load paint Paint kept")));
    // Stored at once: the desktop is empty, the configuration proper untouched.
    EXPECT_EQ(StoredDyn(7, QStringLiteral("Docks"), QStringLiteral("Top")), QStringLiteral("absent"));
    // At this point memory and record differ. The load wrote the desktop part alone, so the stored
    // flag remains True until a full save, and a login before such a save would empty the desktop
    // once more.
    EXPECT_EQ(StoredCfg(7, Env, QStringLiteral("DeleteOnce")), QStringLiteral("True"));
    // The next save stores the flag cleared.
    Mgr->SaveConfiguration(true);
    EXPECT_EQ(StoredCfg(7, Env, QStringLiteral("DeleteOnce")), QStringLiteral("False"));
}

// A load without the desktop has nothing to reset. The flag is read and kept for later, the window
// keeps its state and the stored desktop survives.
TEST_F(CfgMgrTest, DeleteOnceWaitsForALoadWithTheDesktop)
{
    FillServices();
    Store(7, {QStringLiteral("Environment|DeleteOnce=True")}, {QStringLiteral("Docks|Top=old")});
    Mgr->LoadConfiguration(false);
    EXPECT_TRUE(Mgr->GetDesktopDeleteOnce());
    EXPECT_FALSE(Gui->Main.Window.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(StoredDyn(7, QStringLiteral("Docks"), QStringLiteral("Top")), QStringLiteral("old"));
}

TEST_F(CfgMgrTest, WithSaveOffLogoutKeepsTheStoredDesktop)
{
    FillServices();
    Store(7, {QStringLiteral("Environment|Save=False")}, {QStringLiteral("Docks|Top=stored")});
    Mgr->LoadConfiguration(true);
    // The setting governs writing only: the stored desktop is still loaded and handed to the GUI,
    // as the next line checks.
    EXPECT_FALSE(Mgr->GetDesktopSave());
    EXPECT_TRUE(calls.contains(QStringLiteral("load desktop stored")));
    // The GUI puts its desktop into the storage; the record keeps the old one.
    Mgr->SaveConfiguration(true);
    EXPECT_EQ(Mgr->GetDyn()->ReadString(QStringLiteral("Docks"), QStringLiteral("Top"), QString()),
              QStringLiteral("saved"));
    EXPECT_EQ(StoredDyn(7, QStringLiteral("Docks"), QStringLiteral("Top")), QStringLiteral("stored"));
    EXPECT_EQ(StoredCfg(7, Env, QStringLiteral("Save")), QStringLiteral("False"));
    // With Save on, the desktop goes into the record.
    Mgr->SetDesktopSave(true);
    Mgr->SaveConfiguration(true);
    EXPECT_EQ(StoredDyn(7, QStringLiteral("Docks"), QStringLiteral("Top")), QStringLiteral("saved"));
}

TEST_F(CfgMgrTest, ALoadOrSaveWithoutTheDesktopLeavesItAlone)
{
    FillServices();
    Store(7, {QStringLiteral("Environment|ControlSize=120")}, {QStringLiteral("Docks|Top=stored")});
    // A marker placed in the desktop storage in memory. A load that touched the desktop would
    // replace or drop it, and the stored Docks entry would appear in its place.
    Mgr->GetDyn()->WriteString(QStringLiteral("Mine"), QStringLiteral("A"), QStringLiteral("1"));
    Mgr->LoadConfiguration(false);
    EXPECT_EQ(Mgr->GetControlSize(), 120);
    EXPECT_EQ(CfgStorageLines(Mgr->GetDyn()), QStringList{QStringLiteral("Mine|A=1")});
    // The word matches the lines of the GUI as well as those of the code book, so one filter
    // covers both users of the desktop storage.
    EXPECT_FALSE(calls.filter(QStringLiteral("desktop")).size());
    Mgr->SaveConfiguration(false);
    EXPECT_FALSE(calls.filter(QStringLiteral("desktop")).size());
    EXPECT_EQ(StoredDyn(7, QStringLiteral("Docks"), QStringLiteral("Top")), QStringLiteral("stored"));
}

// Three fixed sequences are compared as complete lists, one for each phase, and they differ from
// one another. A service added to the manager, or moved in one phase, must be changed in the
// matching list here.
TEST_F(CfgMgrTest, ServicesLoadSaveAndRegisterInTheirOrder)
{
    FillServices();
    QStringList app;
    // The application's own callbacks go into a separate list, so their position relative to the
    // services is not checked. The lambdas hold references to locals, which is valid because the
    // manager calls them only within this test.
    Mgr->SetOnLoad([&](const IMapCfgStoragePtr& Cfg, const QString& S) {
        app << QStringLiteral("load %1 %2").arg(S, Cfg->ReadString(S, QStringLiteral("Probe"), QStringLiteral("-")));
    });
    Mgr->SetOnSave([&](const IMapCfgStoragePtr& Cfg, const QString& S) {
        app << QStringLiteral("save ") + S;
        // Unlike the doubles, the application writes the same key that it reads. Its "Probe" is
        // therefore still there after the save, while the one under Modes\Snap is gone.
        Cfg->WriteString(S, QStringLiteral("Probe"), QStringLiteral("app"));
    });
    Mgr->SetOnRegister([&](const ICfgRegPtr&, const QString& S, const QString& D) { app << QStringLiteral("reg %1 %2").arg(S, D); });
    // Each section gets a value of its own. If the manager handed a service the wrong section, the
    // recorded line would show a foreign value or "-".
    Store(7,
          {QStringLiteral("App|Probe=app"), QStringLiteral("Layers|Probe=layers"), QStringLiteral("Paint|Probe=paint"),
           QStringLiteral("Modes\\ViewControl|Probe=view"), QStringLiteral("Modes\\Ident|Probe=ident"),
           QStringLiteral("Modes\\Localization|Probe=localization"), QStringLiteral("Environment|Probe=env"),
           QStringLiteral("Modes\\Print|Probe=print"), QStringLiteral("Environment\\Sound|Probe=sound"),
           QStringLiteral("Modes\\Snap|Probe=snap"), QStringLiteral("Modes|Probe=omd")},
          {QStringLiteral("Docks|Top=stored"), QStringLiteral("CodeBook|Probe=books")});

    Mgr->LoadConfiguration(true);
    EXPECT_EQ(calls, (QStringList{
                         QStringLiteral("load cache Environment\\GrfCache"),
                         QStringLiteral("load layers layers"),
                         QStringLiteral("load view Modes\\ViewControl view"),
                         QStringLiteral("load paint Paint paint"),
                         QStringLiteral("load ident Modes\\Ident ident"),
                         QStringLiteral("load localization Modes\\Localization localization"),
                         QStringLiteral("load dbtools Environment env"),
                         QStringLiteral("load archive Environment\\Archive"),
                         QStringLiteral("load main Environment env"),
                         QStringLiteral("load print Modes\\Print print"),
                         QStringLiteral("load sound Environment\\Sound sound"),
                         QStringLiteral("load snap Modes\\Snap snap"),
                         QStringLiteral("load omd Modes omd"),
                         QStringLiteral("load photo bar"),
                         QStringLiteral("load desktop stored"),
                         QStringLiteral("load codebook desktop books"),
                     }));

    // Emptied between the phases so that the next comparison starts with the first call of the
    // save. The list app is not cleared and gathers one line from each of the three phases.
    calls.clear();
    Mgr->SaveConfiguration(true);
    EXPECT_EQ(calls, (QStringList{
                         QStringLiteral("save layers"),
                         QStringLiteral("save paint Paint"),
                         QStringLiteral("save cache Environment\\GrfCache"),
                         QStringLiteral("save localization Modes\\Localization"),
                         QStringLiteral("save ident Modes\\Ident"),
                         QStringLiteral("save view Modes\\ViewControl"),
                         QStringLiteral("save dbtools Environment"),
                         QStringLiteral("save archive Environment\\Archive"),
                         QStringLiteral("save main Environment"),
                         QStringLiteral("save print Modes\\Print"),
                         QStringLiteral("save sound Environment\\Sound"),
                         QStringLiteral("save snap Modes\\Snap"),
                         QStringLiteral("save omd Modes"),
                         QStringLiteral("save photo bar"),
                         QStringLiteral("save desktop"),
                         QStringLiteral("save codebook desktop"),
                     }));
    // What they wrote is what is stored; the configuration is rebuilt, so
    // the probes read at loading are gone.
    EXPECT_EQ(StoredCfg(7, QStringLiteral("Modes\\Snap"), QStringLiteral("Probesnap")), QStringLiteral("snap"));
    EXPECT_EQ(StoredCfg(7, QStringLiteral("Layers"), QStringLiteral("Probelayers")), QStringLiteral("layers"));
    EXPECT_EQ(StoredCfg(7, QStringLiteral("Modes\\Snap"), QStringLiteral("Probe")), QStringLiteral("absent"));
    EXPECT_EQ(StoredCfg(7, QStringLiteral("App"), QStringLiteral("Probe")), QStringLiteral("app"));
    // The database tools and the main form both save under Environment. This key shows that the
    // later of two services sharing a section gets its value into the record.
    EXPECT_EQ(StoredCfg(7, Env, QStringLiteral("Probemain")), QStringLiteral("main"));

    calls.clear();
    auto reg = std::make_shared<RecReg>();
    Mgr->RegisterConfiguration(reg);
    EXPECT_EQ(calls, (QStringList{
                         QStringLiteral("reg layers"),
                         QStringLiteral("reg paint Paint Kreslení"),
                         QStringLiteral("reg localization Modes\\Localization Režimy\\Vyhledání"),
                         QStringLiteral("reg cache Environment\\GrfCache Prostředí\\Vyrovnávací paměť"),
                         QStringLiteral("reg dbtools Environment Prostředí"),
                         QStringLiteral("reg archive Environment\\Archive Prostředí\\Krok zpět"),
                         QStringLiteral("reg view Modes\\ViewControl Režimy\\Ovládání pohledu"),
                         QStringLiteral("reg ident Modes\\Ident Režimy\\Identifikace"),
                         QStringLiteral("reg main Environment Prostředí"),
                         QStringLiteral("reg print Modes\\Print Režimy\\Tisk"),
                         QStringLiteral("reg sound Environment\\Sound Prostředí\\Zvuky"),
                         QStringLiteral("reg snap Modes\\Snap Režimy\\Příchyt"),
                         QStringLiteral("reg omd Modes Režimy"),
                         QStringLiteral("reg photo bar"),
                     }));
    EXPECT_EQ(app, (QStringList{QStringLiteral("load App app"), QStringLiteral("save App"),
                                QStringLiteral("reg App Aplikace")}));
}

// Without FillServices the registry has no recording service to offer. Loading, saving and
// registering must still run to their end and handle the settings that the manager keeps itself.
TEST_F(CfgMgrTest, MissingServicesAreSkipped)
{
    Store(7, {QStringLiteral("Environment|ControlSize=70")});
    Mgr->LoadConfiguration(true);
    EXPECT_EQ(Mgr->GetControlSize(), 70);
    Mgr->SaveConfiguration(true);
    auto reg = std::make_shared<RecReg>();
    Mgr->RegisterConfiguration(reg);
    EXPECT_TRUE(calls.isEmpty());
    // These four pages come from the manager itself and do not depend on any service. CfgMgrPages
    // goes through them by their index.
    EXPECT_EQ(reg->Frames.size(), 4);
    EXPECT_EQ(StoredCfg(7, Env, QStringLiteral("ControlSize")), QStringLiteral("70"));
}

TEST_F(CfgMgrTest, NobodyLoggedInNeverTouchesTheDefaultRecord)
{
    // The default ("standard") record is user 0's: a manager without a
    // logged-in user neither takes it as its own nor overwrites it.
    Store(0, {QStringLiteral("Environment|ControlSize=150")});
    // User 0 stands for nobody logged in. The record stored above would be found if the manager
    // simply used that number as a key.
    ASSERT_TRUE(SysAdmin->SetActiveUser(0));
    karbo::test::LogCapture log;
    Mgr->LoadConfiguration(true);
    EXPECT_EQ(Mgr->GetControlSize(), 100);
    Mgr->SaveConfiguration(true);
    EXPECT_EQ(StoredCfg(0, Env, QStringLiteral("ControlSize")), QStringLiteral("150"));
    // One warning covers the load and the save together, so the second refusal must not add
    // another line to the log.
    EXPECT_EQ(log.Lines(mtWrn).filter(QStringLiteral("TCfgMgr")).size(), 1) << log.Lines(mtWrn).join(QLatin1Char('\n')).toStdString();
}

// ---- stored values that are not trusted ----------------------------------------------------

struct StoredCase
{
    const char* Name;
    const char* Line; // "Section|Key=Value"
    // Turns the setting under test into text, which lets one table of cases cover numbers, choices
    // and truth values with a single string comparison.
    std::function<QString(TCfgMgr&)> Read;
    const char* Expected;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name in its
// messages instead of the raw bytes of the structure.
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.Name; }

class CfgMgrStored : public CfgMgrTest, public testing::WithParamInterface<StoredCase>
{
};

TEST_P(CfgMgrStored, ReadsWithinRange)
{
    const StoredCase& c = GetParam();
    Store(7, {QString::fromUtf8(c.Line)});
    // The desktop is left out, since the cases concern stored settings only.
    Mgr->LoadConfiguration(false);
    EXPECT_EQ(c.Read(*Mgr), QString::fromUtf8(c.Expected));
}

// These small readers fit the Read field of a case. QString::number turns even a byte-sized value
// or an enumerator into digits, so 200 is compared as "200" and not as a character.
QString ControlSize(TCfgMgr& M) { return QString::number(M.GetControlSize()); }
QString Coord(TCfgMgr& M) { return QString::number(M.GetCoordFormat()); }
QString Angle(TCfgMgr& M) { return QString::number(M.GetAngleFormat()); }
QString Jpeg(TCfgMgr& M) { return QString::number(M.GetJpegQuality()); }
QString Video(TCfgMgr& M) { return QString::number(M.GetDocument().VideoPlugin); }
QString MaxDoc(TCfgMgr& M) { return QString::number(M.GetDocument().MaxDocumentSize); }
QString Modify(TCfgMgr& M) { return QString::number(M.GetDocument().ModifyPictures); }
QString LoadOverwrite(TCfgMgr& M) { return QString::number(M.GetDocument().LoadOverwrite); }
QString PasteLink(TCfgMgr& M) { return QString::number(M.GetDocument().PasteLink); }
QString Save(TCfgMgr& M) { return M.GetDesktopSave() ? QStringLiteral("true") : QStringLiteral("false"); }

// Two rules show in the numbers. Sizes and qualities move to the nearest bound: 300 becomes 200,
// 10 becomes 50, -4 becomes 0. Choices outside their range, and text where a number or truth value
// belongs, fall back to the default: CoordFormat 9 gives 0, ModifyPictures 2 gives 1, "big" gives
// 100. CoordFormat 265 covers a value whose low byte is 9, itself out of range.
INSTANTIATE_TEST_SUITE_P(
    Cases, CfgMgrStored,
    testing::Values(
        // A byte would come back from 300 as 44 after the next save.
        StoredCase{"ControlSize300", "Environment|ControlSize=300", ControlSize, "200"},
        StoredCase{"ControlSize10", "Environment|ControlSize=10", ControlSize, "50"},
        StoredCase{"ControlSizeText", "Environment|ControlSize=big", ControlSize, "100"},
        StoredCase{"CoordFormat9", "Environment|CoordFormat=9", Coord, "0"},
        StoredCase{"CoordFormat265", "Environment|CoordFormat=265", Coord, "0"},
        StoredCase{"CoordFormatLast", "Environment|CoordFormat=6", Coord, "6"},
        StoredCase{"AngleFormat3", "Environment|AngleFormat=3", Angle, "0"},
        StoredCase{"JpegQuality200", "Environment|JpegQuality=200", Jpeg, "100"},
        StoredCase{"JpegQualityNegative", "Environment|JpegQuality=-4", Jpeg, "0"},
        StoredCase{"VideoPlugin3", "Environment\\Documents|VideoPlugin=3", Video, "0"},
        StoredCase{"MaxDocumentText", "Environment\\Documents|MaxDocumentSize=lots", MaxDoc, "5000"},
        // Its page offers two answers although its type has three.
        StoredCase{"ModifyPictures2", "Environment\\Documents\\Collisions|ModifyPictures=2", Modify, "1"},
        StoredCase{"LoadOverwriteLast", "Environment\\Documents\\Collisions|LoadOverwrite=3", LoadOverwrite, "3"},
        StoredCase{"PasteLinkNegative", "Environment\\Documents\\Collisions|PasteLink=-1", PasteLink, "0"},
        StoredCase{"SaveText", "Environment|Save=yes", Save, "true"}));

TEST_F(CfgMgrTest, ADamagedRecordLoadsEmptyWithOneLogLine)
{
    // The record is first stored in a proper form, because the UPDATE that follows needs an
    // existing row and because the desktop part must remain readable.
    Store(7, {QStringLiteral("Environment|ControlSize=150")}, {QStringLiteral("Docks|Top=stored")});
    // Bytes that no storage writes: a NUL and lines outside any section.
    RunSql(QStringLiteral("UPDATE \"Config\" SET \"CfgData\" = X'0001FF41424302' WHERE \"UserId\" = 7"));
    karbo::test::LogCapture log;
    Mgr->LoadConfiguration(true);
    // The default, not the stored 150: a part that cannot be read counts as empty and the load
    // goes on without an exception.
    EXPECT_EQ(Mgr->GetControlSize(), 100);
    // The desktop blob was sound and is read.
    EXPECT_EQ(Mgr->GetDyn()->ReadString(QStringLiteral("Docks"), QStringLiteral("Top"), QString()),
              QStringLiteral("stored"));
    const QStringList errors = log.Lines(mtErr);
    // Fatal on purpose, because the next line reads the first element.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("CfgData"))) << errors[0].toStdString();
}

// ---- failures ---------------------------------------------------------------------------

TEST_F(CfgMgrTest, AMissingTableFailsTheLoadWithTheMessage)
{
    // The configuration database is gone: the table can be neither opened
    // nor created.
    ASSERT_TRUE(Ida->GetSession(QStringLiteral("applic"))->DatabaseDelete(CfgDb));
    // Caught by hand rather than with EXPECT_THROW, because the text of the exception is checked
    // too. FAIL marks the test when the load returns normally.
    try {
        Mgr->LoadConfiguration(true);
        FAIL() << "no error";
    } catch (const EMsg& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Chyba při otevření souboru konfigurace"));
    }
    // Saving shows the table's own message and ends.
    TShownMessages shown;
    // Loading and saving report differently: a load throws to its caller, whereas a save shows a
    // message and returns, so no exception is expected here.
    Mgr->SaveConfiguration(true);
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_TRUE(shown.Texts[0].contains(QStringLiteral("Config"))) << shown.Texts[0].toStdString();
}

TEST_F(CfgMgrTest, WithoutTheServerTheLoadFailsTheSameWay)
{
    // Removing the server client from the registry is enough to make the load fail, even though
    // the table itself is still there.
    Map->SetAsc(nullptr);
    EXPECT_THROW(Mgr->LoadConfiguration(true), EMsg);
}

TEST_F(CfgMgrTest, AFailedWriteIsShownWithTheTablesError)
{
    Store(7, {QStringLiteral("Environment|ControlSize=150")});
    // Loaded while the table still accepts writes. The triggers that follow refuse inserts,
    // updates and deletes alike, so the save fails whichever statement it uses.
    Mgr->LoadConfiguration(false);
    // The store refuses the writes: a trigger made beside the engine, since
    // user SQL makes none.
    for (const char* event : {"INSERT", "UPDATE", "DELETE"})
        karbo::test::StoreFileExec(DatabaseDir(CfgDb), QStringLiteral("CREATE TRIGGER \"NoCfg%1\" BEFORE %1 ON \"Config\" "
                                                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                                           .arg(QLatin1String(event)));
    TShownMessages shown;
    Mgr->SaveConfiguration(true);
    // The failed save must produce one message that joins three parts: the manager's prefix, the
    // table's own error and a closing sentence about the settings stored before. The assertions
    // below check them in that order.
    ASSERT_EQ(shown.Texts.size(), 1);
    const QString prefix = QStringLiteral("Chyba při zápisu záznamu konfigurace ");
    EXPECT_TRUE(shown.Texts[0].startsWith(prefix)) << shown.Texts[0].toStdString();
    // The table's own text of the refused write follows.
    EXPECT_TRUE(shown.Texts[0].mid(prefix.size()).startsWith(QStringLiteral("chyba při zápisu záznamu")))
        << shown.Texts[0].toStdString();
    // And what the user keeps, which is what the store holds.
    EXPECT_TRUE(shown.Texts[0].endsWith(QStringLiteral("<br>Nastavení uložené dříve zůstává beze změny.")))
        << shown.Texts[0].toStdString();
    // Reading is not affected by the triggers, so this shows that the refused save left the
    // earlier record whole.
    EXPECT_EQ(StoredCfg(7, Env, QStringLiteral("ControlSize")), QStringLiteral("150"));
}

// ---- rights, the dialog and the reload message -------------------------------------------

TEST_F(CfgMgrTest, RightsAreRegisteredWithTheirCaptionsAndGroups)
{
    // The comparison covers the order of registration as well as the texts and the group number at
    // the end of each line.
    auto rights = std::make_shared<RecRights>();
    Mgr->RegisterRights(rights);
    EXPECT_EQ(rights->Lines, (QStringList{QStringLiteral("Settings\\Cfg\\SaveDefault | Nastavení\\Konfigurace\\Ulož standard | 2"),
                                          QStringLiteral("Settings\\Cfg\\Edit | Nastavení\\Konfigurace\\Editace | 1")}));
}

TEST_F(CfgMgrTest, EditCfgNeedsTheRight)
{
    int runs = 0;
    // The comma expression counts the run and then confirms the dialog. The counter is what proves
    // below that the dialog did not open without the right.
    TCfgMgr::SetDialogExecute([&](const TCardinalDynArray&, const QString&) { return ++runs, true; });
    TShownMessages shown;
    EXPECT_FALSE(Mgr->EditCfg(TCardinalDynArray{7, 9}, Env));
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("Nemáte oprávnění k editaci konfigurace")});
    // Registered, the right is the users' group's by default.
    Mgr->RegisterRights(SysAdmin->RightsReg());
    EXPECT_TRUE(Mgr->EditCfg(7, Env));
    EXPECT_EQ(runs, 1);
}

TEST_F(CfgMgrTest, EditingOtherUsersTellsTheirProgramsOnly)
{
    // Without this registration EditCfg would stop at its refusal and the dialog callback would
    // not run, as the previous test shows.
    Mgr->RegisterRights(SysAdmin->RightsReg());
    Peer user9(Server, QStringLiteral("user9"));
    Peer user8(Server, QStringLiteral("user8"));
    QStringList own;
    // Listens on the client of the editing program itself, to prove that the message is not sent
    // back there. The manager has not been activated in this test.
    Asc->SetReceiveMessage(mtUpdateCfg, [&](uint32_t Sender, const QString&) { own << QString::number(Sender); });
    TCardinalDynArray users;
    QString start;
    bool answer = false;
    // The callback reads answer by reference, so the same one first cancels and later confirms. It
    // also copies its arguments out, which shows that users and start page reach the dialog
    // unchanged.
    TCfgMgr::SetDialogExecute([&](const TCardinalDynArray& Users, const QString& StartFrame) {
        users = Users;
        start = StartFrame;
        return answer;
    });
    // Cancelled: nobody hears of it.
    EXPECT_FALSE(Mgr->EditCfg(TCardinalDynArray{7, 9}, QStringLiteral("Environment\\Documents")));
    // Events are processed after the cancelled dialog too. Otherwise a message sent by mistake
    // would still lie in the queue and the empty list would prove nothing.
    DeliverMessages();
    EXPECT_EQ(users, (TCardinalDynArray{7, 9}));
    EXPECT_EQ(start, QStringLiteral("Environment\\Documents"));
    EXPECT_TRUE(user9.Received.isEmpty());
    // Confirmed: user 9's program reloads; user 8 and the editor do not.
    answer = true;
    EXPECT_TRUE(Mgr->EditCfg(TCardinalDynArray{7, 9}, Env));
    DeliverMessages();
    // A single entry, from sender 7 with the data "0", also shows that the message was sent once
    // and not repeated.
    EXPECT_EQ(user9.Received, QStringList{QStringLiteral("7:0")});
    EXPECT_TRUE(user8.Received.isEmpty());
    EXPECT_TRUE(own.isEmpty());
}

TEST_F(CfgMgrTest, AReloadMessageReadsTheConfigurationWithoutTheDesktop)
{
    FillServices();
    Mgr->Activate();
    // Activation publishes the ini object of the desktop storage in a global, and Deactivate sets
    // that global back to null. Code using it depends on the manager being active.
    EXPECT_EQ(DesktopIniFile, Mgr->GetDyn()->GetIniFileObject());
    Store(7, {QStringLiteral("Environment|ControlSize=150")}, {QStringLiteral("Docks|Top=other")});
    // Another program (user 9's) posts the message to this client.
    Peer user9(Server, QStringLiteral("user9"));
    user9.Asc->PostMessage(Asc->OwnCID(), mtUpdateCfg, QStringLiteral("0"));
    DeliverMessages();
    EXPECT_EQ(Mgr->GetControlSize(), 150);
    // Still empty although the record now holds Docks|Top=other, so the running program keeps its
    // own desktop when someone else edits its configuration.
    EXPECT_EQ(Mgr->GetDyn()->GetCount(), 0);
    EXPECT_TRUE(calls.filter(QStringLiteral("desktop")).isEmpty());
    // The registry's refresh reaches the GUI and the modes after the load.
    ASSERT_GE(calls.size(), 2);
    // Looks at the last two calls, which must be the refreshes. If they ran before the services
    // had loaded, the GUI and the modes would refresh from old settings.
    EXPECT_EQ(calls.mid(calls.size() - 2), (QStringList{QStringLiteral("refresh gui"), QStringLiteral("refresh omd")}));

    Mgr->Deactivate();
    EXPECT_EQ(DesktopIniFile, nullptr);
    Store(7, {QStringLiteral("Environment|ControlSize=60")});
    user9.Asc->PostMessage(Asc->OwnCID(), mtUpdateCfg, QStringLiteral("0"));
    DeliverMessages();
    // The message is posted again and 60 is in the record, but a deactivated manager no longer
    // reacts, so the value from the first reload remains.
    EXPECT_EQ(Mgr->GetControlSize(), 150);
}

// ---- the four pages -----------------------------------------------------------------------

// One item of a page as the user sees it: row, kind, width, caption, bounds
// and units or choices, and the hint.
QString DescribeItem(const TCfgUniFrm& Page, int Row)
{
    // The page numbers its controls in steps of two: row 3 has the caption CPT6, the editor ED6
    // and the units label LB6. A row lacking its caption or editor is described as "3 none".
    const auto* caption = qobject_cast<QLabel*>(Page.FindControl(QStringLiteral("CPT%1").arg(Row * 2)));
    QWidget* editor = Page.FindControl(QStringLiteral("ED%1").arg(Row * 2));
    if (!caption || !editor)
        return QStringLiteral("%1 none").arg(Row);
    QString text = QString::number(Row) + QLatin1Char(' ');
    if (auto* spin = dynamic_cast<TcrSpinEdit*>(editor)) {
        const auto* units = qobject_cast<QLabel*>(Page.FindControl(QStringLiteral("LB%1").arg(Row * 2)));
        // The limits pass through QString::arg as doubles, which prints six significant digits. A
        // maximum of 100000 therefore stays "100000", while 1000000 appears as "1e+06" in the
        // expected text of the Documents page.
        text += QStringLiteral("number %1 %2 %3..%4/%5 %6")
                    .arg(spin->width())
                    .arg(caption->text())
                    .arg(spin->MinValue().toDouble())
                    .arg(spin->MaxValue().toDouble())
                    .arg(spin->Increment())
                    .arg(units ? units->text() : QStringLiteral("?"));
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        text += QStringLiteral("list %1 %2 [%3]").arg(combo->width()).arg(caption->text(), items.join(QLatin1Char('|')));
    } else if (qobject_cast<QCheckBox*>(editor)) {
        text += QStringLiteral("check ") + caption->text();
    } else {
        // An editor of another kind gives a question mark instead of being skipped, so an
        // unexpected control makes the comparison fail visibly.
        text += QStringLiteral("? ") + caption->text();
    }
    // The hint follows after " ? " and is left out when empty, so the expected text of an item
    // without a hint ends with its caption, choices or units.
    if (!editor->toolTip().isEmpty())
        text += QStringLiteral(" ? ") + editor->toolTip();
    return text;
}

struct PageCase
{
    const char* Name;
    // Counts from 0 in the order in which the manager registers its pages. Putting a new page
    // between the existing ones shifts the numbers after it.
    int Index; // of the registration
    const char* Section;
    const char* Description;
    const char* Caption;
    QStringList Items;
    // Written in the order in which the storage lists its keys, alphabetically, which is not the
    // order of the items on the page.
    QStringList Defaults; // the lines a page at factory settings saves
};
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.Name; }

class CfgMgrPages : public CfgMgrTest, public testing::WithParamInterface<PageCase>
{
};

TEST_P(CfgMgrPages, ShowTheirItemsAndDefaults)
{
    const PageCase& c = GetParam();
    auto reg = std::make_shared<RecReg>();
    Mgr->RegisterConfiguration(reg);
    ASSERT_EQ(reg->Frames.size(), 4);
    const TRegisterFrame& r = reg->Frames[c.Index];
    EXPECT_EQ(r.Section, QString::fromUtf8(c.Section));
    EXPECT_EQ(r.Description, QString::fromUtf8(c.Description));
    EXPECT_EQ(r.Caption, QString::fromUtf8(c.Caption));
    EXPECT_EQ(r.FrameType, cftUni);

    QWidget dialog;
    // The page belongs to its parent widget in the manner of Qt and is deleted with it. The dialog
    // is declared after reg, so it goes first, while the registration that r refers to still
    // exists.
    auto* page = TxFrame::Create<TCfgUniFrm>(&dialog);
    page->SetSection(r.Section);
    page->SetCaption(r.Caption);
    page->SetOnActivate(r.OnActivate);
    // Section, caption and callback have to be set before this call, since the items examined next
    // are there only once the page has been activated with its registered callback.
    page->Activate();
    QStringList items;
    // Asks for one row more than expected. For a page of six items, row 6 must answer "6 none",
    // which catches an item added to the page without an entry here.
    for (int row = 0; row < c.Items.size() + 1; ++row)
        items << DescribeItem(*page, row);
    EXPECT_EQ(items, c.Items + QStringList{QStringLiteral("%1 none").arg(c.Items.size())});

    auto saved = TMapCfgStorage::Create();
    // An empty storage is passed, so no stored setting of a user can influence the values that the
    // page then saves.
    page->Default(TMapCfgStorage::Create());
    page->Select();
    page->Save(saved);
    EXPECT_EQ(CfgStorageLines(saved), c.Defaults);
    // What the page saves at factory settings, the manager reads as its
    // defaults.
    Store(7, CfgStorageLines(saved));
    Mgr->LoadConfiguration(false);
    // Only the keys of this one page are in the record. The settings of the other pages come from
    // the manager's built-in defaults, so the comparison holds for each of the four cases.
    EXPECT_EQ(Mgr->GetDocument(), TDocumentCfg());
    EXPECT_EQ(Mgr->GetJpegQuality(), 85);
    EXPECT_EQ(Mgr->GetControlSize(), 100);
    EXPECT_TRUE(Mgr->GetDesktopSave());
}

// The common first sentence of the hints in rows 0 to 4 of the Collisions page. Rows 5 to 9
// describe other situations and spell out their own.
const QString UsedOnAdd = QStringLiteral("Použití: V obou seznamech dokumentace při přidávání nebo vkládání nového souboru.");

// A stored choice is its position in the list shown, counted from 0: LoadDeleteSource=2 means the
// third answer and LoadAllowDuplicity=3 the fourth. ModifyPictures has just two answers, 0 and 1,
// which is why the range test above treats 2 as invalid. The lambda at the end turns the case name
// into the test name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Pages, CfgMgrPages,
    testing::Values(
        PageCase{"Environment", 0, "Environment", "Prostředí", "Prostředí",
                 {QStringLiteral("0 check Ukládat nastavení pracovní plochy"),
                  QStringLiteral("1 check Při příštím spuštění vymazat nastavení pracovní plochy"),
                  QStringLiteral("2 list 100 Formát úhlů [ve stupních|v radiánech|v gradech]"),
                  QStringLiteral("3 list 160 Formát souřadnic [JTSK na milimetry|JTSK na centimetry|JTSK na "
                                 "decimetry|JTSK na metry|WGS84 ve stupních|WGS84 v minutách|WGS84 ve vteřinách]"),
                  QStringLiteral("4 number 100 Komprese formátu JPG 0..100/10 % ?     0 .. úsporný\n100 .. kvalitní"),
                  QStringLiteral("5 number 80 Velikost ovládacích prvků 50..200/10 %")},
                 {QStringLiteral("Environment|AngleFormat=0"), QStringLiteral("Environment|ControlSize=100"),
                  QStringLiteral("Environment|CoordFormat=0"), QStringLiteral("Environment|DeleteOnce=False"),
                  QStringLiteral("Environment|JpegQuality=85"), QStringLiteral("Environment|Save=True")}},
        PageCase{"Documents", 1, "Environment\\Documents", "Prostředí\\Dokumentace", "Dokumentace",
                 {QStringLiteral("0 number 80 Maximální velikost připojovaného dokumentu 0..1e+06/10 kB ? 0 - "
                                 "velikost bez omezení"),
                  QStringLiteral("1 number 80 Maximální velikost obrázku pro automatickou úpravu 0..100000/10 px ? "
                                 "0 - velikost bez omezení"),
                  QStringLiteral("2 list 180 Video plugin [Windows Media Player|RealPlayer|QuickTime Player]"),
                  QStringLiteral("3 check Automatické přehrávání video souborů"),
                  QStringLiteral("4 check Použít interní přehrávač videosouborů FLV")},
                 {QStringLiteral("Environment\\Documents|MaxDocumentSize=5000"),
                  QStringLiteral("Environment\\Documents|MaxPictureSize=1024"),
                  QStringLiteral("Environment\\Documents|UseInternalFLVPlayer=True"),
                  QStringLiteral("Environment\\Documents|VideoAutoStart=True"),
                  QStringLiteral("Environment\\Documents|VideoPlugin=0")}},
        PageCase{
            "Collisions", 2, "Environment\\Documents\\Collisions", "Prostředí\\Dokumentace\\Dotazy", "Dotazy",
            {QStringLiteral("0 check Hlavičkový dialog pro nový dokument ? ") + UsedOnAdd +
                 QStringLiteral("\n- Před tvorbou nového dokumentu se vyvolá hlavičkový dialog, který umožní změnit "
                                "téma,\n  popis, datum zpracování a poznámku nových dokumentů."),
             QStringLiteral("1 list 150 Přepsat načítaný dokument [Dotázat se|Přepsat vždy|Připojit původní "
                            "vždy|Přidat nový vždy] ? ") +
                 UsedOnAdd +
                 QStringLiteral("\n- Pokud existuje dokument se stejným jménem a cestou může být přepsán nebo "
                                "ponechán v původní podobě"),
             QStringLiteral("2 list 150 Zmenšit načítaný obrázek [Dotázat se|Zmenšit vždy|Nechat vždy] ? ") +
                 UsedOnAdd +
                 QStringLiteral("\n- Pokud je nový dokument obrázek větší než \"maximální velikost obrázku\" z "
                                "konfigurace,\n  může být obrázek převzorkován na menší rozměr, a nebo zachován v "
                                "původní velikosti."),
             QStringLiteral("3 list 150 Načítaný dokument je duplicitní [Dotázat se|Původní vždy|Přeskočit "
                            "vždy|Zdvojit vždy] ? ") +
                 UsedOnAdd +
                 QStringLiteral("\n- Pokud existuje dokument se stejným obsahem, ale jiného jména než nový "
                                "dokument\n  Může být ignorován a připojen znovu nebo může být použit již existující "
                                "dokument."),
             QStringLiteral("4 list 150 Smazat načítaný dokument [Dotázat se|Smazat vždy|Nechat vždy] ? ") + UsedOnAdd +
                 QStringLiteral("\n- Pokud je nový soubor přidán do dokumentace, může být v původním umístění "
                                "vymazán a nebo ponechán."),
             QStringLiteral("5 list 150 Přepsat ukládaný dokument [Dotázat se|Přepsat vždy|Přeskočit vždy|Přejmenovat "
                            "vždy] ? Použití: V obou seznamech dokumentace při ukládání nebo exportu dokumentu do "
                            "souboru.\n- Pokud ukládaný dokument existuje může být přepsán, přeskočen nebo uložen pod "
                            "změněným jménem."),
             QStringLiteral("6 list 150 Změny obrázků [Dotázat se|Provést vždy] ? Použití: V obou seznamech "
                            "dokumentace při úpravě obrázků.\n- Povolit změnu (převzorkování) obrázku."),
             QStringLiteral("7 list 150 Přepsat vkládaný dokument [Dotázat se|Přepsat vždy|Přeskočit vždy] ? "
                            "Použití: V obou seznamech dokumentace při vkládání dokumentů z jiného úložiště nebo ze "
                            "souboru.\n- Pokud vkládaný dokument existuje, může jej nový dokument přepsat nebo "
                            "operaci přeskočit\n  a nechat v úlořišti původní dokument."),
             QStringLiteral("8 list 150 Zkopírovat dokument vkládaného odkazu [Dotázat se|Zkopírovat vždy|Přeskočit "
                            "vždy] ? Použití: V seznamu vazeb dokumentace při vkládání vazeb, nebo při vkládání "
                            "objektu ve funcki \"Vložit\".\n- Pokud vkládaný odkaz na dokument odkazuje na dokument, "
                            "který ještě není v primárním\n  úložišti ani v připojených úložištích, musí se dokument "
                            "zkopírovat do primárního úložiště,\n  nebo se odkaz nevloží"),
             QStringLiteral("9 list 150 Připojit dokumenty vkládaného objektu [Dotázat se|Připojit vždy|Přeskočit "
                            "vždy] ? Použití: Ve funci \"Vložit\" nebo \"Vložit do aktivní vrstvy\".\n- Pokud vkládaný "
                            "objekt obsahuje odkazy na dokumenty, mohou se tyto\n  připojit k novému objektu nebo "
                            "nechat objekt bez dokumentů.")},
            {QStringLiteral("Environment\\Documents\\Collisions|LoadAllowDuplicity=3"),
             QStringLiteral("Environment\\Documents\\Collisions|LoadDeleteSource=2"),
             QStringLiteral("Environment\\Documents\\Collisions|LoadOverwrite=0"),
             QStringLiteral("Environment\\Documents\\Collisions|LoadResize=0"),
             QStringLiteral("Environment\\Documents\\Collisions|ModifyPictures=1"),
             QStringLiteral("Environment\\Documents\\Collisions|NewDocumentDlg=False"),
             QStringLiteral("Environment\\Documents\\Collisions|PasteCopy=1"),
             QStringLiteral("Environment\\Documents\\Collisions|PasteLink=0"),
             QStringLiteral("Environment\\Documents\\Collisions|PasteOverwrite=0"),
             QStringLiteral("Environment\\Documents\\Collisions|SaveOverwrite=0")}},
        PageCase{"AutoPreview", 3, "Environment\\Documents\\AutoPreview", "Prostředí\\Dokumentace\\Automatický náhled",
                 "Automatický náhled",
                 {QStringLiteral("0 check Nepodporovaný dokument"), QStringLiteral("1 check Obrázek"),
                  QStringLiteral("2 check Dokument aplikace Word"), QStringLiteral("3 check Soubor aplikace Excel"),
                  QStringLiteral("4 check Soubor Adobe PDF"), QStringLiteral("5 check Video soubor"),
                  QStringLiteral("6 check Textový soubor"), QStringLiteral("7 check Soubor RTF"),
                  QStringLiteral("8 check Soubor Html"), QStringLiteral("9 check Kalibrace videa"),
                  QStringLiteral("10 check Odkaz na adresu url"), QStringLiteral("11 check Audio soubor")},
                 {QStringLiteral("Environment\\Documents\\AutoPreview|Audio=True"),
                  QStringLiteral("Environment\\Documents\\AutoPreview|Calibration=True"),
                  QStringLiteral("Environment\\Documents\\AutoPreview|Doc=False"),
                  QStringLiteral("Environment\\Documents\\AutoPreview|Html=True"),
                  QStringLiteral("Environment\\Documents\\AutoPreview|None=False"),
                  QStringLiteral("Environment\\Documents\\AutoPreview|Pdf=True"),
                  QStringLiteral("Environment\\Documents\\AutoPreview|Picture=True"),
                  QStringLiteral("Environment\\Documents\\AutoPreview|Rtf=False"),
                  QStringLiteral("Environment\\Documents\\AutoPreview|Txt=True"),
                  QStringLiteral("Environment\\Documents\\AutoPreview|Url=True"),
                  QStringLiteral("Environment\\Documents\\AutoPreview|Video=False"),
                  QStringLiteral("Environment\\Documents\\AutoPreview|Xls=False")}}),
    [](const testing::TestParamInfo<PageCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace cfgmgrtest
