// Placing the labels of the objects in hand by the graphic-file layer: the
// refusals before anything is locked, the locks taken for the label mode,
// the object shown by its label alone meanwhile, when the text may be
// rewritten, the placement stored for the active label theme of every
// locked object through the application's record in one transaction with
// the rewrite, and the release of every lock on every path, on a real store
// with the real lock manager (see LayerGrfConnectWorld.h).
#include "LayerGrfConnectWorld.h"

#include "kernel/display/MapProjection.h"

#include <cmath>
#include <ostream>

namespace layergrflabeltest {

using namespace grfconnect;

namespace {

// The application's own label theme and one of the user's.
constexpr int32_t AppTheme = 3;
// SetUp registers only AppTheme through RegisterLabelTheme. This number stays unregistered, and
// that is the difference the text-rewrite cases turn on.
constexpr int32_t UserTheme = 8;

// The number is part of the text, so a label copied from one object to another shows up as a
// mismatch instead of passing unnoticed.
QString OldText(int32_t Number)
{
    return QStringLiteral("Stará %1").arg(Number);
}

// The display the finished mode hands back. FontName, Color and MoveY also go into StoredLabel, so
// a display written by mistake makes Unchanged fail as well.
TTextCfg NewDisplay()
{
    TTextCfg display;
    display.FontName = cz("Arial");
    display.Color = 3;
    display.MoveY = 1.5;
    display.Rotation = srNone;
    return display;
}

// Gives objects 1 to Count a label in both themes and keeps the active one as text in Before. The
// tests follow one path: Select, PlaceLabel, FinishLabel, which calls back into the layer, and
// then a comparison of the store, the locks and the recorded calls.
class Labelling : public ConnectWorld
{
public:
    void SetUp() override
    {
        ConnectWorld::SetUp();
        App->RegisterLabelTheme(AppTheme, cz("Aplikace"));
        FileCfg()->SetActiveLabelTheme(UserTheme);
        const IGrfFilePtr file = OpenFile(Tbl);
        for (int32_t n = 1; n <= Count; ++n) {
            const IGrfObjectPtr obj = file->ObjectReadGrf(Idt(n));
            ASSERT_TRUE(obj);
            obj->SetLabelText(UserTheme, OldText(n));
            obj->SetLabelMove(UserTheme, TMapCoordF(0.5, 0.5));
            obj->SetLabelShow(UserTheme, true);
            obj->SetLabelText(AppTheme, QStringLiteral("Téma %1").arg(n));
            // The AppTheme move differs from the UserTheme one, (-1, -1) against (0.5, 0.5), so a
            // placement written to the wrong theme can be told from one left alone.
            obj->SetLabelMove(AppTheme, TMapCoordF(-1, -1));
            ASSERT_TRUE(file->ObjectReplace(obj, false));
        }
        // A second pass reads the labels back from the store, so Before holds what was really
        // written. The prefix check matters because StoredLabel gives an empty string for an
        // object it cannot read, and two empty strings would later count as unchanged.
        for (int32_t n = 1; n <= Count; ++n) {
            Before[n] = StoredLabel(n);
            ASSERT_TRUE(Before[n].startsWith(OldText(n) + QLatin1Char('|'))) << Before[n].toStdString();
        }
    }
    // Ends the label mode as the user did: the placement on its object,
    // and "AllowEditLabelText" as the mode writes it.
    void FinishLabel(bool Ok, const std::function<void(IGrfObject&)>& Place)
    {
        // The local pointer keeps the mode alive over ModeDeactivate, after which its CallBack is
        // still called. The ASSERT checks in here leave only this helper, so tests look at
        // Running() themselves before calling it.
        const std::shared_ptr<TConnectMode> mode = Running();
        ASSERT_TRUE(mode);
        ASSERT_TRUE(mode->Obj);
        ASSERT_TRUE(mode->CallBack);
        // Place works on a duplicate, so the object the layer gave to the mode is not written to
        // here; the changes reach the layer only as the argument of CallBack.
        const IGrfObjectPtr src = std::dynamic_pointer_cast<IGrfObject>(mode->Obj->Duplicate());
        Place(*src);
        // The mode is ended before the callback runs, so the layer takes the result while
        // omGrfLabel is no longer the active mode.
        ASSERT_TRUE(Omd->ModeDeactivate(omGrfLabel));
        mode->CallBack(mode->GetAction(), Ok, src);
    }
    // Changes every value that SetUp stored for UserTheme: the move from (0.5, 0.5) to (3, 4),
    // shown to hidden, and the text. The "-1" says the text may be taken; a test that wants the
    // opposite overwrites it with "0" afterwards.
    static void MoveTurnAndHide(IGrfObject& Src)
    {
        Src.SetLabelText(UserTheme, cz("Nová popiska"));
        Src.SetLabelMove(UserTheme, TMapCoordF(3, 4));
        Src.SetLabelRotation(UserTheme, 0.5f);
        Src.SetLabelShow(UserTheme, false);
        Src.SetLabelDisplay(NewDisplay());
        Src.SetAppData(cz("AllowEditLabelText"), cz("-1"));
    }
    // Centre and scale are the same for every call, so the rotation is the only thing that tells
    // the parameter cases apart.
    void Turn(float Rotation)
    {
        auto pr = std::dynamic_pointer_cast<TMapProjection>(Gui->Windows->Active->GetProjection());
        ASSERT_TRUE(pr);
        pr->SetProjection(25.4, TMapCoordF(1020, 2020), 1000, Rotation);
    }
    // The configuration is read, changed in one field and set back whole, which keeps its other
    // settings as they were.
    void LabelsTurn(TSymbolRotation Rotation)
    {
        TGrfObjectCfg cfg = FileCfg()->GetObjectCfg();
        cfg.SymbolRotation = Rotation;
        FileCfg()->SetObjectCfg(cfg);
    }
    // The label of the active theme and the display as stored, as text.
    QString StoredLabel(int32_t Number)
    {
        const IGrfObjectPtr obj = StoredObject(Number);
        if (!obj)
            return QString();
        const TMapCoordF move = obj->GetLabelMove(UserTheme);
        const TTextCfg display = obj->GetLabelDisplay();
        // Joins the values into one string so that a single comparison covers them and a failure
        // is readable. Object 1 starts as "Stará 1|0.5,0.5|" followed by rotation, visibility and
        // display. AppTheme is not included, so changes to it need checks of their own.
        return QStringLiteral("%1|%2,%3|%4|%5|%6,%7,%8")
            .arg(obj->GetLabelText(UserTheme))
            .arg(move.Y)
            .arg(move.X)
            .arg(obj->GetLabelRotation(UserTheme))
            .arg(obj->GetLabelShow(UserTheme))
            .arg(display.FontName)
            .arg(display.Color)
            .arg(display.MoveY);
    }
    // Meaningful for the numbers 1 to Count, which SetUp captured; for another number Before.value
    // gives an empty string.
    bool Unchanged(int32_t Number) { return StoredLabel(Number) == Before.value(Number); }
    QMap<int32_t, QString> Before;
};

TEST_F(Labelling, WithoutAnActiveWindowNothingIsLocked)
{
    Gui->Windows->HasActive = false;
    Select({1, 2});
    Layer->PlaceLabel();
    EXPECT_FALSE(Running());
    EXPECT_EQ(Warnings(), QStringList{cz("Není aktivní mapové okno!")});
    EXPECT_EQ(LockTable->Count(), 0);
}

// One view and the expected outcome. Name becomes the suffix of the test name, so it has to be
// unique and made of letters, digits or underscores.
struct TView
{
    const char* Name;
    float Rotation;
    TSymbolRotation Labels;
    bool Runs;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of TView.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const TView& V, std::ostream* Os)
{
    *Os << V.Name;
}

class TurnedView : public Labelling, public testing::WithParamInterface<TView>
{
};

TEST_P(TurnedView, ATurnedViewIsRefusedWhenTheLabelsTurnOtherwiseThanTheirObjects)
{
    // The view and the label setting are both in place before PlaceLabel, which decides on them
    // before it takes a lock: a refused case ends with a lock count of 0, an accepted one with 2
    // for the two selected objects.
    Turn(GetParam().Rotation);
    LabelsTurn(GetParam().Labels);
    Select({1, 2});
    Layer->PlaceLabel();
    if (GetParam().Runs) {
        EXPECT_TRUE(Running()) << Texts().join(cz(" / ")).toStdString();
        EXPECT_EQ(LockTable->Count(), 2);
    } else {
        EXPECT_FALSE(Running());
        EXPECT_EQ(Warnings(), QStringList{cz("Nelze editovat popisku v natočeném výřezu, když je změněn způsob "
                                             "natáčení popisek!")});
        EXPECT_EQ(LockTable->Count(), 0);
    }
}

// The angle -0.001 shows that no tolerance is applied and that the sign does not matter. The same
// 0.3 is refused with srNone and accepted with srObject, so the angle alone does not decide.
INSTANTIATE_TEST_SUITE_P(Views, TurnedView,
                         testing::Values(TView{"TurnedLabelsUnturned", 0.3f, srNone, false},
                                         TView{"SlightlyTurnedBackLabelsAtNonZeroAngle", -0.001f, srNonZeroAngle, false},
                                         TView{"UnturnedLabelsUnturned", 0.0f, srNone, true},
                                         TView{"TurnedLabelsWithTheirObjects", 0.3f, srObject, true}),
                         [](const testing::TestParamInfo<TView>& I) { return std::string(I.param.Name); });

TEST_F(Labelling, TheModeStartsOnTheLastLockedObjectShownByItsLabelAlone)
{
    Select({1, 2, 3});
    Layer->PlaceLabel();
    const std::shared_ptr<TConnectMode> mode = Running();
    ASSERT_TRUE(mode) << Texts().join(cz(" / ")).toStdString();
    EXPECT_EQ(mode->GetModeType(), omGrfLabel);
    EXPECT_EQ(mode->GetAction(), dbaPlaceLabel);
    // Set lists what the mode was given, in order. The object is number 3, the last of the
    // selection, and AllowEditText is 0 because three objects are in hand.
    EXPECT_EQ(mode->Set, QStringList({cz("GrfObject=3"), cz("CallBack"), cz("AllowEditText=0")}));
    for (int32_t n : {1, 2, 3})
        EXPECT_EQ(LockReason(n), cz("umístění textové popisky")) << n;
    EXPECT_EQ(LockTable->Count(), 3);
    ASSERT_TRUE(Layer->TranObj);
    EXPECT_EQ(Layer->TranObj->GetIdt(), Idt(3));
    EXPECT_FALSE(Layer->TranObj->GetBodyDraw());
    EXPECT_TRUE(Layer->TranObj->GetLabelDraw());
    // The layer leaves the object to the mode: it is erased from the window
    // and the layer's drawing passes it by.
    EXPECT_EQ(Layer->JustEditedCount(), 1);
    // Three objects are locked but only the one handed to the mode is hidden, hence a count of 1
    // and a single ocErase; objects 1 and 2 stay in the layer's own drawing.
    EXPECT_TRUE(Layer->IsJustEditedObject(Idt(3)));
    EXPECT_EQ(Gui->Windows->Active->Drawn, QList<TObjectCanvas>{ocErase});
}

struct TTextCase
{
    const char* Name;
    QList<int32_t> Objects;
    bool LevelAllows;
    int32_t Theme;
    bool Allowed;
};

void PrintTo(const TTextCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class LabelTextRewrite : public Labelling, public testing::WithParamInterface<TTextCase>
{
};

TEST_P(LabelTextRewrite, TheTextIsRewrittenOnlyForOneObjectOfALevelThatAllowsItInAUsersTheme)
{
    const TTextCase& c = GetParam();
    // The level record is a copy; it takes effect through App->Changed. This has to happen before
    // PlaceLabel, because the mode is told AllowEditText when it starts.
    TGrfAppLevelRec rec = App->GetLevel(2);
    rec.AllowEditLabelText = c.LevelAllows;
    App->Changed[2] = rec;
    FileCfg()->SetActiveLabelTheme(c.Theme);
    Select(c.Objects);
    Layer->PlaceLabel();
    const std::shared_ptr<TConnectMode> mode = Running();
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->AllowEditText, c.Allowed);
    // The mode hands back a new text and says it may be taken.
    FinishLabel(true, [&](IGrfObject& Src) {
        Src.SetLabelText(c.Theme, cz("Nová popiska"));
        // The mode claims in all cases that the text may be taken. Where Allowed is false the old
        // text must survive nevertheless, so the layer has to hold to its own decision and not
        // rely on this mark.
        Src.SetAppData(cz("AllowEditLabelText"), cz("-1"));
    });
    for (int32_t n : c.Objects) {
        const IGrfObjectPtr stored = StoredObject(n);
        ASSERT_TRUE(stored);
        const QString before = c.Theme == UserTheme ? OldText(n) : QStringLiteral("Téma %1").arg(n);
        EXPECT_EQ(stored->GetLabelText(c.Theme), c.Allowed ? cz("Nová popiska") : before) << n;
    }
    EXPECT_EQ(LockTable->Count(), 0);
}

// The first case meets all three conditions and each of the others breaks exactly one: the theme,
// the level's permission or the number of objects. A condition that is dropped therefore fails one
// named case.
INSTANTIATE_TEST_SUITE_P(Cases, LabelTextRewrite,
                         testing::Values(TTextCase{"OneObjectUsersTheme", {3}, true, UserTheme, true},
                                         TTextCase{"OneObjectApplicationsTheme", {3}, true, AppTheme, false},
                                         TTextCase{"OneObjectLevelForbids", {3}, false, UserTheme, false},
                                         TTextCase{"TwoObjectsUsersTheme", {3, 4}, true, UserTheme, false}),
                         [](const testing::TestParamInfo<TTextCase>& I) { return std::string(I.param.Name); });

TEST_F(Labelling, TheModesNoKeepsTheTextOfTheOneObject)
{
    Select({3});
    Layer->PlaceLabel();
    ASSERT_TRUE(Running());
    EXPECT_TRUE(Running()->AllowEditText);
    // MoveTurnAndHide writes "-1" first and the "0" after it wins. Only the text depends on that
    // mark: the move to (3, 4) is stored although the new text is not.
    FinishLabel(true, [](IGrfObject& Src) {
        MoveTurnAndHide(Src);
        Src.SetAppData(cz("AllowEditLabelText"), cz("0"));
    });
    const IGrfObjectPtr stored = StoredObject(3);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetLabelText(UserTheme), OldText(3));
    EXPECT_EQ(stored->GetLabelMove(UserTheme), TMapCoordF(3, 4));
}

TEST_F(Labelling, EveryLockedObjectTakesThePlacementOfTheActiveThemeOnly)
{
    Select({1, 2, 3});
    Layer->PlaceLabel();
    ASSERT_TRUE(Running());
    FinishLabel(true, MoveTurnAndHide);
    for (int32_t n : {1, 2, 3}) {
        const IGrfObjectPtr stored = StoredObject(n);
        ASSERT_TRUE(stored) << n;
        EXPECT_EQ(stored->GetLabelMove(UserTheme), TMapCoordF(3, 4)) << n;
        EXPECT_FLOAT_EQ(stored->GetLabelRotation(UserTheme), 0.5f) << n;
        EXPECT_FALSE(stored->GetLabelShow(UserTheme)) << n;
        EXPECT_EQ(stored->GetLabelDisplay(), NewDisplay()) << n;
        // Several objects never take one text, whatever the mode says.
        EXPECT_EQ(stored->GetLabelText(UserTheme), OldText(n)) << n;
        // The other theme stays as it was.
        EXPECT_EQ(stored->GetLabelMove(AppTheme), TMapCoordF(-1, -1)) << n;
        EXPECT_EQ(stored->GetLabelText(AppTheme), QStringLiteral("Téma %1").arg(n)) << n;
        // The expected X is computed from the action, so a record written under a different action
        // would not match.
        EXPECT_EQ(StoredRecord(n).X, 2000 + 10 * int(dbaPlaceLabel)) << n;
    }
    EXPECT_TRUE(Unchanged(4));
    EXPECT_EQ(LockTable->Count(), 0);
    EXPECT_EQ(Layer->JustEditedCount(), 0);
    EXPECT_FALSE(Layer->ModeObjects());
    EXPECT_FALSE(Layer->TranObj);
    EXPECT_FALSE(Layer->TranGrf);
    // Three objects share one transaction: a single begin step with its caption, and a depth of 0
    // shows that it was closed again. The application's begin and end calls are counted once each
    // for the same reason.
    ASSERT_EQ(Standin->StepsOf(TStandInArchiveStep::skBegin).size(), 1);
    EXPECT_EQ(Standin->StepsOf(TStandInArchiveStep::skBegin).first().Caption, cz("editace textové popisky"));
    EXPECT_EQ(Standin->Depth(), 0);
    EXPECT_EQ(App->Calls.count(QStringLiteral("begin %1").arg(int(dbaPlaceLabel))), 1);
    EXPECT_EQ(App->Calls.count(QStringLiteral("end %1").arg(int(dbaPlaceLabel))), 1);
    // Each object is erased before and drawn after its step; the selection
    // of every window is redrawn at the end.
    EXPECT_EQ(Gui->Windows->Active->Drawn.count(ocIdentifiable), 3);
    EXPECT_GE(Gui->Windows->Active->SelectRedraws, 1);
    EXPECT_TRUE(Progress->Lines.isEmpty()) << ProgressText().toStdString();
}

TEST_F(Labelling, CancellingTheModeChangesNoObjectAndReleasesEveryLock)
{
    Select({1, 2, 3});
    Layer->PlaceLabel();
    ASSERT_TRUE(Running());
    // The placement is filled in just as for a confirmed mode; only the false flag differs. The
    // loop then covers all objects up to Count, and no transaction may have been begun.
    FinishLabel(false, MoveTurnAndHide);
    for (int32_t n = 1; n <= Count; ++n) {
        EXPECT_TRUE(Unchanged(n)) << n;
        EXPECT_EQ(StoredRecord(n), FirstRecord(n)) << n;
    }
    EXPECT_EQ(LockTable->Count(), 0);
    EXPECT_EQ(Layer->JustEditedCount(), 0);
    EXPECT_TRUE(Standin->StepsOf(TStandInArchiveStep::skBegin).isEmpty());
}

TEST_F(Labelling, ALabelThatCannotBeWrittenLeavesTheObjectAndItsRecordAsStored)
{
    Select({1, 2, 3});
    Layer->PlaceLabel();
    ASSERT_TRUE(Running());
    // The refusal is arranged after the mode has started, so the locks are taken normally and only
    // the later write of object 2 fails.
    RefuseRowChanges(2);
    FinishLabel(true, MoveTurnAndHide);
    EXPECT_TRUE(Progress->Lines.contains(cz("<icon=157> objekt 2 nelze zapsat!"))) << ProgressText().toStdString();
    EXPECT_TRUE(Given(2));
    EXPECT_TRUE(Unchanged(2));
    // Label and record of an object stand or fall together: object 2 keeps both, while 1 and 3 get
    // both. Object 3 comes after the failure, so one failed object does not end the loop.
    EXPECT_EQ(StoredRecord(2), FirstRecord(2));
    for (int32_t n : {1, 3}) {
        EXPECT_EQ(StoredObject(n)->GetLabelMove(UserTheme), TMapCoordF(3, 4)) << n;
        EXPECT_EQ(StoredRecord(n).X, 2000 + 10 * int(dbaPlaceLabel)) << n;
    }
    EXPECT_EQ(LockTable->Count(), 0);
}

TEST_F(Labelling, TheApplicationsRefusalOfAnObjectIsAnErrorAndKeepsItsLabel)
{
    Select({1, 2});
    Layer->PlaceLabel();
    ASSERT_TRUE(Running());
    // Set while the mode is running, so locking has already succeeded and the refusal falls into
    // the storing. The reason is expected twice, once for each of the two objects.
    App->Admit = false;
    App->AdminText = cz("Záznam je uzavřen");
    FinishLabel(true, MoveTurnAndHide);
    EXPECT_EQ(Progress->Lines.count(cz("<icon=157> Záznam je uzavřen")), 2) << ProgressText().toStdString();
    EXPECT_TRUE(Unchanged(1));
    EXPECT_TRUE(Unchanged(2));
    EXPECT_EQ(LockTable->Count(), 0);
}

// Arrange runs on the fixture after SetUp and before the selection, and puts one obstacle in the
// way of PlaceLabel.
struct TRefusal
{
    const char* Name;
    std::function<void(Labelling&)> Arrange;
};

void PrintTo(const TRefusal& R, std::ostream* Os)
{
    *Os << R.Name;
}

class RefusedLabelMode : public Labelling, public testing::WithParamInterface<TRefusal>
{
};

TEST_P(RefusedLabelMode, NoLockAndNoHiddenObjectIsLeft)
{
    GetParam().Arrange(*this);
    Select({1, 2, 3});
    Layer->PlaceLabel();
    // Compared by inequality, because in RunningModeWillNotEnd the zoom mode is still active at
    // this point.
    EXPECT_NE(Omd->ActiveMode(), omGrfLabel);
    EXPECT_EQ(LockTable->Count(), 0);
    EXPECT_EQ(Layer->JustEditedCount(), 0);
    EXPECT_FALSE(Layer->ModeObjects());
    EXPECT_FALSE(Layer->TranObj);
}

INSTANTIATE_TEST_SUITE_P(Paths, RefusedLabelMode,
                         testing::Values(TRefusal{"ModeCannotStart", [](Labelling& T) { T.NoMode = true; }},
                                         TRefusal{"RunningModeWillNotEnd",
                                                  [](Labelling& T) {
                                                      // A mode has to be running before its refusal to
                                                      // finish can stand in the way of the label mode.
                                                      T.Omd->ModeActivate(omZoom, dbaNone);
                                                      T.RefuseFinish = true;
                                                  }},
                                         TRefusal{"ActionRefused", [](Labelling& T) { T.App->Prepare = false; }}),
                         [](const testing::TestParamInfo<TRefusal>& I) { return std::string(I.param.Name); });

TEST_F(Labelling, AWalkBrokenOffStillPlacesTheLabelsOfTheObjectsLocked)
{
    int accepted = 0;
    Connect->OnAccept = [&] {
        if (++accepted == 2)
            ProgressInterrupt();
    };
    Select({1, 2, 3, 4});
    Layer->PlaceLabel();
    ASSERT_TRUE(Running());
    const int locked = LockTable->Count();
    // Object 1 was accepted before the break and object 4 was never reached. Whether the object
    // accepted during the break keeps its lock is left open, so the count is given as 1 to 3. It
    // is read before FinishLabel, which releases the locks.
    EXPECT_GE(locked, 1);
    EXPECT_LT(locked, 4);
    FinishLabel(true, MoveTurnAndHide);
    EXPECT_EQ(StoredObject(1)->GetLabelMove(UserTheme), TMapCoordF(3, 4));
    EXPECT_TRUE(Unchanged(4));
    EXPECT_EQ(LockTable->Count(), 0);
}

} // namespace

} // namespace layergrflabeltest
