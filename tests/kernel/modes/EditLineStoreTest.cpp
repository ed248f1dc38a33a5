// The line edit mode started by the graphic-file layer on a real store: a
// stored line edited (a vertex moved, an element cut), both steps undone and
// redone, and the acceptance writing once exactly the final geometry; a
// level that allows one element keeps the mode running with a warning.
#include "EditLineWorld.h"

#include "kernel/base/DateTime.h"

namespace editlinestoretest {

using namespace editlineworld;

namespace {

class LineStore : public LineMode
{
public:
    void SetUp() override
    {
        LineMode::SetUp();
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(Idt);
        line->SetElements(Start);
        line->SetUpdateTime(EncodeDateTime(2020, 5, 4, 3, 2, 1, 0));
        line->SetUpdateUser(9);
        ASSERT_TRUE(OpenFile(Tbl)->ObjectInsert(line, false));
        Original = StoredLine();
        ASSERT_TRUE(Original);
        Before = Bytes(Original);
    }
    void AllowElements(bool More)
    {
        TGrfAppLevelRec level = Pointer->GetLevel(1);
        level.AllowMoreElements = More;
        Pointer->Changed.insert(1, level);
    }
    std::shared_ptr<TLineMode> EditStored()
    {
        Layer->SelectFile()->Make({Idt});
        Layer->GrfEditation();
        return std::dynamic_pointer_cast<TLineMode>(Omd->RunningActiveMode());
    }
    IGrfObjectPtr StoredLine() { return std::dynamic_pointer_cast<IGrfObject>(OpenFile(Tbl)->ObjectRead(Idt)); }
    int Count(const QString& Call) const { return int(Pointer->Calls.count(Call)); }

    const TGrfIdt Idt = TGrfIdt::Make(2, 1, 0, 1);
    const TLines Start = {TDynCoordFArray{{1000, 2000}, {1000, 2040}, {1000, 2080}},
                          TDynCoordFArray{{1040, 2000}, {1040, 2040}}};
    IGrfObjectPtr Original;
    QByteArray Before;
};

TEST_F(LineStore, AMovedVertexAndACutAreWrittenOnceAsTheFinalGeometry)
{
    TScriptedMessages messages;
    AllowElements(true);
    auto mode = EditStored();
    ASSERT_TRUE(mode) << ShownTexts().join(cz(" / ")).toStdString();
    EXPECT_EQ(mode->GetAction(), dbaGrfEdit);
    EXPECT_EQ(Line(mode)->GetElements(), Start);
    Drag(mode, TMapCoordF(1000, 2000), TMapCoordF(1003.5, 1999.25));
    mode->SetMode(elmCut);
    mode->PointingDeviceDown(Win(), TMapCoordF(1001.5, 2060), false);
    mode->PointingDeviceUp(Win(), TMapCoordF(1001.5, 2060), false);
    ASSERT_EQ(mode->MemoryIndex(), 2);
    const TLines final = Line(mode)->GetElements();
    mode->Undo();
    mode->Undo();
    EXPECT_EQ(Line(mode)->GetElements(), Start);
    mode->Redo();
    mode->Redo();
    EXPECT_EQ(Line(mode)->GetElements(), final);
    // Nothing is written while the mode runs.
    EXPECT_EQ(Bytes(StoredLine()), Before);
    Omd->Accept();
    EXPECT_FALSE(Omd->RunningActiveMode());
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QLatin1Char('|')).toStdString();
    const IGrfObjectPtr stored = StoredLine();
    ASSERT_TRUE(stored);
    // The same line built by hand from the coordinates of the two changes.
    const TMapCoordF foot(1000, 2060);
    const TLines byHand = {TDynCoordFArray{{1003.5, 1999.25}, {1000, 2040}, foot},
                           TDynCoordFArray{{1040, 2000}, {1040, 2040}}, TDynCoordFArray{foot, {1000, 2080}}};
    EXPECT_EQ(std::dynamic_pointer_cast<IObjLine>(stored)->GetElements(), byHand);
    const IGrfObjectPtr expected = Original->DuplicateGrf();
    std::dynamic_pointer_cast<IObjLine>(expected)->SetElements(byHand);
    expected->SetUpdateTime(stored->GetUpdateTime());
    expected->SetUpdateUser(stored->GetUpdateUser());
    EXPECT_NE(stored->GetUpdateTime(), EncodeDateTime(2020, 5, 4, 3, 2, 1, 0));
    EXPECT_EQ(Bytes(stored), Bytes(expected));
    EXPECT_EQ(Count(cz("before update 1")), 1);
    EXPECT_EQ(Count(cz("after update 1")), 1);
    EXPECT_EQ(Standin->StepsOf(TStandInArchiveStep::skBegin).size(), 1);
    EXPECT_EQ(Standin->Depth(), 0);
    EXPECT_EQ(LockTable->Count(), 0);
}

TEST_F(LineStore, ALevelOfOneElementRefusesTwoAndStoresOne)
{
    TScriptedMessages messages;
    AllowElements(false);
    auto mode = EditStored();
    ASSERT_TRUE(mode);
    ASSERT_TRUE(mode->CanAccept());
    Omd->Accept();
    // Refused: nothing is written (with nothing changed the dispatcher then
    // ends the mode without a question).
    EXPECT_FALSE(mode->GetOk());
    EXPECT_EQ(messages.Texts, QStringList{cz("Objekt smí obsahovat pouze jeden prvek!")});
    EXPECT_EQ(Bytes(StoredLine()), Before);
    EXPECT_EQ(Count(cz("before update 1")), 0);
    // With the second element gone the line is accepted.
    mode = EditStored();
    ASSERT_TRUE(mode);
    mode->SetMode(elmErase);
    Click(mode, TMapCoordF(1041, 2020));
    Click(mode, TMapCoordF(1041, 2020));
    ASSERT_EQ(Line(mode)->GetElementCount(), 1);
    Omd->Accept();
    EXPECT_FALSE(Omd->RunningActiveMode());
    EXPECT_EQ(std::dynamic_pointer_cast<IObjLine>(StoredLine())->GetElements(), TLines{Start[0]});
}

} // namespace

} // namespace editlinestoretest
