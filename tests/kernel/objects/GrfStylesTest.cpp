// Styles by theme, the style tables asked for the cross-out and the label
// display, and the themes and names that come from the graphic-file layer.
#include "FakeTables.h"
#include "TestObjects.h"
#include "kernel/base/MapServices.h"
#include "kernel/display/MapInterface.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/GrfRoutines.h"

#include <functional>
#include <gtest/gtest.h>

namespace grfstylestest {

namespace {

using TObj = TTestPoint;

// A style table that records what it is asked and applies when told to.
class TFakeStyles : public TFakeNVBase, public IObjStyles
{
public:
    // aTag goes in front of each entry this table adds to Asked, so a test with two tables can
    // tell which was asked first. aApplies is both the answer given and the switch for changing
    // the record.
    explicit TFakeStyles(QString aTag, bool aApplies) : Tag(std::move(aTag)), Applies(aApplies) {}
    bool StyleApplyDisp(const QString& StyleName, uint8_t Kind, TObjDisplayRef Disp) override
    {
        // Noted before the Applies check, so a table that declines still leaves its trace. Name
        // "Silnice" with Kind 1 under tag "T" gives "T:disp:Silnice1".
        Asked << Tag + QStringLiteral(":disp:") + StyleName + QString::number(Kind);
        // As gives null for a record that is not a cross-out; such a record stays untouched, yet
        // the answer is still true.
        if (Applies)
            if (TCrossOut* Rec = Disp.As<TCrossOut>())
                Rec->LineColor = 42;
        return Applies;
    }
    bool StyleApply(const QString& StyleName, IMapObject& Obj) override
    {
        Asked << Tag + QStringLiteral(":obj:") + StyleName;
        // The reference cast throws std::bad_cast for an object without IGrfObject. ckCross
        // differs from the ckDoubleCross of StyleApplyCrossOut, so a test sees which of the two
        // ways changed the cross-out.
        if (Applies)
            dynamic_cast<IGrfObject&>(Obj).SetCrossOut(TCrossOut{ckCross, {4, muPoint}, 6, 7});
        return Applies;
    }
    bool StyleApplyCrossOut(const QString& StyleName, uint8_t Kind, TCrossOut& CrossOut) override
    {
        Asked << Tag + QStringLiteral(":cross:") + StyleName + QString::number(Kind);
        if (Applies)
            CrossOut.Kind = ckDoubleCross;
        return Applies;
    }
    bool StyleApplyLabelDisp(const QString& StyleName, uint8_t Kind, TTextCfg& LabelDisp) override
    {
        Asked << Tag + QStringLiteral(":label:") + StyleName + QString::number(Kind);
        // The font name becomes the tag, so the result itself shows which table applied.
        if (Applies)
            LabelDisp.FontName = Tag;
        return Applies;
    }
    QString Tag;
    bool Applies;
    // Shared by all instances and kept between tests. The fixtures clear it in SetUp; without
    // that, entries of an earlier test would break the exact list comparisons.
    inline static QStringList Asked;
};

std::shared_ptr<TObj> NewObj() { return std::static_pointer_cast<TObj>(NewMapObject<TObj>()); }

// Either table may be null. Fields other than the theme and the two tables keep what a new
// TGrfDrawCfg holds.
TGrfDrawCfg CfgWith(int32_t StyleTheme, IObjStylesPtr Styles, IObjStylesPtr DefaultStyles)
{
    TGrfDrawCfg Cfg;
    Cfg.StyleTheme = StyleTheme;
    Cfg.Styles = std::move(Styles);
    Cfg.DefaultStyles = std::move(DefaultStyles);
    return Cfg;
}

} // namespace

TEST(GrfStyles, OneEntryPerThemeInAscendingOrder)
{
    auto o = NewObj();
    // The themes go in as 5, 2, 9, so the ascending order checked below can't come from the order
    // of insertion.
    o->SetStyle(5, QStringLiteral("E"));
    o->SetStyle(2, QStringLiteral("B"));
    o->SetStyle(9, QStringLiteral("I"));
    // Reads the object's list anew at each call, so the same lambda serves before and after the
    // removal.
    auto Themes = [&] {
        QList<int32_t> T;
        for (const TGrfStyle& S : o->GetStyles())
            T << S.Theme;
        return T;
    };
    EXPECT_EQ(Themes(), (QList<int32_t>{2, 5, 9}));
    // An empty name removes the entry instead of storing an empty style: 2, 5, 9 becomes 2, 9.
    o->SetStyle(5, QString());
    EXPECT_EQ(Themes(), (QList<int32_t>{2, 9}));
    EXPECT_FALSE(o->StyleExists(5));
    EXPECT_TRUE(o->StyleExists(9));
    EXPECT_EQ(o->StylesCount(), 2);
    o->StylesClear();
    EXPECT_EQ(o->StylesCount(), 0);
}

// ---- the style tables asked ----

struct StyleAskCase
{
    const char* name;
    bool tableApplies;
    bool withStyles;
    bool withName;
    // Tags of the tables expected to be asked, in order. Each test adds its own suffix for the
    // method called, so one row serves three tests.
    QStringList asked;
    bool applied;
};
// GoogleTest finds this by argument lookup and prints the case name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const StyleAskCase& c, std::ostream* os) { *os << c.name; }

class StyleAskTable : public ::testing::TestWithParam<StyleAskCase>
{
protected:
    void SetUp() override { TFakeStyles::Asked.clear(); }
    TGrfDrawCfg Cfg() const
    {
        const StyleAskCase& c = GetParam();
        // The default table is present and willing in each row. The row without a main table
        // therefore shows that the defaults are not asked on their own.
        return CfgWith(3, c.withStyles ? std::make_shared<TFakeStyles>(QStringLiteral("T"), c.tableApplies) : nullptr,
                       std::make_shared<TFakeStyles>(QStringLiteral("D"), true));
    }
    std::shared_ptr<TObj> Obj() const
    {
        auto o = NewObj();
        // Theme 3 is the StyleTheme that Cfg() sets; a style under another theme would not be the
        // one looked up.
        if (GetParam().withName)
            o->SetStyle(3, QStringLiteral("Silnice"));
        return o;
    }
};

TEST_P(StyleAskTable, CrossOut)
{
    const StyleAskCase& c = GetParam();
    auto o = Obj();
    // Starts non-empty to show that the call writes the name even when the object has no style:
    // "stale" must give way to an empty string.
    QString Name = QStringLiteral("stale");
    TCrossOut Cross = DefaultCrossOut;
    o->StyleApplyCrossOut(Cfg(), Name, Cross);
    EXPECT_EQ(Name, c.withName ? QStringLiteral("Silnice") : QString());
    QStringList Expected;
    // The closing 1 is the Kind the object passes with its style name. For the row with tags T and
    // D the list becomes "T:cross:Silnice1", "D:cross:Silnice1".
    for (const QString& a : c.asked)
        Expected << a + QStringLiteral(":cross:Silnice1");
    EXPECT_EQ(TFakeStyles::Asked, Expected);
    EXPECT_EQ(Cross.Kind, c.applied ? ckDoubleCross : DefaultCrossOut.Kind);
}

TEST_P(StyleAskTable, LabelDisplay)
{
    const StyleAskCase& c = GetParam();
    auto o = Obj();
    QString Name;
    TTextCfg Disp = DefaultLabelDisplay;
    o->StyleApplyLabelDisp(Cfg(), Name, Disp);
    QStringList Expected;
    for (const QString& a : c.asked)
        Expected << a + QStringLiteral(":label:Silnice1");
    EXPECT_EQ(TFakeStyles::Asked, Expected);
    // The last table asked is the one that applied, so its tag is the font name: "D" when T
    // declined. Rows with an empty list have applied false, so last() is not called on them.
    EXPECT_EQ(Disp.FontName, c.applied ? c.asked.last() : DefaultLabelDisplay.FontName);
}

TEST_P(StyleAskTable, DisplayRecord)
{
    const StyleAskCase& c = GetParam();
    auto o = Obj();
    QString Name;
    TCrossOut Rec = DefaultCrossOut;
    // The reference wraps the local Rec, so the 42 written by the fake table has to arrive here
    // without being copied back.
    o->StyleApplyDisp(Cfg(), Name, TObjDisplayRef(Rec));
    QStringList Expected;
    for (const QString& a : c.asked)
        Expected << a + QStringLiteral(":disp:Silnice1");
    EXPECT_EQ(TFakeStyles::Asked, Expected);
    EXPECT_EQ(Rec.LineColor, c.applied ? 42 : DefaultCrossOut.LineColor);
}

INSTANTIATE_TEST_SUITE_P(
    GrfStyles, StyleAskTable,
    ::testing::Values(StyleAskCase{"TableApplies", true, true, true, {"T"}, true},
                      StyleAskCase{"DefaultWhenTableDidNot", false, true, true, {"T", "D"}, true},
                      StyleAskCase{"NothingWithoutStyles", true, false, true, {}, false},
                      StyleAskCase{"NothingWithoutName", true, true, false, {}, false}));

// ---- themes and names through the graphic-file layer ----

class GrfLayerThemes : public ::testing::Test
{
protected:
    // The layers are put into the registry before any object exists, and the test reaches the same
    // configuration through Cfg().
    void SetUp() override
    {
        Map = TMapInterface::Create();
        Map->SetLayers(Layers);
        TFakeStyles::Asked.clear();
    }
    // Map is not a member of this fixture, so without the reset the registry and its layers would
    // live on into the next test.
    void TearDown() override { Map.reset(); }
    // Dereferences both pointers without a check, so it must not be called once a test has reset
    // Grf or GrfCfg.
    TFakeGrfCfg& Cfg() { return *Layers->Grf->GrfCfg; }
    std::shared_ptr<TFakeLayers> Layers = std::make_shared<TFakeLayers>();
};

TEST_F(GrfLayerThemes, WritingUsesTheActiveThemes)
{
    // Two different themes, neither of them zero, so a mixed-up or ignored theme shows in the
    // checks below.
    Cfg().ActiveStyle = 4;
    Cfg().ActiveLabel = 7;
    auto o = NewObj();
    o->SetAttributeByKind(akStyle, QStringLiteral("Hranice"));
    o->SetAttributeByKind(akLabelText, QStringLiteral("Most"));
    o->SetAttributeByKind(akLabeldX, 1.5);
    EXPECT_EQ(o->GetStyle(4), QStringLiteral("Hranice"));
    EXPECT_EQ(o->StylesCount(), 1);
    EXPECT_EQ(o->GetLabelText(7), QStringLiteral("Most"));
    EXPECT_DOUBLE_EQ(o->GetLabelMove(7).X, 1.5);
    // The text and the shift were written by separate calls but belong to theme 7 both times, so
    // they share one label.
    EXPECT_EQ(o->GetLabels().size(), 1);
}

TEST_F(GrfLayerThemes, ReadingUsesTheLayersDrawConfiguration)
{
    Cfg().DrawCfg.StyleTheme = 2;
    Cfg().DrawCfg.LabelTheme = 6;
    auto o = NewObj();
    o->SetTable(TIdaFullName{QStringLiteral("db"), QStringLiteral("nehody"), QString()});
    o->SetStyle(2, QStringLiteral("Dva"));
    // A decoy under theme 0: reading it would mean that the configured StyleTheme 2 was ignored.
    o->SetStyle(0, QStringLiteral("Nula"));
    o->SetLabelText(6, QStringLiteral("Šest"));
    EXPECT_EQ(o->GetAttributeByKind(akStyle).toString(), QStringLiteral("Dva"));
    EXPECT_EQ(o->GetAttributeByKind(akLabelText).toString(), QStringLiteral("Šest"));
    EXPECT_EQ(Cfg().AskedTable, QStringLiteral("nehody"));
    // The object has no sharing name, so an empty one is passed on. The field reads "never asked"
    // while no request has come, so empty text also proves that the layer was asked.
    EXPECT_EQ(Cfg().AskedSharing, QString());
}

TEST_F(GrfLayerThemes, WithoutRegistryOrLayerTheThemeIsZero)
{
    Cfg().ActiveStyle = 4;
    Cfg().DrawCfg.StyleTheme = 4;
    // The layer loses its configuration, the manager the layer, the thread
    // its registry.
    const std::function<void()> Steps[] = {[&] { Layers->Grf->GrfCfg.reset(); }, [&] { Layers->Grf.reset(); },
                                           [&] { Map.reset(); }};
    // The steps add up and their order matters: the first goes through Layers->Grf, which the
    // second resets. After each one a new object must behave the same.
    for (int Step = 0; Step < 3; ++Step) {
        Steps[Step]();
        auto o = NewObj();
        // Stored under theme 4 by hand, the theme both configurations named. If the write by kind
        // still used it, "Nula" would replace this text.
        o->SetStyle(4, QStringLiteral("Čtyři"));
        o->SetAttributeByKind(akStyle, QStringLiteral("Nula"));
        EXPECT_EQ(o->GetStyle(0), QStringLiteral("Nula")) << "step " << Step;
        EXPECT_EQ(o->GetStyle(4), QStringLiteral("Čtyři")) << "step " << Step;
        EXPECT_EQ(o->GetAttributeByKind(akStyle).toString(), QStringLiteral("Nula")) << "step " << Step;
    }
}

TEST_F(GrfLayerThemes, ApplyStyleReadsTheLabelDisplayAfterTheStyle)
{
    Cfg().DrawCfg = CfgWith(1, std::make_shared<TFakeStyles>(QStringLiteral("Styl"), true), nullptr);
    auto o = NewObj();
    o->SetStyle(1, QStringLiteral("Popis"));
    // The style is set but its use is not switched on yet, so the read gives the object's own
    // font.
    EXPECT_EQ(o->GetAttributeByKind(akLabelFontName).toString(), DefaultLabelDisplay.FontName);
    o->SetAttributeApplyStyle(true);
    // "Styl" is the tag of the fake table, which it writes as the font name into the record handed
    // to it.
    EXPECT_EQ(o->GetAttributeByKind(akLabelFontName).toString(), QStringLiteral("Styl"));
    // The object's own label display stays as it was.
    EXPECT_EQ(o->GetLabelDisplay(), DefaultLabelDisplay);
}

TEST_F(GrfLayerThemes, StyleApplyUsesTheTableThenTheDefaults)
{
    // The first table declines and the second accepts, so both have to appear in Asked, in this
    // order.
    Cfg().DrawCfg = CfgWith(1, std::make_shared<TFakeStyles>(QStringLiteral("T"), false),
                            std::make_shared<TFakeStyles>(QStringLiteral("D"), true));
    auto o = NewObj();
    o->SetStyle(1, QStringLiteral("Hranice"));
    o->StyleApply(1);
    EXPECT_EQ(TFakeStyles::Asked, (QStringList{"T:obj:Hranice", "D:obj:Hranice"}));
    // ckCross is what the fake's StyleApply sets on the object, so the change came from the
    // accepting table D.
    EXPECT_EQ(o->GetCrossOut().Kind, ckCross);
}

TEST(GrfStyles, DisplayRecordOfAnotherTypeIsNotWrittenThrough)
{
    TTextCfg Text = DefaultLabelDisplay;
    const TObjDisplayRef Ref(Text);
    EXPECT_EQ(Ref.As<TCrossOut>(), nullptr);
    // The same address, not an equal copy: a write through the reference reaches the caller's
    // record.
    EXPECT_EQ(Ref.As<TTextCfg>(), &Text);
    EXPECT_TRUE(TObjDisplayRef().IsEmpty());
    EXPECT_EQ(TObjDisplayRef().As<TTextCfg>(), nullptr);
}

TEST_F(GrfLayerThemes, DrawCfgComesFromTheLayerOfTheObjectsLayerType)
{
    Cfg().DrawCfg.StyleTheme = 9;
    Cfg().DrawCfg.Obj.LineZoom = 2.5;
    auto o = NewObj();
    o->SetTable(TIdaFullName{QStringLiteral("db"), QStringLiteral("usek"), QString()});
    o->SetSharingName(QStringLiteral("sdílený"));
    TGrfDrawCfg Got;
    // A value that no configuration here holds, so the 0 below shows that the call overwrites what
    // the caller passed in.
    Got.StyleTheme = 77;
    // No layer type: the empty configuration, the layer not asked.
    o->GetDrawCfg(Got);
    EXPECT_EQ(Got.StyleTheme, 0);
    EXPECT_EQ(Got.Obj.LineZoom, 0);
    EXPECT_EQ(Cfg().AskedSharing, QStringLiteral("never asked"));
    o->SetLayerType(ltGrf);
    o->GetDrawCfg(Got);
    EXPECT_EQ(Got.StyleTheme, 9);
    EXPECT_EQ(Got.Obj.LineZoom, 2.5);
    EXPECT_EQ(Cfg().AskedSharing, QStringLiteral("sdílený"));
    EXPECT_EQ(Cfg().AskedTable, QStringLiteral("usek"));
    // A layer type the manager has no layer of, and a thread without registry.
    o->SetLayerType(ltStn);
    // Got still holds 9 from the call before; the 0 shows that a failed lookup clears it instead
    // of leaving the old theme.
    o->GetDrawCfg(Got);
    EXPECT_EQ(Got.StyleTheme, 0);
    o->SetLayerType(ltGrf);
    // The fixture still owns the layers, so what is missing now is just the way to them through
    // the registry.
    Map.reset();
    o->GetDrawCfg(Got);
    EXPECT_EQ(Got.StyleTheme, 0);
}

TEST_F(GrfLayerThemes, ObjectNameComesFromTheObjectsLayer)
{
    auto o = NewObj();
    // The last part, 77, is the number that returns in "Objekt 77" once the object has a graphic
    // layer.
    o->SetIdt(TGrfIdt::Make(1, 2, 3, 77));
    const QString IdtText = GrfIdtToStr(o->GetIdt());
    EXPECT_EQ(o->GetObjectName(), IdtText);
    o->SetLayerType(ltGrf);
    EXPECT_EQ(o->GetObjectName(), QStringLiteral("Objekt 77"));
    // With this layer type no name comes from a layer, and the text of the identifier is used
    // again.
    o->SetLayerType(ltDig);
    EXPECT_EQ(o->GetObjectName(), IdtText);
}

} // namespace grfstylestest
