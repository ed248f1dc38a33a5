// The map base's commands and identification frame: the three actions with
// their rights and states, the six rights registered, the palette command
// rereading the layer's palette whatever the editor answered, deleting
// map-base files through the question, and the frame's texts for an
// identified element.
#include "DialogAnswers.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/mapbase/DigIdentFrame.h"
#include "kernel/layers/mapbase/LayerDigActions.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjectFactory.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

namespace layerdigactionstest {

using namespace mapbasetest;
using mapbasetest::PrintTo;

// Keeps each registration as one text line, the parts of the name joined by a backslash and those
// of the description by a bar, so a single list comparison checks names, captions and order
// together.
class TRightsRecord : public IRightsReg
{
public:
    void RegisterRight(const QStringList& Name, TSystemGroup, const QStringList& Description) override
    {
        Lines << Name.join(u'\\') + u(" = ") + Description.join(u'|');
    }
    QStringList Lines;
};

// A right is held only if its full name stands in Granted. The comparison is exact, so a name that
// differs in case counts as not granted.
class TRights : public IRightsMgr
{
public:
    QStringList Granted;
    bool HasRight(const QString& RightName) override { return Granted.contains(RightName); }
    TDateTime GetUpdateTime() override { return 0; }
};

class LayerDigActionsTest : public MapBaseTest
{
protected:
    // What is cleared here belongs to the program and not to the fixture, so it would reach the
    // next test. It goes before the base class takes its own world down.
    void TearDown() override
    {
        // The function set by the deletion test captures the fixture and the test's parameter, so
        // it must not outlive the test.
        TLayerDigActions::ChooseTables = nullptr;
        // The creator registered by the palette test holds references to that test's local
        // variables. Calling it after the test has returned would touch dead objects.
        RegisterClassCreator(u("TfrmObjPalette"), nullptr);
        ResetAppState(asProcess);
        MapBaseTest::TearDown();
    }
};

TEST_F(LayerDigActionsTest, TheActionsCarryTheirCaptionsHintsAndCategory)
{
    TLayerDigActions a;
    // The order of this list is the order of the expected texts: palette, levels, info.
    const QList<QAction*> actions{a.A_DigPalette, a.A_DigLevels, a.A_DigInfo};
    QStringList texts;
    for (QAction* x : actions)
        texts << x->text() + u(" | ") + x->toolTip();
    EXPECT_EQ(texts, (QStringList{u("Paleta ... | Paleta mapového podkladu"), u("Vrstvy ... | Vrstvy mapového podkladu"),
                                  u("Tabulka souborů ... | Tabulka připojených souborů mapového podkladu")}));
}

TEST_F(LayerDigActionsTest, SixRightsAreRegisteredWithTheirCaptionPaths)
{
    TLayerDigActions a;
    const auto record = std::make_shared<TRightsRecord>();
    a.RegisterRights(record);
    // The whole list is compared, so a seventh right, a missing one or a changed order fails as
    // well as a wrong caption.
    EXPECT_EQ(record->Lines,
              (QStringList{u("Tools\\Dig\\Info = Nástroje|Mapový podklad|Připojené soubory"),
                           u("Tools\\Dig\\Palette = Nástroje|Mapový podklad|Paleta barev"),
                           u("Tools\\Dig\\Levels = Nástroje|Mapový podklad|Vrstvy"),
                           u("Tools\\Dig\\Files\\Import = Nástroje|Mapový podklad|Soubory|Import"),
                           u("Tools\\Dig\\Files\\Export = Nástroje|Mapový podklad|Soubory|Export"),
                           u("Tools\\Dig\\Files\\Delete = Nástroje|Mapový podklad|Soubory|Smazat")}));
}

TEST_F(LayerDigActionsTest, ActionsShowByRightAndAreDisabledWhileATrackedProcessRuns)
{
    TLayerDigActions a;
    const auto rights = std::make_shared<TRights>();
    // The palette right is left out on purpose of contrast: its action must be hidden and disabled
    // while the other two are shown.
    rights->Granted = {TLayerDigActions::RightInfo, TLayerDigActions::RightLevels};
    a.RefreshRights(rights);
    EXPECT_FALSE(a.A_DigPalette->isVisible());
    EXPECT_TRUE(a.A_DigInfo->isVisible());
    EXPECT_TRUE(a.A_DigLevels->isVisible());
    // Visibility was settled by RefreshRights; this call settles whether an action is enabled,
    // from the rights taken over before and from the application state.
    a.UpdateActions();
    EXPECT_FALSE(a.A_DigPalette->isEnabled());
    EXPECT_TRUE(a.A_DigInfo->isEnabled());
    EXPECT_TRUE(a.A_DigLevels->isEnabled());
    // The rights stay as they were, so only the running process can disable the two actions. After
    // the reset the same call enables them again without another RefreshRights.
    SetAppState(asProcess);
    a.UpdateActions();
    EXPECT_FALSE(a.A_DigInfo->isEnabled());
    EXPECT_FALSE(a.A_DigLevels->isEnabled());
    ResetAppState(asProcess);
    a.UpdateActions();
    EXPECT_TRUE(a.A_DigInfo->isEnabled());
}

TEST_F(LayerDigActionsTest, ThePaletteCommandOpensTheEditorOnDigPaletteAndRereadsThePaletteEvenOnCancel)
{
    const auto dig = LogIn();
    ASSERT_TRUE(dig);
    QVariantMap given;
    // Takes the place of the palette editor. It copies the parameters for the checks below and
    // changes the stored palette before it answers.
    RegisterClassCreator(u("TfrmObjPalette"), [&](QVariantMap& Params) {
        given = Params;
        // Another user's change meanwhile; the editor itself was cancelled.
        TIdaError error;
        const IPileFilePtr pile = TPileFile::Open(World.Ida->GetSession(World.Session), CfgDb,
                                                  TLayerDIG::PaletteTableName, QString(), true, error);
        if (pile) {
            pile->SetPalette({{0xFF112233u, u("jediná")}});
            pile->Close();
        }
        // False is the answer of a cancelled editor. The command must read the palette again all
        // the same, or the layer would keep the colours it loaded at login.
        return false;
    });
    TLayerDigActions a;
    a.A_DigPaletteExecute();
    EXPECT_EQ(given.value(u("LayerType")).toInt(), int(ltDig));
    EXPECT_EQ(given.value(u("DatabaseName")).toString(), CfgDb);
    EXPECT_EQ(given.value(u("TableName")).toString(), u("DigPalette"));
    EXPECT_TRUE(given.value(u("Password")).toString().isEmpty());
    EXPECT_EQ(given.value(u("Right")).toString(), u("Tools\\Dig\\Palette"));
    // The stored palette now has exactly one colour, so a size of 1 shows that the layer reread
    // it. The assertion also guards the index on the next line.
    ASSERT_EQ(dig->Palette().size(), 1);
    EXPECT_EQ(dig->Palette()[0].Color, 0xFF112233u);
}

struct TDeleteCase
{
    const char* Name;
    // Chosen is what the table choice returns and Tables what it adds to the list; Yes holds the
    // prepared answers, Asked the questions expected, and Deleted tells whether both tables and
    // their rows are gone at the end.
    bool Chosen;
    QStringList Tables;
    QList<bool> Yes;
    QStringList Asked;
    bool Deleted;
};

class DigDelete : public LayerDigActionsTest, public testing::WithParamInterface<TDeleteCase>
{
};

TEST_P(DigDelete, DeletesOnlyAfterTheChoiceAndTheQuestion)
{
    const TDeleteCase& c = GetParam();
    ASSERT_TRUE(WritePile(u("A"), {Area(1, 1)}));
    ASSERT_TRUE(WritePile(u("B"), {Area(2, 1)}));
    ASSERT_TRUE(AddRows({Row(u("A"), 1), Row(u("B"), 2)}));
    ASSERT_TRUE(LogIn());
    // Replaces the choice of tables by the case's own. Names are added even if the choice is then
    // refused, and the return value alone tells whether it was confirmed.
    TLayerDigActions::ChooseTables = [&c, this](QList<TIdaFullName>& Tables) {
        for (const QString& t : c.Tables)
            Tables << TIdaFullName::Make(DigDb, t, QString());
        return c.Chosen;
    };
    // Must exist before the command runs: it supplies the answers and collects the texts of the
    // questions.
    TAnswers answers;
    answers.Yes = c.Yes;
    TLayerDigActions a;
    a.A_DigDeleteExecute();
    // An empty list here means that no question was asked at all, which is expected when the
    // choice is cancelled or confirmed with no table.
    EXPECT_EQ(answers.Texts, c.Asked);
    EXPECT_EQ(TableExists(DigDb, u("A")), !c.Deleted);
    EXPECT_EQ(TableExists(DigDb, u("B")), !c.Deleted);
    // Deleting a file must also remove its row from the table of attached files. Otherwise the
    // layer would go on listing a table that no longer exists.
    EXPECT_EQ(StoredRows().size(), c.Deleted ? 0 : 2);
}

// The first two cases end before the question, the third at the question, and only the last
// deletes. The 2 in the text is the number of chosen tables, A and B.
INSTANTIATE_TEST_SUITE_P(
    Cases, DigDelete,
    testing::Values(TDeleteCase{"Cancel", false, {}, {}, {}, false},
                    TDeleteCase{"NoTableChosen", true, {}, {}, {}, false},
                    TDeleteCase{"No", true, {u("A"), u("B")}, {false},
                                {u("Opravdu smazat soubory mapového podkladu (2)?")}, false},
                    TDeleteCase{"Yes", true, {u("A"), u("B")}, {true},
                                {u("Opravdu smazat soubory mapového podkladu (2)?")}, true}),
    CaseName<TDeleteCase>);

// ---- the identification frame ---------------------------------------------------------------

struct TFrameCase
{
    const char* Name;
    uint16_t Level;
    // An empty text means that the object gets no such value, and the frame must then show an
    // empty field.
    const char* Dgn;
    const char* LevelText;
};

class DigFrame : public LayerDigActionsTest, public testing::WithParamInterface<TFrameCase>
{
};

TEST_P(DigFrame, ShowsTheFileLevelKindAndDgnKind)
{
    const TFrameCase& c = GetParam();
    // Only level 12 has a code. Level 13 therefore has a number but no name, and the frame fills
    // the name with question marks.
    ASSERT_TRUE(AddCodes({{12, "Silnice\\Dálnice"}}, {{1, "Silnice"}}));
    ASSERT_TRUE(LogIn());
    auto obj = NewMapObject<TObjLine>();
    // The level is the second argument; the frame takes the number from here and looks the name up
    // in the logged-in layer, so the login has to come first.
    obj->SetIdt(TGrfIdt::Make(2, c.Level, 0, 1));
    obj->SetTable(TIdaFullName::Make(DigDb, u("Mapa"), QString()));
    obj->SetAppData(u("KindName"), u("Silniční čára (Linie)"));
    // Tests the first character, so the value is left out altogether for an empty text and not
    // stored as an empty one.
    if (*c.Dgn)
        obj->SetAppData(u("DgnKindName"), u(c.Dgn));
    TDigIdentFrame frame;
    frame.Update(obj);
    EXPECT_EQ(frame.HeadPnl->text(), u("Mapový podklad"));
    EXPECT_EQ(frame.edtFile->text(), u("Mapa"));
    EXPECT_EQ(frame.edtLevelName->text(), u(c.LevelText));
    EXPECT_EQ(frame.edtKindName->text(), u("Silniční čára (Linie)"));
    EXPECT_EQ(frame.edtDgnKindName->text(), u(c.Dgn));
    // Only a lower bound is checked; a taller frame passes too.
    EXPECT_GE(frame.minimumHeight(), 125);
}

// The level field shows the number followed by the full group path, with the backslash kept: 12
// gives "12 Silnice\Dálnice".
INSTANTIATE_TEST_SUITE_P(Cases, DigFrame,
                         testing::Values(TFrameCase{"KnownLevel", 12, "Line 3", "12 Silnice\\Dálnice"},
                                         TFrameCase{"WithoutDgnKind", 12, "", "12 Silnice\\Dálnice"},
                                         TFrameCase{"UnknownLevel", 13, "", "13 ???"}),
                         CaseName<TFrameCase>);

} // namespace layerdigactionstest
