// Identity, copies and comparison of map objects, and the object factory.
#include "ObjTestSupport.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace mapobjecttest {

using namespace objtest;

namespace {

// Fields get values that differ from those a cleared object has, so a copy that loses one of them,
// or a Clear that misses one, shows up in the checks. The tests below rely on these exact values,
// such as Gid 99, layer type ltGrf and the identifier 1, 2, 3, 4.
std::shared_ptr<TTestPoint> RichPoint()
{
    auto o = NewMapObject<TTestPoint>();
    o->SetIdt(TGrfIdt::Make(1, 2, 3, 4));
    o->SetHistory(THistoryRec{1.5, 2, 3.5, 4});
    o->SetLayerType(ltGrf);
    o->SetSharingName(QStringLiteral("share"));
    o->SetTable(TIdaFullName::Make(QStringLiteral("db"), QStringLiteral("tab"), QStringLiteral("heslo")));
    o->SetStore1(11);
    o->SetStore2(12);
    o->SetGid(99);
    o->SetStyle(1, QStringLiteral("S"));
    o->SetLabelText(2, QStringLiteral("L"));
    o->SetAppData(QStringLiteral("a"), QStringLiteral("b"));
    o->TableExtDbAdd(QStringLiteral("link"));
    o->AddIdtHistory(TGrfIdt::Make(1, 0, 0, 1));
    o->SetCrossOut(TCrossOut{ckSimpleUp, {2, muMeter}, 1, 2});
    o->SetBodyDraw(false);
    o->SetDefinition(gdGroup);
    o->SetAttributeApplyStyle(true);
    o->Position = TMapCoordF(10, 20);
    o->Color = 3;
    return o;
}

// Each round starts from a fresh duplicate, so exactly one field differs when SameObject is asked:
// first the update user, then Store2 (12 against 13), then Color (3 against 4). Reusing the
// changed copy would let an earlier difference hide a field that is not compared.
TEST(SameObject, DuplicateIsTheSameUntilOneFieldChanges)
{
    auto o = RichPoint();
    auto copy = std::dynamic_pointer_cast<TTestPoint>(o->Duplicate());
    // Stops the test here if the cast gives null, because the next lines dereference the copy.
    ASSERT_TRUE(copy);
    EXPECT_TRUE(o->SameObject(*copy));
    copy->SetUpdateUser(5);
    EXPECT_FALSE(o->SameObject(*copy));

    copy = std::dynamic_pointer_cast<TTestPoint>(o->Duplicate());
    copy->SetStore2(13);
    EXPECT_FALSE(o->SameObject(*copy));

    copy = std::dynamic_pointer_cast<TTestPoint>(o->Duplicate());
    copy->Color = 4; // only the Dyn data differ
    EXPECT_FALSE(o->SameObject(*copy));
}

TEST(SameObject, RectIsNotCompared)
{
    auto o = RichPoint();
    auto copy = std::dynamic_pointer_cast<TTestPoint>(o->Duplicate());
    copy->Size = 7; // changes Rect, not the stored form
    EXPECT_TRUE(o->SameObject(*copy));
}

// Apply style needs its own check: SameObject does not see it, as the graphic Assign test gets
// true from SameObject while the two flags differ. Duplicate carries the flag over, Assign does
// not.
TEST(Duplicate, CopiesDrawSwitchesDefinitionAndApplyStyle)
{
    auto o = RichPoint();
    auto copy = std::dynamic_pointer_cast<TTestPoint>(o->Duplicate());
    EXPECT_FALSE(copy->GetBodyDraw());
    EXPECT_EQ(copy->GetDefinition(), gdGroup);
    EXPECT_TRUE(copy->GetAttributeApplyStyle());
    EXPECT_EQ(copy->Position, o->Position);
    EXPECT_EQ(copy->GetTable(), o->GetTable());
    EXPECT_EQ(o->DuplicateGrf()->GetKind(), 1);
}

TEST(Assign, BasePartCopiesSixFieldsAndTheTablePassword)
{
    auto src = RichPoint();
    auto dst = NewMapObject<TTestPoint>();
    // The qualified name turns off virtual dispatch, so only the base part runs and Gid stays 0
    // instead of becoming 99.
    dst->TMapObject::Assign(*src);
    EXPECT_EQ(dst->GetIdt(), src->GetIdt());
    EXPECT_EQ(dst->GetHistory(), src->GetHistory());
    EXPECT_EQ(dst->GetVersion(), src->GetVersion());
    EXPECT_EQ(dst->GetLayerType(), ltGrf);
    EXPECT_EQ(dst->GetSharingName(), QStringLiteral("share"));
    EXPECT_EQ(dst->GetTable().Password, QStringLiteral("heslo"));
    EXPECT_EQ(dst->GetGid(), 0) << "graphic fields are not the base part's";
}

TEST(Assign, GraphicPartCopiesAllButApplyStyle)
{
    auto src = RichPoint();
    auto dst = NewMapObject<TTestPoint>();
    // The unqualified call also copies the graphic fields; apply style stays false in the target
    // although RichPoint set it to true.
    dst->Assign(*src);
    EXPECT_TRUE(dst->SameObject(*src));
    EXPECT_FALSE(dst->GetAttributeApplyStyle());
    EXPECT_FALSE(dst->GetBodyDraw());
    EXPECT_EQ(dst->GetDefinition(), gdGroup);
    EXPECT_EQ(dst->GetTableExtDbLink(0), QStringLiteral("link"));
}

// The smallest class that can be instantiated from the base without being a graphic object. Its
// loads report failure and its saves write nothing. SaveToXML and Info are deliberately not
// overridden, so calls to them reach the base versions.
class TPlainMapObject : public TMapObject
{
public:
    QString ClassName() const override { return QStringLiteral("TPlainMapObject"); }
    void LoadFromDataDyn(IStream&) override {}
    void SaveToDataDyn(IStream&) override {}
    bool LoadFromData(const TGrfFileRec&, QString&) override { return false; }
    void SaveToData(TGrfFileRec&) override {}
    bool LoadFromStream(IStream&, QString&) override { return false; }
    void SaveToStream(IStream&) override {}

protected:
    IMapObjectPtr NewInstance() const override { return NewMapObject<TPlainMapObject>(); }
};

TEST(Assign, FromAnObjectThatIsNoGraphicObjectFails)
{
    auto plain = NewMapObject<TPlainMapObject>();
    auto dst = NewMapObject<TTestPoint>();
    EXPECT_THROW(dst->Assign(*plain), EIntfCastError);
}

// These operations fail at run time with an exception, so a derived class that lacks them still
// compiles.
TEST(MapObject, AbstractOperationsOfTheBaseRaise)
{
    auto plain = NewMapObject<TPlainMapObject>();
    EXPECT_THROW(plain->SaveToXML(), EAbstractError);
    QStringList info;
    EXPECT_THROW(plain->Info(info, true), EAbstractError);
}

// The identifier 1, 2, 3, 4 gives "Bod 2/3/4": the last three numbers appear as digits, the first
// does not.
TEST(MapObject, ObjectNameIsTheIdentifierTextWhateverTheLayerType)
{
    auto o = RichPoint();
    EXPECT_EQ(o->GetObjectName(), QStringLiteral("Bod 2/3/4"));
    o->SetLayerType(ltNone);
    EXPECT_EQ(o->GetObjectName(), QStringLiteral("Bod 2/3/4"));
}

TEST(MapObject, ClearResetsEverythingAndKeepsApplyStyle)
{
    auto o = RichPoint();
    o->Clear();
    // The first number of a cleared identifier is 1, not 0.
    EXPECT_EQ(o->GetIdt(), TGrfIdt::Make(1, 0, 0, 0));
    EXPECT_EQ(o->GetLayerType(), ltNone);
    EXPECT_TRUE(o->GetSharingName().isEmpty());
    EXPECT_EQ(o->GetTable(), TIdaFullName());
    EXPECT_TRUE(o->GetBodyDraw());
    EXPECT_EQ(o->GetDefinition(), gdObject);
    EXPECT_TRUE(o->GetLabelDisplay() == DefaultLabelDisplay);
    // RichPoint set this flag to true and a new object has it false, so true here means Clear left
    // it alone.
    EXPECT_TRUE(o->GetAttributeApplyStyle());
    EXPECT_EQ(DynBytes(*o), Hex("fe"));
}

// ---- factory ------------------------------------------------------------------

class ObjectFactory : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. Kind 17 must stay unregistered, since a test
    // below expects its creation to fail.
    static void SetUpTestSuite()
    {
        RegisterMapObjectClass<TTestPoint>(1);
        RegisterMapObjectClass<TTestText>(4);
    }
};

TEST_F(ObjectFactory, CreatesTheRegisteredClassOfAKind)
{
    auto o = CreateMapObjectByKind(4);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->ClassName(), QStringLiteral("TTestObj4"));
    EXPECT_EQ(o->GetKind(), 4);
    EXPECT_EQ(o->GetVersion(), CurrentObjectVersion);
}

TEST_F(ObjectFactory, KindZeroGivesNothingSilently)
{
    // The capture has to exist before the factory call, or a logged line would be missed.
    karbo::test::LogCapture log;
    EXPECT_FALSE(CreateMapObjectByKind(0));
    EXPECT_TRUE(log.Lines().isEmpty());
}

TEST_F(ObjectFactory, UnimplementedKindGivesNothingAndLogs)
{
    karbo::test::LogCapture log;
    EXPECT_FALSE(CreateMapObjectByKind(17));
    EXPECT_EQ(log.Lines(), QStringList{QStringLiteral("Attempt to create unimplemented object class (kind: 17)")});
}

// Case is ignored but the whole name must match: "ttestOBJ1" finds kind 1, while "TTestObj", which
// lacks the digit, finds nothing.
TEST_F(ObjectFactory, ClassNameIgnoresCaseAndUnknownGivesNothing)
{
    auto o = CreateMapObjectByClassName(QStringLiteral("ttestOBJ1"));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->GetKind(), 1);
    EXPECT_FALSE(CreateMapObjectByClassName(QStringLiteral("TTestObj")));
    EXPECT_FALSE(CreateMapObjectByClassName(QString()));
}

} // namespace

} // namespace mapobjecttest
