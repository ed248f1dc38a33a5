// The element model: attribute linkages decoded from hand-made bodies and
// written back, the element's own database links, the save protocol's
// failures, complex elements' components, the Czech names and the maps of
// line styles, weights and justification.
#include "kernel/exchange/dgn/DgnElement.h"
#include "kernel/exchange/dgn/DgnTextElements.h"

#include "kernel/definitions/ObjStyles.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/ObjEllipse.h"

#include <gtest/gtest.h>

#include <ostream>

namespace dgnelementtest {

namespace {

// Writes each int as one 16-bit word, low byte first, so 0x1003 becomes the bytes 03 10. Bits
// above the low sixteen are dropped, which is why 32-bit values are spelled as two words in the
// rows below.
QByteArray words(std::initializer_list<int> w)
{
    QByteArray out;
    for (int v : w) {
        out.append(char(v & 0xFF));
        out.append(char((v >> 8) & 0xFF));
    }
    return out;
}

// ---- decoding ----

struct TLinkageCase
{
    // The defaults from Status down describe a linkage object in which nothing was decoded. A row
    // therefore sets just the fields its linkage is expected to fill, and a row with an empty
    // setter claims that the bytes had no effect.
    const char* name;
    uint8_t ElementType;
    // Raw linkage bytes without the fixed part of the element; the test puts eight zero bytes in
    // front of them.
    QByteArray Linkages;
    uint8_t Status = 0;
    uint8_t Color = 0;
    uint8_t LinkType = 0;
    int Count = 0;
    uint16_t Entity = 0;
    int32_t Link = 0;
    uint16_t UserBase = 0;
    int32_t Element = 0;
    uint16_t StyleLine = 0;
    uint8_t TypeText = 0;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name in a
// failure instead of a dump of the struct's bytes.
void PrintTo(const TLinkageCase& c, std::ostream* os) { *os << c.name; }

class DgnLinkageDecode : public ::testing::TestWithParam<TLinkageCase>
{
};

TEST_P(DgnLinkageDecode, FieldsOfTheLinkageObject)
{
    const TLinkageCase& c = GetParam();
    tAttributeLinkage l;
    // The linkages start at offset 8, behind eight zero bytes, so a decoder that began at 0
    // instead of the offset it is given would read zeros first.
    const tDgnData body = QByteArray(8, '\0') + c.Linkages;
    l.Decode(body, 8, c.ElementType);
    EXPECT_EQ(l.FillDBase().Status, c.Status);
    EXPECT_EQ(l.FillColor(), c.Color);
    // The fill flag is expected to follow bit 0 of the status: the rows with status 1 are filled,
    // those with status 2 carry a database link and no fill.
    EXPECT_EQ(l.FillArea(), (c.Status & 1) != 0);
    EXPECT_EQ(l.DataBase().IDLinkType, c.LinkType);
    EXPECT_EQ(l.DataBase().IDDataBaseCount, c.Count);
    // Entry 0 is read even when the count is 0, so the first entry has to hold zeros after a body
    // without database links.
    EXPECT_EQ(l.DataBase().IDDataBase[0].Entity, c.Entity);
    EXPECT_EQ(l.DataBase().IDDataBase[0].Link, c.Link);
    EXPECT_EQ(l.DataBase().IDUserBase, c.UserBase);
    EXPECT_EQ(l.DataBase().IDElement, c.Element);
    EXPECT_EQ(l.StyleLine(), c.StyleLine);
    EXPECT_EQ(l.TypeText(), c.TypeText);
}

TLinkageCase row(const char* name, uint8_t type, const QByteArray& linkages)
{
    TLinkageCase c;
    c.name = name;
    c.ElementType = type;
    c.Linkages = linkages;
    return c;
}

std::vector<TLinkageCase> linkageRows()
{
    std::vector<TLinkageCase> rows;
    // Takes the row by value, lets the setter fill in the expectations and stores the result. The
    // setter is a generic parameter because each lambda has a type of its own.
    auto add = [&](TLinkageCase c, auto set) {
        set(c);
        rows.push_back(c);
    };
    // The link is made of three bytes: 0x5678 is the low word and the low byte of 0x3412 comes
    // above it, giving 0x125678. The 0x34 is not part of the link. The entity 17 is the word
    // 0x0011.
    add(row("dmrs", 3, words({0x0000, 0x0011, 0x5678, 0x3412})), [](TLinkageCase& c) {
        c.Status = 2, c.LinkType = 1, c.Count = 1, c.Entity = 17, c.Link = 0x125678;
    });
    // The low byte of the first word counts the words after it, here 3 for a linkage of four
    // words. The user base is the fourth word, 0x1D; the 4 before it shows up in no checked field.
    add(row("feature_4725", 3, words({0x1003, 0x4725, 4, 0x001D})),
        [](TLinkageCase& c) { c.Status = 2, c.UserBase = 0x1D; });
    add(row("style_79F9_on_line", 3, words({0x1003, 0x79F9, 5, 0})), [](TLinkageCase& c) { c.StyleLine = 5; });
    add(row("style_79F9_on_text_ignored", 17, words({0x1003, 0x79F9, 5, 0})), [](TLinkageCase&) {});
    // 32-bit values inside linkages have their low word first: 0x5678, 0x1234 is read as
    // 0x12345678. That is the reverse of the word order used for coordinates and ranges.
    add(row("element_7D2F", 3, words({0x1003, 0x7D2F, 0x5678, 0x1234})),
        [](TLinkageCase& c) { c.Status = 2, c.Element = 0x12345678; });
    // The low byte of the third word decides the kind: 0x0110 has 0x10 = 16 there, which gives 2,
    // and the 0x01 above it is ignored. In the next row 0x14 = 20 gives 3.
    add(row("text_kind_16", 17, words({0x1003, 0x80D4, 0x0110, 0})), [](TLinkageCase& c) { c.TypeText = 2; });
    add(row("text_kind_20", 17, words({0x1003, 0x80D4, 0x0014, 0})), [](TLinkageCase& c) { c.TypeText = 3; });
    // In the eight-word form the kind is 1 even though the words after the id are all zero.
    add(row("text_kind_8_words", 17, words({0x1007, 0x80D4, 0, 0, 0, 0, 0, 0})),
        [](TLinkageCase& c) { c.TypeText = 1; });
    add(row("text_kind_on_line_ignored", 3, words({0x1003, 0x80D4, 0x0010, 0})), [](TLinkageCase&) {});
    // The colour is the low byte of the fifth word, so 0x0123 gives 0x23 and the 0x01 is dropped.
    add(row("fill_0041", 6, words({0x1007, 0x0041, 0x0802, 0x0001, 0x0123, 0, 0, 0})),
        [](TLinkageCase& c) { c.Status = 1, c.Color = 0x23; });
    // The entity is the fourth word and the link the two after it, low word first. The same layout
    // is expected from the writer further down.
    add(row("xbase_1971", 6, words({0x9007, 0x1971, 0x0F81, 9, 0x5678, 0x1234, 0, 0})),
        [](TLinkageCase& c) { c.Status = 2, c.LinkType = 2, c.Count = 1, c.Entity = 9, c.Link = 0x12345678; });
    // The entity again sits in the fourth word; the link words 1 and 2 combine to 0x00020001, low
    // word first.
    add(row("odbc_5E62", 6, words({0x1007, 0x5E62, 0, 4, 0x0001, 0x0002, 0, 0})),
        [](TLinkageCase& c) { c.Status = 2, c.LinkType = 3, c.Count = 1, c.Entity = 4, c.Link = 0x20001; });
    // An unknown id has to be stepped over by its whole length of eight words. Were decoding to
    // stop there, the fill behind it would be lost and the status would stay 0.
    add(row("unknown_id_skipped", 6,
            words({0x1007, 0x9999, 1, 2, 3, 4, 5, 6}) + words({0x1007, 0x0041, 0x0802, 0x0001, 7, 0, 0, 0})),
        [](TLinkageCase& c) { c.Status = 1, c.Color = 7; });
    // By the pattern of the other headers the low byte 5 would mean six words, but the fill begins
    // after four. A step of six would land on the fill's 0x0802 and miss its header, so the length
    // in an unknown kind must not be trusted.
    add(row("unknown_kind_skipped_by_4", 6,
            words({0x1005, 0x0041, 1, 2}) + words({0x1007, 0x0041, 0x0802, 0x0001, 8, 0, 0, 0})),
        [](TLinkageCase& c) { c.Status = 1, c.Color = 8; });
    // The second linkage announces eight words and has five. It must leave no trace: the status
    // stays 2 and the colour 0, while the complete link before it is kept.
    add(row("cut_in_the_middle", 6,
            words({0x9007, 0x1971, 0x0F81, 9, 0x5678, 0x1234, 0, 0}) + words({0x1007, 0x0041, 0x0802, 0x0001, 9})),
        [](TLinkageCase& c) { c.Status = 2, c.LinkType = 2, c.Count = 1, c.Entity = 9, c.Link = 0x12345678; });
    // Three words and a single byte: the reader has to stop at the end of the body without taking
    // the lone byte as a word.
    add(row("odd_byte_at_the_end", 6, words({0x1007, 0x0041, 0x0802}) + QByteArray(1, '\x05')), [](TLinkageCase&) {});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Bodies, DgnLinkageDecode, ::testing::ValuesIn(linkageRows()));

// The table has ten entries. The eleventh link goes into the last one, index 9, and replaces link
// 10 there, while the count stays 10 and index 8 still holds link 9.
TEST(DgnLinkageDecodeMore, ElevenXBaseLinksKeepTenTheLastOverwritten)
{
    QByteArray linkages;
    for (int i = 1; i <= 11; ++i)
        linkages += words({0x9007, 0x1971, 0x0F81, i, 100 + i, 0, 0, 0});
    tAttributeLinkage l;
    l.Decode(QByteArray(8, '\0') + linkages, 8, 6);
    EXPECT_EQ(l.DataBase().IDDataBaseCount, 10);
    EXPECT_EQ(l.DataBase().IDDataBase[8].Entity, 9);
    EXPECT_EQ(l.DataBase().IDDataBase[9].Entity, 11);
    EXPECT_EQ(l.DataBase().IDDataBase[9].Link, 111);
}

TEST(DgnLinkageDecodeMore, BodyEndingAfterItsFixedPartGivesAnEmptyLinkageObject)
{
    tElementHdr h;
    h.Kind = 15;
    tDgnSettings s;
    // 44 bytes are exactly the fixed body of an ellipse, so the linkages would begin right at the
    // end of the data. The zero status and count and the null database link show that this is read
    // as having none.
    const tDgnData body = QByteArray(8, '\0') + QByteArray(36, '\0');
    const tDgnElementPtr e = DgnCreateElement(h, body, &s);
    ASSERT_TRUE(e);
    auto* d = dynamic_cast<tDgnDisplayElement*>(e.get());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Attributes().FillDBase().Status, 0);
    EXPECT_EQ(d->Attributes().DataBase().IDDataBaseCount, 0);
    EXPECT_EQ(d->LinkDataBase(), nullptr);

    // With a fill after the body the same element decodes it.
    const tDgnElementPtr f =
        DgnCreateElement(h, body + words({0x1007, 0x0041, 0x0802, 0x0001, 3, 0, 0, 0}), &s);
    EXPECT_TRUE(dynamic_cast<tDgnDisplayElement*>(f.get())->Attributes().FillArea());
}

// ---- writing ----

struct TCollector
{
    // One entry per call of the callback, so a test can look at a single linkage as well as at the
    // joined bytes.
    QList<QByteArray> Pieces;
    bool Fail = false;
    tSaveDgnData save()
    {
        // Accepts data only at position -1 and refuses any other, so a save that tried to write at
        // a fixed place would fail the test. The lambda holds a pointer to the collector, which
        // must outlive the callback.
        return [this](const tDgnData& d, int pos) {
            if (Fail || pos != -1)
                return false;
            Pieces.append(d);
            return true;
        };
    }
    // Joins the pieces in the order they were written, which makes the comparison independent of
    // how the writer split its output.
    QByteArray all() const
    {
        QByteArray a;
        for (const QByteArray& p : Pieces)
            a += p;
        return a;
    }
};

TEST(DgnSaveLinkages, NoneWritesNothing)
{
    tDgnEllipse2d e;
    TCollector c;
    // With no linkage the save succeeds without a single call of the callback, so an empty piece
    // would fail the test too.
    EXPECT_EQ(e.LinkageWords(), 0);
    EXPECT_TRUE(e.SaveLinkages(c.save()));
    EXPECT_TRUE(c.Pieces.isEmpty());
    EXPECT_EQ(e.SavedBytes(), 0u);
}

TEST(DgnSaveLinkages, AllThreeInOrderFeatureDatabaseFill)
{
    tDgnEllipse2d e;
    // The four values are spread over two linkages: 7 and 0x0022 go into the 0x4725 one, 9 and
    // 0x12345678 into the 0x1971 one.
    e.SetDbLinkParam({7, 0x0022, 9, 0x12345678});
    // The fill flag is added to the attributes already there; assigning it alone would drop
    // whatever the database link had set.
    e.SetLinkAttrs(e.LinkAttrs() | laFill);
    e.SetFillColor(5);
    // Nothing in the test sets this bit directly: it has to follow from the attributes, because a
    // reader uses it to decide whether linkages follow the body.
    EXPECT_TRUE(e.DisplayHdr().AttributesExists);
    // Counted in 16-bit words: 4 for the feature linkage and 8 each for database and fill make 20,
    // hence the 40 saved bytes below.
    EXPECT_EQ(e.LinkageWords(), 20);
    TCollector c;
    ASSERT_TRUE(e.SaveLinkages(c.save()));
    EXPECT_EQ(e.SavedBytes(), 40u);
    EXPECT_EQ(c.all().toHex(' '), QByteArray(words({0x1003, 0x4725, 7, 0x0022}) +
                                   words({0x9007, 0x1971, 0x0F81, 9, 0x5678, 0x1234, 0, 0}) +
                                   words({0x1007, 0x0041, 0x0802, 0x0001, 5, 0, 0, 0}))
                                      .toHex(' '));
}

// Element a is saved again after b. If the link values lived in storage shared between elements,
// the second save of a would carry b's entity 2 and link 222.
TEST(DgnSaveLinkages, TwoElementsKeepTheirOwnLinks)
{
    tDgnEllipse2d a, b;
    a.SetDbLinkParam({4, 0x1D, 1, 111});
    b.SetDbLinkParam({4, 0x1D, 2, 222});
    TCollector ca, cb, ca2;
    ASSERT_TRUE(a.SaveLinkages(ca.save()));
    ASSERT_TRUE(b.SaveLinkages(cb.save()));
    ASSERT_TRUE(a.SaveLinkages(ca2.save()));
    // Piece 1 is the database linkage, as the feature linkage is written first. With value() a
    // missing piece gives an empty array and a failed comparison instead of an access out of
    // range.
    EXPECT_EQ(ca.Pieces.value(1), words({0x9007, 0x1971, 0x0F81, 1, 111, 0, 0, 0}));
    EXPECT_EQ(cb.Pieces.value(1), words({0x9007, 0x1971, 0x0F81, 2, 222, 0, 0, 0}));
    EXPECT_EQ(ca2.all(), ca.all());
}

TEST(DgnSaveLinkages, StopsAtTheFirstFailure)
{
    tDgnEllipse2d e;
    // Parameters that are all zero still count as a link. Without one there would be nothing to
    // write, the failing callback would not be reached and the save would return true.
    e.SetDbLinkParam({});
    TCollector c;
    c.Fail = true;
    EXPECT_FALSE(e.SaveLinkages(c.save()));
    // Bytes the callback refused are not counted.
    EXPECT_EQ(e.SavedBytes(), 0u);
}

TEST(DgnSaveErrors, MissingCallbacksAndFailedWrites)
{
    QString error;
    tDgnEllipse2d e;
    EXPECT_FALSE(e.SaveToFile(nullptr, error));
    EXPECT_EQ(error, QStringLiteral("Nenalezena metoda aSaveData"));
    tDgnArc2d a;
    EXPECT_FALSE(a.SaveToFile(nullptr, error));
    EXPECT_EQ(error, QStringLiteral("Nenalezena metoda aSaveData"));
    tDgnText2d t;
    EXPECT_FALSE(t.SaveToFile(nullptr, error));
    EXPECT_EQ(error, QStringLiteral("Nenalezena metoda aSaveData"));
    // The control block reports a missing callback with a text of its own, without the leading "a"
    // in the method's name.
    tTcb tcb;
    EXPECT_FALSE(tcb.SaveToFile(nullptr, error));
    EXPECT_EQ(error, QStringLiteral("Nenalezena metoda SaveData"));

    TCollector c;
    c.Fail = true;
    EXPECT_FALSE(e.SaveToFile(c.save(), error));
    EXPECT_EQ(error, QStringLiteral("Chyba při zápisu"));
    TCollector ok;
    EXPECT_TRUE(e.SaveToFile(ok.save(), error));
    // 72 bytes are the 28 of the element header and the 44 of the ellipse body, with no linkages.
    // The same element failed to save twice before, so the count must cover the successful save
    // alone.
    EXPECT_EQ(e.SavedBytes(), 72u);
}

// ---- styles ----

TEST(DgnAttributeLinkageStyles, FirstStyleFromTheConfigurationElseItsDefaults)
{
    const QString name = QStringLiteral("Červená");
    auto red = NewMapObject<tObjEllipse>();
    red->SetOutlineColor(9);
    auto blue = NewMapObject<tObjEllipse>();
    blue->SetOutlineColor(3);
    auto defaults = NewMapObject<TObjStyles>();
    defaults->StyleWrite(name, QString(), red);
    auto own = NewMapObject<TObjStyles>();
    TGrfDrawCfg cfg;
    // The configuration refers to the same style object as own, which is still empty here. The
    // style written to own later is therefore seen through cfg without assigning it again.
    cfg.Styles = own;
    cfg.DefaultStyles = defaults;

    auto e = NewMapObject<tObjEllipse>();
    // Index 0 is the object's first style, the one looked up by name in the configuration.
    e->SetStyle(0, name);
    tAttributeLinkage l;
    // The call changes the graphic object it is given: the style's outline colour is written into
    // e, and that is where the test reads it back.
    l.AtribFromGrf(*e, cfg);
    EXPECT_EQ(e->GetOutlineColor(), 9) << "the configuration lacks it: the default styles give it";

    // By now e carries colour 9 from the first call. Applying the style again has to replace it
    // with 3, so an earlier result must not block a later lookup.
    own->StyleWrite(name, QString(), blue);
    l.AtribFromGrf(*e, cfg);
    EXPECT_EQ(e->GetOutlineColor(), 3) << "the configuration's own style comes first";

    auto plain = NewMapObject<tObjEllipse>();
    plain->SetOutlineColor(1);
    l.AtribFromGrf(*plain, cfg);
    EXPECT_EQ(plain->GetOutlineColor(), 1) << "no style: nothing applied";
}

// ---- components ----

class TComponents : public tDgnComplexElement
{
public:
    // These overrides give fixed answers just to make the class usable. The tests below work with
    // the component list and the transformation it inherits.
    bool SaveToFile(const tSaveDgnData&, QString&) override { return false; }
    IGrfObjectPtr Convert2000() override { return nullptr; }
    bool LoadGrfObject(const IGrfObjectPtr&) override { return false; }
    bool LoadGrfObject(const IGrfObjectPtr&, int) override { return false; }
    int ComponentsSize() const override { return 0; }
};

TEST(DgnComplexElement, ExtractComponentHandsItOver)
{
    TComponents c;
    // A null component is dropped, so code walking the list need not expect gaps.
    c.AddComponent(nullptr);
    EXPECT_EQ(c.ComponentCount(), 0);
    for (int i = 0; i < 3; ++i)
        c.AddComponent(std::make_unique<tDgnEllipse2d>());
    // The raw pointer is noted before the extraction to prove that the caller receives the same
    // object and not a copy.
    tDgnDisplayElement* last = c.GetComponent(2);
    auto taken = c.ExtractComponent(2);
    EXPECT_EQ(taken.get(), last);
    EXPECT_EQ(c.ComponentCount(), 2);
    EXPECT_EQ(c.ExtractComponent(-1), nullptr);
    // Index 2 was valid a moment ago; with two components left it is out of range and gives null,
    // like a negative index.
    EXPECT_EQ(c.ExtractComponent(2), nullptr);
    EXPECT_EQ(c.GetComponent(5), nullptr);
}

TEST(DgnComplexElement, TransformationReachesEveryComponent)
{
    tDgnSettings s;
    tDgnUnits u;
    // With one unit of resolution per subunit and one subunit per master unit, kernel coordinates
    // go into the element unscaled. The expected numbers below then show the effect of the
    // transformation alone.
    u.UorPerSub = 1;
    u.SubPerMaster = 1;
    u.NameOfMaster = QStringLiteral("m");
    s.SetUnits(u);
    TComponents c;
    for (int i = 0; i < 2; ++i) {
        auto e = std::make_unique<tDgnEllipse2d>();
        // The element gets a pointer to the settings before loading, as the conversion of
        // coordinates depends on the units. The settings are declared before the container and so
        // outlive its components.
        e->SetSettings(&s);
        auto ellipse = NewMapObject<tObjEllipse>();
        // The axes are unlocked before they get the different lengths 1 and 2, which lets the
        // checks tell the two scale factors apart.
        ellipse->SetLockAxes(false);
        ellipse->SetOrigin({10.0 * i, 20.0});
        ellipse->SetAxisA(1.0);
        ellipse->SetAxisB(2.0);
        ASSERT_TRUE(e->LoadGrfObject(ellipse));
        c.AddComponent(std::move(e));
    }
    tDgnTrans t;
    // No rotation, factor 2 along X and 3 along Y, no shift. The origin (10, 20) of the second
    // ellipse becomes (20, 60).
    t.VlozeniMatice(MakeCellMatrix(0, 2, 3, 0), {0, 0});
    c.MakeTransformace(t);
    for (int i = 0; i < 2; ++i) {
        auto* e = dynamic_cast<tDgnEllipse2d*>(c.GetComponent(i));
        ASSERT_TRUE(e);
        EXPECT_DOUBLE_EQ(e->Origin().X, 2 * 10.0 * i);
        EXPECT_DOUBLE_EQ(e->Origin().Y, 3 * 20.0);
        // The decomposition's factors: FKoefX is the matrix's second
        // diagonal value and scales the primary axis, FKoefY the first.
        EXPECT_DOUBLE_EQ(t.FKoefX, 3.0);
        EXPECT_DOUBLE_EQ(t.FKoefY, 2.0);
        // The primary axis comes from the longer axis B: 2 times 3 is 6. The secondary comes from
        // A: 1 times 2 is 2. Swapped factors would give 4 and 3.
        EXPECT_DOUBLE_EQ(e->Primary(), 3 * 2.0);
        EXPECT_DOUBLE_EQ(e->Secondary(), 2 * 1.0);
    }
}

// ---- names ----

struct TNameCase
{
    const char* name;
    int Kind;
    const char* Text;
};

void PrintTo(const TNameCase& c, std::ostream* os) { *os << c.name; }

class DgnElementName : public ::testing::TestWithParam<TNameCase>
{
};

TEST_P(DgnElementName, CzechNameOfTheType)
{
    // The expected text is decoded from UTF-8 explicitly, since the names contain Czech letters.
    // Types 13 and 67 have an empty name, which differs from the text given for type 0.
    EXPECT_EQ(DgnElementTypeName(GetParam().Kind), QString::fromUtf8(GetParam().Text));
}

INSTANTIATE_TEST_SUITE_P(Types, DgnElementName,
                         ::testing::Values(TNameCase{"t0", 0, "Uknown"}, TNameCase{"t3", 3, "Čára"},
                                           TNameCase{"t12", 12, "Složená linie"}, TNameCase{"t13", 13, ""},
                                           TNameCase{"t14", 14, "Složená plocha"}, TNameCase{"t15", 15, "Elipsa"},
                                           TNameCase{"t16", 16, "Oblouk"}, TNameCase{"t17", 17, "Text"},
                                           TNameCase{"t22", 22, "Bodová linie"},
                                           TNameCase{"t35", 35, "Sdílená buňka"},
                                           TNameCase{"t37", 37, "Data štítku"},
                                           TNameCase{"t66", 66, "FileHeader / Popis vrstev"},
                                           TNameCase{"t67", 67, ""}));

TEST(DgnElementClassTable, TypesThatLandedAndNoClassIn3D)
{
    // The result is a factory that can be tested like a flag: it is empty for type 13 and, with
    // the last argument true, for text as well.
    EXPECT_TRUE(DgnElementClass(9, 8, false));
    EXPECT_TRUE(DgnElementClass(15, 1, false));
    EXPECT_TRUE(DgnElementClass(16, 1, false));
    EXPECT_TRUE(DgnElementClass(17, 1, false));
    EXPECT_FALSE(DgnElementClass(17, 1, true));
    EXPECT_FALSE(DgnElementClass(13, 1, false));
    // Calling the factory creates an element, which proves that the entry for 17 leads to the text
    // class and is not merely filled.
    EXPECT_EQ(DgnElementClass(17, 1, false)()->Name(), QStringLiteral("Text"));
}

// ---- maps ----

struct TStyleCase
{
    const char* name;
    // An int and not the enum, so that rows can also pass 17, one past the last style, and a value
    // with the high bit set.
    int Grf;
    uint8_t Dgn;
};

void PrintTo(const TStyleCase& c, std::ostream* os) { *os << c.name; }

class DgnLineStyleMap : public ::testing::TestWithParam<TStyleCase>
{
};

TEST_P(DgnLineStyleMap, KernelToDesignFile)
{
    EXPECT_EQ(GetDGNLineStyle(GetParam().Grf), GetParam().Dgn);
}

// Seventeen kernel styles share seven codes, with 5 not among them, so thickness variants merge:
// both ThinDash and ThinestDash give 2. A value beyond the table falls back to solid, and bit 7 is
// masked off before the lookup, so 0x80 with dsDash still gives 3.
INSTANTIATE_TEST_SUITE_P(
    All, DgnLineStyleMap,
    ::testing::Values(TStyleCase{"Solid", dsSolid, 0}, TStyleCase{"ThickDash", dsThickDash, 3},
                      TStyleCase{"Dash", dsDash, 3}, TStyleCase{"ThinDash", dsThinDash, 2},
                      TStyleCase{"ThinestDash", dsThinestDash, 2}, TStyleCase{"ThickDot", dsThickDot, 1},
                      TStyleCase{"Dot", dsDot, 1}, TStyleCase{"ThinDot", dsThinDot, 1},
                      TStyleCase{"ThinestDot", dsThinestDot, 1}, TStyleCase{"ThickDashDot", dsThickDashDot, 7},
                      TStyleCase{"DashDot", dsDashDot, 7}, TStyleCase{"ThinDashDot", dsThinDashDot, 4},
                      TStyleCase{"ThinestDashDot", dsThinestDashDot, 4},
                      TStyleCase{"ThickDashDotDot", dsThickDashDotDot, 6},
                      TStyleCase{"DashDotDot", dsDashDotDot, 6}, TStyleCase{"ThinDashDotDot", dsThinDashDotDot, 6},
                      TStyleCase{"ThinestDashDotDot", dsThinestDashDotDot, 6}, TStyleCase{"Beyond17", 17, 0},
                      TStyleCase{"HighBitIgnored", 0x80 | dsDash, 3}));

TEST(DgnLineStyleMapBack, DesignFileToKernel)
{
    // Indexed by the design file's style code. The way back loses detail: dsDot is stored as 1 and
    // returns as dsDash, and dsDashDot is stored as 7 and also returns as dsDash. Code 4 is the
    // one that gives dsDashDot.
    const TMCDashStyle expected[8] = {dsSolid, dsDash, dsDash, dsDash, dsDashDot, dsDash, dsDashDotDot, dsDash};
    for (uint8_t s = 0; s < 8; ++s)
        EXPECT_EQ(GetGrfLineStyle(s), expected[s]) << "style " << int(s);
}

struct TWidthCase
{
    const char* name;
    TMapSize Size;
    uint8_t Weight;
};

void PrintTo(const TWidthCase& c, std::ostream* os) { *os << c.name; }

class DgnLineWidthMap : public ::testing::TestWithParam<TWidthCase>
{
};

TEST_P(DgnLineWidthMap, KernelToDesignFile)
{
    EXPECT_EQ(GetDGNLineWidth(GetParam().Size), GetParam().Weight);
}

// Sizes below 1.1 give weight 0, and the result is capped at 31, the largest value five bits hold.
// Halves go to the even neighbour, 2.5 to 2 but 3.5 to 4, so plain rounding away from zero would
// fail here. The unit plays no part: 7.2 metres is weight 7.
INSTANTIATE_TEST_SUITE_P(Sizes, DgnLineWidthMap,
                         ::testing::Values(TWidthCase{"zero", {0, muPixel}, 0},
                                           TWidthCase{"below_1_1", {1.09, muPixel}, 0},
                                           TWidthCase{"at_1_1", {1.1, muPixel}, 1},
                                           TWidthCase{"half_to_even_down", {2.5, muPixel}, 2},
                                           TWidthCase{"half_to_even_up", {3.5, muPixel}, 4},
                                           TWidthCase{"unit_ignored", {7.2, muMeter}, 7},
                                           TWidthCase{"just_below_31", {30.6, muPoint}, 31},
                                           TWidthCase{"at_31", {31, muPixel}, 31},
                                           TWidthCase{"far_above", {100, muPixel}, 31}));

TEST(DgnLineWidthMapBack, WeightsInPixels)
{
    // Weight 0 becomes one pixel, the same as weight 1, so the two cannot be told apart after
    // reading.
    EXPECT_EQ(GetGrfLineWidth(0), (TMapSize{1.0, muPixel}));
    for (uint8_t w = 1; w < 32; ++w)
        EXPECT_EQ(GetGrfLineWidth(w), (TMapSize{double(w), muPixel}));
}

TEST(DgnJustificationMap, AllKernelValuesAndBack)
{
    const THorzJustification h[3] = {jhLeft, jhCenter, jhRight};
    const TVertJustification v[4] = {jvTop, jvCenter, jvBaseLine, jvBottom};
    // Rows are horizontal and columns vertical positions. Each horizontal step adds 6 and the
    // vertical part adds 0, 1 or 2, so right and centre give 12 + 1 = 13. Baseline and bottom
    // share the 2.
    const uint8_t expected[3][4] = {{0, 1, 2, 2}, {6, 7, 8, 8}, {12, 13, 14, 14}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(GetDgnJustification({h[i], v[j]}), expected[i][j]) << i << "/" << j;
    // A value inside the type's range that names no justification.
    EXPECT_EQ(GetDgnJustification({THorzJustification(3), jvTop}), 2);
    // The way back ignores the code: every byte value gives left and bottom. The counter is an int
    // because a uint8_t would wrap to 0 before reaching 256 and the loop would not end.
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(GetGrfJustification(uint8_t(code)), (TJustification{jhLeft, jvBottom}));
}

} // namespace

} // namespace dgnelementtest
