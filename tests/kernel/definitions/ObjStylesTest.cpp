// The styles table: its order by name and kind, the styles applied, stored
// forms of every data version, the XML form, the report and copies.
#include "DefinitionTestSupport.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjStyles.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"

#include <gtest/gtest.h>

namespace objstylestest {

namespace {

using deftest::DynOf;
using deftest::Hex;

class ObjStyles : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
    }
};

std::shared_ptr<TObjStyles> NewStyles() { return NewMapObject<TObjStyles>(); }

TGrfFileRec Rec(const QByteArray& Dyn, TVersion Version = CurrentObjectVersion)
{
    return deftest::Rec(TObjStyles::Kind, Dyn, Version);
}

std::shared_ptr<TObjLine> Line(TMCDashStyle Dash = dsDot, TPaletteColor Color = 5)
{
    auto o = NewMapObject<TObjLine>();
    TLineDisplay d = DefaultLineDisplay();
    d.LineDashStyle = Dash;
    d.LineColor = Color;
    o->SetDisplay(d);
    return o;
}

std::shared_ptr<tObjArea> Area(TMCHatchStyle Hatch = hsNet)
{
    auto o = NewMapObject<tObjArea>();
    TAreaDisplay d = DefaultAreaDisplay();
    d.FillingHatchStyle = Hatch;
    o->SetDisplay(d);
    return o;
}

// Meant for styles of kind 2: for another kind the cast gives a null pointer, which is used at
// once.
TLineDisplay LineOf(const TStyleRec& Rec) { return std::dynamic_pointer_cast<IObjLine>(Rec.StyleObj)->GetDisplay(); }

bool SameCross(const TCrossOut& A, const TCrossOut& B)
{
    return A.Kind == B.Kind && A.LineWidth == B.LineWidth && A.LineColor == B.LineColor
           && A.LineOpacity == B.LineOpacity;
}

// Gives the table as one string in its own order, such as "Park/3,Road/2", so a single comparison
// covers order, stored spelling, kinds and count.
QString Keys(const TObjStyles& T)
{
    QStringList Keys;
    for (int i = 0; i < T.GetStyleCount(); ++i)
        Keys << T.GetStyleRec(i).Name + u'/' + QString::number(T.GetStyleRec(i).StyleObj->GetKind());
    return Keys.join(u',');
}

// The display section as the object class writes it (its layout is the
// class's own and tested with it).
QByteArray DisplaySection(IGrfObject& Obj)
{
    TMemoryIStream S;
    Obj.SaveDisplay(S);
    return S.Data();
}

// The default label display, version 1: "Arial", 2.0 dynamic, no styles,
// centred at the top, rotated unless 0, moved 0 / 1.0, colour 0, opaque.
const char* const DefaultLabelHex = "01 05000000 4100 7200 6900 6100 6c00 0000000000000040 03 00 01 00 01"
                                    " 0000000000000000 000000000000f03f 0000 ff";

// Two styles in key order: "Park" for areas (kind 3, no description) and
// "Road" for lines (kind 2, "Silnice").
QByteArray TwoStylesDyn()
{
    // Built with the same helpers and arguments as in TwoStyles, so that both describe one
    // content. A change to either function has to be made in the other too.
    auto park = Area();
    auto road = Line();
    return Hex("f6 02 02000000 04000000 5000 6100 7200 6b00 00000000 03") + DisplaySection(*park)
           + Hex(DefaultLabelHex)
           + Hex("04000000 5200 6f00 6100 6400 07000000 5300 6900 6c00 6e00 6900 6300 6500 02") + DisplaySection(*road)
           + Hex(DefaultLabelHex) + Hex("fe");
}

std::shared_ptr<TObjStyles> TwoStyles()
{
    // Road goes in before Park, so the key order found in the bytes comes from StyleWrite and not
    // from the order of the calls.
    auto T = NewStyles();
    T->StyleWrite(QStringLiteral("Road"), QStringLiteral("Silnice"), Line());
    T->StyleWrite(QStringLiteral("Park"), QString(), Area());
    return T;
}

TEST_F(ObjStyles, AFreshTableIsKind132AndEmpty)
{
    const auto T = std::dynamic_pointer_cast<TObjStyles>(CreateMapObjectByKind(132));
    ASSERT_TRUE(T);
    EXPECT_EQ(T->GetKind(), 132);
    EXPECT_EQ(T->GetStyleCount(), 0);
    EXPECT_FALSE(T->ExistNVData());
    // An empty table is written as the bare end mark, without a data version or a count.
    EXPECT_EQ(DynOf(*T), Hex("fe"));
    EXPECT_TRUE(std::dynamic_pointer_cast<IObjStyles>(CreateMapObjectByClassName(QStringLiteral("TOBJSTYLES"))));
    T->SetTheme(7);
    EXPECT_EQ(T->GetTheme(), 7);
    EXPECT_EQ(T->GetIdt().Specif, 7);
}

TEST_F(ObjStyles, WrittenBitExactAndReadBack)
{
    auto T = TwoStyles();
    EXPECT_EQ(DynOf(*T), TwoStylesDyn());
    auto Back = NewStyles();
    QString Log;
    ASSERT_TRUE(Back->LoadFromData(Rec(TwoStylesDyn()), Log)) << Log.toStdString();
    EXPECT_EQ(Keys(*Back), QStringLiteral("Park/3,Road/2"));
    EXPECT_EQ(Back->GetStyleRec(1).Description, QStringLiteral("Silnice"));
    EXPECT_EQ(LineOf(Back->GetStyleRec(1)).LineDashStyle, dsDot);
    EXPECT_EQ(std::dynamic_pointer_cast<IGrfObject>(Back->GetStyleRec(0).StyleObj)->GetDefinition(), gdStyle);
    EXPECT_EQ(DynOf(*Back), TwoStylesDyn());
}

// The key is the name without regard to case, then the kind. The area style is written first, but
// the names tie and kind 2 goes before 3, so the line style leads the table.
TEST_F(ObjStyles, RoadAndRoadAreTwoStylesByKind)
{
    auto T = NewStyles();
    T->StyleWrite(QStringLiteral("road"), QStringLiteral("plocha"), Area());
    T->StyleWrite(QStringLiteral("Road"), QStringLiteral("linie"), Line());
    EXPECT_EQ(Keys(*T), QStringLiteral("Road/2,road/3"));
    for (const QString& Name : {QStringLiteral("ROAD"), QStringLiteral("road"), QStringLiteral("Road")}) {
        EXPECT_EQ(T->StyleFind(Name, 2).Description, QStringLiteral("linie"));
        EXPECT_EQ(T->StyleFind(Name, 3).Description, QStringLiteral("plocha"));
    }
    EXPECT_FALSE(T->StyleExists(QStringLiteral("road"), 1));
    // A miss is told by an empty StyleObj in the returned record, so a caller has to test that
    // before using the style.
    EXPECT_FALSE(T->StyleFind(QStringLiteral("road"), 1).StyleObj);

    // The same name and kind again: one style, the second description and
    // object, the first spelling.
    auto Second = Line(dsDash);
    T->StyleWrite(QStringLiteral("ROAD"), QStringLiteral("nová"), Second);
    EXPECT_EQ(Keys(*T), QStringLiteral("Road/2,road/3"));
    EXPECT_EQ(T->StyleFind(QStringLiteral("road"), 2).Description, QStringLiteral("nová"));
    EXPECT_EQ(T->StyleFind(QStringLiteral("road"), 2).StyleObj, Second);
}

TEST_F(ObjStyles, WritesKeepTheOrderAndGrowTheBufferByDoubling)
{
    auto T = NewStyles();
    EXPECT_EQ(T->GetStyleCapacity(), 0);
    // k, the last name in the final order, is written first. Each later name therefore goes in at
    // the front or between two others, and the styles behind it have to move up.
    const QStringList Names{"k", "B", "a", "J", "c", "I", "d", "H", "e", "G", "f"};
    for (int i = 0; i < 10; ++i)
        T->StyleWrite(Names[i], QString(), Line());
    // Ten styles exactly fill the first block of 10 places, so the next write is the one that has
    // to enlarge the buffer, to 20.
    EXPECT_EQ(T->GetStyleCapacity(), 10);
    T->StyleWrite(Names[10], QString(), Line());
    EXPECT_EQ(T->GetStyleCount(), 11);
    EXPECT_EQ(T->GetStyleCapacity(), 20);
    EXPECT_EQ(Keys(*T), QStringLiteral("a/2,B/2,c/2,d/2,e/2,f/2,G/2,H/2,I/2,J/2,k/2"));
    for (const QString& Name : Names)
        EXPECT_TRUE(T->StyleExists(Name.toUpper(), 2)) << Name.toStdString();
    // Index 11 is one past the last style but still inside the buffer of 20 places, so the range
    // check has to use the count and not the capacity.
    EXPECT_FALSE(T->GetStyleRec(11).StyleObj);
    EXPECT_FALSE(T->GetStyleRec(-1).StyleObj);
}

// StyleWrite takes over the object it is given: it is stripped in place, and the table then holds
// the same pointer. A caller that still needs the geometry or the attached data must pass a
// duplicate.
TEST_F(ObjStyles, StyleWriteStripsTheObjectToItsLook)
{
    auto T = NewStyles();
    auto o = Line();
    o->SetAppData(QStringLiteral("Klic"), QStringLiteral("hodnota"));
    o->SetStyle(3, QStringLiteral("jiný"));
    o->TableExtDbAdd(QStringLiteral("odkaz"));
    o->AddIdtHistory(TGrfIdt::Make(2, 1, 2, 3));
    o->ElementAdd({{1, 2}, {3, 4}});
    T->StyleWrite(QStringLiteral("Road"), QString(), o);
    EXPECT_EQ(o->GetDefinition(), gdStyle);
    EXPECT_EQ(o->GetAppDataCount(), 0);
    EXPECT_EQ(o->StylesCount(), 0);
    EXPECT_EQ(o->GetTableExtDbCount(), 0);
    EXPECT_TRUE(o->GetIdtHistory().isEmpty());
    EXPECT_EQ(o->GetElementCount(), 0);
    EXPECT_EQ(T->StyleFind(QStringLiteral("road"), 2).StyleObj, o);
}

TEST_F(ObjStyles, AMissingOrForeignObjectIsRefusedWithAMessage)
{
    auto T = NewStyles();
    TShownMessages Shown;
    karbo::test::LogCapture Log;
    // Both refusals are told by a shown message, since StyleWrite returns nothing, and the table
    // stays empty. In the second call a styles table serves as an object whose kind cannot be a
    // style.
    T->StyleWrite(QStringLiteral("Road"), QString(), nullptr);
    T->StyleWrite(QStringLiteral("Road"), QString(), NewMapObject<TObjStyles>());
    EXPECT_EQ(T->GetStyleCount(), 0);
    ASSERT_EQ(Shown.Texts.size(), 2);
    EXPECT_EQ(Shown.Texts[0], QStringLiteral("StyleWrite: Object is nil"));
    EXPECT_EQ(Shown.Texts[1], QStringLiteral("StyleWrite: unknown kind 132"));
}

TEST_F(ObjStyles, StyleDeleteMovesTheRestDown)
{
    auto T = TwoStyles();
    // The name matches but the kind does not, so nothing is deleted; both parts of the key are
    // needed.
    T->StyleDelete(QStringLiteral("park"), 2);
    EXPECT_EQ(T->GetStyleCount(), 2);
    T->StyleDelete(QStringLiteral("PARK"), 3);
    EXPECT_EQ(Keys(*T), QStringLiteral("Road/2"));
    T->StyleDelete(QStringLiteral("road"), 2);
    EXPECT_EQ(T->GetStyleCount(), 0);
    EXPECT_FALSE(T->ExistNVData());
    // Deleting the last style leads back to the stored form of a fresh table, with no count of 0
    // left in the bytes.
    EXPECT_EQ(DynOf(*T), Hex("fe"));
}

TEST_F(ObjStyles, StyleApplyCopiesTheLookOfTheObjectsKind)
{
    auto T = TwoStyles();
    TTextCfg Label = DefaultLabelDisplay;
    Label.FontName = QStringLiteral("Serif");
    // The table hands out its own object, not a copy, so this changes the stored style for later
    // uses without another StyleWrite.
    std::dynamic_pointer_cast<IGrfObject>(T->StyleFind(QStringLiteral("Road"), 2).StyleObj)->SetLabelDisplay(Label);

    auto o = Line(dsSolid, 9);
    o->ElementAdd({{1, 2}, {3, 4}});
    EXPECT_TRUE(T->StyleApply(QStringLiteral("road"), *o));
    EXPECT_EQ(o->GetDisplay().LineDashStyle, dsDot);
    EXPECT_EQ(o->GetDisplay().LineColor, 5);
    EXPECT_EQ(o->GetLabelDisplay().FontName, QStringLiteral("Serif"));
    EXPECT_EQ(o->GetElementCount(), 1);

    // No style asked: nothing changes.
    auto Same = Line(dsThinDot, 8);
    EXPECT_TRUE(T->StyleApply(QString(), *Same));
    EXPECT_EQ(Same->GetDisplay().LineDashStyle, dsThinDot);

    // An unknown style: the default look.
    auto Unknown = Line(dsThinDot, 8);
    Unknown->SetLabelDisplay(Label);
    // False reports the miss, but the object is changed all the same: its display and its label
    // both lose their former values.
    EXPECT_FALSE(T->StyleApply(QStringLiteral("Řeka"), *Unknown));
    EXPECT_TRUE(SameLineDisplay(Unknown->GetDisplay(), DefaultLineDisplay()));
    EXPECT_EQ(Unknown->GetLabelDisplay(), DefaultLabelDisplay);

    // Areas take the area style of the same table.
    auto a = Area(hsSolid);
    EXPECT_TRUE(T->StyleApply(QStringLiteral("Park"), *a));
    EXPECT_EQ(a->GetDisplay().FillingHatchStyle, hsNet);
    // Road exists for lines, but the search uses the kind of the object passed in, here 3, and
    // finds nothing.
    EXPECT_FALSE(T->StyleApply(QStringLiteral("Road"), *a));
}

TEST_F(ObjStyles, TheRecordFormsOfApplying)
{
    auto T = TwoStyles();
    TCrossOut Cross{ckCross, {2, muPoint}, 3, 4};
    std::dynamic_pointer_cast<IGrfObject>(T->StyleFind(QStringLiteral("Road"), 2).StyleObj)->SetCrossOut(Cross);

    TLineDisplay d = DefaultLineDisplay();
    d.LineColor = 77;
    // An empty name means that no style is wanted and counts as success. The colour 77 serves as a
    // mark that a write of the style or of the default would remove.
    EXPECT_TRUE(T->StyleApplyDisp(QString(), 2, TObjDisplayRef(d)));
    EXPECT_EQ(d.LineColor, 77);
    // TObjDisplayRef refers to the caller's record, so the style found is written straight into d.
    EXPECT_TRUE(T->StyleApplyDisp(QStringLiteral("ROAD"), 2, TObjDisplayRef(d)));
    EXPECT_EQ(d.LineDashStyle, dsDot);
    EXPECT_EQ(d.LineColor, 5);
    d.LineColor = 77;
    EXPECT_FALSE(T->StyleApplyDisp(QStringLiteral("Cesta"), 2, TObjDisplayRef(d)));
    EXPECT_TRUE(SameLineDisplay(d, DefaultLineDisplay()));

    TAreaDisplay a = DefaultAreaDisplay();
    EXPECT_TRUE(T->StyleApplyDisp(QStringLiteral("park"), 3, TObjDisplayRef(a)));
    EXPECT_EQ(a.FillingHatchStyle, hsNet);

    TCrossOut Got{};
    EXPECT_TRUE(T->StyleApplyCrossOut(QStringLiteral("road"), 2, Got));
    EXPECT_TRUE(SameCross(Got, Cross));
    // There is no area style of this name, so the record is set to the default; the cross copied
    // by the call before must be gone.
    EXPECT_FALSE(T->StyleApplyCrossOut(QStringLiteral("road"), 3, Got));
    EXPECT_TRUE(SameCross(Got, DefaultCrossOut));
    Got = Cross;
    EXPECT_TRUE(T->StyleApplyCrossOut(QString(), 3, Got));
    EXPECT_TRUE(SameCross(Got, Cross));

    // The empty record differs from the default label, whose font is Arial, so the font name still
    // being empty afterwards proves that nothing was written.
    TTextCfg Label{};
    EXPECT_TRUE(T->StyleApplyLabelDisp(QString(), 2, Label));
    EXPECT_EQ(Label.FontName, QString());
    EXPECT_FALSE(T->StyleApplyLabelDisp(QStringLiteral("nic"), 2, Label));
    EXPECT_EQ(Label, DefaultLabelDisplay);
}

TEST_F(ObjStyles, PointsTakeTheSymbolOfTheirStyle)
{
    auto T = TwoStyles();
    auto Style = NewMapObject<TObjPoint>();
    tPointDisplay d = DefaultPointDisplay();
    d.DefNumber = 17;
    d.ZoomWidth = 2.5f;
    Style->SetDisplay(d);
    T->StyleWrite(QStringLiteral("Road"), QStringLiteral("značka"), Style);
    EXPECT_EQ(Keys(*T), QStringLiteral("Park/3,Road/1,Road/2"));

    auto p = NewMapObject<TObjPoint>();
    EXPECT_TRUE(T->StyleApply(QStringLiteral("road"), *p));
    EXPECT_EQ(p->GetDisplay().DefNumber, 17);
    EXPECT_EQ(p->GetDisplay().ZoomWidth, 2.5f);

    TShownMessages Shown;
    tPointDisplay rec = DefaultPointDisplay();
    EXPECT_TRUE(T->StyleApplyDisp(QStringLiteral("ROAD"), 1, TObjDisplayRef(rec)));
    EXPECT_EQ(rec.DefNumber, 17);
    // A style missing for a known kind sets the default display and shows no message; the caller
    // learns of it from the return value.
    EXPECT_FALSE(T->StyleApplyDisp(QStringLiteral("Park"), 1, TObjDisplayRef(rec)));
    EXPECT_TRUE(SamePointDisplay(rec, DefaultPointDisplay()));
    EXPECT_TRUE(Shown.Texts.isEmpty());

    // Stored and read back with the other kinds.
    auto Back = NewStyles();
    QString Log;
    ASSERT_TRUE(Back->LoadFromData(deftest::Rec(TObjStyles::Kind, DynOf(*T)), Log)) << Log.toStdString();
    EXPECT_EQ(Keys(*Back), QStringLiteral("Park/3,Road/1,Road/2"));
    EXPECT_EQ(std::dynamic_pointer_cast<IObjPoint>(Back->StyleFind(QStringLiteral("road"), 1).StyleObj)
                  ->GetDisplay()
                  .DefNumber,
              17);
}

TEST_F(ObjStyles, GroupsAndUnknownKinds)
{
    auto T = TwoStyles();
    TShownMessages Shown;
    karbo::test::LogCapture Log;
    TLineDisplay d = DefaultLineDisplay();
    d.LineColor = 12;
    // A group has no display: only whether the style exists.
    EXPECT_FALSE(T->StyleApplyDisp(QStringLiteral("Road"), 8, TObjDisplayRef(d)));
    EXPECT_EQ(d.LineColor, 12);
    EXPECT_TRUE(Shown.Texts.isEmpty());
    // An unknown kind is refused with a message and the record is left alone, whereas a missing
    // style of a line would have reset the colour.
    EXPECT_FALSE(T->StyleApplyDisp(QStringLiteral("Road"), 12, TObjDisplayRef(d)));
    EXPECT_EQ(d.LineColor, 12);
    EXPECT_EQ(Shown.Texts, QStringList{QStringLiteral("StyleApplyDisp: unknown kind 12")});
}

TEST_F(ObjStyles, OlderDataVersions)
{
    // Version 0 (object version 0.0): a Word count, short windows-1250
    // texts, the display without a version byte (a legacy dash code 4: thick
    // dot) and no label display.
    const char* const Version0 = "f6 0100 06 486c61766eed 05 8e6c7574e1 02"
                                 " 00 01 04 ee 000000000000d03f 00 0300 64 03 05 02 ee fe";
    auto V0 = NewStyles();
    QString Log;
    // Object version 0.0 is what tells the reader that the count follows the start byte directly,
    // with no data version byte between them.
    ASSERT_TRUE(V0->LoadFromData(Rec(Hex(Version0), TVersion{0, 0}), Log)) << Log.toStdString();
    ASSERT_EQ(V0->GetStyleCount(), 1);
    EXPECT_EQ(V0->GetStyleRec(0).Name, QStringLiteral("Hlavní"));
    EXPECT_EQ(V0->GetStyleRec(0).Description, QStringLiteral("Žlutá"));
    EXPECT_EQ(LineOf(V0->GetStyleRec(0)).LineDashStyle, dsThickDot);
    EXPECT_EQ(LineOf(V0->GetStyleRec(0)).LineColor, 3);
    EXPECT_EQ(std::dynamic_pointer_cast<IGrfObject>(V0->GetStyleRec(0).StyleObj)->GetLabelDisplay(),
              DefaultLabelDisplay);

    // An unknown kind fails the whole load.
    auto Bad = TwoStyles();
    const QByteArray Before = DynOf(*Bad);
    // Offset 16 is the kind byte: the start byte takes 1, the count 2, the name with its length 1
    // + 6 and the description 1 + 5, together 16 bytes before it. The 2 there becomes 10, which is
    // refused, and the message counts styles from 1.
    EXPECT_FALSE(Bad->LoadFromData(Rec(Hex(Version0).replace(16, 1, "\x0a"), TVersion{0, 0}), Log));
    EXPECT_EQ(Log, QStringLiteral("chyba čtení: styl č. 1 (\"Hlavní\"): neznámý druh objektu (10)"));
    EXPECT_EQ(DynOf(*Bad), Before);

    // Version 1: long windows-1250 texts, then the current sections.
    auto road = Line(dsDash, 6);
    const QByteArray Version1 = Hex("f6 01 01000000 04000000 d8656b61 00000000 02") + DisplaySection(*road)
                                + Hex(DefaultLabelHex) + Hex("fe");
    auto V1 = NewStyles();
    ASSERT_TRUE(V1->LoadFromData(Rec(Version1), Log)) << Log.toStdString();
    EXPECT_EQ(Keys(*V1), QStringLiteral("Řeka/2"));
    EXPECT_EQ(LineOf(V1->GetStyleRec(0)).LineColor, 6);

    auto V7 = TwoStyles();
    // The unknown version fails the load, and the two styles already in the table must remain, bit
    // for bit.
    EXPECT_FALSE(V7->LoadFromData(Rec(Hex("f6 07 00000000 fe")), Log));
    EXPECT_EQ(Log, QStringLiteral("chyba čtení: neznámá verze dat (7)"));
    EXPECT_EQ(DynOf(*V7), TwoStylesDyn());
}

TEST_F(ObjStyles, AStyleFailingInTheMiddleFailsTheLoadWithItsPosition)
{
    // The second style's display section has a version no program wrote.
    QByteArray Dyn = TwoStylesDyn();
    auto park = Area();
    // Start byte, version and count take 6 bytes. Park adds 4 + 8 for its name, 4 for the empty
    // description and 1 for the kind, followed by its display and label sections. Road adds 4 + 8
    // for the name, 4 + 14 for the seven two-byte characters of its description, and 1 for the
    // kind.
    const qsizetype SecondDisplay = 6 + 4 + 8 + 4 + 1 + DisplaySection(*park).size() + QByteArray(Hex(DefaultLabelHex)).size()
                                    + 4 + 8 + 4 + 14 + 1;
    // Guards the sum above: a display section starts with its version, here 6. If the layout
    // changes, the test stops at this line instead of damaging some other byte and failing for a
    // different reason.
    ASSERT_EQ(uint8_t(Dyn[SecondDisplay]), 6);
    Dyn[SecondDisplay] = char(9);
    auto T = NewStyles();
    T->StyleWrite(QStringLiteral("Jiný"), QString(), Line());
    QString Log;
    EXPECT_FALSE(T->LoadFromData(Rec(Dyn), Log));
    EXPECT_EQ(Log, QStringLiteral("chyba čtení: styl č. 2 (\"Road\"): neznámá verze zobrazovacích atributů (9)"));
    // Park had been read without a fault by then, yet it is not taken over: a load replaces the
    // whole table or changes nothing.
    EXPECT_EQ(Keys(*T), QStringLiteral("Jiný/2"));
}

TEST_F(ObjStyles, StoredStylesOutOfOrderAreSortedAndARepeatedKeyKeepsTheFirst)
{
    // "Road" stored before "Park", and "Park" twice.
    auto park = Area();
    auto park2 = Area(hsBrick);
    auto road = Line();
    const QByteArray ParkHead = Hex("04000000 5000 6100 7200 6b00 00000000 03");
    // The two entries with the key Park/3 differ in their hatch, hsNet first and hsBrick second,
    // so the hatch found after loading tells which of them was kept.
    const QByteArray Dyn = Hex("f6 02 03000000 04000000 5200 6f00 6100 6400 00000000 02") + DisplaySection(*road)
                           + Hex(DefaultLabelHex) + ParkHead + DisplaySection(*park) + Hex(DefaultLabelHex) + ParkHead
                           + DisplaySection(*park2) + Hex(DefaultLabelHex) + Hex("fe");
    karbo::test::LogCapture Log;
    auto T = NewStyles();
    QString Text;
    ASSERT_TRUE(T->LoadFromData(Rec(Dyn), Text)) << Text.toStdString();
    EXPECT_EQ(Keys(*T), QStringLiteral("Park/3,Road/2"));
    EXPECT_EQ(std::dynamic_pointer_cast<IObjArea>(T->StyleFind(QStringLiteral("park"), 3).StyleObj)
                  ->GetDisplay()
                  .FillingHatchStyle,
              hsNet);
    // A repeated key is no reason to fail: the load succeeds and leaves one warning that names the
    // style and its kind.
    EXPECT_EQ(Log.Lines(mtWrn), QStringList{QStringLiteral("tObjStyles: styl \"Park\" druhu 3 je uložen vícekrát, platí první")});
    EXPECT_TRUE(T->StyleExists(QStringLiteral("ROAD"), 2));
}

TEST_F(ObjStyles, XmlFormIsSortedAfterLoading)
{
    auto T = TwoStyles();
    T->StyleWrite(QStringLiteral("Alej"), QStringLiteral("stromy"), Line(dsDashDot));
    const IXmlNodePtr Node = T->SaveToXML();
    const IXmlNodePtr Styles = Node->Find(QStringLiteral("styles"));
    ASSERT_TRUE(Styles);
    EXPECT_EQ(Styles->Caption(), QStringLiteral("styly"));
    EXPECT_EQ(Styles->ReadInteger(QStringLiteral("Count"), 0, 0), 3);
    EXPECT_EQ(Styles->Find(QStringLiteral("style"), 2)->Caption(), QStringLiteral("styl č. 3"));
    EXPECT_EQ(Styles->Find(QStringLiteral("style"), 0)->Find(QStringLiteral("kind"))->Description(),
              QStringLiteral("Linie"));

    auto Back = NewStyles();
    Back->LoadFromXML(Node);
    EXPECT_EQ(Keys(*Back), QStringLiteral("Alej/2,Park/3,Road/2"));
    EXPECT_EQ(LineOf(Back->StyleFind(QStringLiteral("alej"), 2)).LineDashStyle, dsDashDot);
    EXPECT_EQ(Back->StyleFind(QStringLiteral("alej"), 2).Description, QStringLiteral("stromy"));

    // The document in reverse order; an element of an unknown kind and one
    // beyond the count are left out.
    const QStringList Reversed{QStringLiteral("Zima"), QStringLiteral("Jaro"), QStringLiteral("Aprílová")};
    // Renaming turns Alej into Zima, Park into Jaro and Road into Aprílová, the reverse of key
    // order. Each name keeps its object, so after sorting Zima must still have the dash-dot line
    // that was Alej's.
    for (int i = 0; i < 3; ++i)
        Styles->Find(QStringLiteral("style"), i)->Find(QStringLiteral("name"))->SetValue(Reversed[i]);
    Back->LoadFromXML(Node);
    EXPECT_EQ(Keys(*Back), QStringLiteral("Aprílová/2,Jaro/3,Zima/2"));
    EXPECT_EQ(LineOf(Back->StyleFind(QStringLiteral("zima"), 2)).LineDashStyle, dsDashDot);
    // The count limits how many elements are looked at, not how many are accepted. With 2, Zima is
    // taken, Jaro is skipped for its kind 130 and Aprílová is not reached. In the binary form an
    // unknown kind fails the whole load, while here the remaining styles still come in.
    Styles->Find(QStringLiteral("style"), 1)->Find(QStringLiteral("kind"))->SetValue(130);
    Styles->Find(QStringLiteral("Count"))->SetValue(2);
    Back->LoadFromXML(Node);
    EXPECT_EQ(Keys(*Back), QStringLiteral("Zima/2"));
}

TEST_F(ObjStyles, EditingACopysStyleLeavesTheOriginal)
{
    auto T = TwoStyles();
    // Runs once on a copy from Duplicate and once on a fresh table. Assign must give the same two
    // styles in both cases, whether the target was filled or empty.
    for (const IMapObjectPtr& Copy : {T->Duplicate(), IMapObjectPtr(NewStyles())}) {
        auto C = std::dynamic_pointer_cast<TObjStyles>(Copy);
        ASSERT_TRUE(C);
        C->Assign(*T);
        EXPECT_EQ(Keys(*C), QStringLiteral("Park/3,Road/2"));
        auto Style = std::dynamic_pointer_cast<IObjLine>(C->StyleFind(QStringLiteral("Road"), 2).StyleObj);
        ASSERT_TRUE(Style);
        // The copy needs style objects of its own; with a shared pointer the edit below would
        // reach the original.
        EXPECT_NE(IMapObjectPtr(Style), T->StyleFind(QStringLiteral("Road"), 2).StyleObj);
        TLineDisplay d = Style->GetDisplay();
        d.LineColor = 99;
        Style->SetDisplay(d);
        EXPECT_EQ(LineOf(T->StyleFind(QStringLiteral("Road"), 2)).LineColor, 5);
        EXPECT_EQ(DynOf(*T), TwoStylesDyn());
    }
    auto Palette = CreateMapObjectByKind(130);
    // The wrong class must be noticed before anything is cleared, so that T still has its styles
    // after the exception.
    EXPECT_THROW(T->Assign(*Palette), EIntfCastError);
    EXPECT_EQ(DynOf(*T), TwoStylesDyn());
}

TEST_F(ObjStyles, ReportListsEveryStyle)
{
    auto T = TwoStyles();
    T->StyleWrite(QStringLiteral("Alej"), QStringLiteral("stromy"), Line());
    // Seven places of the buffer are unused here, so the report has to go by the count and list
    // three styles, not ten.
    EXPECT_EQ(T->GetStyleCapacity(), 10);
    QStringList Info;
    T->InfoNVData(Info);
    ASSERT_GE(Info.size(), 7);
    EXPECT_EQ(Info[0], QStringLiteral("Počet stylů: 3"));
    EXPECT_EQ(Info[1], QString());
    EXPECT_EQ(Info[2], QStringLiteral("Styl: Alej - stromy (Linie)"));
    EXPECT_EQ(Info.count(QStringLiteral("Styl: Park -  (Plocha)")), 1);
    EXPECT_EQ(Info.count(QStringLiteral("Styl: Road - Silnice (Linie)")), 1);
    int Styles = 0;
    // Starting at 1 keeps Info[i - 1] valid; entry 0 is the line with the number of styles.
    for (int i = 1; i < Info.size(); ++i)
        if (Info[i].startsWith(QStringLiteral("Styl: "))) {
            ++Styles;
            EXPECT_EQ(Info[i - 1], QString()) << i;
        }
    EXPECT_EQ(Styles, 3);
    // Each style's own lines follow it: the line display of the style object.
    EXPECT_GT(Info.indexOf(QStringLiteral("Styl: Park -  (Plocha)")), Info.indexOf(QStringLiteral("Styl: Alej - stromy (Linie)")) + 1);
}

TEST_F(ObjStyles, EveryTruncationAndRandomBytesFail)
{
    const QByteArray Two = TwoStylesDyn();
    // Each call builds a new, filled table, so one attempt cannot influence the next. The cast
    // gives the pointer to the base type TNVObject.
    const auto Make = [] { return std::static_pointer_cast<TNVObject>(TwoStyles()); };
    // The longest cut, at size - 1, takes away just the end mark, so even a record whose styles
    // are complete must be refused without it.
    for (int n = 0; n < Two.size(); ++n)
        EXPECT_TRUE(deftest::Refused(Make, TObjStyles::Kind, Two.left(n), CurrentObjectVersion)) << "cut at " << n;
    const char* const Version0 = "f6 0100 06 486c61766eed 05 8e6c7574e1 02"
                                 " 00 01 04 ee 000000000000d03f 00 0300 64 03 05 02 ee fe";
    deftest::ExpectTruncationsRefused(Make, TObjStyles::Kind, {{Version0, TVersion{0, 0}}});
    deftest::ExpectRandomBytesRefused(Make, TObjStyles::Kind, 3, 1327);
}

} // namespace

} // namespace objstylestest
