// The text and the dimension modes started by the graphic-file layer on a
// real store: a text created through the layer (placed, given its words
// through the mode's interface, stretched) and a stored dimension edited,
// each accepted through the dispatcher into exactly one row holding the
// values the mode showed.
#include "EditTextWorld.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/Geometry.h"

namespace edittextstoretest {

using namespace edittextworld;

namespace {

class TextStore : public TextWorld
{
public:
    void SetUp() override
    {
        TextWorld::SetUp();
        // Level 1 takes texts and dimensions too.
        TGrfAppLevelRec level = GrfAppDefaultLevelRec(1);
        level.Kinds = TDroKinds();
        level.Section = cz("ZAKL");
        level.Number = 1;
        level.Name = cz("Nehody");
        for (uint8_t k : {1, 2, 3, 4, 6, 8, 10})
            level.Kinds.Include(k);
        Pointer->RegisterLevel(level);
        App->RegisterLevel(level);
    }
    // The one number among the table's objects that Before did not hold.
    int32_t Created(const QList<int32_t>& Before)
    {
        int32_t created = 0;
        for (int32_t n : Stored(Tbl))
            if (!Before.contains(n))
                created = n;
        return created;
    }
    IGrfObjectPtr Read(const TGrfIdt& Idt)
    {
        return std::dynamic_pointer_cast<IGrfObject>(OpenFile(Tbl)->ObjectRead(Idt));
    }
    // The stored form of Obj with the stamps of the stored Stored, which a
    // rewrite sets anew.
    static QByteArray Stamped(const IGrfObjectPtr& Obj, const IGrfObjectPtr& Stored)
    {
        const IGrfObjectPtr copy = Obj->DuplicateGrf();
        copy->SetUpdateTime(Stored->GetUpdateTime());
        copy->SetUpdateUser(Stored->GetUpdateUser());
        copy->SetCreationTime(Stored->GetCreationTime());
        copy->SetCreationUser(Stored->GetCreationUser());
        copy->SetLabelDraw(Stored->GetLabelDraw());
        copy->SetNumber(Stored->GetNumber());
        return Bytes(copy);
    }
};

TEST_F(TextStore, ACreatedTextIsStoredAsOneRowWithTheValuesShown)
{
    TScriptedMessages messages;
    const QList<int32_t> before = Stored(Tbl);
    FileCfg()->SetActiveLevel(1);
    FileCfg()->SetActiveKind(4);
    Layer->GrfCreation(dbaCreate);
    auto mode = std::dynamic_pointer_cast<TOMEditText>(Omd->RunningActiveMode());
    ASSERT_TRUE(mode) << ShownTexts().join(cz(" / ")).toStdString();
    ASSERT_TRUE(mode->GetAllowEditAttributes());
    Text(mode)->SetHeight(TMapSize{TextHeight, muMeter});
    Text(mode)->SetJustification(TJustification{jhCenter, jvCenter});
    const TMapCoordF at(O.Y + 5, O.X - 7);
    mode->PointingDeviceDown(Win(), at, false);
    mode->PointingDeviceUp(Win(), at, false);
    // The tool bar's way in.
    auto* bar = dynamic_cast<IOMEditText*>(Omd->RunningActiveMode().get());
    ASSERT_TRUE(bar);
    bar->SetText(cz("Křižovatka"));
    Paint(*mode);
    const TDynCoordFArray f = mode->Frame();
    ASSERT_EQ(f.size(), 5);
    // Stretched by its upper edge to half as high again.
    Drag(mode, Mid(f[0], f[1]), Toward(Mid(f[2], f[3]), Mid(f[0], f[1]), 1.5));
    const auto shown = std::dynamic_pointer_cast<IObjTextEx>(mode->GetGrfObject()->DuplicateGrf());
    ASSERT_NEAR(shown->GetHeight().Size, 1.5 * TextHeight, 1e-3);
    ASSERT_TRUE(mode->CanAccept());
    Omd->Accept();
    EXPECT_FALSE(Omd->RunningActiveMode() == mode);
    const QList<int32_t> after = Stored(Tbl);
    ASSERT_EQ(after.size(), before.size() + 1) << messages.Texts.join(QLatin1Char('|')).toStdString();
    const int32_t created = Created(before);
    ASSERT_NE(created, 0);
    const IGrfObjectPtr stored = Read(TGrfIdt::Make(4, 1, 0, created));
    const auto text = std::dynamic_pointer_cast<IObjTextEx>(stored);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetText(), cz("Křižovatka"));
    EXPECT_EQ(text->GetOrigin(), shown->GetOrigin());
    EXPECT_EQ(text->GetHeight(), shown->GetHeight());
    EXPECT_EQ(text->GetProportion(), shown->GetProportion());
    EXPECT_EQ(text->GetRotation(), shown->GetRotation());
    EXPECT_EQ(text->GetSkew(), shown->GetSkew());
}

class DimensionStore : public TextStore
{
public:
    void SetUp() override
    {
        TextStore::SetUp();
        auto dim = NewMapObject<TObjDimension>();
        dim->SetIdt(Idt);
        dim->SetPointA(TMapCoordF(1000, 2000));
        dim->SetPointB(TMapCoordF(1040, 2000));
        dim->SetLeaderDistance(10);
        dim->SetUpdateTime(EncodeDateTime(2020, 5, 4, 3, 2, 1, 0));
        ASSERT_TRUE(OpenFile(Tbl)->ObjectInsert(dim, false));
        Before = Bytes(Read(Idt));
        ASSERT_FALSE(Before.isEmpty());
    }
    const TGrfIdt Idt = TGrfIdt::Make(6, 1, 0, 1);
    QByteArray Before;
};

TEST_F(DimensionStore, AnEditedDimensionIsRewrittenOnceWithTheValuesShown)
{
    TScriptedMessages messages;
    Layer->SelectFile()->Make({Idt});
    Layer->GrfEditation();
    auto mode = std::dynamic_pointer_cast<TOMEditDimension>(Omd->RunningActiveMode());
    ASSERT_TRUE(mode) << ShownTexts().join(cz(" / ")).toStdString();
    EXPECT_EQ(mode->GetAction(), dbaGrfEdit);
    const TDimensionPoints dp =
        Dim(mode)->DimToPoints(mode->GetDrawCfg(), Win()->GetProjection().get());
    const TMapCoordF line = Mid(dp.Leader.C.P1, dp.Leader.C.P2);
    // The line pulled to the other side, then the second point moved.
    Drag(mode, line, TMapCoordF(line.Y, line.X - 25));
    Drag(mode, TMapCoordF(1040, 2000), TMapCoordF(1050, 2004));
    mode->SetText(QStringLiteral("# $ (osa)"));
    const IGrfObjectPtr shown = mode->GetGrfObject()->DuplicateGrf();
    EXPECT_TRUE(Standin->StepsOf(TStandInArchiveStep::skBegin).empty());
    Omd->Accept();
    EXPECT_FALSE(Omd->RunningActiveMode());
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QLatin1Char('|')).toStdString();
    const IGrfObjectPtr stored = Read(Idt);
    ASSERT_TRUE(stored);
    EXPECT_NE(Bytes(stored), Before);
    EXPECT_EQ(Bytes(stored), Stamped(shown, stored));
    const auto d = std::dynamic_pointer_cast<IObjDimension>(stored);
    EXPECT_EQ(d->GetPointB(), TMapCoordF(1050, 2004));
    EXPECT_EQ(d->GetLeaderDistance(), std::dynamic_pointer_cast<IObjDimension>(shown)->GetLeaderDistance());
    EXPECT_LT(d->GetLeaderDistance(), 0);
    EXPECT_EQ(d->GetText(), QStringLiteral("# $ (osa)"));
    EXPECT_EQ(Standin->StepsOf(TStandInArchiveStep::skBegin).size(), 1);
    EXPECT_EQ(Standin->Depth(), 0);
    EXPECT_EQ(LockTable->Count(), 0);
}

} // namespace

} // namespace edittextstoretest
