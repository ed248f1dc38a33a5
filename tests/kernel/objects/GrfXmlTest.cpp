// The XML form "grf-object": a stored expected element, the round trip, the
// versions, layer types and defaults of the reader, and the generic display
// and attribute forms. The level's description from a real levels table is
// tested with the tables.
#include "TestObjects.h"
#include "kernel/display/MapInterface.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/LogCapture.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace grfxmltest {

namespace {

// A graphic object with the base kinds and a font colour of its own, which
// goes to the display's font group.
template <uint8_t K>
class TXmlObj : public TTestObj<K>
{
public:
    // The number is part of the name, so each K counts as a class of its own for the factory and
    // in log lines, such as "TXmlObj5".
    QString ClassName() const override { return QStringLiteral("TXmlObj") + QString::number(K); }
    TGrfAttrKinds GetAttrKinds() const override
    {
        TGrfAttrKinds Kinds{akStyle, akFontColor};
        // The bounds are inclusive and the loop relies on the enumeration order: a kind added
        // between these two joins the set by itself.
        for (int k = akCrossOutKind; k <= akLabelOpacity; ++k)
            Kinds.Include(TGrfAttrKind(k));
        return Kinds;
    }
    QVariant GetAttributeByKind(TGrfAttrKind Kind) override
    {
        // Font colour comes from the member here; the other kinds go to the base class.
        // SetAttributeByKind splits them the same way, and the two must agree for a value to
        // survive the round trip.
        return Kind == akFontColor ? QVariant(int(FontColor)) : TTestObj<K>::GetAttributeByKind(Kind);
    }
    void SetAttributeByKind(TGrfAttrKind Kind, const QVariant& Value) override
    {
        if (Kind == akFontColor)
            FontColor = TPaletteColor(Value.toInt());
        else
            TTestObj<K>::SetAttributeByKind(Kind, Value);
    }
    void ClearDisplay() override
    {
        TTestObj<K>::ClearDisplay();
        // Must equal the initial value of the member below. The tests that delete FontColor from
        // an element expect this 3.
        FontColor = 3;
    }
    TPaletteColor FontColor = 3;

protected:
    // Names the derived class, so a new instance made through the base has the font colour and its
    // default too.
    IMapObjectPtr NewInstance() const override { return NewMapObject<TXmlObj>(); }
};
using TObj = TXmlObj<5>;

// The cross-out kinds first: nothing before them to follow.
class TCrossFirst : public TXmlObj<9>
{
public:
    QString ClassName() const override { return QStringLiteral("TCrossFirst"); }
    // Has no style or font kind, so the writer meets the cross-out group with no earlier group to
    // start from.
    TGrfAttrKinds GetAttrKinds() const override { return {akCrossOutKind, akLabelText, akLabelFontName}; }

protected:
    IMapObjectPtr NewInstance() const override { return NewMapObject<TCrossFirst>(); }
};

// The source object of most tests below. Any change to a value here also changes the element
// compared with the stored file.
std::shared_ptr<TObj> Fixture()
{
    auto o = NewMapObject<TObj>();
    // The first part equals the template argument of TObj; the second, 12, is the level looked up
    // in the level test.
    o->SetIdt(TGrfIdt::Make(5, 12, 3, 4711));
    o->SetLayerType(ltGrf);
    o->SetSharingName(QStringLiteral("sdílení"));
    o->SetTable(TIdaFullName{QStringLiteral("Nehody"), QStringLiteral("objekty"), QStringLiteral("tajné")});
    // Created at 45000.5 by user 3 and changed at 45001.25 by user 4. The fractions are half and a
    // quarter of a day, which are whole seconds.
    o->SetHistory(THistoryRec{45000.5, 3, 45001.25, 4});
    o->SetExpireTime(46000);
    o->SetStore1(7);
    o->SetStore2(-8);
    o->Position = TMapCoordF(745000.25, 1045000.5);
    o->Size = 2;
    o->Color = 1;
    o->FontColor = 9;
    // Theme 5 is added before theme 2, so the element also shows the order in which the object
    // keeps its styles.
    o->SetStyle(5, QStringLiteral("Most"));
    o->SetStyle(2, QStringLiteral("Silnice"));
    o->SetLabelText(0, QStringLiteral("Žďár"));
    o->SetLabelMove(0, TMapCoordF(1.5, -2.25));
    o->SetLabelText(3, QStringLiteral("Druhá"));
    o->SetLabelRotation(3, 0.5f);
    o->SetLabelShow(3, false);
    o->AppDataAdd(QStringLiteral("Barva=modrá"));
    o->AppDataAdd(QStringLiteral("Kod=7"));
    // Larger than 32 bits can hold (4294967295), so a narrowing conversion on the way would change
    // it.
    o->SetGid(123456789012);
    o->AddIdtHistory(TGrfIdt::Make(1, 2, 3, 4));
    o->AddIdtHistory(TGrfIdt::Make(2, 5, 6, 7));
    o->SetCrossOut(TCrossOut{ckDoubleUp, {0.75, muPoint}, 5, 200});
    return o;
}

// The document of the element as stored, UTF-8.
QString DocText(const IXmlNodePtr& Node)
{
    // Goes through a whole document and a byte stream, so the comparison covers the encoding and
    // layout of the stored form and not just the nodes.
    auto Doc = std::make_shared<TXmlDocument>();
    Doc->SetDocumentElement(Node);
    QBuffer Bytes;
    Bytes.open(QIODevice::WriteOnly);
    Doc->SaveToStream(Bytes);
    QString Text = QString::fromUtf8(Bytes.data());
    // The zone offset of the times is the machine's.
    static const QRegularExpression Zone(QStringLiteral("(T\\d\\d:\\d\\d:\\d\\d)([+-]\\d\\d:\\d\\d|Z)"));
    // Keeps the time and replaces the offset: "T12:00:00+01:00" and "T12:00:00Z" both become
    // "T12:00:00+zone".
    return Text.replace(Zone, QStringLiteral("\\1+zone"));
}

class GrfXml : public ::testing::Test
{
protected:
    // Runs once before the first test of this suite. The factory test needs the classes
    // registered, since it finds them by name.
    static void SetUpTestSuite()
    {
        RegisterMapObjectClass<TObj>(5);
        RegisterMapObjectClass<TCrossFirst>(9);
    }
    // Just the level test sets Map, but the reset runs after each test, so no registry is left
    // even when a check stops a test early.
    void TearDown() override { Map.reset(); }
};

TEST_F(GrfXml, ElementEqualsTheStoredExpectedFile)
{
    QFile Expected(QStringLiteral(":/objects/grf-object.xml"));
    // Stops here when the resource is not linked in; otherwise the comparison below would report
    // the whole text as different.
    ASSERT_TRUE(Expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(DocText(Fixture()->SaveToXML()), QString::fromUtf8(Expected.readAll()));
}

TEST_F(GrfXml, RoundTripKeepsTheObject)
{
    auto Src = Fixture();
    // Set to something other than the default, so the check at the end can show that the label
    // display does not travel.
    Src->SetLabelDisplay(TTextCfg{QStringLiteral("Courier"), {3, muPixel}, {}, {}, srNone, 1, 2, 3, 4});
    Src->TableExtDbAdd(QStringLiteral("odkaz"));
    // Adds 0.4 seconds. The later check allows 1e-9 of a day, about 0.09 milliseconds, so it
    // passes only if the fraction was dropped.
    Src->SetCreationTime(45000.5 + 0.4 / 86400);
    // The loaded object must report the current version, not this one.
    Src->SetVersion(TVersion{2, 1});
    auto Dst = NewMapObject<TObj>();
    Dst->LoadFromXML(Src->SaveToXML());
    EXPECT_EQ(Dst->GetIdt(), Src->GetIdt());
    EXPECT_EQ(Dst->GetLayerType(), ltGrf);
    EXPECT_EQ(Dst->GetSharingName(), Src->GetSharingName());
    // The third part of the table name, "tajné" in the source, must be empty after loading.
    EXPECT_EQ(Dst->GetTable(), (TIdaFullName{QStringLiteral("Nehody"), QStringLiteral("objekty"), QString()}));
    EXPECT_EQ(Dst->GetVersion(), CurrentObjectVersion);
    EXPECT_EQ(Dst->GetStore1(), 7);
    EXPECT_EQ(Dst->GetStore2(), -8);
    EXPECT_EQ(Dst->GetStyles(), Src->GetStyles());
    // The loop below indexes two labels, so a wrong count has to end the test before it.
    ASSERT_EQ(Dst->GetLabels().size(), 2);
    for (int i = 0; i < 2; ++i) {
        const TGrfLabel A = Src->GetLabels()[i], B = Dst->GetLabels()[i];
        EXPECT_EQ(B.Theme, A.Theme);
        EXPECT_EQ(B.Move, A.Move);
        EXPECT_EQ(B.Rotation, A.Rotation);
        EXPECT_EQ(B.Text, A.Text);
        EXPECT_EQ(B.Show, A.Show);
    }
    EXPECT_EQ(Dst->GetAppDataFromIndex(0), QStringLiteral("Barva=modrá"));
    EXPECT_EQ(Dst->GetAppDataCount(), 2);
    EXPECT_EQ(Dst->GetGid(), 123456789012);
    EXPECT_EQ(Dst->GetIdtHistory(), Src->GetIdtHistory());
    EXPECT_EQ(Dst->GetCrossOut().Kind, ckDoubleUp);
    EXPECT_EQ(Dst->GetCrossOut().LineWidth, (TMapSize{0.75, muPoint}));
    EXPECT_EQ(Dst->GetCrossOut().LineOpacity, 200);
    EXPECT_EQ(Dst->FontColor, 9);
    // Whole seconds travel; the label display and the links do not.
    EXPECT_NEAR(Dst->GetCreationTime(), 45000.5, 1e-9);
    EXPECT_NEAR(Dst->GetUpdateTime(), 45001.25, 1e-9);
    EXPECT_NEAR(Dst->GetExpireTime(), 46000, 1e-9);
    EXPECT_EQ(Dst->GetCreationUser(), 3u);
    EXPECT_EQ(Dst->GetUpdateUser(), 4u);
    EXPECT_EQ(Dst->GetLabelDisplay(), DefaultLabelDisplay);
    // The source had one link, so zero shows that links to external databases stay out of the
    // element.
    EXPECT_EQ(Dst->GetTableExtDbCount(), 0);
}

TEST_F(GrfXml, VersionTwoReadsOnlyTheAttributes)
{
    IXmlNodePtr Node = Fixture()->SaveToXML();
    // Only the version is changed; the child elements are still there. The zeros below therefore
    // come from the reader passing over them, not from missing data.
    Node->WriteAttribute(QStringLiteral("xml-version"), QStringLiteral("2.0"));
    auto Dst = NewMapObject<TObj>();
    Dst->LoadFromXML(Node);
    // The kind 5 remains, while level and number fall to zero because they stand in child
    // elements.
    EXPECT_EQ(Dst->GetIdt(), TGrfIdt::Make(5, 0, 0, 0));
    EXPECT_EQ(Dst->GetStore1(), 0);
    EXPECT_EQ(Dst->StylesCount(), 0);
    EXPECT_EQ(Dst->GetLayerType(), ltGrf);
    EXPECT_EQ(Dst->GetTable().TableName, QStringLiteral("objekty"));
}

TEST_F(GrfXml, LayerTypeSignWithoutRegardToCase)
{
    // The first two signs differ in case from one another's style and are both recognised; an
    // unknown or empty one gives ltNone and no failure.
    const std::pair<const char*, TLayerType> Cases[] = {{"grf", ltGrf}, {"Sap", ltSap}, {"ABC", ltNone}, {"", ltNone}};
    for (const auto& [Sign, Layer] : Cases) {
        // A new element for each case, since WriteAttribute changes the node itself.
        IXmlNodePtr Node = Fixture()->SaveToXML();
        Node->WriteAttribute(QStringLiteral("layer-type"), QString::fromUtf8(Sign));
        auto Dst = NewMapObject<TObj>();
        Dst->LoadFromXML(Node);
        EXPECT_EQ(Dst->GetLayerType(), Layer) << Sign;
    }
}

TEST_F(GrfXml, MissingElementsGiveTheirDefaults)
{
    IXmlNodePtr Node = Fixture()->SaveToXML();
    // Asserted so that a renamed element fails here. Otherwise nothing would be deleted and the
    // default would not be tested.
    ASSERT_TRUE(Node->Delete(QStringLiteral("expire-time")));
    ASSERT_TRUE(Node->Find(QStringLiteral("label"), 0)->Delete(QStringLiteral("show")));
    ASSERT_TRUE(Node->Find(QStringLiteral("history"))->Delete(QStringLiteral("created")));
    auto Dst = NewMapObject<TObj>();
    Dst->LoadFromXML(Node);
    EXPECT_EQ(Dst->GetExpireTime(), NeverExpireTime);
    EXPECT_TRUE(Dst->GetLabelShow(0));
    EXPECT_EQ(Dst->GetCreationTime(), 0);
    // The deleted creation time sits in the same history element as this user, which must still be
    // read.
    EXPECT_EQ(Dst->GetUpdateUser(), 4u);
}

TEST_F(GrfXml, WrongRootIsLoggedNotRaised)
{
    karbo::test::LogCapture Log;
    auto Dst = NewMapObject<TObj>();
    // The load fails, and yet this 5 is gone afterwards: the object is cleared before the name of
    // the root is rejected.
    Dst->SetStore1(5);
    Dst->LoadFromXML(TXmlNode::Create(QStringLiteral("nv-object")));
    EXPECT_EQ(Dst->GetStore1(), 0);
    // The whole line is compared literally, including the class name and the kind of object, so a
    // change of wording in the message breaks this test.
    EXPECT_EQ(Log.Lines(),
              QStringList{QStringLiteral("TXmlObj5: Error in LoadFromXML (druh: Elipsa; text: uncorrect node name)")});
}

TEST_F(GrfXml, LevelHasNoDescriptionWithoutACache)
{
    // Builds and saves the object anew at each call, so the description is looked up with the
    // registry as it is at that moment.
    const auto LevelNode = [] { return Fixture()->SaveToXML()->Find(QStringLiteral("idt"))->Find(QStringLiteral("level")); };
    EXPECT_EQ(LevelNode()->Description(), QString());
    // A registry without any layers put in: the lookup must accept this state as well as having no
    // registry at all.
    Map = TMapInterface::Create();
    EXPECT_EQ(LevelNode()->Description(), QString());
    EXPECT_EQ(LevelNode()->Value().toInt(), 12);
}

// The element that holds each attribute, as a path.
QStringList Placement(const IXmlNodePtr& Node, const QString& Path = QString())
{
    // Walks the tree depth first and lists the leaves in document order. The name of the starting
    // node is left out, giving paths such as "display/Font/FontColor".
    QStringList Result;
    for (int i = 0; i < Node->ChildCount(); ++i) {
        const IXmlNodePtr Child = Node->GetChildNodes(i);
        const QString ChildPath = Path.isEmpty() ? Child->Name() : Path + u'/' + Child->Name();
        // A node without children counts as an attribute, so a group left empty would appear as a
        // path of its own and upset the counts.
        if (Child->ChildCount() == 0)
            Result << ChildPath;
        else
            Result << Placement(Child, ChildPath);
    }
    return Result;
}

TEST_F(GrfXml, AttributesGoWhereTheirFamilyPutsThem)
{
    IXmlNodePtr Node = TXmlNode::Create(QStringLiteral("t"));
    Fixture()->SaveAttributesXML(Node);
    const QStringList P = Placement(Node);
    EXPECT_TRUE(P.contains(QStringLiteral("display/Style")));
    EXPECT_TRUE(P.contains(QStringLiteral("display/Font/FontColor")));
    EXPECT_TRUE(P.contains(QStringLiteral("display/CrossOut/CrossKind")));
    EXPECT_TRUE(P.contains(QStringLiteral("description/Label/LabelText")));
    EXPECT_TRUE(P.contains(QStringLiteral("description/Label/LabelFontName")));
    // One leaf per kind: the style and the font colour make the 2, and the inclusive range from
    // GetAttrKinds gives the rest. A lost or doubled attribute changes the size.
    EXPECT_EQ(P.size(), 2 + (akLabelOpacity - akCrossOutKind + 1));

    IXmlNodePtr First = TXmlNode::Create(QStringLiteral("t"));
    NewMapObject<TCrossFirst>()->SaveAttributesXML(First);
    // Compares the full list, so the order and the absence of further groups are checked too. The
    // object has its default values, which are written nevertheless.
    EXPECT_EQ(Placement(First), (QStringList{QStringLiteral("display/CrossOut/CrossKind"),
                                             QStringLiteral("description/Label/LabelText"),
                                             QStringLiteral("description/Label/LabelFontName")}));
}

TEST_F(GrfXml, AttributesReadBackAndMissingOnesFromAnEmptyObject)
{
    auto Src = Fixture();
    IXmlNodePtr Node = TXmlNode::Create(QStringLiteral("t"));
    Src->SaveAttributesXML(Node);
    ASSERT_TRUE(Node->Find(QStringLiteral("display"))->Find(QStringLiteral("Font"))->Delete(QStringLiteral("FontColor")));
    auto Dst = NewMapObject<TObj>();
    // Neither the source's 9 nor the default 3, so the 3 found afterwards can't be a leftover of
    // either object.
    Dst->FontColor = 42;
    Dst->LoadAttributesXML(Node);
    EXPECT_EQ(Dst->FontColor, 3);
    EXPECT_EQ(Dst->GetCrossOut().Kind, ckDoubleUp);
    EXPECT_EQ(Dst->GetCrossOut().LineWidth, (TMapSize{0.75, muPoint}));
    EXPECT_EQ(Dst->GetLabelText(0), QStringLiteral("Žďár"));
    // With no registry the style is read and written under theme 0, where the source has none; its
    // styles for themes 2 and 5 do not travel in this form.
    EXPECT_EQ(Dst->GetStyle(0), QString());
}

TEST_F(GrfXml, GenericDisplaySkipsAMissingGroup)
{
    auto Src = Fixture();
    IXmlNodePtr Node = TXmlNode::Create(QStringLiteral("t"));
    Src->SaveDisplayXML(Node);
    // Style, cross-out and label kinds are absent here: this form writes just the display
    // attribute that belongs to the class itself.
    EXPECT_EQ(Placement(Node), QStringList{QStringLiteral("display/Font/FontColor")});
    auto Dst = NewMapObject<TObj>();
    Dst->FontColor = 1;
    Dst->LoadDisplayXML(Node);
    EXPECT_EQ(Dst->FontColor, 9);
    // Removes the whole group, unlike the attribute test, which removes one value inside it.
    // Loading must cope with both.
    ASSERT_TRUE(Node->Find(QStringLiteral("display"))->Delete(QStringLiteral("Font")));
    Dst->LoadDisplayXML(Node);
    // The object held 9 from the first load, so the 3 shows that the display is cleared before
    // reading.
    EXPECT_EQ(Dst->FontColor, 3);
}

TEST_F(GrfXml, FactoryCreatesTheElementsClass)
{
    IXmlNodePtr Node = Fixture()->SaveToXML();
    IMapObjectPtr O = CreateMapObjectFromXml(Node);
    ASSERT_TRUE(O);
    EXPECT_EQ(O->ClassName(), QStringLiteral("TXmlObj5"));
    EXPECT_EQ(O->GetNumber(), 4711);
    // Same name in other case: the class is found without regard to it.
    Node->WriteAttribute(QStringLiteral("implementing-class"), QStringLiteral("txmlOBJ5"));
    EXPECT_TRUE(CreateMapObjectFromXml(Node));
    Node->WriteAttribute(QStringLiteral("implementing-class"), QStringLiteral("TNeznamy"));
    EXPECT_FALSE(CreateMapObjectFromXml(Node));
    // An element with the right name but no class attribute gives null rather than an exception,
    // as does a null node below.
    EXPECT_FALSE(CreateMapObjectFromXml(TXmlNode::Create(QStringLiteral("grf-object"))));
    EXPECT_FALSE(CreateMapObjectFromXml(nullptr));
}

} // namespace

namespace {

// A line's shape goes into its element and comes back.
TEST(GrfXmlLine, ShapeTravelsInTheElement)
{
    auto Line = NewMapObject<TObjLine>();
    Line->SetIdt(TGrfIdt::Make(2, 4, 0, 17));
    // The fractions .5 and .25 are exact in binary, so the coordinates can be compared for
    // equality after the trip through text.
    Line->ElementAdd(TDynCoordFArray{TMapCoordF(745000, 1045000), TMapCoordF(745010.5, 1045020.25)});
    const IXmlNodePtr Node = Line->SaveToXML();
    // The shape is expected under the description element; without it the comparison of the
    // elements below would say little about the cause.
    ASSERT_TRUE(Node->Find(QStringLiteral("description")));
    auto Back = NewMapObject<TObjLine>();
    Back->LoadFromXML(Node);
    EXPECT_EQ(Back->GetIdt(), Line->GetIdt());
    EXPECT_EQ(Back->GetElements(), Line->GetElements());
}

} // namespace

} // namespace grfxmltest
