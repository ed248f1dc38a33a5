// The attribute dropper of the graphic-file layer: picking the style and
// display attributes of one object up and giving them to others, on a real
// store (see LayerGrfCreateWorld.h).
#include "LayerGrfCreateWorld.h"

namespace layergrfdroppertest {

using namespace grfcreate;

namespace {

class Dropper : public CreateWorld
{
public:
    void SetUp() override
    {
        CreateWorld::SetUp();
        const IGrfFilePtr file = OpenFile(Tbl);
        // A red line with the style "Hranice", a point and an area with
        // styles of their own under the active theme.
        auto line = NewMapObject<TAttrObj<2>>();
        line->SetIdt(TGrfIdt::Make(2, 1, 0, 1));
        line->Color = 9;
        line->SetStyle(Theme(), cz("Hranice"));
        ASSERT_TRUE(file->ObjectInsert(line, false));
        auto point = Point(1, 0, 2, 1000, 2000);
        point->Color = 3;
        point->SetStyle(Theme(), cz("Značka"));
        ASSERT_TRUE(file->ObjectInsert(point, false));
        // Point 3 gets no style, unlike the other three objects, so a style read from it later can
        // only have come with the attributes given to it.
        auto other = Point(1, 0, 3, 1010, 2010);
        other->Color = 4;
        ASSERT_TRUE(file->ObjectInsert(other, false));
        auto area = NewMapObject<TAttrObj<3>>();
        area->SetIdt(TGrfIdt::Make(3, 1, 0, 4));
        area->Color = 5;
        area->SetStyle(Theme(), cz("Plocha"));
        ASSERT_TRUE(file->ObjectInsert(area, false));
    }
    // SetUp writes the styles and the tests read them through this one helper, so both sides use
    // the same theme; without a configuration that is theme 0.
    int32_t Theme() const { return Cfg ? Cfg->GetActiveStyleTheme() : 0; }
    // Kind and Number have to match an object of SetUp, on level 1: Snap(3, 4) names the area.
    static TSnapInfo Snap(uint8_t Kind, int32_t Number)
    {
        TSnapInfo info;
        info.Layer = ltGrf;
        info.TableName = Tbl;
        info.Idt = TGrfIdt::Make(Kind, 1, 0, Number);
        return info;
    }
    IGrfObjectPtr StoredObj(uint8_t Kind, int32_t Number)
    {
        return OpenFile(Tbl)->ObjectReadGrf(TGrfIdt::Make(Kind, 1, 0, Number));
    }
    // Reads the object afresh from the store, so a change made just in memory does not count. A
    // missing object, or one of a fourth kind, gives 0, which is none of the colours in use.
    uint16_t ColorOf(uint8_t Kind, int32_t Number)
    {
        const IGrfObjectPtr obj = StoredObj(Kind, Number);
        if (auto* t = dynamic_cast<TTestObj<1>*>(obj.get()))
            return t->Color;
        if (auto* t = dynamic_cast<TTestObj<2>*>(obj.get()))
            return t->Color;
        if (auto* t = dynamic_cast<TTestObj<3>*>(obj.get()))
            return t->Color;
        return 0;
    }
};

TEST_F(Dropper, TheModeStartsAfterTheApplicationPreparedTheAction)
{
    Layer->Dropper();
    EXPECT_EQ(Omd->ActiveMode(), omDropper);
    EXPECT_EQ(App->Calls.first(), QStringLiteral("prepare %1").arg(int(dbaDropper)));
    // The mode has to be gone before the second try, or the check after the refused start would
    // still find the mode of the first one active.
    ASSERT_TRUE(Omd->ModeDeactivate(omDropper));
    App->Prepare = false;
    Layer->Dropper();
    EXPECT_NE(Omd->ActiveMode(), omDropper);
    EXPECT_EQ(Warnings(), QStringList{cz("Akce není povolena")});
}

TEST_F(Dropper, NothingIsGivenBeforeAPickUp)
{
    Layer->DropperFill(Snap(1, 3));
    EXPECT_EQ(ColorOf(1, 3), 4);
    EXPECT_TRUE(App->Calls.filter(cz("dbadmin")).isEmpty());
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(Dropper, APickedUpPointGivesItsAttributesToAnotherPoint)
{
    Layer->DropperDrop(Snap(1, 2));
    // The default of 0 differs from the point's kind 1, so a missing entry fails here.
    EXPECT_EQ(UserCfg->Storage->ReadInteger(cz("GrfCreationAttribs\\Map"), cz("LastKind"), 0), 1);
    Layer->DropperFill(Snap(1, 3));
    EXPECT_EQ(ColorOf(1, 3), 3);
    EXPECT_EQ(StoredObj(1, 3)->GetStyle(Theme()), cz("Značka"));
    EXPECT_EQ(App->Data, QStringList({cz("Dropper=Drop"), cz("Dropper=Fill")}));
    EXPECT_EQ(App->Calls.filter(QStringLiteral("end %1").arg(int(dbaDropper))).size(), 1);
    EXPECT_EQ(Standin->Depth(), 0);
    // The old picture is erased first and the new one drawn after it; in the reverse order the
    // erasing could wipe out the new drawing.
    EXPECT_EQ(Gui->Windows->Active->Drawn, QList<TObjectCanvas>({ocErase, ocIdentifiable}));
    // The picked object itself is unchanged.
    EXPECT_EQ(ColorOf(1, 2), 3);
}

struct TOtherKind
{
    const char* Name;
    bool Answer;
    // Colour the area is expected to have afterwards: 9 taken over from the line on Yes, its own 5
    // on No.
    uint16_t Color;
};

void PrintTo(const TOtherKind& C, std::ostream* Os)
{
    *Os << C.Name;
}

class OtherKind : public Dropper, public testing::WithParamInterface<TOtherKind>
{
};

TEST_P(OtherKind, AsksBeforeGivingTheStyleOfALineToAnArea)
{
    Layer->DropperDrop(Snap(2, 1));
    Answer = GetParam().Answer;
    Layer->DropperFill(Snap(3, 4));
    EXPECT_EQ(ShownOf(dtQST), QStringList{cz("Přesouvané atributy obsahují styl jiného druhu objektu (Linie). "
                                             "<br>Objekt se nemusí kreslit správně. Pokračovat?")});
    EXPECT_EQ(ColorOf(3, 4), GetParam().Color);
}

INSTANTIATE_TEST_SUITE_P(DropperFill, OtherKind,
                         testing::Values(TOtherKind{"Yes", true, 9}, TOtherKind{"No", false, 5}),
                         [](const testing::TestParamInfo<TOtherKind>& Info) { return std::string(Info.param.Name); });

TEST_F(Dropper, AnObjectLockedByAnotherUserIsLeftUntouched)
{
    Layer->DropperDrop(Snap(1, 2));
    // The lock is taken as user 7 and the identity then goes back to 5, so the layer meets a lock
    // that is not its own.
    User = 7;
    ASSERT_TRUE(Locks->Acquire(Db, Tbl, Snap(1, 3).Idt, cz("oprava"), false));
    User = 5;
    Layer->DropperFill(Snap(1, 3));
    ASSERT_EQ(Warnings().size(), 1);
    EXPECT_TRUE(Warnings().first().startsWith(cz("objekt 3 "))) << Warnings().first().toStdString();
    EXPECT_EQ(ColorOf(1, 3), 4);
    EXPECT_EQ(App->Data, QStringList{cz("Dropper=Drop")});
}

TEST_F(Dropper, ARefusedRecordWritesNothingAndClosesTheBracket)
{
    Layer->DropperDrop(Snap(1, 2));
    App->Admit = false;
    App->AdminText = cz("Atributy nelze přenést");
    Layer->DropperFill(Snap(1, 3));
    EXPECT_EQ(Errors(), QStringList{cz("Atributy nelze přenést")});
    EXPECT_EQ(ColorOf(1, 3), 4);
    EXPECT_EQ(App->Calls.filter(QStringLiteral("end %1").arg(int(dbaDropper))).size(), 1);
    EXPECT_EQ(Standin->Depth(), 0);
}

} // namespace

} // namespace layergrfdroppertest
