// Whether a graphic action may start on the objects in hand, step by step
// with each refusal's text; whether an action may touch or produce one
// object, the areas of influence, and the number of a new object from the
// work file.
#include "GrfAppInterfaceAcceptWorld.h"

#include "kernel/objects/MapObjects.h"

#include <functional>
#include <ostream>

namespace grfappinterfaceaccepttest {

namespace {

using namespace grfaccept_world;

// ---------------------------------------------------------------- AcceptAction

struct ActionCase
{
    // Identifies the row in the output through PrintTo; the check itself does not use it.
    const char* name;
    TDBAction action;
    // May be null, which leaves the world as SetUp built it: one line of level 12 in hand, the
    // file active and an active map window.
    std::function<void(AcceptWorld&)> set;
    // The refusal; empty when the action is accepted.
    const char* text;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ActionCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }

// Being derived from AcceptWorld, every row runs in a world of its own with a fresh SetUp and
// TearDown, so a row may change modes, rights or the action table without undoing it.
class AcceptActionSteps : public AcceptWorld, public ::testing::WithParamInterface<ActionCase>
{
};

// Runs one row: set changes the default world, the application is asked once, and both the answer
// and the text are compared.
TEST_P(AcceptActionSteps, AnswerWithTheText)
{
    const ActionCase& c = GetParam();
    // An empty std::function throws when called, so rows with nullptr must be skipped here. The
    // change has to come before the question, because AcceptAction reads the world at the moment
    // of the call.
    if (c.set)
        c.set(*this);
    // The text starts non-empty on purpose. An accepted row expects an empty text, so it also
    // proves that acceptance clears what the caller's string held before.
    QString text = u("stale");
    const bool accepted = App->AcceptAction(c.action, text);
    EXPECT_EQ(text, u(c.text));
    // The row has no separate flag for the expected answer: an empty text stands for acceptance
    // and any other text for refusal, so the two can't disagree in the table.
    EXPECT_EQ(accepted, QByteArray(c.text).isEmpty());
}

// The list runs bottom first and TModes takes its last entry as active. Here the identification is
// active and the line editing waits under it; the row EditModeActive turns the order round.
void EditLineWithIdent(AcceptWorld& W) { W.Modes->Running = {omEditLine, omIdent}; }
// Changes nothing but the number. The kinds stay {2} and the levels {12}, so a count of 0 or 2
// reaches the count step without upsetting the steps about levels and kinds.
void Count(AcceptWorld& W, int N) { W.Work->Count = N; }
// Rewrites the entry dbaApp1 of the process-wide action table, so that the level and kind count
// tests can be tried apart from the built-in actions. The entry lasts until ResetDbActionTable,
// which SetUp and TearDown both call.
void AppAction(TDBActionLevelCountTest LevelCount, TDBActionKindCountTest KindCount)
{
    TDbActionRec rec;
    rec.Name = u("A_Zkouska");
    rec.Caption = u("Zkouška");
    // The rows using this action keep the default single object, and this test lets it through, so
    // the refusal comes from the level or kind test given as a parameter.
    rec.CountTest = dacMore;
    rec.LevelCountTest = LevelCount;
    rec.KindCountTest = KindCount;
    SetDbActionRec(dbaApp1, rec);
}
// The application's action exists through level 13.
void PermitApp1(AcceptWorld& W)
{
    // SetUp registers level 12 with the application but not 13, although the work file lists both.
    // This registration is what makes the application know level 13.
    TGrfAppLevelRec rec = AcceptWorld::AppLevel(13, u("Chodník"));
    rec.PermitActions.Include(dbaApp1);
    W.App->RegisterLevel(rec);
}

// Each row starts from the accepted default and breaks what its step looks at; a row that breaks
// two things pins which step answers first. Texts are compared whole, with bold tags and double
// spaces, so any rewording has to be repeated here. The escaped question marks after level 14
// matter: unescaped and followed by the tag's angle bracket, they would contain a trigraph in
// older C++ modes.
INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptActionSteps,
    ::testing::Values(
        ActionCase{"Accepted", dbaDbShow, nullptr, ""},
        ActionCase{"NoMapWindow", dbaDbShow, [](AcceptWorld& W) { W.Gui->Windows->Active = nullptr; },
                   "Není k dispozici mapové okno!"},
        ActionCase{"TrackedProcess", dbaDbShow, [](AcceptWorld&) { SetAppState(asProcess); },
                   "Právě probíhá kreslení nebo identifikace!"},
        ActionCase{"IdentOverEditReadOnly", dbaDbShow, EditLineWithIdent, ""},
        // The identification only reads: an action that writes starts
        // beside it (and ends it as it starts).
        ActionCase{"IdentAloneReadWrite", dbaDbEdit, [](AcceptWorld& W) { W.Modes->Running = {omIdent}; }, ""},
        ActionCase{"IdentOverSelectReadWrite", dbaDbEdit,
                   [](AcceptWorld& W) { W.Modes->Running = {omGrfSelect, omIdent}; }, ""},
        ActionCase{"IdentOverEditReadWrite", dbaDbEdit, EditLineWithIdent,
                   "Akci  <b>Editace databáze</b> nelze zahájit v tomto operačním módu!"},
        ActionCase{"EditModeActive", dbaDbShow, [](AcceptWorld& W) { W.Modes->Running = {omIdent, omEditLine}; },
                   "Akci  <b>Prohlížení databáze</b> nelze zahájit v tomto operačním módu!"},
        ActionCase{"NeutralModes", dbaDbEdit,
                   [](AcceptWorld& W) { W.Modes->Running = {omGrfSelect, omZoom, OmSetLocation}; }, ""},
        ActionCase{"NotInApplication", dbaShowPE, nullptr,
                   "Akce <b>Prohlížení majetkové evidence</b> není v této aplikaci podporována!"},
        ActionCase{"NoUserRight", dbaDbShow, [](AcceptWorld& W) { W.Rights->Denied << u("Actions\\A_DbShow"); },
                   "Akce <b>Prohlížení databáze</b> není povolena v právech uživatele!"},
        ActionCase{"NoWorkFile", dbaDbShow, [](AcceptWorld& W) { W.Work->Work = false; },
                   "Není zvolen pracovní soubor!"},
        ActionCase{"MaxOne", dbaAutoCreate, [](AcceptWorld& W) { Count(W, 2); },
                   "Může být vybrán maximálně jeden objekt!"},
        ActionCase{"OneOfTwoBeforeLevels", dbaDbShow,
                   [](AcceptWorld& W) {
                       // Two obstacles at once: two objects where one is wanted, and level 13,
                       // which by itself gets the refusal of the row OneWorkLevelRefuses.
                       // Expecting the count text proves that the count is tested before the
                       // levels.
                       Count(W, 2);
                       W.Work->Levels = {13};
                   },
                   "Musí být vybrán právě jeden objekt!"},
        ActionCase{"MoreOfNone", dbaDelete, [](AcceptWorld& W) { Count(W, 0); },
                   "Musí být vybrán jeden nebo více objektů!"},
        ActionCase{"AlignOne", dbaAlign, nullptr, "Musí být vybrán více objektů než jeden!"},
        ActionCase{"GroupWithoutConfiguration", dbaGroup, [](AcceptWorld& W) { W.Work->FileCfg = nullptr; },
                   "Akce <b>Seskupit do skupiny</b> není  v aplikaci povolena v žádné z vrstev! Potřebujete vlastní vrstvu souboru: přidáte ji v „Nástroje → Aktivní soubor → Grafické vrstvy ...“."},
        ActionCase{"GroupActiveLevelZero", dbaGroup, [](AcceptWorld& W) { W.Work->FileCfg->SetActiveLevel(0); },
                   "Aktivní vrstva není vybrána!"},
        ActionCase{"OneWorkLevelRefuses", dbaDbShow, [](AcceptWorld& W) { W.Work->Levels = {13}; },
                   "Akce <b>Prohlížení databáze</b> není  v aplikaci povolena ve vrtvě <b>13 Chodník</b>! Potřebujete vlastní vrstvu souboru: přidáte ji v „Nástroje → Aktivní soubor → Grafické vrstvy ...“."},
        ActionCase{"LevelMissingInTheFile", dbaDbShow, [](AcceptWorld& W) { W.Work->Levels = {14}; },
                   "Akce <b>Prohlížení databáze</b> není  v aplikaci povolena ve vrtvě <b>14 \?\?\?</b>! Potřebujete vlastní vrstvu souboru: přidáte ji v „Nástroje → Aktivní soubor → Grafické vrstvy ...“."},
        ActionCase{"NoWorkLevelPermits", dbaDbShow, [](AcceptWorld& W) { W.Work->Levels = {13, 14}; },
                   "Akce <b>Prohlížení databáze</b> není  v aplikaci povolena v žádné z vybraných vrstev! Potřebujete vlastní vrstvu souboru: přidáte ji v „Nástroje → Aktivní soubor → Grafické vrstvy ...“."},
        ActionCase{"OneLevel", dbaApp1,
                   [](AcceptWorld& W) {
                       // The level test is switched on and the kind test off, so the answer can't
                       // come from the kinds.
                       AppAction(dalcOneLevel, dakcNone);
                       PermitApp1(W);
                       // Level 13 permits the action and level 12 does not. One permitting level
                       // is enough to pass the permission step, and the two different levels then
                       // fail the one-level test.
                       W.Work->Levels = {12, 13};
                   },
                   "Vybrané objekty musí být v jedné vrstvě!"},
        ActionCase{"UngroupLines", dbaUngroup, nullptr, "Musí být vybrán objekt druhu <b>Skupina</b>"},
        ActionCase{"UngroupLineAndGroup", dbaUngroup, [](AcceptWorld& W) { W.Work->Kinds = {2, 8}; }, ""},
        ActionCase{"KindsListedInOrder", dbaAutoCreate, [](AcceptWorld& W) { W.Work->Kinds = {1, 4}; },
                   "Musí být vybrán objekt druhu <b>Linie, Plocha, Elipsa, Oblouk</b>"},
        ActionCase{"OneKind", dbaApp1,
                   [](AcceptWorld& W) {
                       // The mirror of the row OneLevel: the kind test is on and the level test
                       // off, and the two kinds 1 and 2 are what gets refused.
                       AppAction(dalcNone, dakcOneKind);
                       PermitApp1(W);
                       W.Work->Kinds = {1, 2};
                   },
                   "Vybrané objekty musí být jediného druhu!"},
        ActionCase{"NotTheActiveFile", dbaDelete, [](AcceptWorld& W) { W.Work->Active = false; },
                   "Soubor <b>Mapa</b> musí být aktivní!"},
        ActionCase{"SynchronisationRefuses", dbaDelete, [](AcceptWorld& W) { W.LayerAsc->AllowWrite = false; },
                   "Soubor právě synchronizuje jiný klient."},
        ActionCase{"AppPasteEmptyClipboard", dbaAppPaste, [](AcceptWorld&) { QGuiApplication::clipboard()->clear(); },
                   "Schránka je prázdná!"},
        ActionCase{"AppPasteOwnFormat", dbaAppPaste, [](AcceptWorld&) { AcceptWorld::SetClipboard(TLayerGRF::ClipFormat()); },
                   ""},
        ActionCase{"GrfPasteOtherFormat", dbaGrfPaste,
                   [](AcceptWorld&) { AcceptWorld::SetClipboard(TLayerGRF::ClipFormat()); }, "Schránka je prázdná!"},
        ActionCase{"GrfPasteObjectList", dbaGrfPaste,
                   [](AcceptWorld&) { AcceptWorld::SetClipboard(TMapObjects::ClipFormat()); }, ""},
        ActionCase{"NoExternalDatabase", dbaExternalDbShow, [](AcceptWorld& W) { W.Work->ExternalDbs = 0; },
                   "Objekt nemá připojené žádné externí databáze!"},
        ActionCase{"NoDocuments", dbaDocumentsShow, [](AcceptWorld& W) { W.Work->AnyDocument = false; },
                   "Objekt nemá připojené žádné dokumenty!"},
        ActionCase{"LockOneLocked", dbaLock, [](AcceptWorld& W) { W.Tools->Locks->Lock = ltPermanent; },
                   "Objekt je již zamčen!"},
        ActionCase{"LockOneUnlocked", dbaLock, nullptr, ""},
        ActionCase{"UnlockOneUnlocked", dbaUnlock, nullptr, "Objekt není zamčen!"},
        ActionCase{"UnlockOneTemporary", dbaUnlock, [](AcceptWorld& W) { W.Tools->Locks->Lock = ltTemporary; },
                   "Objekt není zamčen!"},
        ActionCase{"UnlockOneLocked", dbaUnlock, [](AcceptWorld& W) { W.Tools->Locks->Lock = ltPermanent; }, ""},
        ActionCase{"LockTwoLocked", dbaLock,
                   [](AcceptWorld& W) {
                       // The same permanent lock refuses a single object in the row LockOneLocked.
                       // With two objects in hand it must not matter.
                       Count(W, 2);
                       W.Tools->Locks->Lock = ltPermanent;
                   },
                   ""},
        ActionCase{"UnlockTwoUnlocked", dbaUnlock, [](AcceptWorld& W) { Count(W, 2); }, ""}));

// The table of cases shows the answers; this test also looks at the calls, using the list that
// TLocks::Info writes.
TEST_F(AcceptWorld, TheLockOfTheOneObjectInHandIsAskedNotThatOfSeveral)
{
    QString text;
    Tools->Locks->Lock = ltPermanent;
    EXPECT_FALSE(App->AcceptAction(dbaLock, text));
    // The question must carry the work file's database and table and the identifier of the first
    // object in hand, joined by slashes.
    EXPECT_EQ(Tools->Locks->Asked, QStringList{Db + u'/' + Tbl + u'/' + Work->First.ToString()});
    Work->Count = 2;
    EXPECT_TRUE(App->AcceptAction(dbaLock, text));
    // The list still holds the entry from the first call, so a size of 1 means that the second
    // acceptance did not ask for a lock at all.
    EXPECT_EQ(Tools->Locks->Asked.size(), 1);
}

// Compares the tables handed to the server client before a writing action: graphic table,
// attribute table or document table, depending on the action.
TEST_F(AcceptWorld, SynchronisationAsksTheTablesTheActionWrites)
{
    // Gives level 12 a primary database whose table name is the graphic table's with the suffix
    // _Atr. The expectations below depend on it, since SetUp registers the level without a
    // database.
    App->RegisterDatabase(12, u("_Atr"), TVersion::Make(1, 0), 64, TidaFields(), TidaIndices(), TWizardFields(),
                          QString());
    // Clears the record first, so that the returned list belongs to this one action. It also
    // demands acceptance, because a refusal at an earlier step could leave the list short for the
    // wrong reason.
    const auto asked = [this](TDBAction Action) {
        LayerAsc->AccessAsked.clear();
        QString text;
        EXPECT_TRUE(App->AcceptAction(Action, text)) << text.toStdString();
        return LayerAsc->AccessAsked;
    };
    const QString table = Db + u'/' + Tbl;
    // dbaGrfPaste is refused as an empty clipboard unless the object list format is there, so this
    // must come before the first question.
    SetClipboard(TMapObjects::ClipFormat());
    // A paste writes both the objects and their attributes. The lists are compared in order,
    // graphic table first.
    EXPECT_EQ(asked(dbaGrfPaste), (QStringList{table, table + u("_Atr")}));
    EXPECT_EQ(asked(dbaDbEdit), QStringList{table + u("_Atr")});
    EXPECT_EQ(asked(dbaDocumentsEdit), QStringList{table + u("_Doc")});
    EXPECT_EQ(asked(dbaDelete), QStringList{table});
    // Without the level's primary database only the graphic table is written.
    Work->FileCfg->SetActiveLevel(13);
    // Level 13 has no database registered, and the paste follows the active level, so the
    // attribute table drops out of the list.
    EXPECT_EQ(asked(dbaGrfPaste), QStringList{table});
    // Reading writes nothing.
    EXPECT_EQ(asked(dbaDbShow), QStringList());
}

// ---------------------------------------------------------------- file access of the action

TEST_F(AcceptWorld, TheFileAccessOfTheActiveLevelHasTheLevelsText)
{
    // The table is in force but lists user 1 at level 13 alone. The active level 12 is refused by
    // being absent, not by an entry that denies it.
    auto table = AccessTable();
    // The entry's key packs level and action as level * 1000 + action, so level 13 gives 13000
    // plus the value of dbaCreate.
    table->AddUsers(fatAction, 13 * 1000 + dbaCreate, {1});
    Store(table);
    QString text;
    EXPECT_FALSE(App->AcceptAction(dbaCreate, text));
    EXPECT_EQ(text, u("V souboru <b>Mapa</b> nemáte ve vrstvě <b>12 Silnice</b> povolenu akci <b>Tvorba objektu</b>"));
    // The application keeps answers about file access. They are dropped so that the question for
    // level 13 is worked out anew.
    App->FileAccessClear();
    Work->FileCfg->SetActiveLevel(13);
    EXPECT_TRUE(App->AcceptAction(dbaCreate, text)) << text.toStdString();
}

// Asks three sets of levels against one table that permits deleting at level 13: {12, 13} passes
// because one permitted level is enough, {12, 14} fails for the selection as a whole, and {12}
// fails with the level named.
TEST_F(AcceptWorld, TheFileAccessOfTheWorkLevelsTriesEach)
{
    auto table = AccessTable();
    table->AddUsers(fatAction, 13 * 1000 + dbaDelete, {1});
    Store(table);
    Work->Count = 2;
    Work->Levels = {12, 13};
    QString text;
    EXPECT_TRUE(App->AcceptAction(dbaDelete, text)) << text.toStdString();
    Work->Levels = {12, 14};
    EXPECT_FALSE(App->AcceptAction(dbaDelete, text));
    EXPECT_EQ(text, u("V souboru <b>Mapa</b> nemáte v žádné z vybraných vrstev povolenu akci <b>Vymazat</b>"));
    Work->Levels = {12};
    EXPECT_FALSE(App->AcceptAction(dbaDelete, text));
    EXPECT_EQ(text, u("V souboru <b>Mapa</b> nemáte ve vrstvě <b>12 Silnice</b> povolenu akci <b>Vymazat</b>"));
}

TEST_F(AcceptWorld, TheFileAccessOfAllLevelsAsksAnyLevel)
{
    // Replaces the list from SetUp, which also has level 13, both in the file and in the work
    // layer, so that the two sources name the same single level.
    auto levels = NewMapObject<TObjLevels>();
    levels->AddLevel(12, u("Doprava\\Silnice"));
    Store(levels);
    // A table in force without entries permits no level, so the search through all levels finds
    // nothing.
    Store(AccessTable());
    Work->LevelObj = levels;
    QString text;
    EXPECT_FALSE(App->AcceptAction(dbaAutoCreate, text));
    EXPECT_EQ(text, u("V souboru <b>Mapa</b> nemáte v žádné z vrstev povolenu akci <b>Automatická tvorba</b>"));
}

// ---------------------------------------------------------------- objects

struct ObjectCase
{
    const char* name;
    TDBAction action;
    // The level of the object asked about. It is independent of the levels in hand, which stay
    // {12} in these rows.
    uint16_t level;
    std::function<void(AcceptWorld&)> set;
    const char* text;
};
void PrintTo(const ObjectCase& c, std::ostream* os) { *os << c.name; }

class AcceptObjectSteps : public AcceptWorld, public ::testing::WithParamInterface<ObjectCase>
{
};

TEST_P(AcceptObjectSteps, AnswerWithTheText)
{
    const ObjectCase& c = GetParam();
    if (c.set)
        c.set(*this);
    // Number 5 and kind 2 make the name "Linie 5" that opens the refusals. The default position
    // has X = 500, which lies in the forbidden area 3 as soon as a row installs the areas layer.
    const auto line = Line(c.level, 5);
    QString text = u("stale");
    const bool accepted = App->AcceptObject(c.action, *line, text);
    EXPECT_EQ(text, u(c.text));
    EXPECT_EQ(accepted, QByteArray(c.text).isEmpty());
}

// Denies by omission: the table in force permits deleting at level 13, which leaves level 12
// without the right.
void DenyLevel12Delete(AcceptWorld& W)
{
    auto table = W.AccessTable();
    table->AddUsers(fatAction, 13 * 1000 + dbaDelete, {1});
    W.Store(table);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptObjectSteps,
    ::testing::Values(
        ObjectCase{"Accepted", dbaDelete, 12, nullptr, ""},
        ObjectCase{"NotInApplication", dbaShowPE, 12, nullptr,
                   "Linie 5 akce <b>Prohlížení majetkové evidence</b> není v aplikaci podporována"},
        ObjectCase{"LevelRefuses", dbaDbShow, 13, nullptr,
                   "Linie 5 nemáte povolenu akci <b>Prohlížení databáze</b> ve vrstvě <b>13 Chodník</b>"},
        ObjectCase{"NoUserRight", dbaDelete, 12,
                   [](AcceptWorld& W) { W.Rights->Denied << u("Actions\\A_GrfDelete"); },
                   "Linie 5 akce <b>Vymazat</b> není povolena v právech uživatele"},
        ObjectCase{"KindRefused", dbaUngroup, 12, nullptr,
                   "Linie 5 akce <b>Rozpustit vybrané skupiny</b>  nelze vykonat pro druh <b>Linie</b>"},
        ObjectCase{"FileAccessRefuses", dbaDelete, 12, DenyLevel12Delete,
                   "Linie 5 V souboru <b>Mapa</b> nemáte ve vrstvě č. <b>12</b> povolenu akci <b>Vymazat</b>"},
        ObjectCase{"ReadOnlyPassesFileAccess", dbaCopy, 12,
                   [](AcceptWorld& W) {
                       // Both obstacles that stop a deletion are set, the access table and the
                       // forbidden area. The copy passes them because it does not write.
                       DenyLevel12Delete(W);
                       W.Layers->Sec = std::make_shared<TSecLayer>();
                   },
                   ""},
        ObjectCase{"ForbiddenArea", dbaDelete, 12,
                   [](AcceptWorld& W) { W.Layers->Sec = std::make_shared<TSecLayer>(); },
                   "Linie 5 Linie 5 se nalézá v zakázané oblasti vlivu Centrum!"}));

TEST_F(AcceptWorld, ChangesMustBeOfAKindOfTheLevel)
{
    TGrfAppLevelRec rec = AppLevel(13, u("Chodník"));
    // The line built below is of kind 2, which this set leaves out.
    rec.Kinds = TDroKinds{1, 3};
    App->RegisterLevel(rec);
    QString text;
    const auto line = Line(13, 7);
    EXPECT_FALSE(App->AcceptChanges(dbaGrfEdit, *line, text));
    EXPECT_EQ(text, u("Linie 7 je nepovoleného druhu <b>Linie</b> ve vrstvě <b>13 Chodník</b>"));
    // Level 12 keeps its default kinds, so the same kind of object passes there and the text left
    // by the refusal above is emptied.
    const auto other = Line(12, 8);
    EXPECT_TRUE(App->AcceptChanges(dbaGrfEdit, *other, text));
    EXPECT_TRUE(text.isEmpty());
    // The object that has just passed is asked again with the areas layer installed, so the new
    // refusal can come from nothing but its position.
    Layers->Sec = std::make_shared<TSecLayer>();
    EXPECT_FALSE(App->AcceptChanges(dbaGrfEdit, *other, text));
    EXPECT_EQ(text, u("Linie 8 se nalézá v zakázané oblasti vlivu Centrum!"));
}

// The check of an accepted object's changes at the same origin takes the
// area the acceptance found; once moved, or checked again, it locates anew.
TEST_F(AcceptWorld, ChangesAtTheAcceptedOriginAreNotLocatedAgain)
{
    const auto sec = std::make_shared<TSecLayer>();
    Layers->Sec = sec;
    QString text;
    // The arguments are Y, then X. X = 2000 is over 1000, so the line lies in area 4, where the
    // user has the right.
    const auto line = Line(12, 5, 500, 2000);
    ASSERT_TRUE(App->AcceptObject(dbaDelete, *line, text)) << text.toStdString();
    EXPECT_EQ(sec->Located, 1);
    EXPECT_TRUE(App->AcceptChanges(dbaDelete, *line, text));
    EXPECT_EQ(sec->Located, 1);
    EXPECT_TRUE(App->AcceptChanges(dbaDelete, *line, text));
    // The remembered area is used up by the check before, so this one has to call Locate again and
    // the count goes from 1 to 2.
    EXPECT_EQ(sec->Located, 2) << "taken by one check only";

    // Fills the remembered area again, bringing the count to 3, so that the next check has
    // something it could wrongly reuse.
    ASSERT_TRUE(App->AcceptObject(dbaDelete, *line, text));
    // The same identifier at X = 500, which is area 3. Were the remembered area 4 taken by
    // identifier alone, this change would be accepted.
    const auto moved = Line(12, 5, 500, 500);
    EXPECT_FALSE(App->AcceptChanges(dbaDelete, *moved, text));
    EXPECT_EQ(text, u("Linie 5 se nalézá v zakázané oblasti vlivu Centrum!"));
    // Three lookups so far and one more for the moved line.
    EXPECT_EQ(sec->Located, 4);
}

struct AreaCase
{
    const char* name;
    bool withLayer;
    // The X coordinate, which alone decides the area in TSecLayer: 50 gives none, 500 gives area 3
    // and 5000 gives area 4. Zero stands for the origin.
    double x;
    const char* text;
    // The expected number of lookups. It tells a position that was never looked up from one looked
    // up without finding an area, as both are accepted with an empty text.
    int located;
};
void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }

class InfluenceArea : public AcceptWorld, public ::testing::WithParamInterface<AreaCase>
{
};

TEST_P(InfluenceArea, Answers)
{
    const AreaCase& c = GetParam();
    // Created even for the row without a layer, so that its counter can be read at the end and
    // shown to be 0.
    const auto sec = std::make_shared<TSecLayer>();
    if (c.withLayer)
        Layers->Sec = sec;
    // The origin needs both coordinates zero, so Y follows X there. With Y left at 500 the row
    // AtTheOrigin would test an ordinary point.
    const auto line = Line(12, 9, c.x == 0 ? 0 : 500, c.x);
    QString text = u("stale");
    EXPECT_EQ(App->AcceptInfluenceArea(*line, text), QByteArray(c.text).isEmpty());
    EXPECT_EQ(text, u(c.text));
    EXPECT_EQ(sec->Located, c.located);
}

INSTANTIATE_TEST_SUITE_P(Cases, InfluenceArea,
                         ::testing::Values(AreaCase{"NoLayer", false, 500, "", 0},
                                           AreaCase{"AtTheOrigin", true, 0, "", 0},
                                           AreaCase{"NoArea", true, 50, "", 1},
                                           AreaCase{"AllowedArea", true, 5000, "", 1},
                                           AreaCase{"ForbiddenArea", true, 500,
                                                    "Linie 9 se nalézá v zakázané oblasti vlivu Centrum!", 1}));

// ---------------------------------------------------------------- new identifiers

TEST_F(AcceptWorld, ANewIdentifierComesFromTheWorkFile)
{
    // TWorkLayer has no file by default, and MakeNewIdt takes the number from this one.
    Work->File = OpenFile(Tbl);
    const auto line = Line(12, 0);
    QString text = u("stale");
    EXPECT_TRUE(App->MakeNewIdt(dbaCreate, *line, text));
    EXPECT_TRUE(text.isEmpty());
    const int32_t first = line->GetNumber();
    EXPECT_GT(first, 0);
    const auto next = Line(12, 0);
    EXPECT_TRUE(App->MakeNewIdt(dbaCreate, *next, text));
    // The first line is not written to the file in between, so the file must not hand out the same
    // number twice even when the earlier object has not been stored.
    EXPECT_NE(next->GetNumber(), first);
}

TEST_F(AcceptWorld, TheWorkFilesRefusalIsPassedOn)
{
    Work->File = OpenFile(Tbl);
    // Makes the server client's request fail, which is how the refusal arises inside the work file
    // and not in the application.
    LayerAsc->SyncRequestFails = true;
    const auto line = Line(12, 44);
    QString text;
    EXPECT_FALSE(App->MakeNewIdt(dbaCreate, *line, text));
    EXPECT_EQ(text, u("server neodpovídá"));
    // The line came in with number 44. After a failed request it is left with 0, not with its old
    // number.
    EXPECT_EQ(line->GetNumber(), 0);
}

// Work->Work stays true here; it is the null File that brings the refusal.
TEST_F(AcceptWorld, WithoutAWorkFileNoIdentifier)
{
    const auto line = Line(12, 44);
    QString text;
    EXPECT_FALSE(App->MakeNewIdt(dbaCreate, *line, text));
    EXPECT_EQ(text, u("Není zvolen pracovní soubor!"));
    // The refusal comes before the object is touched, so 44 stays, unlike the failed request in
    // the test above, which leaves 0.
    EXPECT_EQ(line->GetNumber(), 44);
}

} // namespace

} // namespace grfappinterfaceaccepttest
