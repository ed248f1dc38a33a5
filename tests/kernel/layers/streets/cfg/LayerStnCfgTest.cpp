// The street-network layer's configuration on a real store: defaults, the
// stored keys, the styles of communication classes and types, the XML form
// and the draw configuration.
#include "StnCfgFixture.h"

#include "kernel/base/DisplayTexts.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "support/CfgRegRecorder.h"

#include <functional>

namespace layerstncfgtest {

namespace {

using namespace stncfgtest;

using LayerStnCfg = LayerStnCfgBase;

// SetUp hands over a store with no keys, so each value checked here is the one LoadConfiguration
// falls back on when a key is absent. A changed default shows up here, and it also changes what a
// user sees whose store never held that key.
TEST_F(LayerStnCfg, AnEmptyStoreGivesTheDefaultsOfEveryKey)
{
    Cfg->LoadConfiguration(Store, Section);
    const TLayerStnCfgRec& r = Cfg->Rec();
    EXPECT_EQ(r.RenderQuality, lrqCommon);
    EXPECT_FALSE(r.AutoConnect);
    // Ten of the window checks share the default of being on in all four windows. The loop adds no
    // message, so a failure does not say which field differed; the position in this list has to be
    // found by hand.
    for (const TWindowCheck* c : {&r.Draw, &r.Ident, &r.StreetlapDraw, &r.StreetlapIdent, &r.StreetlapLineDraw,
                                  &r.StreetlapLabelDraw, &r.CrossingDraw, &r.CrossingIdent, &r.CrossingSymbolDraw,
                                  &r.CrossingLabelDraw})
        EXPECT_EQ(*c, All);
    // The labels of own objects are the exception: they start switched off in every window, which
    // is why this check stands outside the loop.
    EXPECT_EQ(r.OwnLabelDraw, None);
    EXPECT_EQ(r.StreetlapLineScaleRange, (TMapScaleRange{0, 25000}));
    EXPECT_EQ(r.StreetlapLabelScaleRange, (TMapScaleRange{0, 5000}));
    EXPECT_TRUE(r.StreetlapLabelShowNoname);
    EXPECT_EQ(r.StreetLapTypeHighlight, shCommClass);
    // By default the label of a lap is made of one part only, the street name, and the label of a
    // crossing below likewise of its number only.
    EXPECT_EQ(r.StreetlapLabelCompound, TStreetLapCompound{scStreetName});
    EXPECT_EQ(r.StreetlapArrowSize, (TMapSize{3.0, muDynamic}));
    EXPECT_EQ(r.CrossingSymbolScaleRange, (TMapScaleRange{0, 10000}));
    EXPECT_EQ(r.CrossingLabelScaleRange, (TMapScaleRange{0, 5000}));
    EXPECT_EQ(r.CrossingLabelCompound, TCrossingCompound{ccNumber});
    EXPECT_EQ(r.OwnLabelScaleRange, (TMapScaleRange{0, 5000}));
    // The displays and styles keep the defaults they were made with.
    EXPECT_EQ(Cfg->GetStreetlapDisplay(ctLap)->GetColor(), 9);
    EXPECT_EQ(Cfg->GetStreetlapDisplay(ctNN)->GetColor(), 12);
    EXPECT_EQ(Cfg->GetStreetlapDisplay(ctNN)->GetWidth(), (TMapSize{1.0, muPoint}));
    EXPECT_EQ(Cfg->GetCrossingDisplay(ctCrossing)->GetColor(), 14);
    EXPECT_EQ(Cfg->GetCrossingDisplay(ctIntermediate)->GetColor(), 10);
    EXPECT_EQ(Cfg->GetCrossingDisplay(ctIntermediate)->GetRotation(), srNonZeroAngle);
    EXPECT_EQ(Cfg->GetCrossingDisplay(ctIntermediate)->GetHeight(), (TMapSize{2.5, muDynamic}));
    EXPECT_EQ(Cfg->GetStreetlapLabelDisplay()->GetHeight(), (TMapSize{4.0, muDynamic}));
    EXPECT_EQ(Cfg->GetStreetlapLabelDisplay()->GetMoveX(), 1.0);
    EXPECT_EQ(Cfg->GetCrossingLabelDisplay()->GetRotation(), srNonZeroAngle);
    EXPECT_EQ(Cfg->GetOwnLabelDisplay()->GetHeight(), (TMapSize{5.0, muMeter}));
    EXPECT_EQ(Cfg->GetOwnLabelDisplay()->GetFontName(), u("Arial"));
    // Class styles have defaults that differ from class to class, so three classes with different
    // dash styles, widths and colours are sampled; the helper gives the widths in points.
    EXPECT_EQ(Cfg->GetStreetlapClassDisplay(ccRoad2), style(dsThickDash, 1.0, 13, 255));
    EXPECT_EQ(Cfg->GetStreetlapClassDisplay(ccHighWayI), style(dsSolid, 2.0, 11, 255));
    EXPECT_EQ(Cfg->GetStreetlapClassDisplay(ccStreet3), style(dsDash, 1.0, 6, 255));
    // The rotation of lap labels and the move of own labels are not offered.
    const auto lapLabel = std::dynamic_pointer_cast<TObjTextCfg>(Cfg->GetStreetlapLabelDisplay());
    // Hidden() is asked of the concrete TObjTextCfg, so each display is cast first. A cast that
    // fails gives null, and the ASSERT below stops the test before such a pointer is used.
    const auto ownLabel = std::dynamic_pointer_cast<TObjTextCfg>(Cfg->GetOwnLabelDisplay());
    const auto crossingLabel = std::dynamic_pointer_cast<TObjTextCfg>(Cfg->GetCrossingLabelDisplay());
    ASSERT_TRUE(lapLabel && ownLabel && crossingLabel);
    EXPECT_EQ(lapLabel->Hidden(), TObjTextHidden{thHideRotation});
    EXPECT_EQ(ownLabel->Hidden(), TObjTextHidden{thHideMove});
    // The crossing label hides nothing, which shows that the two hidden sets above belong to their
    // own labels and are not common to all text displays.
    EXPECT_EQ(crossingLabel->Hidden(), TObjTextHidden{});
}

// One stored key: where it lies and how a value other than its default is
// written.
struct TKeyCase
{
    // Also becomes the last part of the generated test's name, so it must be unique within the
    // suite and hold only letters, digits or underscores.
    const char* Name;
    // The path below the layer's section, with backslashes between its levels. Empty means that
    // the key lies in the layer's section itself.
    const char* Sub;
    const char* Key;
    // Receives the store, the full section and the key in that order. Keeping the typed write in a
    // function lets one test body serve window checks, ranges, sizes and plain texts.
    std::function<void(IMapCfgStorage&, const QString&, const QString&)> Write;
};
// GoogleTest finds this by the type of its argument and prints the name when a case fails, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const TKeyCase& c, std::ostream* os) { *os << c.Name; }

TKeyCase check(const char* Name, const char* Sub, const char* Key, TWindowCheck Value)
{
    // The value is captured by copy because the function runs later, in the test body, long after
    // this helper has returned.
    return {Name, Sub, Key, [Value](IMapCfgStorage& s, const QString& S, const QString& K) {
                s.WriteMapWindowCheck(S, K, Value);
            }};
}
TKeyCase range(const char* Name, const char* Sub, const char* Key, TMapScaleRange Value)
{
    return {Name, Sub, Key, [Value](IMapCfgStorage& s, const QString& S, const QString& K) {
                s.WriteMapScaleRange(S, K, Value);
            }};
}
TKeyCase size(const char* Name, const char* Sub, const char* Key, TMapSize Value)
{
    return {Name, Sub, Key, [Value](IMapCfgStorage& s, const QString& S, const QString& K) {
                s.WriteMapSize(S, K, Value);
            }};
}
TKeyCase text(const char* Name, const char* Sub, const char* Key, const char* Value)
{
    // Here only the pointer is captured, not the characters. That holds for string literals, which
    // live as long as the program; a pointer into a temporary buffer would dangle by the time the
    // case runs.
    return {Name, Sub, Key, [Value](IMapCfgStorage& s, const QString& S, const QString& K) {
                s.WriteString(S, K, QString::fromUtf8(Value));
            }};
}

// Adds the parameter to the common fixture, so every case starts with its own new configuration
// and its own empty store.
class LayerStnCfgKey : public LayerStnCfgBase, public testing::WithParamInterface<TKeyCase>
{
};

// Two proofs per key. First the value differs from what a default configuration writes, for
// otherwise a configuration that ignored the key would pass as well. Then the value goes through a
// load and a save and must come out as the same text.
TEST_P(LayerStnCfgKey, AValueOtherThanTheDefaultIsReadAndWrittenBack)
{
    const TKeyCase& c = GetParam();
    // For example, the sub-path Streetlap\Label gives Layers\STN\Streetlap\Label, while an empty
    // one leaves Layers\STN without a trailing backslash.
    const QString sub = *c.Sub ? Section + QLatin1Char('\\') + QString::fromLatin1(c.Sub) : Section;
    const QString key = QString::fromLatin1(c.Key);
    c.Write(*Store, sub, key);
    // The value is read back as text whatever typed call wrote it, so that one comparison fits all
    // kinds of keys.
    const QString stored = Store->ReadString(sub, key, QStringLiteral("<none>"));

    const IMapCfgStoragePtr defaults = TMapCfgStorage::Create();
    // A second configuration, loaded from a store without keys, supplies the defaults; Cfg is kept
    // for the value under test.
    const TLayerStnCfgPtr fresh = TLayerConfig::Create<TLayerStnCfg>();
    fresh->LoadConfiguration(TMapCfgStorage::Create(), Section);
    fresh->SaveConfiguration(defaults, Section);
    // Shows that the configuration itself writes a key of this name in this section. A misspelt
    // Sub or Key in a case stops here instead of comparing two missing values.
    ASSERT_TRUE(defaults->KeyExists(sub, key));
    EXPECT_NE(defaults->ReadString(sub, key, QString()), stored);

    Cfg->LoadConfiguration(Store, Section);
    // Saving goes to a new store, since in Store the text written by the case would still be there
    // even if SaveConfiguration left the key out.
    const IMapCfgStoragePtr saved = TMapCfgStorage::Create();
    Cfg->SaveConfiguration(saved, Section);
    EXPECT_EQ(saved->ReadString(sub, key, QStringLiteral("<none>")), stored);
}

// The comparison is made on text, so a new case must give its value in the very spelling that
// saving produces. A compound has to be listed as "N, C, K": the form "K,N" would be understood
// but saved as "N, K", and the case would fail.
INSTANTIATE_TEST_SUITE_P(
    Keys, LayerStnCfgKey,
    testing::Values(text("RenderQuality", "", "RenderQuality", "2"), text("AutoConnect", "", "AutoConnect", "True"),
                    check("Draw", "", "Draw", {true, false, false, true}),
                    check("Ident", "", "Ident", {false, true, false, false}),
                    check("LapDraw", "Streetlap", "Draw", {true, false, true, false}),
                    check("LapIdent", "Streetlap", "Ident", {false, false, false, true}),
                    check("LapLineDraw", "Streetlap", "LineDraw", {false, true, true, true}),
                    check("LapLabelDraw", "Streetlap", "LabelDraw", None),
                    range("LapLineRange", "Streetlap", "LineScaleRange", {500, 20000}),
                    range("LapLabelRange", "Streetlap", "LabelScaleRange", {0, 2500}),
                    text("LapNoname", "Streetlap", "LabelShowNoname", "False"),
                    text("LapHighlight", "Streetlap", "StreetlapTypeHighlight", "2"),
                    text("LapCompound", "Streetlap", "LabelCompound", "N, C, K"),
                    size("LapArrowSize", "Streetlap", "ArrowSize", {1.5, muPoint}),
                    text("LapLineColor", "Streetlap\\Streetlap", "Color", "3"),
                    size("LapNNWidth", "Streetlap\\StreetlapNN", "Width", {2.0, muPixel}),
                    text("LapLabelFont", "Streetlap\\Label", "FontName", "Tahoma"),
                    check("CrossDraw", "Crossing", "Draw", {false, true, false, true}),
                    check("CrossIdent", "Crossing", "Ident", None),
                    check("CrossSymbolDraw", "Crossing", "SymbolDraw", {true, true, false, false}),
                    check("CrossLabelDraw", "Crossing", "LabelDraw", {false, false, true, false}),
                    range("CrossSymbolRange", "Crossing", "SymbolScaleRange", {100, 9000}),
                    range("CrossLabelRange", "Crossing", "LabelScaleRange", {0, 1000}),
                    text("CrossCompound", "Crossing", "LabelCompound", "N, S"),
                    text("CrossingColor", "Crossing\\Crossing", "Color", "5"),
                    text("IntermediateColor", "Crossing\\Intermediate", "Color", "6"),
                    text("CrossLabelFont", "Crossing\\Label", "FontName", "Tahoma"),
                    check("OwnDraw", "OwnLabel", "Draw", {false, true, false, false}),
                    range("OwnRange", "OwnLabel", "ScaleRange", {0, 800}),
                    text("OwnFont", "OwnLabel\\Display", "FontName", "Tahoma")),
    [](const testing::TestParamInfo<TKeyCase>& i) { return std::string(i.param.Name); });

// Each digit names a window that is on, counted from zero. "02" therefore switches on the first
// and the third window and gives true, false, true, false.
TEST_F(LayerStnCfg, WindowChecksAreReadFromTheirDigits)
{
    Store->WriteString(Section + u("\\Streetlap"), u("LineDraw"), u("02"));
    // An empty text is a value, not a missing key: it switches all windows off, whereas an absent
    // key gives the default with all windows on.
    Store->WriteString(Section + u("\\Crossing"), u("Draw"), QString());
    Cfg->LoadConfiguration(Store, Section);
    EXPECT_EQ(Cfg->Rec().StreetlapLineDraw, (TWindowCheck{true, false, true, false}));
    // The accessor takes the same zero-based window number as the digits: 2 is on and 1 is off
    // after "02".
    EXPECT_TRUE(Cfg->GetStreetlapLineDraw(2));
    EXPECT_FALSE(Cfg->GetStreetlapLineDraw(1));
    EXPECT_EQ(Cfg->Rec().CrossingDraw, None);
    // A window number outside the four reads False.
    EXPECT_FALSE(Cfg->GetStreetlapDraw(4));
}

// Letters stand for the parts of a label. From "K, n, X" the K and the small n are taken and the
// unknown X is dropped without spoiling the rest; saving puts N before K, whatever order was read.
TEST_F(LayerStnCfg, ACompoundIsReadWithoutRegardToCaseAndWrittenInItsOrder)
{
    Store->WriteString(Section + u("\\Streetlap"), u("LabelCompound"), u("K, n, X"));
    // No blank after the comma here: the separator is accepted with or without it, though saving
    // writes it with one.
    Store->WriteString(Section + u("\\Crossing"), u("LabelCompound"), u("s,n"));
    Cfg->LoadConfiguration(Store, Section);
    EXPECT_EQ(Cfg->GetStreetlapLabelCompound(), (TStreetLapCompound{scCommunicationNumber, scStreetName}));
    EXPECT_EQ(Cfg->GetCrossingLabelCompound(), (TCrossingCompound{ccShoulders, ccName}));
    const IMapCfgStoragePtr saved = TMapCfgStorage::Create();
    Cfg->SaveConfiguration(saved, Section);
    EXPECT_EQ(saved->ReadString(Section + u("\\Streetlap"), u("LabelCompound"), QString()), u("N, K"));
    EXPECT_EQ(saved->ReadString(Section + u("\\Crossing"), u("LabelCompound"), QString()), u("N, S"));
}

// Class styles and type styles lie in two sections under keys of the same pattern, the word Style
// and a number. For a class that is the number of its constant, for a type the code from the
// layer's list.
TEST_F(LayerStnCfg, StylesAreReadByClassNumberAndByTypeCode)
{
    // Each entry is a code, an equals sign and a name. The list must be set before
    // LoadConfiguration, which takes the codes from it; the gaps between 1, 5 and 7 keep a code
    // from being mistaken for a position.
    Stn().Types = {u("1=Obslužná"), u("5=Sběrná"), u("7=Průjezdná")};
    const TPileAttr five = style(dsDot, 3.0, 4, 128);
    const TPileAttr motorway = style(dsDashDot, 4.0, 2, 90);
    WriteStyle(u("\\Streetlap\\CommunicationType"), 5, five);
    WriteStyle(u("\\Streetlap\\CommunicationClass"), ccMotorWay1, motorway);
    Cfg->LoadConfiguration(Store, Section);
    ASSERT_EQ(Cfg->CommTypes().size(), 3);
    // Position 1 holds code 5, so the code comes from the entry's text and not from its place in
    // the list.
    EXPECT_EQ(Cfg->CommTypes()[1].Code, 5);
    EXPECT_EQ(Cfg->CommTypes()[1].Name, u("Sběrná"));
    EXPECT_EQ(Cfg->GetStreetLapCommTypeDisplay(5), five);
    // Code 1 is listed but has no stored style, and code 3 below is not in the list at all. Both
    // give the same default line, so a caller cannot tell the two apart by the result.
    EXPECT_EQ(Cfg->GetStreetLapCommTypeDisplay(1), style(dsSolid, 1.2, 0, 255));
    EXPECT_EQ(Cfg->GetStreetLapCommTypeDisplay(3), style(dsSolid, 1.2, 0, 255));
    EXPECT_EQ(Cfg->GetStreetlapClassDisplay(ccMotorWay1), motorway);
    // The neighbouring class has no stored style and keeps its own class default, which is not the
    // default used for types.
    EXPECT_EQ(Cfg->GetStreetlapClassDisplay(ccMotorWay2), style(dsSolid, 2.0, 9, 255));
    // Saved back under the same keys.
    const IMapCfgStoragePtr saved = TMapCfgStorage::Create();
    Cfg->SaveConfiguration(saved, Section);
    TPileAttr back;
    PileAttrServices->ReadPileAttrFromCfg(saved, Section + u("\\Streetlap\\CommunicationType"), u("Style5"), back,
                                          TPileAttr());
    EXPECT_EQ(back, five);
}

// An entry whose code cannot be read as a number is kept with its name under code 0 instead of
// being dropped, so the number of types still equals the number of list entries.
TEST_F(LayerStnCfg, ATypeCodeThatIsNoNumberBecomesZero)
{
    Stn().Types = {u("x=Neznámý"), u("4=Hlavní")};
    // Refreshes the types straight from the layer's list; no load is needed before it.
    Cfg->UpdateCommType();
    ASSERT_EQ(Cfg->CommTypes().size(), 2);
    EXPECT_EQ(Cfg->CommTypes()[0].Code, 0);
    EXPECT_EQ(Cfg->CommTypes()[0].Name, u("Neznámý"));
    EXPECT_EQ(Cfg->CommTypes()[1].Code, 4);
}

// A changed code list keeps each style with its code: registration refreshes
// the list without loading.
struct TListCase
{
    const char* Name;
    // The layer's list as it stands after the styles were loaded for the codes 1, 5 and 7.
    QStringList After;
};
void PrintTo(const TListCase& c, std::ostream* os) { *os << c.Name; }

class LayerStnCfgTypeList : public LayerStnCfgBase, public testing::WithParamInterface<TListCase>
{
};

// Loads three styles, changes the layer's list and lets registration refresh it. Styles must
// follow the codes, not the positions: in the reordered case code 7 moves from the last place to
// the first and must still show its dash-dot line of width 3.
TEST_P(LayerStnCfgTypeList, EachStyleStaysWithItsCode)
{
    Stn().Types = {u("1=A"), u("5=B"), u("7=C")};
    const QHash<int, TPileAttr> styles = {{1, style(dsDash, 1.0, 1, 10)},
                                          {5, style(dsDot, 2.0, 2, 20)},
                                          {7, style(dsDashDot, 3.0, 3, 30)}};
    // The order in which a QHash is walked is not fixed, which does no harm here because each
    // style is written under its own key.
    for (auto it = styles.begin(); it != styles.end(); ++it)
        WriteStyle(u("\\Streetlap\\CommunicationType"), it.key(), it.value());
    Cfg->LoadConfiguration(Store, Section);

    // Changes the double only; the configuration keeps its earlier types until the registration
    // below.
    Stn().Types = GetParam().After;
    const auto registry = std::make_shared<TCfgRegRecorder>();
    Cfg->RegisterConfiguration(registry, Section, u("Uliční síť"));
    ASSERT_EQ(Cfg->CommTypes().size(), GetParam().After.size());
    for (const TStreetLapCommTypeRec& t : Cfg->CommTypes()) {
        // A code that was not among the three loaded ones, such as 9 in the last case, is expected
        // to get the default type style.
        const TPileAttr expected = styles.value(t.Code, style(dsSolid, 1.2, 0, 255));
        EXPECT_EQ(t.Display, expected) << t.Code;
        EXPECT_EQ(Cfg->GetStreetLapCommTypeDisplay(t.Code), expected) << t.Code;
    }
    // Holds for the first and the last case. Once code 1 has left the list, asking for it gives
    // the default, not the dashed style that was loaded for it.
    if (!GetParam().After.contains(u("1=A"))) {
        EXPECT_EQ(Cfg->GetStreetLapCommTypeDisplay(1), style(dsSolid, 1.2, 0, 255));
    }
}

// Removing the first entry moves code 5 from position 1 to 0, so styles tied to positions would
// give it the style of code 1. The last case combines a removal, a move and a code without a
// style.
INSTANTIATE_TEST_SUITE_P(Lists, LayerStnCfgTypeList,
                         testing::Values(TListCase{"FirstRemoved", {u("5=B"), u("7=C")}},
                                         TListCase{"Reordered", {u("7=C"), u("1=A"), u("5=B")}},
                                         TListCase{"NewCode", {u("9=D"), u("5=B")}}),
                         [](const testing::TestParamInfo<TListCase>& i) { return std::string(i.param.Name); });

// ---- the XML form ----

QStringList childNames(const IXmlNodePtr& Node)
{
    // Keeps document order and repeated names, so comparing the result with a list checks order,
    // count and spelling at once.
    QStringList names;
    for (int i = 0; i < Node->ChildCount(); ++i)
        names << Node->GetChildNodes(i)->Name();
    return names;
}

TEST_F(LayerStnCfg, TheXmlFormListsTheValuesInItsOrder)
{
    // Two types are needed for the type element to appear in the list of children at all.
    Stn().Types = {u("2=Obslužná"), u("8=Sběrná")};
    Cfg->LoadConfiguration(Store, Section);
    const IXmlDocumentPtr doc = Cfg->SaveConfigToXMLDoc();
    ASSERT_TRUE(doc && doc->DocumentElement());
    const IXmlNodePtr root = doc->DocumentElement();
    EXPECT_EQ(root->Name(), u("stn-config"));
    // The whole list is compared, so a new, missing or moved element fails here. The order is not
    // strictly by group: OwnLabel-Draw stands among the Crossing elements, apart from the other
    // two of its group.
    EXPECT_EQ(childNames(root),
              QStringList({u("RenderQuality"), u("AutoConnect"), u("Draw"), u("Ident"), u("Streetlap-Draw"),
                           u("Streetlap-Ident"), u("Streetlap-LineDraw"), u("Streetlap-LabelDraw"),
                           u("Streetlap-LineScaleRange"), u("Streetlap-LabelScaleRange"),
                           u("Streetlap-LabelShowNoname"), u("Streetlap-StreetlapTypeHighlight"),
                           u("Streetlap-LabelCompound"), u("Streetlap-ArrowSize"), u("Streetlap-Streetlap"),
                           u("Streetlap-StreetlapNN"), u("Streetlap-Label"), u("Streetlap-CommunicationClass"),
                           u("Streetlap-CommunicationType"), u("Crossing-Draw"), u("Crossing-Ident"),
                           u("Crossing-SymbolDraw"), u("Crossing-LabelDraw"), u("OwnLabel-Draw"),
                           u("Crossing-SymbolScaleRange"), u("Crossing-LabelScaleRange"),
                           u("Crossing-LabelCompound"), u("Crossing-Crossing"), u("Crossing-Intermediate"),
                           u("Crossing-Label"), u("OwnLabel-ScaleRange"), u("OwnLabel-Display")}));
    EXPECT_EQ(root->ReadStr(u("Draw"), 0, QString()), u("0123"));
    // The fallback "x" tells an empty element from a missing one: with no window on, the element
    // is still written, with an empty text.
    EXPECT_EQ(root->ReadStr(u("OwnLabel-Draw"), 0, u("x")), QString());
    // The expected text comes from the program's own conversion, so this fixes the value and its
    // place but not how a range is spelt; the same goes for the arrow size below.
    EXPECT_EQ(root->ReadStr(u("Streetlap-LineScaleRange"), 0, QString()), ScaleRangeToStr({0, 25000}));
    EXPECT_EQ(root->ReadStr(u("Streetlap-ArrowSize"), 0, QString()), TMapCfgStorage::MapSizeToStr({3.0, muDynamic}));
    EXPECT_EQ(root->ReadStr(u("Crossing-LabelCompound"), 0, QString()), u("C"));
    EXPECT_EQ(childNames(root->Find(u("Streetlap-Streetlap"))),
              QStringList({u("DashStyle"), u("Width"), u("Color"), u("Opacity")}));
    EXPECT_EQ(root->Find(u("Streetlap-Streetlap"))->ReadInteger(u("Color"), 0, -1), 9);
    // No Rotation element appears here, the property this label's display hides, while
    // Crossing-Intermediate below does have one.
    EXPECT_EQ(childNames(root->Find(u("Streetlap-Label"))),
              QStringList({u("FontName"), u("Height"), u("FontStyles"), u("JustificationHorz"),
                           u("JustificationVert"), u("Color"), u("Opacity")}));
    EXPECT_EQ(childNames(root->Find(u("Crossing-Intermediate"))),
              QStringList({u("Color"), u("Opacity"), u("Rotation"), u("Height")}));
    EXPECT_EQ(root->Find(u("Crossing-Intermediate"))->ReadFloat(u("Height"), 0, 0), 2.5);

    const IXmlNodePtr classes = root->Find(u("Streetlap-CommunicationClass"));
    // One class fewer than the table holds: child i carries the code at index i + 1, so the entry
    // at index 0 is left out.
    ASSERT_EQ(classes->ChildCount(), RoadClassCount - 1);
    for (int i = 0; i < classes->ChildCount(); ++i) {
        EXPECT_EQ(classes->GetChildNodes(i)->Name(), u("Class"));
        EXPECT_EQ(classes->GetChildNodes(i)->ReadAttribute(u("Sign"), QVariant()).toString(),
                  RoadClassCodes[size_t(i + 1)]);
        // Guards the offset above: if the table were reordered so that Uwn no longer stood at
        // index 0, the codes would still match but this check would fail.
        EXPECT_NE(classes->GetChildNodes(i)->ReadAttribute(u("Sign"), QVariant()).toString(), u("Uwn"));
    }
    const IXmlNodePtr types = root->Find(u("Streetlap-CommunicationType"));
    ASSERT_EQ(types->ChildCount(), 2);
    // Type elements follow the layer's list, so the second child belongs to its second entry, code
    // 8.
    EXPECT_EQ(types->GetChildNodes(1)->ReadAttribute(u("Code"), QVariant()).toString(), u("8"));
    EXPECT_EQ(childNames(types->GetChildNodes(1)), QStringList({u("DashStyle"), u("Width"), u("Color"), u("Opacity")}));
}

// The double starts with an empty type list. The element is then left out entirely rather than
// written without children, so a reader of the form must allow for its absence; the class element
// does not depend on the list.
TEST_F(LayerStnCfg, WithoutTypesTheXmlFormHasNoTypeElement)
{
    Cfg->LoadConfiguration(Store, Section);
    const IXmlNodePtr root = Cfg->SaveConfigToXMLDoc()->DocumentElement();
    EXPECT_EQ(root->Find(u("Streetlap-CommunicationType")), nullptr);
    EXPECT_NE(root->Find(u("Streetlap-CommunicationClass")), nullptr);
}

TEST_F(LayerStnCfg, AClassColourIsItsOpacityOverThePaletteEntry)
{
    // Twelve grey entries, indexes 0 to 11, each with a full upper byte. This makes 9 a valid
    // palette index and 40 one beyond the end.
    for (int i = 0; i < 12; ++i)
        Stn().Palette.append({0xFF000000u | uint32_t(0x101010 * i), QString()});
    // Three different colour bytes instead of a grey, so that a swap of components would show in
    // the result.
    Stn().Palette[9].Color = 0xFF123456u;
    WriteStyle(u("\\Streetlap\\CommunicationClass"), ccMotorWay1, style(dsSolid, 2.0, 9, 200));
    WriteStyle(u("\\Streetlap\\CommunicationClass"), ccMotorWay2, style(dsSolid, 2.0, 40, 255));
    Cfg->LoadConfiguration(Store, Section);
    const IXmlNodePtr classes = Cfg->SaveConfigToXMLDoc()->DocumentElement()->Find(u("Streetlap-CommunicationClass"));
    // Children start at ccHighWayI.
    const IXmlNodePtr motorway1 = classes->GetChildNodes(ccMotorWay1 - 1);
    EXPECT_EQ(motorway1->ReadAttribute(u("Sign"), QVariant()).toString(), u("I"));
    // The upper byte of the palette entry is replaced by the opacity: 0xFF123456 with opacity 200,
    // which is 0xC8, gives 0xC8123456. That is more than a signed 32-bit number can hold, hence
    // the 64-bit arithmetic.
    EXPECT_EQ(motorway1->ReadInteger(u("Color"), 0, -1), qint64(200) * (1 << 24) + 0x123456);
    EXPECT_EQ(motorway1->ReadInteger(u("Opacity"), 0, -1), 200);
    const IXmlNodePtr motorway2 = classes->GetChildNodes(ccMotorWay2 - 1);
    // For an index outside the palette the Color element is still there but empty. Its presence is
    // checked first so that the empty text cannot be taken for a missing element.
    ASSERT_NE(motorway2->Find(u("Color")), nullptr);
    EXPECT_EQ(motorway2->ReadStr(u("Color"), 0, u("x")), QString());
}

TEST_F(LayerStnCfg, TheCrossingSymbolSizeIsTheHeightOfItsTypesDisplay)
{
    // The display handed out is the configuration's own object, so setting its height changes what
    // GetCrossingSymbolSize reports without any load. The two heights differ in number and unit,
    // so mixed-up types would be noticed.
    Cfg->GetCrossingDisplay(ctCrossing)->SetHeight(TMapSize{3.5, muPoint});
    Cfg->GetCrossingDisplay(ctIntermediate)->SetHeight(TMapSize{1.25, muMeter});
    // The graphic-file layer finds the sizes by a cast of the layer's configuration.
    const ILayerConfigPtr layerCfg = Cfg;
    const auto symbols = std::dynamic_pointer_cast<IStnCrossingSymbolCfg>(layerCfg);
    ASSERT_TRUE(symbols);
    // One variable serves all the calls, so the last check can show that the refused calls left
    // the value of the last successful one in place.
    TMapSize size;
    ASSERT_TRUE(symbols->GetCrossingSymbolSize(ctCrossing, size));
    EXPECT_EQ(size, (TMapSize{3.5, muPoint}));
    ASSERT_TRUE(symbols->GetCrossingSymbolSize(ctIntermediate, size));
    EXPECT_EQ(size, (TMapSize{1.25, muMeter}));
    // An end point (2) and a negative type have no display: the size stays.
    EXPECT_FALSE(symbols->GetCrossingSymbolSize(2, size));
    EXPECT_FALSE(symbols->GetCrossingSymbolSize(-1, size));
    EXPECT_EQ(size, (TMapSize{1.25, muMeter}));
}

// Combines what GetDrawCfg takes from its caller, the table, with what it reads from the
// configuration, the arrow size, and with the fixed label and arrow settings it sets itself.
TEST_F(LayerStnCfg, TheDrawConfigurationLabelsAndArrowsTheLaps)
{
    Store->WriteMapSize(Section + u("\\Streetlap"), u("ArrowSize"), {4.5, muPoint});
    Cfg->LoadConfiguration(Store, Section);
    TGrfDrawCfg draw;
    // A value other than zero beforehand, so the check for 0 below proves that GetDrawCfg resets
    // the zoom and does not merely leave it alone.
    draw.Obj.LineZoom = 7;
    const TIdaFullName table = MakeIdaFullName(u("StnDb"), u("Spojnice"), QString());
    Cfg->GetDrawCfg(u("jiné"), table, draw);
    EXPECT_EQ(draw.Table, table);
    EXPECT_EQ(draw.Obj.LineZoom, 0);
    EXPECT_EQ(draw.Obj.LabelDisplayMode, ldmObject);
    EXPECT_EQ(draw.Obj.LineLabel, llMappedSize);
    EXPECT_EQ(draw.Obj.LineLabelStep, 1000.0);
    EXPECT_EQ(draw.Obj.LineDirectionArrowStep, 100.0);
    // The stored size, not the default of 3.0 in dynamic units, so the arrow follows the loaded
    // configuration.
    EXPECT_EQ(draw.Obj.LineDirectionArrowSize, (TMapSize{4.5, muPoint}));
}

} // namespace

} // namespace layerstncfgtest
