// The area edit mode started by the graphic-file layer on a real store: a
// stored area with a hole edited (the hole moved, a ring united with the
// outline), both steps undone and redone, and the acceptance writing once
// exactly the final rings.
#include "EditAreaWorld.h"

#include "kernel/base/DateTime.h"
#include "support/ScriptedMessages.h"

namespace editareastoretest {

using namespace editareaworld;

namespace {

class AreaStore : public AreaMode
{
public:
    void SetUp() override
    {
        AreaMode::SetUp();
        auto area = NewMapObject<tObjArea>();
        area->SetIdt(Idt);
        area->SetElements(Start);
        area->SetUpdateTime(EncodeDateTime(2020, 5, 4, 3, 2, 1, 0));
        ASSERT_TRUE(OpenFile(Tbl)->ObjectInsert(area, false));
        Before = Bytes(Stored());
        TGrfAppLevelRec level = Pointer->GetLevel(1);
        level.AllowMoreElements = true;
        Pointer->Changed.insert(1, level);
    }
    std::shared_ptr<TAreaMode> EditStored()
    {
        Layer->SelectFile()->Make({Idt});
        Layer->GrfEditation();
        return std::dynamic_pointer_cast<TAreaMode>(Omd->RunningActiveMode());
    }
    IGrfObjectPtr Stored() { return std::dynamic_pointer_cast<IGrfObject>(OpenFile(Tbl)->ObjectRead(Idt)); }
    int Count(const QString& Call) const { return int(Pointer->Calls.count(Call)); }

    const TGrfIdt Idt = TGrfIdt::Make(3, 1, 0, 1);
    // An outline of 40 m with a hole of 10 m and a square of 20 m over its
    // corner.
    const TLines Start = {Square(1000, 2000, 40), Square(1010, 2010, 10), Square(1030, 2030, 20)};
    QByteArray Before;
};

TEST_F(AreaStore, AMovedHoleAndAUnionAreWrittenOnceAsTheFinalRings)
{
    TScriptedMessages messages;
    auto mode = EditStored();
    ASSERT_TRUE(mode) << ShownTexts().join(cz(" / ")).toStdString();
    EXPECT_EQ(mode->GetAction(), dbaGrfEdit);
    ASSERT_EQ(Area(mode)->GetElements(), Start);
    // The hole: current by a click on its edge, all of it selected, moved.
    Click(mode, TMapCoordF(1011, 2015));
    ASSERT_EQ(mode->ElementIndex(), 1);
    mode->SelectNextElement();
    ASSERT_EQ(mode->SelectedPointsCount(), 4);
    Drag(mode, TMapCoordF(1010, 2010), TMapCoordF(1015, 2015));
    const TLines moved = {Start[0], Square(1015, 2015, 10), Start[2]};
    ASSERT_EQ(Area(mode)->GetElements(), moved);
    // The square over the corner joins the outline.
    Click(mode, TMapCoordF(1050, 2050));
    ASSERT_EQ(mode->ElementIndex(), 2);
    mode->Union();
    ASSERT_EQ(mode->ElementCount(), 2);
    // 40 × 40 + 20 × 20 − the 10 × 10 overlap − the hole.
    EXPECT_NEAR(mode->AreaSize(), 1800, 1e-6);
    const TLines final = Area(mode)->GetElements();
    const int memory = mode->MemoryIndex();
    // Every step back (the click on the square's vertex records one too).
    while (mode->CanUndo())
        mode->Undo();
    EXPECT_EQ(Area(mode)->GetElements(), Start);
    while (mode->CanRedo())
        mode->Redo();
    EXPECT_EQ(mode->MemoryIndex(), memory);
    EXPECT_EQ(Area(mode)->GetElements(), final);
    // Nothing is written while the mode runs.
    EXPECT_EQ(Bytes(Stored()), Before);
    Omd->Accept();
    EXPECT_FALSE(Omd->RunningActiveMode());
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QLatin1Char('|')).toStdString();
    const auto stored = std::dynamic_pointer_cast<IObjArea>(Stored());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetElements(), final);
    EXPECT_NEAR(stored->AreaSize(), 1800, 1e-6);
    EXPECT_EQ(Count(cz("before update 1")), 1);
    EXPECT_EQ(Count(cz("after update 1")), 1);
}

} // namespace

} // namespace editareastoretest
