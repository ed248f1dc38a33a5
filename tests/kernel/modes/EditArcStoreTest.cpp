// The arc and ellipse edit modes started by the graphic-file layer on a
// real store: an arc created by three clicks and accepted is one new row
// without construction points, an edited ellipse is written once as the
// user left it, and an ellipse edited, undone to its start and cancelled
// writes nothing.
#include "EditArcWorld.h"

#include "kernel/base/DateTime.h"

#include <QSet>

namespace editarcstoretest {

using namespace editarcworld;

namespace {

class ArcStore : public ArcMode
{
public:
    void SetUp() override
    {
        ArcMode::SetUp();
        // Level 1 takes arcs and ellipses too.
        TGrfAppLevelRec level = Pointer->GetLevel(1);
        level.Kinds.Include(5);
        level.Kinds.Include(9);
        Pointer->Changed.insert(1, level);
        auto ellipse = NewMapObject<tObjEllipse>();
        ellipse->SetIdt(Idt);
        ellipse->SetArcDescription(Shape());
        // An update stamp of its own, so that a rewrite shows.
        ellipse->SetUpdateTime(EncodeDateTime(2020, 5, 4, 3, 2, 1, 0));
        ellipse->SetUpdateUser(9);
        ASSERT_TRUE(OpenFile(Tbl)->ObjectInsert(ellipse, false));
        Before = StoredBytes();
        ASSERT_FALSE(Before.isEmpty());
    }
    // Starts the layer's editing of the stored ellipse.
    std::shared_ptr<TOMEditArcShape> EditStored()
    {
        Layer->SelectFile()->Make({Idt});
        Layer->GrfEditation();
        auto mode = std::dynamic_pointer_cast<TOMEditArcShape>(Omd->RunningActiveMode());
        if (mode)
            Paint(mode);
        return mode;
    }
    IGrfObjectPtr StoredObject(const TGrfIdt& Of)
    {
        return std::dynamic_pointer_cast<IGrfObject>(OpenFile(Tbl)->ObjectRead(Of));
    }
    QByteArray StoredBytes()
    {
        const IGrfObjectPtr obj = StoredObject(Idt);
        return obj ? Bytes(obj) : QByteArray();
    }
    int Count(const QString& Call) const { return int(Pointer->Calls.count(Call)); }

    const TGrfIdt Idt = TGrfIdt::Make(5, 1, 0, 1);
    QByteArray Before;
};

TEST_F(ArcStore, AnArcOfThreeClicksIsStoredAsOneNewRowWithoutItsPoints)
{
    TScriptedMessages messages;
    const QList<int32_t> before = Stored(Tbl);
    FileCfg()->SetActiveLevel(1);
    FileCfg()->SetActiveKind(9);
    Layer->GrfCreation(dbaCreate);
    auto mode = std::dynamic_pointer_cast<TOMEditArc>(Omd->RunningActiveMode());
    ASSERT_TRUE(mode) << ShownTexts().join(cz(" / ")).toStdString();
    mode->SetMode(ecm3Points);
    const TMapCoordF p[] = {{1000, 2000}, {1030, 2010}, {1010, 2040}};
    for (const TMapCoordF& q : p)
        Click(mode, q);
    ASSERT_TRUE(mode->IsActiveRect());
    ASSERT_FALSE(PointData(mode).join(QString()).isEmpty());
    ASSERT_TRUE(mode->CanAccept());
    Omd->Accept();
    EXPECT_NE(Omd->RunningActiveMode(), mode);
    const QList<int32_t> after = Stored(Tbl);
    ASSERT_EQ(after.size(), before.size() + 1) << messages.Texts.join(QLatin1Char('|')).toStdString();
    // The new row is the one arc of the file.
    IGrfObjectPtr stored;
    for (int32_t n : QSet<int32_t>(after.begin(), after.end()))
        if (const IGrfObjectPtr obj = StoredObject(TGrfIdt::Make(9, 1, 0, n))) {
            EXPECT_FALSE(stored) << "a second arc";
            stored = obj;
        }
    ASSERT_TRUE(stored);
    const auto arc = std::dynamic_pointer_cast<IObjArc>(stored);
    ASSERT_TRUE(arc);
    const TMapCoordF centre = Circumcentre(p[0], p[1], p[2]);
    EXPECT_NEAR(stored->GetOrigin().Y, centre.Y, 1e-3);
    EXPECT_NEAR(stored->GetOrigin().X, centre.X, 1e-3);
    EXPECT_TRUE(arc->GetLockAxes());
    EXPECT_NEAR(arc->GetAxisB(), CoordDistance(centre, p[0]), 1e-3);
    EXPECT_EQ(stored->GetAppDataCount(), 0);
    for (const char* name : {"B0.Y", "B0.X", "B1.Y", "B1.X", "B2.Y", "B2.X"})
        EXPECT_TRUE(stored->GetAppData(QString::fromLatin1(name)).isEmpty()) << name;
    // The stored ellipse of the set-up is untouched.
    EXPECT_EQ(StoredBytes(), Before);
}

TEST_F(ArcStore, AnEditedEllipseIsWrittenOnceAsTheUserLeftIt)
{
    TScriptedMessages messages;
    auto mode = EditStored();
    ASSERT_TRUE(mode) << ShownTexts().join(cz(" / ")).toStdString();
    EXPECT_EQ(mode->GetModeType(), omEditEllipse);
    EXPECT_EQ(mode->GetAction(), dbaGrfEdit);
    EXPECT_EQ(Obj(mode)->GetArcDescription(), Shape());
    // A move of the centre and a new end angle; the construction points of
    // a snap travel with the object until it is accepted.
    Drag(mode, O, O + TMapCoordF(6, -4));
    mode->SetEndAngle(4.25);
    mode->SnapTo(Win(), TMapCoordF(1022, 2012), stClick, TSnapInfo());
    ASSERT_EQ(mode->MemoryIndex(), 3);
    mode->Undo();
    const IGrfObjectPtr left = mode->GetGrfObject()->DuplicateGrf();
    EXPECT_EQ(StoredBytes(), Before);
    Omd->Accept();
    EXPECT_FALSE(Omd->RunningActiveMode());
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QLatin1Char('|')).toStdString();
    const IGrfObjectPtr stored = StoredObject(Idt);
    ASSERT_TRUE(stored);
    const auto ellipse = std::dynamic_pointer_cast<IObjEllipse>(stored);
    ASSERT_TRUE(ellipse);
    TArcDescription expected = Shape();
    expected.Origin = O + TMapCoordF(6, -4);
    expected.EndAngle = 4.25;
    const TArcDescription got = ellipse->GetArcDescription();
    EXPECT_EQ(got.Origin, expected.Origin);
    EXPECT_NEAR(got.EndAngle, expected.EndAngle, 1e-9);
    EXPECT_NEAR(got.AxisB, expected.AxisB, 1e-3);
    EXPECT_NEAR(got.AxisA, expected.AxisA, 1e-3);
    EXPECT_EQ(stored->GetAppDataCount(), 0);
    // The rewrite stamps the object anew; all else is the state left.
    EXPECT_NE(stored->GetUpdateTime(), EncodeDateTime(2020, 5, 4, 3, 2, 1, 0));
    left->SetUpdateTime(stored->GetUpdateTime());
    left->SetUpdateUser(stored->GetUpdateUser());
    left->SetLabelDraw(stored->GetLabelDraw());
    left->AppDataClear();
    EXPECT_EQ(Bytes(stored), Bytes(left));
    EXPECT_EQ(Count(cz("before update 1")), 1);
    EXPECT_EQ(Count(cz("after update 1")), 1);
    EXPECT_EQ(LockTable->Count(), 0);
}

TEST_F(ArcStore, AnEllipseEditedUndoneAndCancelledWritesNothing)
{
    TScriptedMessages messages;
    auto mode = EditStored();
    ASSERT_TRUE(mode);
    Drag(mode, O, O + TMapCoordF(6, -4));
    mode->SetLockAxes(true);
    mode->SnapTo(Win(), TMapCoordF(1022, 2012), stClick, TSnapInfo());
    ASSERT_TRUE(mode->CanUndo());
    while (mode->CanUndo())
        mode->Undo();
    EXPECT_EQ(Obj(mode)->GetArcDescription(), Shape());
    // Nothing left to save: the mode ends without a question.
    EXPECT_TRUE(Omd->ModeDeactivate(omEditEllipse));
    EXPECT_FALSE(Omd->RunningActiveMode());
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(StoredBytes(), Before);
    EXPECT_EQ(StoredObject(Idt)->GetUpdateTime(), EncodeDateTime(2020, 5, 4, 3, 2, 1, 0));
    EXPECT_EQ(Count(cz("before update 1")), 0);
    EXPECT_EQ(LockTable->Count(), 0);
}

} // namespace

} // namespace editarcstoretest
