// The graphic-file layer's activation, its active file and the messages of
// opening it, the application file offered at login, the selection count
// and the private clipboard format.
#include "LayerGrfFixture.h"

#include "kernel/base/gui/Clipboard.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/LayerMgr.h"
#include "support/LogCapture.h"

#include <QScopeGuard>

namespace layergrftest {

using namespace grftest;

namespace {

// Source literals hold Czech letters as UTF-8, so they are decoded as such; a Latin-1 reading
// would split every accented letter into two wrong characters.
QString u(const char* s) { return QString::fromUtf8(s); }

class LayerGrf : public LayerGrfFixture
{
};

TEST_F(LayerGrf, ActivationRegistersItsPiecesInOrderAndSkipsMissingOnesWithALogLine)
{
    // The expected order comes from the layer's own class tables: action modules, then tool bars,
    // then modes. Reordering a table moves the expectation with it, and only the total of 32 is
    // fixed here.
    QStringList expected;
    for (const QString& name : TLayerGRF::ActionModuleClasses)
        expected << name;
    for (const QString& name : TLayerGRF::ToolBarClasses)
        expected << name;
    for (const TLayerGRF::TModeClass& m : TLayerGRF::ModeClasses)
        expected << QString::fromLatin1(m.ClassName);
    ASSERT_EQ(expected.size(), 3 + 14 + 15);
    // One tool bar is missing: the others still come in their order.
    for (const QString& name : expected)
        if (name != u("TTbActiveKind"))
            Record(name);
    // The capture has to exist before Activate, as the lines about missing classes are logged
    // during that call.
    karbo::test::LogCapture log;
    Layer->Activate();

    // The name left unrecorded goes out of the expectation too, so 31 runs remain in unchanged
    // order. TGrfIdentFrame is in none of the three tables and was not recorded either, which is
    // why it has a log line of its own.
    expected.removeAll(u("TTbActiveKind"));
    EXPECT_EQ(RunNames(), expected);
    EXPECT_TRUE(log.Lines(mtInf).contains(u("TLayerGRF.Activate: třída TTbActiveKind není k dispozici")));
    EXPECT_TRUE(log.Lines(mtInf).contains(u("TLayerGRF.Activate: třída TGrfIdentFrame není k dispozici")));
    // The modes by their numbers.
    QList<int> modes;
    // Runs without a Mode parameter are passed over, so the list compares the modes alone, in the
    // order they were run.
    for (const TRun& r : Runs)
        if (r.Params.contains(u("Mode")))
            modes << r.Params.value(u("Mode")).toInt();
    EXPECT_EQ(modes, (QList<int>{omDropper, omGrfSelect, omGrfTran, omGrfAlign, omGrfLabel, omEditPoint, omEditLine,
                                 omEditArea, omEditArc, omEditEllipse, omEditText, omEditDimension, omEditPicture,
                                 omEditGroup, omCreateByStn}));
    // The base entry is on the stack: without an active file it names nothing.
    EXPECT_EQ(Layer->WorkCount(), 0);
    EXPECT_FALSE(Layer->IsWorkFile());
    Layer->WorkDeactivate(SelectWorkName);
    EXPECT_TRUE(ShownOf(dtERR).isEmpty());
}

TEST_F(LayerGrf, TheIdentificationFrameIsRegisteredFirstForTheLayerKind)
{
    Record(u("TGrfIdentFrame"));
    Record(u("TLayerGrfActions"));
    Layer->Activate();
    // An assertion that ends the test on failure, because the next line takes the first run and
    // needs a list that is not empty.
    ASSERT_EQ(RunNames(), (QStringList{u("TGrfIdentFrame"), u("TLayerGrfActions")}));
    EXPECT_EQ(Runs.first().Params.value(u("LayerType")).toInt(), int(ltGrf));
}

TEST_F(LayerGrf, DeactivationClosesTheSelectionAndTheOperationsFiles)
{
    Attach(Tbl);
    Layer->Activate();
    // This pointer keeps the set alive after the layer lets go of it, so the checks at the end can
    // still question it.
    const ISelectFilePtr select = Layer->SelectFile();
    select->Insert(P(1), 1);
    ASSERT_EQ(select->Count(), 1);
    // The name is taken while the set is open; it is needed later to look for the table after the
    // set has been closed.
    const QString selectTable = select->GetTableName();
    ASSERT_TRUE(Store->Ida->TableExists(u("Local"), Db, selectTable));
    // Both operation members are filled by hand, so that deactivation has something to release
    // besides the layer's own selection.
    Layer->TranGrf = OpenFile();
    Layer->TranSelect = TSelectFile::Create();

    Layer->Deactivate();
    EXPECT_FALSE(Layer->SelectFile());
    EXPECT_FALSE(Layer->TranGrf);
    EXPECT_FALSE(Layer->TranSelect);
    EXPECT_TRUE(Files->Deactivated);
    // A closed set holds no objects: its temporary table is gone.
    EXPECT_EQ(select->Count(), 0);
    // The set object still exists here through the local pointer, so the table must have been
    // dropped by closing the set and not by its destructor.
    EXPECT_FALSE(Store->Ida->TableExists(u("Local"), Db, selectTable));
}

// --- the active file ----------------------------------------------------------

struct TActiveCase
{
    // Used as the suffix of the generated test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* Name;
    // Index into the list of attached files; values outside the list are deliberate cases.
    int Active;
    bool SecondUsed;
    bool IsActive;
};
// GoogleTest finds this overload by argument lookup and prints the case's name; without it a
// failure would show the structure's raw bytes.
void PrintTo(const TActiveCase& c, std::ostream* os) { *os << c.Name; }

class ActiveIndex : public LayerGrfFixture, public testing::WithParamInterface<TActiveCase>
{
};

TEST_P(ActiveIndex, AnswersWhetherAFileIsActiveAndItsNames)
{
    const TActiveCase& c = GetParam();
    Attach(u("ROADS"));
    Attach(u("SIGNS"), 1, c.SecondUsed);
    // Only the second entry gets a password, so a mix-up of the two entries shows in the
    // comparison of the whole name below.
    Files->List[1].Password = u("heslo");
    Files->Active = c.Active;
    EXPECT_EQ(Layer->IsActiveFile(), c.IsActive);
    if (c.IsActive) {
        EXPECT_EQ(Layer->ActiveTableName(), Files->List.at(c.Active).Table);
        EXPECT_EQ(Layer->ActiveDatabaseName(), Db);
        const TIdaFullName t = Layer->ActiveTable();
        // Joining the three parts lets one comparison cover them all. For index 1 the text after
        // the database is /SIGNS/heslo, for index 0 it is /ROADS/ with nothing behind the last
        // slash.
        EXPECT_EQ(t.DatabaseName + u("/") + t.TableName + u("/") + t.Password,
                  Db + u("/") + Files->List.at(c.Active).Table + u("/") + Files->List.at(c.Active).Password);
    } else {
        EXPECT_TRUE(Layer->ActiveTableName().isEmpty());
        EXPECT_TRUE(Layer->ActiveDatabaseName().isEmpty());
        EXPECT_TRUE(Layer->ActivePassword().isEmpty());
        EXPECT_TRUE(Layer->ActiveTable().TableName.isEmpty());
        EXPECT_FALSE(Layer->ActiveFile(false));
    }
}

// Two files are attached, so 0 and 1 are the valid indices. The value 2 catches a bound tested
// with <= in place of <, and unused_file has a valid index whose entry is not in use.
INSTANTIATE_TEST_SUITE_P(LayerGrf, ActiveIndex,
                         testing::Values(TActiveCase{"negative", -1, true, false},
                                         TActiveCase{"equal_to_count", 2, true, false},
                                         TActiveCase{"unused_file", 1, false, false},
                                         TActiveCase{"first", 0, true, true},
                                         TActiveCase{"second_with_password", 1, true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LayerGrf, ActiveFileWithoutAFileShowsItsErrorOnlyWhenAsked)
{
    // The silent call comes first: had it shown anything, the list would no longer be empty before
    // the call that asks for the message.
    EXPECT_FALSE(Layer->ActiveFile(false));
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_FALSE(Layer->ActiveFile(true));
    EXPECT_EQ(ShownOf(dtERR), QStringList{u("Není připojen žádný aplikační soubor!")});
}

TEST_F(LayerGrf, ActiveFileThatCannotBeOpenedShowsTheOpenErrorWithItsSubject)
{
    // The entry is put straight into the list without making a table, so the index is valid and
    // the failure comes from opening the file.
    Files->List.append({true, u("CHYBI"), QString()});
    EXPECT_FALSE(Layer->ActiveFile(false));
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_FALSE(Layer->ActiveFile(true));
    ASSERT_EQ(ShownOf(dtERR).size(), 1);
    EXPECT_TRUE(ShownOf(dtERR).first().contains(u("Nepodařilo se otevřít aktivní aplikační soubor")));
    EXPECT_TRUE(ShownOf(dtERR).first().contains(u("CHYBI")));
}

TEST_F(LayerGrf, ActiveFileOpensTheAttachedFileSilently)
{
    Attach(u("ROADS"), 2);
    const IGrfFilePtr file = Layer->ActiveFile(true);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetTableName(), u("ROADS"));
    EXPECT_TRUE(file->ObjectExists(P(2)));
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(LayerGrf, ActiveFileRestructuredOnOpeningTellsTheNewVersion)
{
    TidaTableInfo info = TGrfFile::TableInfo(AppOwner, AppName);
    // Fields and indices are the current ones; only the version number 4.1 marks the table as
    // older. That alone must lead to the conversion and to the message naming 4.2.
    info.Version = TVersion::Make(4, 1);
    ASSERT_TRUE(Store->Ida->TableCreate(u("Local"), Db, u("ROADS"), QString(), TGrfFile::Fields(),
                                        TGrfFile::Indices(), info, false, QString()));
    Files->List.append({true, u("ROADS"), QString()});
    ASSERT_TRUE(Layer->ActiveFile(true));
    // The conversion's question, then the information.
    ASSERT_EQ(ShownOf(dtINF).size(), 1);
    EXPECT_EQ(ShownOf(dtINF).first(), u("Grafický soubor ROADS byl zrestruktualizován na verzi 4.2"));
    // Opened again, it is current: no message.
    Shown.clear();
    ASSERT_TRUE(Layer->ActiveFile(true));
    EXPECT_TRUE(Shown.isEmpty());
}

// --- the application's file ---------------------------------------------------

// An application with levels in three sections.
class TLevelsApp : public TGrfAppInterface
{
public:
    // Levels are handed out by position, in the order listed here.
    QList<TGrfAppLevelRec> Levels;
    // The three hooks below append to this list, so a test can check their order as well as their
    // being called.
    QStringList Calls;
    int GetLevelCount() override { return int(Levels.size()); }
    bool GetLevelRec(int Index, TGrfAppLevelRec& Rec) override
    {
        // Valid positions run from 0 to the count less one. With four levels, -1 and 4 return
        // false and leave Rec untouched.
        if (Index < 0 || Index >= Levels.size())
            return false;
        Rec = Levels.at(Index);
        return true;
    }
    void DoRegisterStyles() override { Calls << u("styles"); }
    void DoRegisterLabels() override { Calls << u("labels"); }
    void AfterActivateApp() override { Calls << u("after"); }
};

class AppFile : public LayerGrfFixture
{
public:
    void SetUp() override
    {
        // The base set-up runs first, since Layer and LayerAsc are used further down.
        LayerGrfFixture::SetUp();
        App = std::make_shared<TLevelsApp>();
        const auto level = [](const QString& Section, uint16_t Number, const QString& Name) {
            TGrfAppLevelRec rec;
            rec.Section = Section;
            rec.Number = Number;
            rec.Name = Name;
            return rec;
        };
        // The section Dopravní appears twice with another between, so a reader of the levels has
        // to merge equal sections that are not neighbours: four levels give three sections.
        App->Levels = {level(u("Dopravní"), 10, u("Nehody")), level(u("Podklad"), 20, u("Silnice")),
                       level(u("Dopravní"), 11, u("Značky")), level(u("Ostatní"), 30, u("Poznámky"))};
        Layer->SetApp(App);
        LayerAsc->DefaultTable = u("ROADS");
    }
    std::shared_ptr<TLevelsApp> App;
};

TEST_F(AppFile, NothingIsOfferedWithAFileAttachedOrWithoutADefaultTable)
{
    Attach(u("OTHER"), 1);
    Layer->OfferAppFile();
    EXPECT_TRUE(Shown.isEmpty());
    // With the list emptied, the missing default table is the only thing left to hold the offer
    // back.
    Files->List.clear();
    LayerAsc->DefaultTable.clear();
    Layer->OfferAppFile();
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_TRUE(Files->List.isEmpty());
}

TEST_F(AppFile, AnExistingTableIsAttachedOnYesOnly)
{
    // Opening makes the table and closing leaves it in the database without attaching it, so the
    // question is about attaching and not about creating.
    OpenFile(u("ROADS"))->Close();
    Answer = false;
    Layer->OfferAppFile();
    EXPECT_EQ(ShownOf(dtQST), QStringList{u("Připojit aplikační soubor ROADS?")});
    EXPECT_TRUE(Files->List.isEmpty());
    Answer = true;
    // The same call is repeated after a refusal: a No must not be remembered, and the file is
    // attached this time.
    Layer->OfferAppFile();
    ASSERT_EQ(Files->List.size(), 1);
    EXPECT_TRUE(Files->List.first().Use);
    EXPECT_EQ(Files->List.first().Table, u("ROADS"));
    EXPECT_TRUE(Files->List.first().Password.isEmpty());
}

TEST_F(AppFile, AMissingTableIsCreatedWithTheApplicationsLevelsAndTheDefaultPaletteOnYes)
{
    Answer = false;
    Layer->OfferAppFile();
    EXPECT_EQ(ShownOf(dtQST), QStringList{u("Založit aplikační soubor ROADS?")});
    // A refusal must leave no table behind; otherwise the second offer would ask to attach instead
    // of to create.
    EXPECT_FALSE(TGrfFile::Exists(Db, u("ROADS")));
    Answer = true;
    Record(u("TTwLayerDisplay.UpdateData"));
    Record(u("TTbActiveLevel.UpdateData"));
    Layer->ActivateApp();
    ASSERT_EQ(Files->List.size(), 1);
    EXPECT_EQ(Files->List.first().Table, u("ROADS"));
    EXPECT_EQ(Files->ActiveUpdates, 1);
    EXPECT_EQ(App->Calls, (QStringList{u("styles"), u("labels"), u("after")}));
    EXPECT_EQ(RunNames(), (QStringList{u("TTwLayerDisplay.UpdateData"), u("TTbActiveLevel.UpdateData")}));

    const IGrfFilePtr file = OpenFile(u("ROADS"));
    // The cast yields null when the object read is of another type, so the assertion after it
    // checks both that the object is there and that it holds levels.
    const auto levels = std::dynamic_pointer_cast<TObjLevels>(file->ObjectRead(TGrfIdt::Make(128, 0, 0, 0)));
    ASSERT_TRUE(levels);
    QStringList sections;
    for (int i = 0; i < levels->SectionCount(); ++i)
        sections << levels->GetSection(i);
    EXPECT_EQ(sections, (QStringList{u("Dopravní"), u("Podklad"), u("Ostatní")}));
    EXPECT_EQ(levels->LevelCount(), 4);
    // Level 11 is third in the application's list, so this lookup goes by number and not by
    // position.
    EXPECT_EQ(levels->GetLevelName(11), u("Značky"));
    const auto palette = std::dynamic_pointer_cast<TObjPalette>(file->ObjectRead(TGrfIdt::Make(130, 0, 0, 0)));
    ASSERT_TRUE(palette);
    // The comparison is with a freshly loaded default palette, so a change of the default colours
    // needs no change here.
    TObjPalette standard;
    standard.LoadDefault();
    EXPECT_EQ(palette->GetPalette(), standard.GetPalette());
}

TEST_F(AppFile, CreateAppFileTakesTheLevelsOfExactlyTheGivenSections)
{
    ASSERT_TRUE(Layer->CreateAppFile(u("PART"), QString(), {u("Ostatní"), u("Dopravní")}));
    const IGrfFilePtr file = OpenFile(u("PART"));
    const auto levels = std::dynamic_pointer_cast<TObjLevels>(file->ObjectRead(TGrfIdt::Make(128, 0, 0, 0)));
    ASSERT_TRUE(levels);
    QStringList sections;
    for (int i = 0; i < levels->SectionCount(); ++i)
        sections << levels->GetSection(i);
    // Sections keep the order of the request, while the levels below come as 10, 11, 30 and not as
    // 30, 10, 11, which following the sections would give.
    EXPECT_EQ(sections, (QStringList{u("Ostatní"), u("Dopravní")}));
    QList<uint16_t> numbers;
    for (int i = 0; i < levels->LevelCount(); ++i)
        numbers << levels->GetLevelRec(i).Number;
    EXPECT_EQ(numbers, (QList<uint16_t>{10, 11, 30}));
    EXPECT_FALSE(levels->GetLevelExists(20));
}

TEST_F(AppFile, CreateAppFileThatCannotOpenShowsTheOpenErrorAndAttachesNothing)
{
    // The database name is one that cannot be opened. The question still comes first, and the
    // error follows once creation is tried.
    LayerAsc->Database = u("NENI");
    Layer->OfferAppFile();
    EXPECT_EQ(ShownOf(dtQST), QStringList{u("Založit aplikační soubor ROADS?")});
    ASSERT_EQ(ShownOf(dtERR).size(), 1);
    EXPECT_TRUE(ShownOf(dtERR).first().contains(u("Nepodařilo se otevřít aplikační soubor")));
    EXPECT_TRUE(Files->List.isEmpty());
}

// --- the selection and the clipboard ------------------------------------------

class TCountingSelect : public TSelectFile
{
public:
    TCountingSelect() = default;
    int Counted = 0;
    int Count() override
    {
        // Counts the calls and leaves the result to the base class, so the layer sees an ordinary
        // set.
        ++Counted;
        return TSelectFile::Count();
    }
};

TEST_F(LayerGrf, SelectCountCountsAgainOnlyWhenTheSetsStampAdvanced)
{
    Attach(Tbl);
    const auto select = std::make_shared<TCountingSelect>();
    Layer->SetSelectFile(select);
    EXPECT_EQ(Layer->SelectFile()->GetGrfTableName(), Tbl);
    select->Insert(P(1), 1);
    EXPECT_EQ(Layer->SelectCount(), 1);
    // The number is noted after the first SelectCount, so the test does not depend on how many
    // counts that one took, only on the increase afterwards.
    const int counted = select->Counted;
    EXPECT_EQ(Layer->SelectCount(), 1);
    EXPECT_EQ(select->Counted, counted);
    // The second insert needs a later stamp than the first. With an equal one the set would look
    // unchanged and the remembered count of 1 would be returned.
    PassStamp(select->LastUpdated());
    select->Insert(P(2), 1);
    EXPECT_EQ(Layer->SelectCount(), 2);
    EXPECT_EQ(select->Counted, counted + 1);
}

TEST_F(LayerGrf, ClipFormatAsksTheServerOncePerProcess)
{
    const QString first = TLayerGRF::ClipFormat();
    EXPECT_EQ(first, RegisterClipboardFormat(u("Xarn application ") + AppName));
    // The format is remembered for the whole process, so an earlier test may already have caused
    // the question. The count here is therefore 0 or 1, and must not grow with the next call.
    const int asked = LayerAsc->AppNameAsked;
    EXPECT_LE(asked, 1);
    EXPECT_EQ(TLayerGRF::ClipFormat(), first);
    EXPECT_EQ(LayerAsc->AppNameAsked, asked);
}

TEST_F(LayerGrf, AnInstalledApplicationIsKeptAndANullOnePutsTheKernelsBack)
{
    const auto app = std::make_shared<TLevelsApp>();
    Layer->SetApp(app);
    EXPECT_EQ(Layer->GetApp(), app);
    Layer->SetApp(nullptr);
    ASSERT_TRUE(Layer->GetApp());
    EXPECT_NE(Layer->GetApp(), app);
    // The kernel's interface: it prepares an action as its acceptance of
    // the action answers.
    QString accepted = u("x");
    // The text starts as "x", so an acceptance has to clear it actively. The test does not fix
    // whether deletion is accepted, only that both methods give the same answer and that the text
    // is empty exactly on acceptance.
    const bool accepts = Layer->App()->AcceptAction(dbaDelete, accepted);
    QString text = u("x");
    EXPECT_EQ(Layer->App()->PrepareAction(dbaDelete, text), accepts);
    EXPECT_EQ(text, accepted);
    EXPECT_EQ(text.isEmpty(), accepts) << text.toStdString();
}

} // namespace

namespace {

TEST_F(LayerGrf, TheLayerManagerMakesTheLayerWithItsConfigurationAndActivatesIt)
{
    RegisterLayerGrfClass();
    SetLayerGrfConfigCreator([] { return std::make_shared<TFilesCfg>(); });
    // Both registrations outlive the test, so they are undone on every way out, including the
    // early return of a failed assertion; later tests would otherwise find them set.
    const auto restore = qScopeGuard([] {
        SetLayerGrfConfigCreator(nullptr);
        RegisterLayerClass(ltGrf, nullptr);
    });
    Record(u("TLayerGrfActions"));
    const auto mgr = std::make_shared<TLayerMgr>();
    TLayerSet layers;
    layers.Include(ltGrf);
    mgr->CreateLayers(layers, nullptr);
    ILayerGRFPtr grf = mgr->GetGrf();
    ASSERT_TRUE(grf);
    // The type of the configuration shows that the manager used the creator installed above.
    EXPECT_TRUE(std::dynamic_pointer_cast<TFilesCfg>(grf->Cfg()));
    EXPECT_EQ(grf->GetLayerType(), ltGrf);
    mgr->InitLayers();
    EXPECT_EQ(RunNames(), QStringList{u("TLayerGrfActions")});
    // The layer's own interface follows the layer set in its slot.
    mgr->SetLayer(ltGrf, nullptr);
    EXPECT_EQ(mgr->GetGrf(), nullptr);
    mgr->SetLayer(ltGrf, grf);
    EXPECT_EQ(mgr->GetGrf(), grf);
    mgr->FreeLayers();
    // The local pointer still holds the layer, so its configuration can be asked whether freeing
    // deactivated it.
    EXPECT_TRUE(std::dynamic_pointer_cast<TFilesCfg>(grf->Cfg())->Deactivated);
    EXPECT_EQ(mgr->GetGrf(), nullptr);
    // The manager keeps nothing of the freed layer.
    const std::weak_ptr<ILayerGRF> freed = grf;
    // This drops the last strong reference of the test while the manager is still alive, so a
    // pointer kept by the manager would stop the weak one from expiring.
    grf.reset();
    EXPECT_TRUE(freed.expired());
}

} // namespace

} // namespace layergrftest
