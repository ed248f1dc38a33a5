// The identification mode through the real dispatcher: clicks with either
// button, the search square by sensitivity, the hover cursor and hint, the
// active object and the graphic-file layer's "ident" entry, deleting from
// the list, the active rectangle, copying to the clipboard and the text search.
#include "IdentFixture.h"

#include "kernel/display/MapOperatingMode.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <ostream>

namespace identmodetest {

using namespace identtest;

namespace {

// 96 dpi at 1:1000: one pixel in metres.
const double Pixel = 0.0254 / 96 * 1000;
// Four decimals, so that the texts, which show three, differ from the coordinate itself: Y
// 742809.6271 reads 742 809,627.
const TMapCoordF At(742809.6271, 1043012.9084);
// A and B differ in the number alone, C in level and specif as well; the texts show A as
// 2/3/12/456.
const TGrfIdt IdtA = TGrfIdt::Make(2, 3, 12, 456);
const TGrfIdt IdtB = TGrfIdt::Make(2, 3, 12, 457);
const TGrfIdt IdtC = TGrfIdt::Make(2, 4, 1, 9);

// A mode that may refuse to end.
class TOtherMode : public TOperatingMode
{
public:
    using TOperatingMode::TOperatingMode;
    bool CanFinish() override { return Finish; }
    static inline bool Finish = true;
};

class IdentMode : public IdentFixture
{
protected:
    std::shared_ptr<TOMIdent> StartWith(std::initializer_list<IGrfObjectPtr> Objects)
    {
        // The double answers from Found at the moment of the click, so the list must be filled
        // first.
        Found(Objects);
        const auto mode = Start();
        Click(At);
        return mode;
    }
};

TEST_F(IdentMode, StartsThroughTheDispatcherWithItsWorkEntryCursorAndHint)
{
    auto mode = Start();
    ASSERT_TRUE(mode);
    // The entry names no file of its own: it follows the active one.
    EXPECT_EQ(Layers->Grf->Work, QStringList{u("on ident   0/0/0/0")});
    ASSERT_FALSE(Gui->Windows->Cursors.isEmpty());
    // If both lookups gave 0, the next comparison could pass without the cursor having been
    // loaded.
    EXPECT_NE(MapCursor(u("CUR_CROSSIDENT")), 0);
    EXPECT_EQ(Gui->Windows->Cursors.last(), MapCursor(u("CUR_CROSSIDENT")));
    EXPECT_EQ(Omd->Hint(), u("identifikovat objekty v bodě"));
    EXPECT_EQ(mode->ActiveCoord().Y, 0.0);

    // The test's own pointer keeps the mode alive past this call, so the entry is still on; it
    // goes off when reset drops the last reference.
    ASSERT_TRUE(Omd->ModeDeactivate(omIdent));
    // The entry lives as long as the mode object.
    EXPECT_EQ(Layers->Grf->Work.last(), u("on ident   0/0/0/0"));
    mode.reset();
    EXPECT_EQ(Layers->Grf->Work.last(), u("off ident"));
}

TEST_F(IdentMode, ALeftClickIdentifiesAroundThePointAndBeepsOk)
{
    const IGrfObjectPtr a = MakeObject(ltGrf, u("ROADS"), IdtA), b = MakeObject(ltAdr, u("ADR"), IdtB);
    const auto mode = StartWith({a, b});
    ASSERT_EQ(Ident->Calls, 1);
    EXPECT_EQ(Ident->LastWinID, 0);
    for (int t = 0; t < LayerTypeCount; ++t)
        EXPECT_TRUE(Ident->LastLayers.Contains(TLayerType(t))) << t;
    ASSERT_EQ(mode->ObjCount(), 2);
    EXPECT_EQ(mode->GetObj(0), a);
    EXPECT_EQ(mode->GetObj(1), b);
    // An index past the end gives null rather than an error; the deletion test below relies on the
    // same for -1.
    EXPECT_EQ(mode->GetObj(2), nullptr);
    EXPECT_EQ(mode->GetActiveObjIndex(), -1);
    EXPECT_EQ(Sound->Beeps, QList<int>{btOK});
    EXPECT_EQ(mode->LastActionName(), u("Souřadnice [Y 742 809,627 m, X 1 043 012,908 m]"));
    EXPECT_EQ(mode->ActiveCoord().Y, At.Y);
    EXPECT_EQ(mode->M2.X, At.X);
}

TEST_F(IdentMode, ARightClickIdentifiesExactlyLikeALeftClick)
{
    Found({MakeObject(ltGrf, u("ROADS"), IdtA)});
    const auto mode = Start();
    Click(At, Qt::LeftButton);
    // Copied now, because the double overwrites LastRect at the second click.
    const TMapRectF left = Ident->LastRect;
    const QString leftAction = mode->LastActionName();
    // One object is listed already and two come now: a count of 2 shows that the click replaced
    // the list, where adding would give 3.
    Found({MakeObject(ltGrf, u("ROADS"), IdtB), MakeObject(ltGrf, u("ROADS"), IdtC)});
    Click(At, Qt::RightButton);
    EXPECT_EQ(Ident->Calls, 2);
    EXPECT_EQ(Ident->LastWinID, 0);
    EXPECT_EQ(Ident->LastRect.P1.Y, left.P1.Y);
    EXPECT_EQ(Ident->LastRect.P2.X, left.P2.X);
    EXPECT_EQ(mode->ObjCount(), 2);
    EXPECT_EQ(mode->LastActionName(), leftAction);
    EXPECT_EQ(Sound->Beeps, (QList<int>{btOK, btOK}));
}

TEST_F(IdentMode, NothingFoundIsAnEmptyListWithTheOkBeep)
{
    const auto mode = StartWith({});
    EXPECT_EQ(mode->ObjCount(), 0);
    EXPECT_EQ(Sound->Beeps, QList<int>{btOK});
    EXPECT_FALSE(mode->CanCopySelect());
    EXPECT_FALSE(mode->IsActiveRect());
}

struct TSquareCase
{
    const char* Name;
    TSensitivity Sensitivity;
    int Pixels;
};
// googletest finds this by the parameter's type and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const TSquareCase& C, std::ostream* Os) { *Os << C.Name; }

class IdentSquare : public IdentMode, public ::testing::WithParamInterface<TSquareCase>
{
};

TEST_P(IdentSquare, TheSearchSquareReachesTheSensitivitysPixels)
{
    const auto cfg = TMapCfgStorage::Create();
    cfg->WriteByte(u("Modes"), u("Sensitivity"), GetParam().Sensitivity);
    // Sensitivity is read here, so the configuration has to be written before and the click made
    // after.
    Omd->LoadConfiguration(cfg, u("Modes"));
    StartWith({});
    // A pixel is 0.0254 / 96 * 1000 = 0.26458 m, so 5 pixels reach 1.3229 m to each side and the
    // square is 2.6458 m wide.
    const double d = GetParam().Pixels * Pixel;
    EXPECT_NEAR(Ident->LastRect.P1.Y, At.Y - d, 1e-6);
    EXPECT_NEAR(Ident->LastRect.P1.X, At.X - d, 1e-6);
    EXPECT_NEAR(Ident->LastRect.P2.Y, At.Y + d, 1e-6);
    EXPECT_NEAR(Ident->LastRect.P2.X, At.X + d, 1e-6);
    EXPECT_EQ(Ident->LastRect.Angle, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Sensitivities, IdentSquare,
                         ::testing::Values(TSquareCase{"MostPrecise1", isMostPrecise, 1},
                                           TSquareCase{"Precise3", isPrecise, 3}, TSquareCase{"Normal5", isNormal, 5},
                                           TSquareCase{"Imprecise10", isImprecise, 10},
                                           TSquareCase{"MostImprecise15", isMostImprecisse, 15}),
                         [](const auto& I) { return std::string(I.param.Name); });

TEST_F(IdentMode, HoverNamesTheObjectUnderThePointerAndSwitchesTheCursor)
{
    Start();
    const int16_t ident = MapCursor(u("CUR_CROSSIDENT"));
    Window->Info = TSnapInfo{ltGrf, u("DATA\\ROADS"), IdtA, {}};
    Omd->PointingDeviceMove(Window, At, {});
    EXPECT_EQ(Window->AskedAt.Y, At.Y);
    // The mode passes on the draw order of the layer manager, addresses first.
    EXPECT_EQ(Window->AskedLayers, (TLayerArray{ltAdr, ltGrf}));
    EXPECT_EQ(Layers->Grf->Asked, QStringList{u("0 DATA\\ROADS")});
    EXPECT_EQ(Gui->Windows->Cursors.last(), ident);
    // The mode splits the path into DATA: ROADS for its own part of the hint, while the layer's
    // object name still carries the whole path.
    EXPECT_EQ(Omd->Hint(), u("Aplikační objekt DATA: ROADS objekt DATA\\ROADS/456"));

    // Now the layer refuses the object: the cursor falls back to the plain cross, yet the hint
    // still names what lies there.
    Layers->Grf->Identifiable = false;
    Omd->PointingDeviceMove(Window, At, {});
    EXPECT_EQ(Gui->Windows->Cursors.last(), crCross);
    EXPECT_EQ(Omd->Hint(), u("Aplikační objekt DATA: ROADS objekt DATA\\ROADS/456"));

    // An address names no table.
    Window->Info = TSnapInfo{ltAdr, u("ADR"), IdtB, {}};
    Omd->PointingDeviceMove(Window, At, {});
    EXPECT_EQ(Gui->Windows->Cursors.last(), ident);
    EXPECT_EQ(Omd->Hint(), u("Adresa adresa 457"));

    Window->Info = TSnapInfo{};
    Omd->PointingDeviceMove(Window, At, {});
    EXPECT_EQ(Gui->Windows->Cursors.last(), crCross);
    EXPECT_EQ(Omd->Hint(), u("identifikovat objekty v bodě"));

    // A layer the program does not have is nothing under the pointer.
    Window->Info = TSnapInfo{ltCad, u("KN"), IdtB, {}};
    Omd->PointingDeviceMove(Window, At, {});
    EXPECT_EQ(Omd->Hint(), u("identifikovat objekty v bodě"));
}

TEST_F(IdentMode, TheActiveObjectMovesTheIdentEntryAndANonGrfObjectClearsIt)
{
    const auto mode = StartWith({MakeObject(ltGrf, u("ROADS"), IdtA), MakeObject(ltAdr, u("ADR"), IdtB)});
    // The start and the click may have redrawn already, so later counts are taken from here.
    const int redraws = Gui->Windows->ModeRedraws;
    mode->SetActiveObjIndex(0);
    EXPECT_EQ(mode->GetActiveObjIndex(), 0);
    EXPECT_EQ(Layers->Grf->Work.last(), u("on ident ROADS pw-ROADS 2/3/12/456"));
    EXPECT_EQ(Gui->Windows->ModeRedraws, redraws + 1);
    mode->SetActiveObjIndex(1);
    EXPECT_EQ(Layers->Grf->Work.last(), u("on ident   0/0/0/0"));
    mode->SetActiveObjIndex(0);
    // The list has two objects, so 7 is out of range; it clears the entry like an object of
    // another layer and leaves no active rectangle.
    mode->SetActiveObjIndex(7);
    EXPECT_EQ(Layers->Grf->Work.last(), u("on ident   0/0/0/0"));
    EXPECT_FALSE(mode->IsActiveRect());
    // Four calls since the count was taken, with 0, 1, 0 and 7, give four redraws; the index out
    // of range counts too.
    EXPECT_EQ(Gui->Windows->ModeRedraws, redraws + 4);
}

TEST_F(IdentMode, ANewClickForgetsTheActiveObject)
{
    const auto mode = StartWith({MakeObject(ltGrf, u("ROADS"), IdtA)});
    mode->SetActiveObjIndex(0);
    Click(At);
    EXPECT_EQ(mode->GetActiveObjIndex(), -1);
    EXPECT_EQ(Layers->Grf->Work.last(), u("on ident   0/0/0/0"));
}

// After a deletion the index stays where it is, so the next object moves under it, unless it has
// run past the end, when it steps back to the last one; an emptied list gives -1.
struct TDeleteCase
{
    const char* Name;
    int Count;
    int Active;
    int CountAfter;
    int ActiveAfter;
    int NumberAtActive; // the number of the object then active; 0 for none
};
void PrintTo(const TDeleteCase& C, std::ostream* Os) { *Os << C.Name; }

class IdentDelete : public IdentMode, public ::testing::WithParamInterface<TDeleteCase>
{
};

TEST_P(IdentDelete, DeletingTheActiveObjectKeepsTheIndexWithinTheList)
{
    const TDeleteCase& c = GetParam();
    Ident->Found.Clear();
    // Numbers start at 101, so they tell the original place: of 101, 102, 103 with index 2 active,
    // 103 goes, the index becomes 1 and 102 is active.
    for (int i = 0; i < c.Count; ++i)
        Ident->Found.Add(MakeObject(ltGrf, u("ROADS"), TGrfIdt::Make(2, 1, 0, 101 + i)));
    const auto mode = Start();
    Click(At);
    mode->SetActiveObjIndex(c.Active);
    mode->DeleteActiveObject();
    EXPECT_EQ(mode->ObjCount(), c.CountAfter);
    EXPECT_EQ(mode->GetActiveObjIndex(), c.ActiveAfter);
    // The index may be -1 here, for which GetObj gives null and the number counts as 0.
    const IGrfObjectPtr active = mode->GetObj(mode->GetActiveObjIndex());
    EXPECT_EQ(active ? active->GetNumber() : 0, c.NumberAtActive);
    // The layer marks the object that is active now, or nothing.
    EXPECT_EQ(Layers->Grf->Work.last(),
              c.NumberAtActive ? u("on ident ROADS pw-ROADS 2/1/0/%1").arg(c.NumberAtActive) : u("on ident   0/0/0/0"));
}

INSTANTIATE_TEST_SUITE_P(Cases, IdentDelete,
                         ::testing::Values(TDeleteCase{"LastOfThree", 3, 2, 2, 1, 102},
                                           TDeleteCase{"FirstOfThree", 3, 0, 2, 0, 102},
                                           TDeleteCase{"MiddleOfThree", 3, 1, 2, 1, 103},
                                           TDeleteCase{"TheOnlyOne", 1, 0, 0, -1, 0},
                                           TDeleteCase{"NoneActive", 2, -1, 2, -1, 0}),
                         [](const auto& I) { return std::string(I.param.Name); });

TEST_F(IdentMode, TheActiveRectangleIsTheObjectsOrAnEmptyOneWithTheAngle)
{
    const IGrfObjectPtr a = MakeObject(ltGrf, u("ROADS"), IdtA, TMapCoordF(100, 200));
    const auto mode = StartWith({a});
    // Without an active object the corners are zero, but the angle passed in is kept.
    TMapRectF r = mode->ActiveRect(0.5f);
    EXPECT_EQ(r.Angle, 0.5f);
    EXPECT_EQ(r.P1.Y, 0.0);
    EXPECT_EQ(r.P2.X, 0.0);
    mode->SetActiveObjIndex(0);
    EXPECT_TRUE(mode->IsActiveRect());
    r = mode->ActiveRect(0);
    // The line runs from (90, 200) to (110, 220) in Y and X, 10 to either side of Y 100 and 20 up
    // from X 200.
    EXPECT_DOUBLE_EQ(r.P1.Y, 90);
    EXPECT_DOUBLE_EQ(r.P1.X, 200);
    EXPECT_DOUBLE_EQ(r.P2.Y, 110);
    EXPECT_DOUBLE_EQ(r.P2.X, 220);
}

// A line that tells in which modes it was drawn.
class TDrawnLine : public TObjLine
{
public:
    using TObjLine::Draw;
    void Draw(IMapCanvas& MC, TDrawMode Mode) override
    {
        (void)MC;
        // Notes the mode and draws nothing, so the list counts the calls as well.
        Modes << int(Mode);
    }
    QList<int> Modes;
};

TEST_F(IdentMode, ThePaintDrawsOnlyTheActiveObjectAsIdentified)
{
    auto a = NewMapObject<TDrawnLine>(), b = NewMapObject<TDrawnLine>();
    a->SetLayerType(ltGrf);
    b->SetLayerType(ltGrf);
    const auto mode = StartWith({a, b});
    TRecordingCanvas canvas;
    mode->WindowPaint(Window, canvas);
    EXPECT_TRUE(a->Modes.isEmpty());
    mode->SetActiveObjIndex(1);
    mode->WindowPaint(Window, canvas);
    EXPECT_TRUE(a->Modes.isEmpty());
    // One entry for two paints also shows that the first, with no active object, left b out.
    EXPECT_EQ(b->Modes, QList<int>{dmIdent});
}

// ---- the clipboard -----------------------------------------------------------------------

class IdentClipboard : public IdentMode
{
protected:
    void SetUp() override
    {
        IdentMode::SetUp();
        Mode = StartWith({MakeObject(ltGrf, u("ROADS"), IdtA)});
        Mode->SetActiveObjIndex(0);
    }
    void PutTwoObjects()
    {
        TMapObjects two;
        two.Add(MakeObject(ltGrf, u("ROADS"), IdtB));
        two.Add(MakeObject(ltGrf, u("ROADS"), IdtC));
        // Leaves 457 and 9, in this order, as the objects already there when the mode copies.
        two.CopyToClipBoard();
    }
    QList<int> ClipboardNumbers()
    {
        TMapObjects list;
        QString log;
        // The clipboard is read back by the program's own reader; a failure is noted but does not
        // end the helper, as it returns a value and ASSERT would not compile here.
        EXPECT_TRUE(list.PasteFromClipBoard(log)) << log.toStdString();
        QList<int> numbers;
        for (int i = 0; i < list.GetCount(); ++i)
            numbers << list.GetObject(i)->GetNumber();
        return numbers;
    }
    std::shared_ptr<TOMIdent> Mode;
};

TEST_F(IdentClipboard, AnEmptyClipboardGetsTheObjectAloneWithoutAQuestion)
{
    // The clipboard outlasts a single test, so plain text is put there to displace objects left by
    // another one; text counts as having no objects.
    QGuiApplication::clipboard()->setText(u("jen text"));
    TScriptedMessages messages;
    ASSERT_TRUE(Omd->CanCopySelect());
    Omd->CopySelect();
    EXPECT_TRUE(messages.Texts.isEmpty());
    EXPECT_EQ(ClipboardNumbers(), QList<int>{456});
}

TEST_F(IdentClipboard, ObjectsOnTheClipboardAreKeptWhenTheUserSaysYes)
{
    PutTwoObjects();
    TScriptedMessages messages;
    messages.Script = {'Y'};
    Omd->CopySelect();
    EXPECT_EQ(messages.Texts, QStringList{u("Přidat k stávajícím objektům ve schránce (2)?")});
    // The objects already there come first and the copied one is added at the end.
    EXPECT_EQ(ClipboardNumbers(), (QList<int>{457, 9, 456}));
}

TEST_F(IdentClipboard, NoEmptiesTheListBeforeTheObjectIsAdded)
{
    PutTwoObjects();
    TScriptedMessages messages;
    messages.Script = {'N'};
    Omd->CopySelect();
    EXPECT_EQ(messages.Texts.size(), 1);
    EXPECT_EQ(ClipboardNumbers(), QList<int>{456});
}

TEST_F(IdentClipboard, AClipboardThatCannotBeReadIsReportedAndNothingCopied)
{
    // setMimeData hands the object over to the clipboard, so the test does not delete it.
    auto* data = new QMimeData;
    // The data carries the list's own format name, so reading is attempted and fails, unlike with
    // plain text, which raises no message.
    data->setData(TMapObjects::ClipFormat(), QByteArray("\x03\x00\x00\x00", 4) + QByteArray(20, '\0'));
    QGuiApplication::clipboard()->setMimeData(data);
    TScriptedMessages messages;
    auto list = std::make_shared<TMapObjects>();
    // Called on the mode with a list at hand, so the test can see that the active object was not
    // added after the failure.
    Mode->CopySelect(list);
    EXPECT_EQ(list->GetCount(), 0);
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].startsWith(u("Chyba čtení objektů"))) << messages.Texts[0].toStdString();
}

// ---- the text search and the life of the list -----------------------------------------

TEST_F(IdentMode, TheTextSearchFillsTheListInTheActiveWindow)
{
    Localization->Found.Add(MakeObject(ltGrf, u("ROADS"), IdtA));
    Localization->Found.Add(MakeObject(ltGrf, u("ROADS"), IdtB));
    const auto mode = Start();
    mode->FindText(u("12"));
    EXPECT_EQ(Localization->Searches, QStringList{u("0 12")});
    EXPECT_EQ(mode->ObjCount(), 2);
    EXPECT_EQ(mode->LastActionName(), u("Text 12"));
    EXPECT_EQ(Sound->Beeps, QList<int>{btOK});

    // With no active window there is no window number to search in: the search is not called, and
    // name and list stay as they were.
    Gui->Windows->Active = nullptr;
    mode->FindText(u("x12"));
    EXPECT_EQ(Localization->Searches.size(), 1);
    EXPECT_EQ(mode->LastActionName(), u("Text 12"));
    EXPECT_EQ(mode->ObjCount(), 2);
}

TEST_F(IdentMode, TheListStaysUnderAnotherModeAndGoesWhenTheModeEnds)
{
    Omd->RegisterMode(omZoom, u("TOtherMode"), [](TOperatingModeType M, TDBAction A) -> IOperatingModePtr {
        return TOperatingMode::Create<TOtherMode>(M, A);
    });
    const auto mode = StartWith({MakeObject(ltGrf, u("ROADS"), IdtA)});
    Omd->ModeActivate(omZoom, dbaNone);
    EXPECT_EQ(mode->ObjCount(), 1);
    ASSERT_TRUE(Omd->ModeDeactivate(omZoom));
    EXPECT_EQ(mode->ObjCount(), 1);
    ASSERT_TRUE(Omd->ModeDeactivate(omIdent));
    // The test still holds the mode, so the list is cleared by the deactivation and not by
    // destruction.
    EXPECT_EQ(mode->ObjCount(), 0);
}

TEST_F(IdentMode, OnlyPreciseInputAndGpsSnapSoTheRightButtonIsAClick)
{
    const auto mode = Start();
    EXPECT_TRUE(mode->CanSnap().Contains(stPrecissionInput));
    EXPECT_TRUE(mode->CanSnap().Contains(stGpsInput));
    EXPECT_FALSE(mode->CanSnap().Contains(stClick));
    // A snapped point identifies as a click there.
    Found({MakeObject(ltGrf, u("ROADS"), IdtA)});
    // Goes straight to the mode, without the dispatcher, so Found has to be filled before, as for
    // a click.
    mode->SnapTo(Window, At, stPrecissionInput, TSnapInfo{});
    EXPECT_EQ(mode->ObjCount(), 1);
    EXPECT_EQ(mode->ActiveCoord().X, At.X);
}

} // namespace

} // namespace identmodetest
