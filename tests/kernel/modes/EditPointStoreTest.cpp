// The point edit mode started by the graphic-file layer on a real store:
// the editing of a stored point, its undo and redo, acceptance through the
// dispatcher writing exactly the state the user left, a cancel writing
// nothing, and the creation of a new point.
#include "EditPointWorld.h"

#include "kernel/base/DateTime.h"

namespace editpointstoretest {

using namespace editpointworld;

namespace {

class PointStore : public PointMode
{
public:
    void SetUp() override
    {
        PointMode::SetUp();
        auto point = NewMapObject<TObjPoint>();
        point->SetIdt(Idt);
        point->SetOrigin(O);
        // An update stamp of its own, so that a rewrite shows.
        point->SetUpdateTime(EncodeDateTime(2020, 5, 4, 3, 2, 1, 0));
        point->SetUpdateUser(9);
        ASSERT_TRUE(OpenFile(Tbl)->ObjectInsert(point, false));
        Before = StoredBytes();
        ASSERT_FALSE(Before.isEmpty());
    }
    // Starts the layer's editing of the stored point.
    std::shared_ptr<TOMEditPoint> EditStored()
    {
        Layer->SelectFile()->Make({Idt});
        Layer->GrfEditation();
        auto mode = std::dynamic_pointer_cast<TOMEditPoint>(Omd->RunningActiveMode());
        if (mode)
            Paint(mode);
        return mode;
    }
    IGrfObjectPtr StoredPoint()
    {
        return std::dynamic_pointer_cast<IGrfObject>(OpenFile(Tbl)->ObjectRead(Idt));
    }
    QByteArray StoredBytes()
    {
        const IGrfObjectPtr obj = StoredPoint();
        return obj ? Bytes(obj) : QByteArray();
    }
    // The calls of the application (the pointer-checking one of the world).
    int Count(const QString& Call) const { return int(Pointer->Calls.count(Call)); }

    const TGrfIdt Idt = TGrfIdt::Make(1, 1, 0, 1);
    QByteArray Before;
};

TEST_F(PointStore, TheRedoneStateIsWrittenOnceWhenAccepted)
{
    TScriptedMessages messages;
    auto mode = EditStored();
    ASSERT_TRUE(mode) << ShownTexts().join(cz(" / ")).toStdString();
    EXPECT_EQ(mode->GetAction(), dbaGrfEdit);
    EXPECT_EQ(Obj(mode)->GetOrigin(), O);
    const TMapCoordF corner = mode->Frame()[2];
    // A move and a rotation.
    Drag(mode, Along(corner, 0.45), TMapCoordF(Along(corner, 0.45).Y + 6, Along(corner, 0.45).X - 8));
    const QByteArray moved = Bytes(mode->GetGrfObject());
    Paint(mode);
    const TMapCoordF out = Along(mode->Frame()[2], 2);
    const TMapCoordF origin = Obj(mode)->GetOrigin();
    Drag(mode, out, TMapCoordF(origin.Y - (out.X - origin.X), origin.X + (out.Y - origin.Y)));
    ASSERT_NE(Obj(mode)->GetRotation(), 0.f);
    ASSERT_EQ(mode->MemoryIndex(), 2);
    mode->Undo();
    mode->Undo();
    mode->Redo();
    ASSERT_EQ(Bytes(mode->GetGrfObject()), moved);
    const IGrfObjectPtr redone = mode->GetGrfObject()->DuplicateGrf();
    // Nothing is written while the mode runs.
    EXPECT_EQ(StoredBytes(), Before);
    Omd->Accept();
    EXPECT_FALSE(Omd->RunningActiveMode());
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QLatin1Char('|')).toStdString();
    const IGrfObjectPtr stored = StoredPoint();
    ASSERT_TRUE(stored);
    // The rewrite stamps the object anew; all else is the redone state.
    EXPECT_NE(stored->GetUpdateTime(), EncodeDateTime(2020, 5, 4, 3, 2, 1, 0));
    redone->SetUpdateTime(stored->GetUpdateTime());
    redone->SetUpdateUser(stored->GetUpdateUser());
    redone->SetLabelDraw(stored->GetLabelDraw());
    EXPECT_EQ(Bytes(stored), Bytes(redone));
    EXPECT_EQ(stored->GetOrigin(), Obj(mode)->GetOrigin());
    // One update in one step of the archive.
    EXPECT_EQ(Count(cz("before update 1")), 1);
    EXPECT_EQ(Count(cz("after update 1")), 1);
    EXPECT_EQ(Standin->StepsOf(TStandInArchiveStep::skBegin).size(), 1);
    EXPECT_EQ(Standin->Depth(), 0);
    EXPECT_EQ(LockTable->Count(), 0);
}

TEST_F(PointStore, EverythingUndoneAndCancelledWritesNothing)
{
    TScriptedMessages messages;
    auto mode = EditStored();
    ASSERT_TRUE(mode);
    const TMapCoordF corner = mode->Frame()[2];
    Drag(mode, Along(corner, 0.45), Along(corner, 0.9));
    mode->SetSkew(0.3f);
    ASSERT_TRUE(mode->CanUndo());
    while (mode->CanUndo())
        mode->Undo();
    // Nothing left to save: the mode ends without a question.
    EXPECT_TRUE(Omd->ModeDeactivate(omEditPoint));
    EXPECT_FALSE(Omd->RunningActiveMode());
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(StoredBytes(), Before);
    EXPECT_EQ(StoredPoint()->GetUpdateTime(), EncodeDateTime(2020, 5, 4, 3, 2, 1, 0));
    EXPECT_EQ(Count(cz("before update 1")), 0);
    EXPECT_EQ(LockTable->Count(), 0);
}

TEST_F(PointStore, LeavingWithChangesAsksAndNoDropsThem)
{
    TScriptedMessages messages;
    messages.Script = {'C', 'N'};
    auto mode = EditStored();
    ASSERT_TRUE(mode);
    mode->SetSkew(0.3f);
    // Cancel keeps the mode with its change; No ends it and writes nothing.
    EXPECT_FALSE(Omd->ModeDeactivate(omEditPoint));
    EXPECT_EQ(Omd->RunningActiveMode(), mode);
    EXPECT_TRUE(Omd->ModeDeactivate(omEditPoint));
    const QString question = cz("Chcete uložit změny v objektu ") + mode->GetGrfObject()->GetObjectName() + u'?';
    EXPECT_EQ(messages.Texts, QStringList({question, question}));
    EXPECT_EQ(StoredBytes(), Before);
    EXPECT_EQ(Count(cz("before update 1")), 0);
}

TEST_F(PointStore, ACreatedPointIsStoredAsOneNewRow)
{
    TScriptedMessages messages;
    const QList<int32_t> before = Stored(Tbl);
    FileCfg()->SetActiveLevel(1);
    FileCfg()->SetActiveKind(1);
    Layer->GrfCreation(dbaCreate);
    auto mode = std::dynamic_pointer_cast<TOMEditPoint>(Omd->RunningActiveMode());
    ASSERT_TRUE(mode) << ShownTexts().join(cz(" / ")).toStdString();
    EXPECT_FALSE(mode->IsActiveRect());
    const TMapCoordF at(O.Y + 5, O.X - 7);
    mode->PointingDeviceDown(Win(), at, false);
    mode->PointingDeviceUp(Win(), at, false);
    ASSERT_TRUE(mode->CanAccept());
    Omd->Accept();
    EXPECT_FALSE(Omd->RunningActiveMode() == mode);
    const QList<int32_t> after = Stored(Tbl);
    ASSERT_EQ(after.size(), before.size() + 1) << messages.Texts.join(QLatin1Char('|')).toStdString();
    int32_t created = 0;
    for (int32_t n : after)
        if (!before.contains(n))
            created = n;
    ASSERT_NE(created, 0);
    const auto point =
        std::dynamic_pointer_cast<IObjPoint>(OpenFile(Tbl)->ObjectRead(TGrfIdt::Make(1, 1, 0, created)));
    ASSERT_TRUE(point);
    EXPECT_EQ(point->GetOrigin(), at);
    // The stored point of the set-up is untouched.
    EXPECT_EQ(StoredBytes(), Before);
}

} // namespace

} // namespace editpointstoretest
