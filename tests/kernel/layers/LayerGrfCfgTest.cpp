// The configuration of the graphic-file layer: its files on a real store,
// the active file, level, kind and themes, the stored form and the page.
#include "LayerGrfFixture.h"

#include "kernel/base/DisplayTexts.h"
#include "kernel/base/StoredPassword.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/GrfFileCfg.h"
#include "support/CfgRegRecorder.h"
#include "support/LogCapture.h"
#include "support/StandInGrfCache.h"

namespace layergrfcfgtest {

using namespace grftest;

namespace {

// The expected texts carry Czech letters, which take more than one byte in UTF-8; read as Latin-1,
// each of them would turn into several wrong characters.
QString u(const char* s) { return QString::fromUtf8(s); }

// The backslash separates levels of the section path. Each file has its own section below this
// one, "\File-" and the table name, and the application interface has "\App".
const QString Section = QStringLiteral("Layers\\GRF");

// Puts three graphic files into the store but attaches none of them: the list in Cfg stays empty
// until a test loads a configuration or calls FileAdd.
class LayerGrfCfg : public LayerGrfFixture
{
public:
    void SetUp() override
    {
        // This override replaces the base's SetUp, so it must call it; without the call Cfg would
        // stay null and the doubles would not be in Map.
        LayerGrfFixture::SetUp();
        // A has two levels, B and C one each. The tests read the number of levels in a file's
        // configuration to see whether the file was bound: 2 for a bound A, 0 for an unbound one.
        MakeFile(QStringLiteral("A"), {{1, u("Silnice")}, {2, u("Řeky")}});
        MakeFile(QStringLiteral("B"), {{7, u("Mosty")}});
        MakeFile(QStringLiteral("C"), {{3, u("Budovy")}});
    }
    // A section with the files as (table, use) in that order.
    IMapCfgStoragePtr Store(const QList<std::pair<const char*, bool>>& Files, const QString& ActiveFile)
    {
        // Only the Use flags and perhaps ActiveFile are written here; the other keys are missing,
        // so a load takes their defaults unless the test adds them.
        const IMapCfgStoragePtr store = TMapCfgStorage::Create();
        // The order of this list becomes the order of the indexes after a load: with {A, B}, A is
        // file 0 and B is file 1.
        for (const auto& [table, use] : Files)
            store->WriteBoolean(Section + QStringLiteral("\\File-") + QString::fromLatin1(table), QStringLiteral("Use"),
                                use);
        // An empty name leaves the key out altogether, and a load then ends with the active index
        // -1.
        if (!ActiveFile.isEmpty())
            store->WriteString(Section, QStringLiteral("ActiveFile"), ActiveFile);
        return store;
    }
};

// The zeros of a new object are not the defaults of a load: MaxDrawEditedCount is 0 here but 100
// after loading an empty store, and IgnoreOwnLock is false here but true there.
TEST_F(LayerGrfCfg, EveryFieldIsZeroBeforeTheFirstLoad)
{
    EXPECT_EQ(Cfg->GetFileCount(), 0);
    // The index is 0, not -1, although the list is empty; GetActiveFileCfg must therefore check it
    // against the count and return null.
    EXPECT_EQ(Cfg->GetActiveFileIndex(), 0);
    EXPECT_EQ(Cfg->GetActiveFileCfg(), nullptr);
    for (TWinID w = 0; w < WinIDCount; ++w) {
        EXPECT_FALSE(Cfg->GetDraw(w));
        EXPECT_FALSE(Cfg->GetIdent(w));
    }
    EXPECT_EQ(Cfg->GetRenderQuality(), lrqCommon);
    EXPECT_FALSE(Cfg->GetIgnoreOwnLock());
    EXPECT_FALSE(Cfg->GetAutoActiveFileChange());
    EXPECT_EQ(Cfg->GetDrawEditedObject(), deoBasic);
    EXPECT_EQ(Cfg->GetMaxDrawEditedCount(), 0);
    EXPECT_EQ(Cfg->GetCfgSection(), Section);
}

TEST_F(LayerGrfCfg, ALoadAttachesEveryFileBindsTheUsedOnesAndTakesTheActiveFileWithoutRegardToCase)
{
    // The stored name "b" must find table B. B is also switched off, so the load accepts an active
    // file that is not used; only UpdateActiveFile insists on a used one.
    Cfg->LoadConfiguration(Store({{"A", true}, {"B", false}}, QStringLiteral("b")), Section);
    ASSERT_EQ(Cfg->GetFileCount(), 2);
    EXPECT_EQ(Cfg->GetFileCfg(0)->GetTableName(), u("A"));
    EXPECT_EQ(Cfg->GetFileCfg(1)->GetTableName(), u("B"));
    EXPECT_TRUE(Cfg->GetFileUse(0));
    EXPECT_FALSE(Cfg->GetFileUse(1));
    EXPECT_EQ(Cfg->GetFileCfg(0)->GetDatabaseName(), Db);
    EXPECT_EQ(Cfg->GetFileCfg(0)->GetStyleTableName(), u("Styles"));
    // Only the used file was bound to its levels.
    EXPECT_EQ(Cfg->GetFileCfg(0)->GetCfg().Levels.size(), 2);
    EXPECT_TRUE(Cfg->GetFileCfg(1)->GetCfg().Levels.isEmpty());
    EXPECT_EQ(Cfg->GetActiveFileIndex(), 1);
    EXPECT_EQ(Cfg->GetActiveFileCfg(), Cfg->GetFileCfg(1));
    // Both read handles reach their tables.
    ASSERT_TRUE(Cfg->GetFileReadCache(1));
    EXPECT_TRUE(Cfg->GetFileReadCache(1)->GetTableExists());
    // The index -1 stands for no file, so it must give a null handle and not reach into the list.
    EXPECT_EQ(Cfg->GetFileReadCache(-1), nullptr);
    // One update covers the whole load, however many files it attaches; FileAdd, by contrast,
    // counts one update for each call.
    EXPECT_EQ(Layers->Grf->WorkUpdates, 1);
    // Neither "accept" nor "after" is recorded: a load sets the active file without asking the
    // application or telling it of a change.
    EXPECT_EQ(Layers->Grf->App->Calls, QStringList({u("load Layers\\GRF\\App")}));
    // An active file that is not attached leaves none.
    Cfg->LoadConfiguration(Store({{"A", true}}, QStringLiteral("Z")), Section);
    EXPECT_EQ(Cfg->GetActiveFileIndex(), -1);
}

// WorkUpdates is followed through the whole test: 2 after two FileAdd calls, 3 after SetFileUse,
// still 3 after deleting an unknown table, 4 after FileClear.
TEST_F(LayerGrfCfg, TheFileListAnswersByTableNameWithoutRegardToCase)
{
    Cfg->FileAdd(true, QStringLiteral("A"), QStringLiteral("heslo"));
    Cfg->FileAdd(false, QStringLiteral("B"), QString());
    EXPECT_EQ(Layers->Grf->WorkUpdates, 2);
    EXPECT_EQ(Cfg->GetFileIndex(QStringLiteral("b")), 1);
    EXPECT_EQ(Cfg->GetFileIndex(QStringLiteral("X")), -1);
    EXPECT_TRUE(Cfg->FileExists(QStringLiteral("a")));
    EXPECT_FALSE(Cfg->FileExists(QStringLiteral("X")));
    EXPECT_EQ(Cfg->FilePassword(QStringLiteral("a")), u("heslo"));
    // An unknown table gives the same empty text as a file without a password; FileExists tells
    // the two apart.
    EXPECT_EQ(Cfg->FilePassword(QStringLiteral("X")), QString());
    EXPECT_EQ(Cfg->GetFileCfg(0)->GetCfg().Levels.size(), 2);
    // Switching a file on binds it.
    EXPECT_TRUE(Cfg->GetFileCfg(1)->GetCfg().Levels.isEmpty());
    // B was added unused and had no levels; the switch must read its level definition at once,
    // without another load.
    Cfg->SetFileUse(1, true);
    EXPECT_EQ(Cfg->GetFileCfg(1)->GetCfg().Levels.size(), 1);
    EXPECT_EQ(Layers->Grf->WorkUpdates, 3);
    // Deleting a table that is not in the list does nothing, and the layer is not told either, as
    // the total of 4 after FileClear shows.
    Cfg->FileDelete(QStringLiteral("X"));
    EXPECT_EQ(Cfg->GetFileCount(), 2);
    Cfg->FileClear();
    EXPECT_EQ(Cfg->GetFileCount(), 0);
    EXPECT_EQ(Layers->Grf->WorkUpdates, 4);
    Cfg->FileAdd(true, QStringLiteral("A"), QString());
    // The count is taken after FileAdd, which raises it, so the comparison below covers Deactivate
    // alone. Deactivate empties the list like FileClear but does not make the layer update its
    // work.
    const int updates = Layers->Grf->WorkUpdates;
    Cfg->Deactivate();
    EXPECT_EQ(Cfg->GetFileCount(), 0);
    EXPECT_EQ(Layers->Grf->WorkUpdates, updates);
}

TEST_F(LayerGrfCfg, AWindowsOrderNamesEachUsedFileOnceItsOwnFirst)
{
    const IMapCfgStoragePtr store = Store({{"A", true}, {"B", false}, {"C", true}}, QString());
    // B is not used, 7 names no file, C is used.
    store->WriteLongintArray(Section, QStringLiteral("FileOrder2"), {1, 7, 2, 2});
    Cfg->LoadConfiguration(store, Section);
    // From the stored {1, 7, 2, 2}, 1 falls out as unused, 7 as no file and the second 2 as a
    // duplicate, which leaves {2}. The used file still missing, 0, is then put at the end: {2, 0}.
    EXPECT_EQ(Cfg->GetWindowFileOrder(2), TIntegerDynArray({2, 0}));
    // Window 0 has no stored order, so it gets the used files in the order of the list.
    EXPECT_EQ(Cfg->GetWindowFileOrder(0), TIntegerDynArray({0, 2}));
    // The windows are 0 to 3. For any other number the order is empty, not the list of used files.
    EXPECT_TRUE(Cfg->GetWindowFileOrder(4).isEmpty());
}

// The active file and the window orders are held as indexes, so deleting a file must move every
// index above it down by one, or they would name the wrong files.
TEST_F(LayerGrfCfg, DeletingAnEarlierFileKeepsTheActiveFileAndTheWindowOrders)
{
    Cfg->LoadConfiguration(Store({{"A", true}, {"B", true}, {"C", true}}, QStringLiteral("C")), Section);
    // By table name this order is C, A, B.
    Cfg->SetWindowFileOrder(1, {2, 0, 1});
    ASSERT_EQ(Cfg->GetActiveFileIndex(), 2);
    Cfg->FileDelete(QStringLiteral("a"));
    EXPECT_EQ(Cfg->GetActiveFileIndex(), 1);
    EXPECT_EQ(Cfg->GetActiveFileCfg()->GetTableName(), u("C"));
    // Without A (0) the order {2, 0, 1} becomes {2, 1}, and each index drops by one: {1, 0}, which
    // is still C before B.
    EXPECT_EQ(Cfg->GetWindowFileOrder(1), TIntegerDynArray({1, 0}));
    EXPECT_EQ(Cfg->GetFileCfg(Cfg->GetWindowFileOrder(1)[0])->GetTableName(), u("C"));
    // Deleting the active file makes the first used file active.
    Layers->Grf->App->Calls.clear();
    Cfg->FileDelete(QStringLiteral("C"));
    // With A and C gone, B has moved down to index 0.
    EXPECT_EQ(Cfg->GetActiveFileIndex(), 0);
    EXPECT_EQ(Cfg->GetActiveFileCfg()->GetTableName(), u("B"));
    // There is no "accept" here: the application cannot refuse the replacement of a deleted active
    // file, it only hears of it afterwards.
    EXPECT_EQ(Layers->Grf->App->Calls, QStringList({u("after")}));
    Cfg->FileDelete(QStringLiteral("B"));
    EXPECT_EQ(Cfg->GetActiveFileIndex(), -1);
}

// UpdateActiveFile repairs the active index after files were switched off or removed. It keeps the
// index only when that file is attached and used.
TEST_F(LayerGrfCfg, UpdateActiveFileTakesTheFirstUsedFileOrNone)
{
    // A is active but not used, a state the load allows, so the first UpdateActiveFile has
    // something to correct.
    Cfg->LoadConfiguration(Store({{"A", false}, {"B", true}, {"C", true}}, QStringLiteral("A")), Section);
    Layers->Grf->App->Calls.clear();
    Cfg->UpdateActiveFile();
    EXPECT_EQ(Cfg->GetActiveFileIndex(), 1);
    // A valid active file stays; the application hears of it anyway.
    Cfg->UpdateActiveFile();
    EXPECT_EQ(Cfg->GetActiveFileIndex(), 1);
    EXPECT_EQ(Layers->Grf->App->Calls, QStringList({u("after"), u("after")}));
    // Both remaining used files are switched off, so the search finds none and the index must
    // become -1 instead of staying on an unused file.
    Cfg->SetFileUse(1, false);
    Cfg->SetFileUse(2, false);
    Cfg->UpdateActiveFile();
    EXPECT_EQ(Cfg->GetActiveFileIndex(), -1);
}

TEST_F(LayerGrfCfg, AChangeOfTheActiveFileTellsTheLayerTheApplicationTheWindowsAndTheToolBars)
{
    // The load also records a call and counts an update, so the list is cleared and the count
    // noted before the change under test.
    Cfg->LoadConfiguration(Store({{"A", true}, {"B", true}}, QStringLiteral("A")), Section);
    Layers->Grf->App->Calls.clear();
    const int updates = Layers->Grf->WorkUpdates;
    Cfg->SetActiveFileIndex(1);
    EXPECT_EQ(Cfg->GetActiveFileIndex(), 1);
    // The application is asked before the index changes and told after it; "accept" names the new
    // file, not the one being left.
    EXPECT_EQ(Layers->Grf->App->Calls, QStringList({u("accept B"), u("after")}));
    EXPECT_EQ(Layers->Grf->WorkUpdates, updates + 1);
    EXPECT_EQ(Gui->Windows->Redraws, 1);
    // A change of file gives the tool bars new contents, so the menu hook and the four data hooks
    // run, in this order; the "controls" hooks stay silent.
    EXPECT_EQ(HookCalls, QStringList({u("menu"), u("level"), u("style"), u("label"), u("mask")}));
    EXPECT_TRUE(Shown.isEmpty());
    // The same value again changes nothing.
    Layers->Grf->App->Calls.clear();
    // Setting the same index must stop before the application is asked; otherwise it could refuse
    // a change that is none.
    Cfg->SetActiveFileIndex(1);
    EXPECT_TRUE(Layers->Grf->App->Calls.isEmpty());
}

// A refusal must leave no trace but its message: the old index stays and no tool bar is refreshed.
TEST_F(LayerGrfCfg, TheApplicationMayRefuseTheChangeWithItsReason)
{
    Cfg->LoadConfiguration(Store({{"A", true}, {"B", true}}, QStringLiteral("A")), Section);
    Layers->Grf->App->Refuse = true;
    Layers->Grf->App->RefuseText = u("Soubor B je uzamčen.");
    Cfg->SetActiveFileIndex(1);
    EXPECT_EQ(Cfg->GetActiveFileIndex(), 0);
    EXPECT_EQ(ShownTexts(), QStringList({u("Soubor B je uzamčen.")}));
    EXPECT_TRUE(HookCalls.isEmpty());
    // A refusal without a reason refuses quietly.
    Layers->Grf->App->RefuseText.clear();
    Cfg->SetActiveFileIndex(1);
    EXPECT_EQ(Cfg->GetActiveFileIndex(), 0);
    // The one message left is from the first attempt; an empty reason must not bring up an empty
    // message.
    EXPECT_EQ(Shown.size(), 1);
}

TEST_F(LayerGrfCfg, WhileALineIsEditedTheActiveValuesStayWithTheirNotices)
{
    Cfg->LoadConfiguration(Store({{"A", true}, {"B", true}}, QStringLiteral("A")), Section);
    // A is file 0 and active. Its level and kind are set before the mode starts, so that the
    // values 1 and 2 differ from the defaults and a lost value would show.
    const IGrfFileCfgPtr a = Cfg->GetActiveFileCfg();
    a->SetActiveLevel(1);
    a->SetActiveKind(2);
    // The double now reports the mode as running, and its RunningModesStr supplies the words
    // "Editace linie" in the messages below.
    Omd->Running = {omEditLine};
    Layers->Grf->App->Calls.clear();

    Cfg->SetActiveFileIndex(1);
    Cfg->SetActiveLevel(2);
    Cfg->SetActiveKind(3);
    Cfg->SetActiveStyleTheme(4);
    Cfg->SetActiveLabelTheme(5);
    // There is one message for each refused setter, in the order of the calls. The text names the
    // value that stays and the mode that holds it.
    EXPECT_EQ(ShownTexts(), QStringList({u("Aktivní soubor nelze měnit během režimu Editace linie!"),
                                      u("Aktivní vrstvu nelze měnit během režimu Editace linie!"),
                                      u("Aktivní druh nelze měnit během režimu Editace linie!"),
                                      u("Aktivní téma stylu nelze měnit během režimu Editace linie!"),
                                      u("Aktivní téma popisky nelze měnit během režimu Editace linie!")}));
    EXPECT_EQ(Cfg->GetActiveFileIndex(), 0);
    EXPECT_EQ(a->GetActiveLevel(), 1);
    EXPECT_EQ(a->GetCfg().ActiveKind, 2);
    EXPECT_EQ(a->GetActiveStyleTheme(), 0);
    EXPECT_EQ(a->GetActiveLabelTheme(), 0);
    // The running mode is checked first: the application is not even asked about the new file.
    EXPECT_TRUE(Layers->Grf->App->Calls.isEmpty());
    EXPECT_TRUE(HookCalls.isEmpty());
    // The values they already have are no change: nothing is shown.
    Shown.clear();
    // The comparison with the current value comes before the check of the mode, so a control that
    // writes back its own value during editing does not bother the user.
    Cfg->SetActiveLevel(1);
    Cfg->SetActiveKind(Cfg->GetActiveKind());
    EXPECT_TRUE(Shown.isEmpty());
    // Once the mode ends, the changes go through.
    Omd->Running.clear();
    Cfg->SetActiveLevel(2);
    Cfg->SetActiveStyleTheme(4);
    EXPECT_EQ(a->GetActiveLevel(), 2);
    EXPECT_EQ(Cfg->GetActiveLevel(), 2);
    EXPECT_EQ(Cfg->GetActiveStyleTheme(), 4);
    // The level and the theme change together cause one RefreshControls and one hook. Within the
    // same file the tool bar's contents stay valid, so only "style controls" runs and not the
    // "style" data hook.
    EXPECT_EQ(Gui->Refreshes, 1);
    EXPECT_EQ(HookCalls, QStringList({u("style controls")}));
}

TEST_F(LayerGrfCfg, WithoutAnActiveFileTheActiveValuesReadAsDefaultsAndWritesDoNothing)
{
    Cfg->LoadConfiguration(Store({{"A", true}}, QString()), Section);
    // The checks below make sense only without an active file, so the test stops here if there is
    // one.
    ASSERT_EQ(Cfg->GetActiveFileIndex(), -1);
    EXPECT_EQ(Cfg->GetActiveLevel(), 0);
    // The default kind is 1, while the level and both themes default to 0.
    EXPECT_EQ(Cfg->GetActiveKind(), 1);
    EXPECT_EQ(Cfg->GetActiveStyleTheme(), 0);
    EXPECT_EQ(Cfg->GetActiveLabelTheme(), 0);
    EXPECT_TRUE(Cfg->GetEnableKinds().IsEmpty());
    // A is attached at index 0 but not active; a setter that took index 0 for the missing active
    // file would change A, which the last two checks would catch.
    Cfg->SetActiveLevel(2);
    Cfg->SetActiveStyleTheme(3);
    EXPECT_EQ(Cfg->GetFileCfg(0)->GetActiveLevel(), 0);
    EXPECT_EQ(Cfg->GetFileCfg(0)->GetActiveStyleTheme(), 0);
}

// The setters take any number unchecked; the Update methods compare it with the layer's current
// tables and replace it when it is not there.
TEST_F(LayerGrfCfg, TheActiveThemesAndLevelAreKeptValid)
{
    Cfg->LoadConfiguration(Store({{"A", true}}, QStringLiteral("A")), Section);
    auto styles = NewMapObject<TObjStyleThemes>();
    styles->AddTheme(3, u("Zima"));
    styles->AddTheme(8, u("Léto"));
    auto labels = NewMapObject<TObjLabelThemes>();
    // The layer double hands out these objects as the tables of the active file, so the test can
    // change them without writing to the store.
    Layers->Grf->StyleThemes = styles;
    Layers->Grf->LabelThemes = labels;
    auto levels = NewMapObject<TObjLevels>();
    levels->AddLevel(4, u("Chodníky"));
    levels->AddLevel(9, u("Lampy"));
    Layers->Grf->Levels = levels;
    // None of the three numbers exists: the style themes are 0, 3 and 8, the label themes only 0,
    // the levels 4 and 9.
    Cfg->SetActiveStyleTheme(5);
    Cfg->SetActiveLabelTheme(6);
    Cfg->SetActiveLevel(1);
    Cfg->UpdateActiveStyleTheme();
    Cfg->UpdateActiveLabelTheme();
    Cfg->UpdateActiveLevel();
    // The first theme of a themes table is always "bez tématu" (0).
    EXPECT_EQ(styles->GetThemeRec(0).Number, 0);
    EXPECT_EQ(Cfg->GetActiveStyleTheme(), 0);
    EXPECT_EQ(Cfg->GetActiveLabelTheme(), 0);
    // Levels have no built-in entry 0 as themes do, so the invalid level 1 falls back to the first
    // one in the table, 4.
    EXPECT_EQ(Cfg->GetActiveLevel(), 4);
    // Without any levels the active level becomes 0.
    Layers->Grf->Levels = NewMapObject<TObjLevels>();
    Cfg->UpdateActiveLevel();
    EXPECT_EQ(Cfg->GetActiveLevel(), 0);
    // A valid value stays.
    Cfg->SetActiveStyleTheme(8);
    Cfg->UpdateActiveStyleTheme();
    EXPECT_EQ(Cfg->GetActiveStyleTheme(), 8);
}

TEST_F(LayerGrfCfg, ThePasswordIsStoredEncipheredAndComesBack)
{
    // The password is set by FileAdd, not loaded, so the enciphered text can come only from
    // SaveConfiguration.
    Cfg->FileAdd(true, QStringLiteral("A"), u("tajné"));
    const IMapCfgStoragePtr store = TMapCfgStorage::Create();
    Cfg->SaveConfiguration(store, Section);
    const QString sub = Section + QStringLiteral("\\File-A");
    const QString stored = store->ReadString(sub, QStringLiteral("BPassword"), QString());
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_NE(stored, u("tajné"));
    // The whole text of the store is searched, so a plain password under some other key or section
    // would be found too.
    EXPECT_FALSE(store->GetIniText().contains(u("tajné")));
    // Deciphering needs the table name and the user's name. NOVAK is what the system
    // administration double gives for the current user, so another name there would break this
    // check.
    EXPECT_EQ(DecipherStoredPassword(u("A"), u("NOVAK"), stored), u("tajné"));
    EXPECT_FALSE(store->KeyExists(sub, QStringLiteral("Password")));
    // A second object has nothing in memory from the first, so its password must come from the
    // store.
    const TLayerGrfCfgPtr other = TLayerConfig::Create<TLayerGrfCfg>();
    other->LoadConfiguration(store, Section);
    EXPECT_EQ(other->FilePassword(QStringLiteral("A")), u("tajné"));
    // The password must reach both the list, asked by table name, and the file's own
    // configuration.
    EXPECT_EQ(other->GetFileCfg(0)->GetPassword(), u("tajné"));
}

TEST_F(LayerGrfCfg, ThePasswordGoesIntoAConfigurationSavedInOneBlockWithoutALookUpThere)
{
    // The program saves its configuration into a new store filled in one
    // block, which cannot be looked up until it ends.
    karbo::test::LogCapture log;
    Cfg->FileAdd(true, QStringLiteral("A"), u("tajné"));
    const IMapCfgStoragePtr store = TMapCfgStorage::Create();
    store->BeginWrite();
    Cfg->SaveConfiguration(store, Section);
    // The block has to end before the reads below, because the store cannot be looked up while it
    // is open.
    store->EndWrite(false);
    // The test takes any line in the log as a sign that saving tried to look something up in the
    // open block.
    EXPECT_EQ(log.Lines(), QStringList());
    const QString sub = Section + QStringLiteral("\\File-A");
    EXPECT_EQ(DecipherStoredPassword(u("A"), u("NOVAK"), store->ReadString(sub, QStringLiteral("BPassword"), QString())),
              u("tajné"));
    EXPECT_FALSE(store->KeyExists(sub, QStringLiteral("Password")));
}

TEST_F(LayerGrfCfg, AnOlderPlainPasswordWinsOnceAndNeverComesBackAfterAChange)
{
    const IMapCfgStoragePtr store = Store({{"A", true}}, QString());
    const QString sub = Section + QStringLiteral("\\File-A");
    store->WriteString(sub, QStringLiteral("Password"), u("staré"));
    // The two keys hold different passwords on purpose, so that the result shows which one the
    // load took.
    store->WriteString(sub, QStringLiteral("BPassword"), EncipherStoredPassword(u("A"), u("NOVAK"), u("jiné")));
    // Loading also writes to the store it reads: it deletes the plain key and puts the enciphered
    // "staré" in place of "jiné".
    Cfg->LoadConfiguration(store, Section);
    EXPECT_EQ(Cfg->FilePassword(QStringLiteral("A")), u("staré"));
    // The store holds the password enciphered only.
    EXPECT_FALSE(store->KeyExists(sub, QStringLiteral("Password")));
    EXPECT_EQ(DecipherStoredPassword(u("A"), u("NOVAK"), store->ReadString(sub, QStringLiteral("BPassword"), QString())),
              u("staré"));
    // The user changes the password; the next load has the new one.
    Cfg->GetFileCfg(0)->SetPassword(u("nové"));
    Cfg->SaveConfiguration(store, Section);
    const TLayerGrfCfgPtr other = TLayerConfig::Create<TLayerGrfCfg>();
    other->LoadConfiguration(store, Section);
    EXPECT_EQ(other->FilePassword(QStringLiteral("A")), u("nové"));
}

TEST_F(LayerGrfCfg, WithoutTheConfigurationStoreOnlyTheApplicationsPartMoves)
{
    const IMapCfgStoragePtr store = Store({{"A", true}}, QStringLiteral("A"));
    // The flag goes down only after SetUp has built everything with it raised; TearDown puts the
    // earlier value back for the next test.
    MapGuiAvailable = false;
    Cfg->LoadConfiguration(store, Section);
    EXPECT_EQ(Cfg->GetFileCount(), 0);
    EXPECT_EQ(Layers->Grf->WorkUpdates, 0);
    const IMapCfgStoragePtr out = TMapCfgStorage::Create();
    Cfg->SaveConfiguration(out, Section);
    // The application's part is loaded and saved regardless of the flag, in its own section below
    // the layer's.
    EXPECT_EQ(Layers->Grf->App->Calls, QStringList({u("load Layers\\GRF\\App"), u("save Layers\\GRF\\App")}));
    QStringList lines;
    out->GetStrings(lines);
    // The store holds the application's single key and nothing else: the layer must not write its
    // unloaded zeros, which would replace the user's settings.
    EXPECT_EQ(lines, QStringList({u("[Layers\\GRF\\App]"), u("Own=aplikace")}));
    TCfgRecordingFrame page;
    Cfg->ConfigurationActivated(page);
    EXPECT_TRUE(page.Lines.isEmpty());
}

struct TKeyCase
{
    // Becomes the last part of the test's name, where googletest accepts only letters, digits and
    // underscores.
    const char* Name;
    const char* Key;
    const char* Default; // the value an empty store gives, as written back; null: the scale range 0 to 20000
};

// Googletest finds this overload through the namespace of TKeyCase, so it must stay beside the
// type; without it a failure would print the raw bytes of the structure.
void PrintTo(const TKeyCase& c, std::ostream* os) { *os << c.Name; }

// Builds on LayerGrfFixture and not on LayerGrfCfg, because the defaults need no graphic files in
// the store.
class LayerGrfKeys : public LayerGrfFixture, public ::testing::WithParamInterface<TKeyCase>
{
};

// An empty store gives each key its default, and saving writes it back.
TEST_P(LayerGrfKeys, TakeTheirDefaultsFromAnEmptyStore)
{
    Cfg->LoadConfiguration(TMapCfgStorage::Create(), Section);
    const IMapCfgStoragePtr out = TMapCfgStorage::Create();
    Cfg->SaveConfiguration(out, Section);
    // The range goes through the same formatting function as the program uses, so the test does
    // not depend on how the text is written.
    const QString expected = GetParam().Default ? u(GetParam().Default) : ScaleRangeToStr(TMapScaleRange{0, 20000});
    EXPECT_EQ(out->ReadString(Section, QString::fromLatin1(GetParam().Key), QStringLiteral("<none>")), expected);
}

// The window checks are stored as the digits of the checked windows, so "0123" means all four are
// on. An empty FileOrder means that the window has no order of its own.
INSTANTIATE_TEST_SUITE_P(
    Table, LayerGrfKeys,
    ::testing::Values(TKeyCase{"ScaleRange", "ScaleRange", nullptr}, TKeyCase{"Draw", "Draw", "0123"},
                      TKeyCase{"Ident", "Ident", "0123"}, TKeyCase{"FileOrder0", "FileOrder0", ""},
                      TKeyCase{"FileOrder3", "FileOrder3", ""}, TKeyCase{"RenderQuality", "RenderQuality", "0"},
                      TKeyCase{"IgnoreOwnLock", "IgnoreOwnLock", "True"},
                      TKeyCase{"AutoActiveFileChange", "AutoActiveFileChange", "True"},
                      TKeyCase{"DrawEditedObject", "DrawEditedObject", "0"},
                      TKeyCase{"MaxDrawEditedCount", "MaxDrawEditedCount", "100"},
                      // Without an active file no active file is written.
                      TKeyCase{"ActiveFile", "ActiveFile", "<none>"}),
    [](const ::testing::TestParamInfo<TKeyCase>& i) { return std::string(i.param.Name); });

TEST_F(LayerGrfCfg, StoredValuesRoundTripAndEveryFileKeepsItsSection)
{
    const IMapCfgStoragePtr store = Store({{"A", true}, {"B", false}}, QStringLiteral("A"));
    store->WriteMapScaleRange(Section, QStringLiteral("ScaleRange"), TMapScaleRange{500, 5000});
    // Windows 0 and 2 are on, which the saved text below shows as "02".
    store->WriteMapWindowCheck(Section, QStringLiteral("Draw"), TWindowCheck{true, false, true, false});
    store->WriteByte(Section, QStringLiteral("RenderQuality"), 2);
    store->WriteByte(Section, QStringLiteral("DrawEditedObject"), 2);
    store->WriteInteger(Section, QStringLiteral("MaxDrawEditedCount"), 40);
    store->WriteBoolean(Section, QStringLiteral("IgnoreOwnLock"), false);
    // File 1 is B, which is not used; the order still names it first.
    store->WriteLongintArray(Section, QStringLiteral("FileOrder1"), {1, 0});
    Cfg->LoadConfiguration(store, Section);
    EXPECT_EQ(Cfg->GetScaleRange().Min, 500);
    EXPECT_EQ(Cfg->GetScaleRange().Max, 5000);
    EXPECT_TRUE(Cfg->GetDraw(2));
    EXPECT_FALSE(Cfg->GetDraw(1));
    EXPECT_EQ(Cfg->GetRenderQuality(), lrqBest);
    EXPECT_EQ(Cfg->GetDrawEditedObject(), deoHide);
    EXPECT_EQ(Cfg->GetMaxDrawEditedCount(), 40);
    EXPECT_FALSE(Cfg->GetIgnoreOwnLock());
    const IMapCfgStoragePtr out = TMapCfgStorage::Create();
    Cfg->SaveConfiguration(out, Section);
    EXPECT_EQ(out->ReadString(Section, QStringLiteral("Draw"), QString()), u("02"));
    // The order is saved as it was stored, with the unused B. Saving the result of
    // GetWindowFileOrder instead would drop B, and it would lose its place once it is used again.
    EXPECT_EQ(out->ReadLongintArray(Section, QStringLiteral("FileOrder1"), {}), TIntegerDynArray({1, 0}));
    EXPECT_EQ(out->ReadString(Section, QStringLiteral("ActiveFile"), QString()), u("A"));
    // Each fallback is the opposite of the expected value, here and for B, so a missing key fails
    // the test instead of passing by chance.
    EXPECT_TRUE(out->ReadBoolean(Section + QStringLiteral("\\File-A"), QStringLiteral("Use"), false));
    EXPECT_FALSE(out->ReadBoolean(Section + QStringLiteral("\\File-B"), QStringLiteral("Use"), true));
    // Even an unused file without a password gets its key, so that its section is complete.
    EXPECT_TRUE(out->KeyExists(Section + QStringLiteral("\\File-B"), QStringLiteral("BPassword")));
    EXPECT_EQ(out->ReadString(Section + QStringLiteral("\\App"), QStringLiteral("Own"), QString()), u("aplikace"));
    // A byte outside the choices reads as the plain drawing.
    store->WriteByte(Section, QStringLiteral("DrawEditedObject"), 9);
    Cfg->LoadConfiguration(store, Section);
    // The first load had set deoHide, so this also shows that a value out of range is replaced and
    // does not leave the earlier one standing.
    EXPECT_EQ(Cfg->GetDrawEditedObject(), deoBasic);
}

TEST_F(LayerGrfCfg, TheLayerPageAndTheRegisteredFrames)
{
    Cfg->LoadConfiguration(Store({{"A", true}, {"B", false}}, QString()), Section);
    const auto reg = std::make_shared<TCfgRegRecorder>();
    Cfg->RegisterConfiguration(reg, Section, u("Mapové vrstvy\\Aplikační soubory"));
    const TRegisterFrame* layer = reg->Find(Section);
    // The pointer is used right below, so a missing frame must end the test here.
    ASSERT_NE(layer, nullptr);
    // The caption is the last part of the description path, after the final backslash.
    EXPECT_EQ(layer->Caption, u("Aplikační soubory"));
    EXPECT_EQ(layer->Description, u("Mapové vrstvy\\Aplikační soubory"));
    // The used file registers its pages; the unused one does not.
    bool aPages = false, bPages = false;
    for (const TRegisterFrame& f : reg->GetRegFrames()) {
        // A file registers its frames below its own section, so the check compares the beginnings
        // of the texts and is content with one match.
        aPages |= f.Section.startsWith(Section + QStringLiteral("\\File-A")) &&
                  f.Description.startsWith(u("Mapové vrstvy\\Aplikační soubory\\Soubor A"));
        bPages |= f.Section.startsWith(Section + QStringLiteral("\\File-B"));
    }
    EXPECT_TRUE(aPages);
    EXPECT_FALSE(bPages);
    EXPECT_TRUE(Layers->Grf->App->Calls.contains(
        u("register Layers\\GRF\\App Mapové vrstvy\\Aplikační soubory\\Aplikace")));

    TCfgRecordingFrame page;
    // The layer's frame is filled through the callback it registered, so this also checks that the
    // registration leads to the right page.
    layer->OnActivate(page);
    const QString none;
    // Each line gives the control, its position, the key, the label and the hint, then any extras
    // such as the choices or limits, and at the end the current value. The store held none of
    // these keys, so the values are the defaults of a load.
    EXPECT_EQ(page.Lines,
              QStringList({u("WindowCheck 0,0 | Draw | Kreslení |  | true"),
                           u("WindowCheck 0,1 | Ident | Identifikace |  | true"),
                           u("ScaleRange 1,0 | ScaleRange | Zobrazovat v rozsahu |  | ") +
                               ScaleRangeToStr(TMapScaleRange{0, 20000}),
                           u("Combo 2,0 | RenderQuality | Kvalita kresby |  | společná/standardní/vysoká | w80 | 0"),
                           u("Check 3,0 | AutoActiveFileChange | Automatická změna aktivního souboru |  | true"),
                           u("Combo 4,0 | DrawEditedObject | Zobrazovat editovaný objekt |  | "
                             "plná kresba/průhledná kresba/kreslit pouze tvar | w250 | 0"),
                           u("Numeric 5,0 | MaxDrawEditedCount | Max. zobrazeno při transformaci | Maximální počet "
                             "zobrazovaných objektů při transformaci, duplikaci a zarovnání | 1..10000 | step 10 | "
                             "w60 | [obj] | 100"),
                           u("Check 6,0 | IgnoreOwnLock | Ignorovat vlastní zámky |  | true")}));
}

// The definitions GetDrawCfg asks the cache for, as "database table kind specif number".
class TRecordingCache : public TStandInGrfCache
{
public:
    // Returns null for each request: the test needs only the list of requests, and GetDrawCfg has
    // to cope with definitions that are not there.
    std::shared_ptr<INVObject> CreateDefinition(TLayerType Layer, const TIdaFullName& FullName, uint8_t Kind,
                                                int32_t Specif, int32_t Number, bool CanCreate) override
    {
        Asked << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(FullName.DatabaseName, FullName.TableName)
                     .arg(Kind)
                     .arg(Specif)
                     .arg(Number);
        // These checks run on each request, so a single one for another layer, or without leave to
        // create, fails the test.
        EXPECT_EQ(Layer, ltGrf);
        EXPECT_TRUE(CanCreate);
        return nullptr;
    }
    QStringList Asked;
};

TEST_F(LayerGrfCfg, TheDrawingConfigurationOfAnUnattachedTableUsesThemeZeroAndTheDefaultObjects)
{
    Cfg->LoadConfiguration(Store({{"A", true}}, QStringLiteral("A")), Section);
    // A gets themes and object settings unlike the defaults; if GetDrawCfg took them for the
    // unattached C, the checks below would show it.
    Cfg->GetFileCfg(0)->SetActiveStyleTheme(3);
    Cfg->GetFileCfg(0)->SetActiveLabelTheme(2);
    TGrfObjectCfg own = Cfg->GetFileCfg(0)->GetObjectCfg();
    own.PointZoom = 7.5;
    own.LabelMode = lmGrfIdt;
    Cfg->GetFileCfg(0)->SetObjectCfg(own);
    const auto cache = std::make_shared<TRecordingCache>();
    // The real cache is replaced only after the load, so that the record starts with the requests
    // of GetDrawCfg.
    Map->SetGRFCache(cache);

    TGrfDrawCfg other;
    Cfg->GetDrawCfg(QString(), MakeIdaFullName(Db, QStringLiteral("C"), QString()), other);
    EXPECT_EQ(other.Table.TableName, u("C"));
    EXPECT_EQ(other.StyleTheme, 0);
    EXPECT_EQ(other.LabelTheme, 0);
    EXPECT_EQ(other.Obj.PointZoom, TGrfFileCfg::DefaultObjectCfg().PointZoom);
    EXPECT_EQ(other.Obj.LabelMode, TGrfFileCfg::DefaultObjectCfg().LabelMode);
    // Guards the test itself: if the default zoom were 7.5 too, the comparison above could not
    // tell it from A's own value.
    EXPECT_NE(TGrfFileCfg::DefaultObjectCfg().PointZoom, 7.5);
    // The palette and link table of the table and of the styles, then the
    // private styles of the user (5) and the common ones, of theme 0.
    EXPECT_EQ(cache->Asked, QStringList({u("GrfData C 130 0 0"), u("GrfData C 133 0 0"), u("GrfData Styles 130 0 0"),
                                         u("GrfData Styles 133 0 0"), u("CfgData PrivateStyles 132 0 5"),
                                         u("GrfData Styles 132 0 0")}));

    // The second call starts with an empty record, so the positions used below count from its own
    // first request.
    cache->Asked.clear();
    TGrfDrawCfg attached;
    // The lower-case "a" must still find the attached A, or the result would quietly be the
    // defaults again.
    Cfg->GetDrawCfg(QString(), MakeIdaFullName(Db, QStringLiteral("a"), QString()), attached);
    EXPECT_EQ(attached.StyleTheme, 3);
    EXPECT_EQ(attached.LabelTheme, 2);
    EXPECT_EQ(attached.Obj.PointZoom, 7.5);
    EXPECT_EQ(attached.Obj.LabelMode, lmGrfIdt);
    // The first four requests, for palettes and link tables, are skipped. The two for styles now
    // carry A's theme 3 in place of 0; its label theme 2 appears in neither of them.
    EXPECT_EQ(cache->Asked.mid(4), QStringList({u("CfgData PrivateStyles 132 3 5"), u("GrfData Styles 132 3 0")}));
}

} // namespace

} // namespace layergrfcfgtest
