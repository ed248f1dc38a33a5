// The selection by graphic attributes on a real store holding texts, lines
// and an area: the wildcard test of texts, the empty text, a colour set for
// lines that reads lines only, an angle set in degrees and a width in
// another form that still match the stored values, and the dialog's warning
// when nothing is set, with the values set through the real attribute frame.
#include "SelectWorld.h"
#include "kernel/attributes/SelectByGrfAttr.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjText.h"

#include <cmath>

namespace selectbygrfattrtest {

using namespace seltest;

namespace {

// Decodes the literals as UTF-8 so that the Czech letters in patterns, captions and messages
// compare correctly.
QString u(const char* s) { return QString::fromUtf8(s); }

// 45 degrees as radians, about 0.7854. The same constant goes into the stored text and into the
// searched value.
constexpr double Deg45 = 45.0 * M_PI / 180.0;

// The name becomes the suffix of the generated test's name, so it must be unique within the suite
// and hold only letters, digits and underscores.
struct TWildcardCase
{
    const char* name;
    const char* pattern;
    const char* text;
    bool expected;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name in
// place of the raw bytes of the struct.
void PrintTo(const TWildcardCase& c, std::ostream* os) { *os << c.name; }

class Wildcards : public testing::TestWithParam<TWildcardCase>
{
};

TEST_P(Wildcards, StarAndQuestionMarkOverTheWholeTextIgnoringCase)
{
    const TWildcardCase& c = GetParam();
    EXPECT_EQ(WildcardMatch(u(c.pattern), u(c.text)), c.expected);
}

// In "backtrack" the first star can take "X" and the second "YbZ", so a "b" inside the text must
// not end the match early. "exact_longer" shows that a pattern without a star has to cover the
// text to its last character.
INSTANTIATE_TEST_SUITE_P(
    Cases, Wildcards,
    testing::Values(TWildcardCase{"prefix", "A*", "Adresa", true}, TWildcardCase{"prefix_lower", "A*", "abc", true},
                    TWildcardCase{"not_from_the_first", "A*", "Bod A", false},
                    TWildcardCase{"exact", "Most", "MOST", true}, TWildcardCase{"exact_longer", "Most", "Mosty", false},
                    TWildcardCase{"question", "M?st", "Mast", true},
                    TWildcardCase{"question_needs_one", "M?st", "Mst", false},
                    TWildcardCase{"inner_star", "*most*", "Starý most přes řeku", true},
                    TWildcardCase{"suffix", "*ka", "Řeka", true}, TWildcardCase{"backtrack", "a*b*c", "aXbYbZc", true},
                    TWildcardCase{"star_alone_empty", "*", "", true},
                    TWildcardCase{"czech_case", "ř*", "Řeka", true}),
    [](const testing::TestParamInfo<TWildcardCase>& i) { return std::string(i.param.name); });

// Builds a text of kind 4 that is not yet in any file. The rotation travels as a string with 17
// significant digits, enough for a double to come back unchanged; fewer digits could make a stored
// angle differ from the searched one.
std::shared_ptr<TObjText> Text(int32_t Number, const QString& Caption, double Rotation = 0)
{
    auto t = NewMapObject<TObjText>();
    t->SetIdt(TGrfIdt::Make(4, 1, 0, Number));
    t->SetAttributeByKind(akTextDescription, Caption);
    t->SetAttributeByKind(akTextRotation, QString::number(Rotation, 'g', 17));
    // Away from the origin: the file's statistics count placed objects only.
    tTextDescription d = t->GetDescription();
    // The description is read after the attributes are set and written back whole, so only the
    // origin changes. Text 1 lands at 1001, 2000.
    d.Origin = TMapCoordF(1000 + Number, 2000);
    t->SetDescription(d);
    return t;
}

} // namespace

class SelectByGrfAttr : public SelectWorld
{
public:
    void SetUp() override
    {
        SelectWorld::SetUp();
        RegisterMapObjectClass<TObjLine>(2);
        RegisterMapObjectClass<tObjArea>(3);
        RegisterMapObjectClass<TObjText>(4);
        const IGrfFilePtr file = OpenFile();
        // A failed ASSERT leaves SetUp at once, and GoogleTest then skips the test body but still
        // runs TearDown.
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->ObjectInsert(Text(1, u("Adresa"), Deg45), false));
        ASSERT_TRUE(file->ObjectInsert(Text(2, u("abc")), false));
        ASSERT_TRUE(file->ObjectInsert(Text(3, u("Bod A")), false));
        ASSERT_TRUE(file->ObjectInsert(Text(4, QString()), false));
        for (auto [number, colour] : {std::pair{5, 4}, std::pair{6, 7}}) {
            auto line = NewMapObject<TObjLine>();
            line->SetIdt(TGrfIdt::Make(2, 1, 0, number));
            line->ElementAdd({{1000, 2000}, {1000, 2010}});
            line->SetAttributeByKind(akLineColor, colour);
            line->SetAttributeByKind(akLineWidth, MapSizeAttrValue(TMapSize{number == 5 ? 0.5 : 0.25, muMeter}));
            ASSERT_TRUE(file->ObjectInsert(line, false));
        }
        auto area = NewMapObject<tObjArea>();
        area->SetIdt(TGrfIdt::Make(3, 1, 0, 7));
        area->ElementAdd({{1000, 2000}, {1000, 2010}, {1010, 2010}, {1010, 2000}});
        area->SetAttributeByKind(akLineColor, 4);
        ASSERT_TRUE(file->ObjectInsert(area, false));
        // The statistics name the kinds the file holds.
        file->CalcSystemInfo();
        file->Close();
    }
    void TearDown() override
    {
        // The registration of kind 4 outlasts the fixture, so TTestText is put back for the tests
        // that follow.
        RegisterMapObjectClass<TTestText>(4);
        SelectWorld::TearDown();
    }
    // The objects of the file that the attributes take, read as the dialog reads them.
    QSet<int32_t> Taken(const TObjChangeGrfAttrs& Attrs, const QString& Kinds)
    {
        QSet<int32_t> out;
        TGrfAttrMatcher matcher(Attrs);
        const IGrfFilePtr file = OpenFile();
        // The two identifiers span the whole range, which leaves the kind condition, for example
        // "Kind in (4)", as the only limit on what is read.
        file->ReadObjects(pmNone, QString(), TGrfIdt::Make(0, 0, INT32_MIN, INT32_MIN),
                          TGrfIdt::Make(255, 65535, INT32_MAX, INT32_MAX), u("Kind in (") + Kinds + u(")"),
                          TGrfReadProc([&](const IGrfObjectPtr& Obj) {
                              // The number alone identifies an object here, because 1 to 7 are
                              // used once across all kinds.
                              if (matcher.Matches(*Obj))
                                  out.insert(Obj->GetIdt().Number);
                          }));
        return out;
    }
    static TObjChangeGrfAttrs Set(int Kind, TGrfAttrKind Attr, const QVariant& Value)
    {
        TObjChangeGrfAttrs a;
        a[Kind] << TChangeGrfAttr{Attr, Value, asChanged};
        return a;
    }
    // A null selection and an empty one both give an empty set; a test that must tell them apart
    // checks the pointer itself.
    static QSet<int32_t> Numbers(const ISelectFilePtr& Set)
    {
        QSet<int32_t> out;
        if (Set)
            Set->ReadIdts(pmNone, QString(), QString(), [&](const TGrfIdt& I, double) { out.insert(I.Number); });
        return out;
    }
};

// The field kind says under which kind the attribute is set, while kinds is the list put into the
// read condition.
struct TAttrCase
{
    const char* name;
    int kind;
    TGrfAttrKind attr;
    QVariant value;
    const char* kinds;
    QSet<int32_t> expected;
};
void PrintTo(const TAttrCase& c, std::ostream* os) { *os << c.name; }

// The fixture already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class SelectByGrfAttrCases : public SelectByGrfAttr, public testing::WithParamInterface<TAttrCase>
{
};

TEST_P(SelectByGrfAttrCases, TheObjectsWhoseValuesAgreeAreTaken)
{
    const TAttrCase& c = GetParam();
    EXPECT_EQ(Taken(Set(c.kind, c.attr, c.value), u(c.kinds)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelectByGrfAttrCases,
    testing::Values(TAttrCase{"text_pattern", 4, akTextDescription, u("A*"), "4", {1, 2}},
                    TAttrCase{"empty_text", 4, akTextDescription, QString(), "4", {4}},
                    TAttrCase{"line_colour_reads_lines_only", 2, akLineColor, 4, "2", {5}},
                    TAttrCase{"angle_set_in_degrees", 4, akTextRotation, Deg45, "4", {1}},
                    TAttrCase{"angle_a_turn_further", 4, akTextRotation, Deg45 + 2 * M_PI, "4", {1}},
                    TAttrCase{"width_in_another_form", 2, akLineWidth, u("0.5 m"), "2", {5}},
                    TAttrCase{"width_other_unit_differs", 2, akLineWidth, u("0.5 pt"), "2", {}}),
    [](const testing::TestParamInfo<TAttrCase>& i) { return std::string(i.param.name); });

TEST_F(SelectByGrfAttr, NothingSetWarnsAndKeepsTheDialogOpen)
{
    TfrmSelectByGrfAttr dlg;
    dlg.show();
    // Delivers the events pending after show, so the dialog has handled them before OK is pressed.
    QCoreApplication::processEvents();
    dlg.sbtOKClick();
    EXPECT_EQ(ShownTexts(), QStringList{u("Není zvolen žádný atribut pro výběr")});
    EXPECT_FALSE(Layer->Selection);
    EXPECT_NE(dlg.result(), int(QDialog::Accepted));
}

TEST_F(SelectByGrfAttr, AValueSetInTheFrameSelectsThroughTheResultStep)
{
    TfrmSelectByGrfAttr dlg;
    dlg.show();
    QCoreApplication::processEvents();
    TGrfAttributesFrame* frame = dlg.GrfAttributesFrame;
    // The file's kinds are offered: texts, lines and areas.
    EXPECT_TRUE(frame->EditKinds().Contains(4));
    EXPECT_TRUE(frame->EditKinds().Contains(2));
    EXPECT_TRUE(frame->MultiEditing());
    const PVirtualNode node = frame->FindAttrNode(4, akTextDescription);
    ASSERT_TRUE(node);
    // The lower-case pattern also has to find "Adresa", so texts 1 and 2 are expected, and the
    // question below must name the same count.
    frame->StoreEditedValue(node, u("a*"));
    dlg.sbtOKClick();
    EXPECT_EQ(Numbers(Layer->Selection), (QSet<int32_t>{1, 2}));
    EXPECT_EQ(ShownTexts(), QStringList{u("Nalezeno 2 objektů. Ustavit je jako nový výběr?")});
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
}

TEST_F(SelectByGrfAttr, WithoutAnActiveFileTheLayerSaysSoAndNoDialogOpens)
{
    Layer->HasFile = false;
    EXPECT_FALSE(TfrmSelectByGrfAttr::Execute());
    EXPECT_EQ(Layer->NoFileMessages, 1);
}

} // namespace selectbygrfattrtest
