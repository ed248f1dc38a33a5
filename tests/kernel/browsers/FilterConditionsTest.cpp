// The filter model: the catalogue of conditions, value entry, filter text,
// description, stored filter and FilterPrecompile, and the texts applied to
// a real engine table.
#include "BrowserFakes.h"
#include "CodeBookFixture.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/browsers/FilterConditions.h"
#include "kernel/display/MapProjection.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "platform/engine/SqlLiterals.h"

#include <QTimeZone>

#include <set>

namespace filterconditionstest {

namespace {

// Takes the caption before the mode, the reverse of TidaField::Make, so a plain data field can
// leave out fmData. The second argument of Make stays empty. Without a caption the filter tree
// shows the field's name.
TidaField Field(const QString& Name, TidaFieldType Type, int Size = 0, const QString& Caption = QString(),
                TidaFieldMode Mode = fmData)
{
    return TidaField::Make(Name, QString(), Type, Size, Mode, Caption);
}

// Sets just the name, data type, parameters, visibility and table prefix; the other members keep
// what TWizardField gives them on construction. A prefix such as N comes back in the filter text
// as N."Datum".
TWizardField Wizard(const QString& Name, TWizardDataType Type = wtUnchanged, const QString& Params = QString(),
                    TWizardVisible Visible = wvShow, const QString& Prefix = QString())
{
    TWizardField w;
    w.Name = Name;
    w.DataType = Type;
    w.Params = Params;
    w.Visible = Visible;
    w.TablePrefix = Prefix;
    return w;
}

// Joins the keys of the direct children in tree order and doesn't go down into grandchildren. A
// grouping node has an empty key and leaves an empty piece, so NullDate, a group and Code2 give
// "NullDate,,Code2".
QString Keys(const TFilterNode& Node)
{
    QStringList keys;
    for (const TFilterNode& c : Node.Children)
        keys << c.Data.Key;
    return keys.join(u',');
}

// ------------------------------------------------------------------ catalogue

struct CatalogueCase
{
    const char* Name;
    TidaFieldType FieldType;
    TWizardDataType WizardType;
    const char* Params;
    // The expected keys in catalogue order, joined by commas. An empty string means that the
    // field's node is there but has no conditions.
    const char* Keys;
    // key=predicate|text of one condition, "" for none to check.
    const char* Sample;
};
// GoogleTest finds PrintTo by argument-dependent lookup and prints the case's name with it.
// Without it a failed case would be shown as the raw bytes of the struct.
void PrintTo(const CatalogueCase& c, std::ostream* os) { *os << c.Name; }

class FilterCatalogue : public testing::TestWithParam<CatalogueCase>
{
};

TEST_P(FilterCatalogue, ConditionsOfTheField)
{
    const CatalogueCase& c = GetParam();
    TFilterTree tree;
    // The text types get a length of 20 and the others 0. The caption "Pole" differs from the name
    // "F", so the checks below can tell the shown text from the field name.
    tree.Build({Field("F", c.FieldType, (c.FieldType == idaAnsiString || c.FieldType == idaUniString || c.FieldType == idaAnsiChar) ? 20 : 0, "Pole")},
               {Wizard("F", c.WizardType, QString::fromUtf8(c.Params))});
    // This must be an ASSERT, because the next line takes the first node. A field whose type
    // offers no conditions still has its node here, so the count is 1 for those cases as well.
    ASSERT_EQ(tree.Nodes().size(), 1u);
    const TFilterNode& f = tree.Nodes()[0];
    EXPECT_EQ(f.Data.Kind, 0);
    EXPECT_EQ(f.Data.Text, "Pole");
    EXPECT_EQ(Keys(f), QString::fromUtf8(c.Keys));
    const QString sample = QString::fromUtf8(c.Sample);
    if (sample.isEmpty())
        return;
    // The key is what stands before the first "=". The rest is taken from section 1 to the end, so
    // later equal signs survive: "MoreEqual=%FDS%>=%VDS%|>= %VDS%" gives the key MoreEqual and
    // "%FDS%>=%VDS%|>= %VDS%".
    const QString key = sample.section(u'=', 0, 0);
    const TFilterNode* n = tree.FindCondition("F", key);
    ASSERT_TRUE(n) << key.toStdString();
    EXPECT_EQ(n->Data.Kind, 1);
    EXPECT_EQ(n->Data.FieldName, "F");
    EXPECT_EQ(n->Data.FieldIndex, 0);
    // Compares the predicate and the shown text in one go, joined with the same "|" that the
    // sample uses, so one failure message shows both.
    EXPECT_EQ(n->Data.Filter + u'|' + n->Data.Text, sample.section(u'=', 1));
}

// In a predicate %FDS% gives way to the field and %VDS% to the value when the text is built. Set
// members test one bit by division: bit 62 divides by 4611686018427387904, which is 2 to the 62nd,
// and checks that the quotient is odd. Bit 63 and the non-numeric x get no condition in a set,
// while a list of items keeps x as a quoted literal even on a number field.
const CatalogueCase CatalogueCases[] = {
    {"Boolean", idaBoolean, wtUnchanged, "", "True,False", "False=not(%FDS%)|Ne"},
    {"Int32", idaInt32, wtUnchanged, "", "Equal,Different,More,MoreEqual,Less,LessEqual", "MoreEqual=%FDS%>=%VDS%|>= %VDS%"},
    {"Double", idaDouble, wtUnchanged, "", "Equal,Different,More,MoreEqual,Less,LessEqual", "Different=%FDS%<>%VDS%|<> %VDS%"},
    {"Date", idaDate, wtUnchanged, "", "NullDate,AfterDate,BeforeDate,AfterCurrentDate,BeforeCurrentDate",
     "BeforeDate=%FDS%<=%VDS%|do%VDS%"},
    {"Time", idaTime, wtUnchanged, "", "NullTime,AfterTime,BeforeTime,AfterCurrentTime,BeforeCurrentTime",
     "AfterCurrentTime=%FDS%>=%VDS%|od teď%VDS%"},
    {"DateTime", idaDateTime, wtUnchanged, "",
     "NullDateTime,AfterDateTime,BeforeDateTime,AfterCurrentDateTime,BeforeCurrentDateTime,AfterCurrentDay,"
     "BeforeCurrentDay,AfterCurrentWorkDay,BeforeCurrentWorkDay",
     "BeforeCurrentWorkDay=%FDS%<=CurrentWorkDay(%VDS%)|do dneška (prac dny)"},
    {"RecordTime", idaDateTime, wtCreationTime, "",
     "NullDateTime,AfterDateTime,BeforeDateTime,AfterCurrentDateTime,BeforeCurrentDateTime,AfterCurrentDay,"
     "BeforeCurrentDay,AfterCurrentWorkDay,BeforeCurrentWorkDay",
     "BeforeCurrentWorkDay=%FDS%<=CurrentWorkDayNight(%VDS%)|do dneška (prac. dny)"},
    {"RecordTimeDayNight", idaDateTime, wtUpdateTime, "",
     "NullDateTime,AfterDateTime,BeforeDateTime,AfterCurrentDateTime,BeforeCurrentDateTime,AfterCurrentDay,"
     "BeforeCurrentDay,AfterCurrentWorkDay,BeforeCurrentWorkDay",
     "BeforeCurrentDay=%FDS%<=CurrentDayNight(%VDS%)|do dneška"},
    {"Blob", idaBlob, wtUnchanged, "", "Exist,NonExist", "NonExist=%FDS% is null|neexistuje"},
    {"Char", idaAnsiChar, wtUnchanged, "", "Equal", "Equal=%FDS%='%VDS%'|= %VDS%"},
    {"String", idaUniString, wtUnchanged, "", "Equal,Different,Start,NonStart,Contain,NotContain",
     "NotContain=not(%FDS% like '%%VDS%%' ignore case)|neobsahuje %VDS%"},
    {"Memo", idaAnsiText, wtUnchanged, "", "Exist,NonExist,Contain,NonContain",
     "NonContain=not(%FDS% like '%%VDS%%' ignore case)|neobsahuje %VDS%"},
    {"ByteArrayHasNone", idaByteArray, wtUnchanged, "", "", ""},
    {"AutoIncHasNone", idaAutoInc, wtUnchanged, "", "", ""},
    {"TemplateMode", idaByte, wtTemplateMode, "",
     "Filter,BrowserSetup,report_file,Analyse,AutoCreate,BrowserReport,ViewManager,preset-create,db-mask,"
     "pine-report,app-template,sql-query,CustomToolbars,TfrxReport,ShortCuts",
     "sql-query=%FDS%=11|SQL dotaz"},
    {"ItemsOnText", idaAnsiString, wtItems, "A=Auto,\"O'B=Jiné\"", "NameA,NameO'B", "NameO'B=%FDS%='O''B'|Jiné"},
    {"ItemsOnNumbers", idaInt32, wtItems, "1=Jedna,x=Nic", "Name1,Namex", "Namex=%FDS%='x'|Nic"},
    {"ItemsNumberLiteral", idaInt32, wtItems, "1=Jedna,x=Nic", "Name1,Namex", "Name1=%FDS%=1|Jedna"},
    {"Set", idaInt64, wtSet, "0=Nula,62=Nejvyšší,63=Mimo,x=Nic", "Name0,Name62",
     "Name62=mod(%FDS%/4611686018427387904 , 2) = 1|Nejvyšší"},
    {"PickedSet", idaInt32, wtStreet, "", "equal", "equal=%FDS% in (%VDS%)|= %VDS%"},
    {"StreetName", idaAnsiString, wtStreetName, "", "Equal,Different,Start,NonStart,Contain,NotContain", ""},
    {"Crossing", idaInt32, wtCrossing1, "", "Equal,Different", ""},
    {"GrfKind", idaByte, wtGrfKind, "", "Kind1,Kind2,Kind3,Kind4,Kind5,Kind6,Kind7,Kind8,Kind9", "Kind9=%FDS%=9|Oblouk"},
    {"GrfNumber", idaInt32, wtGrfNumber, "", "Equal,Different,More,MoreEqual,Less,LessEqual", ""},
    {"Currency", idaDouble, wtCurrency, "", "Equal,Different,More,MoreEqual,Less,LessEqual", ""},
    {"TrafficDirection", idaByte, wtTrafficDirection, "", "TD0,TD1,TD2", "TD2=%FDS%=2|směr zpět"},
    {"CommunicationClass", idaByte, wtStnCommunicationClass, "",
     "CCUwn,CCDI,CCDII,CCI,CCII,CCIII,CCMK1,CCMK2,CCMK3,CCMK4,CCUC1,CCUC2,CCUC3,CCRMK",
     "CCUC2=%FDS%=11|Účelová kom. bez veřejného provozu"},
    {"FunctionalClass", idaByte, wtStnFunctionalClass, "", "FC0,FC1,FC2,FC3,FC4,FC5,FC6", "FC6=%FDS%=6|D2"},
    {"RoadClass", idaByte, wtRdnRoadClass, "", "RCUwn,RCD,RCR,RCI,RCII,RCIII", "RCIII=%FDS%=5| Silnice III. třídy"},
    {"JunctionCharacter", idaByte, wtRdnJunctionCharacter, "",
     "JCH0,JCHU,JCHR,JCHM,JCHN,JCH1,JCH2,JCH3,JCH4,JCH5,JCH6,JCH7,JCH8,JCH9,JCHH", "JCHH=%FDS%=14|Hranice okresu"},
    {"Company", idaInt32, wtCompany, "", "undefined,equal", "undefined=%FDS%=%VDS%|= nezadáno"},
    {"DocumentsHaveNone", idaInt32, wtDocuments, "", "", ""},
    {"SelectHasNone", idaBoolean, wtSelect, "", "", ""},
    {"StreetNetTypeWithoutLayer", idaInt32, wtStnStreetNetType, "", "", ""},
    {"ProviderWithoutLayer", idaInt32, wtStnProvider, "", "", ""},
    {"CodeBookWithoutManager", idaInt32, wtCodeBook, "Kraje", "", ""},
    {"CodeTextWithoutManager", idaAnsiString, wtCodeText, "Kraje", "NullDate", "NullDate=%FDS% is Null|= nezadáno"},
};
// The case's name becomes part of the test's name, so it must be unique within the table and hold
// nothing but ASCII letters and digits; GoogleTest rejects others.
INSTANTIATE_TEST_SUITE_P(Cases, FilterCatalogue, testing::ValuesIn(CatalogueCases),
                         [](const testing::TestParamInfo<CatalogueCase>& i) { return std::string(i.param.Name); });

TEST(FilterCatalogueLayers, LayerKindsWithTheirSignsAndCaptions)
{
    TFilterTree tree;
    tree.Build({Field("L", idaByte)}, {Wizard("L", wtLayerType)});
    ASSERT_EQ(tree.Nodes().size(), 1u);
    const TFilterNode& f = tree.Nodes()[0];
    // Guards the fixed indexes below, the highest of which is 24. A layer kind's place in the list
    // is also the number in its predicate, as index 6 with "%FDS%=6" shows.
    ASSERT_EQ(f.Children.size(), 25u);
    EXPECT_EQ(f.Children[0].Data.Key, "XXX");
    EXPECT_EQ(f.Children[0].Data.Text, "Neznámá vrstva");
    EXPECT_EQ(f.Children[6].Data.Key, "GRF");
    EXPECT_EQ(f.Children[6].Data.Filter, "%FDS%=6");
    EXPECT_EQ(f.Children[24].Data.Key, "SAP");
    EXPECT_EQ(f.Children[24].Data.Text, "Sdílené aplikace");
    // The field's caption is empty: its name is shown.
    EXPECT_EQ(f.Data.Text, "L");
}

TEST(FilterCatalogueLayers, ObjectBoundsGroupAndRemovedRectangleFields)
{
    TFilterTree tree;
    // Four rectangle fields go in and a single group comes out. The table fields are called Y1 and
    // the wizard fields RectY1, so equal names can't be what pairs them here; both lists run in
    // the same order. The predicates below use the RectY1 form.
    tree.Build({Field("Y1", idaWord32, 0, "Y1"), Field("X1", idaWord32, 0, "X1"), Field("Y2", idaWord32, 0, "Y2"),
                Field("X2", idaWord32, 0, "X2")},
               {Wizard("RectY1", wtRectY1), Wizard("RectX1", wtRectX1), Wizard("RectY2", wtRectY2),
                Wizard("RectX2", wtRectX2)});
    ASSERT_EQ(tree.Nodes().size(), 1u);
    const TFilterNode& f = tree.Nodes()[0];
    EXPECT_EQ(f.Data.Text, "Meze objektu");
    EXPECT_EQ(Keys(f), "InsideActiveWindow,TrenchActiveWindow,InsideWorkingRect,OutsideWorkingRect");
    EXPECT_EQ(f.Children[0].Data.Filter, "(RectY1>ActiveRectY1)and(RectX1>ActiveRectX1)and(RectY2<ActiveRectY2)and("
                                         "RectX2<ActiveRectX2)");
    // The outside test joins its four comparisons with "or", so an object that sticks out on one
    // side is already outside. Both tests are strict: an object that touches the working
    // rectangle's edge from within is in neither group, since its bound is neither greater nor
    // less than the edge.
    EXPECT_EQ(f.Children[3].Data.Filter, "((RectY1<WorkingRectY1)or(RectX1<WorkingRectX1)or(RectY2>WorkingRectY2)or("
                                         "RectX2>WorkingRectX2))");
    // The overlap test: two ranges meet when each begins before the other ends. An object from 5
    // to 15 meets a window from 10 to 20, because 5 < 20 and 15 > 10. It must hold on both axes,
    // hence four comparisons joined by "and".
    EXPECT_EQ(f.Children[1].Data.Filter, "(RectY1<ActiveRectY2)and(RectX1<ActiveRectX2)and(RectY2>ActiveRectY1)and("
                                         "RectX2>ActiveRectX1)");
    EXPECT_EQ(f.Children[2].Data.Filter, "(RectY1>WorkingRectY1)and(RectX1>WorkingRectX1)and(RectY2<WorkingRectY2)and("
                                         "RectX2<WorkingRectX2)");
    EXPECT_EQ(f.Children[3].Data.Text, QString::fromUtf8("vně pracovního výřezu"));
    EXPECT_EQ(f.Children[1].Data.Text, "zasahují do aktivního okna");
}

TEST(FilterCatalogueLayers, FieldsSortByLeadingNumberThenCzechText)
{
    TFilterTree tree;
    // The captions go in unsorted and in mixed case. G is hidden with wvNever and H is a
    // calculated field, and neither may reach the tree.
    tree.Build({Field("A", idaInt32, 0, "10 Datum"), Field("B", idaInt32, 0, "Čas"), Field("C", idaInt32, 0, "2 Kód"),
                Field("D", idaInt32, 0, "cesta"), Field("E", idaInt32, 0, "Hlava"), Field("F", idaInt32, 0, "Chata"),
                Field("G", idaInt32, 0, "Skryté"), Field("H", idaInt32, 0, "Počítané", fmCalculated)},
               {Wizard("A"), Wizard("B"), Wizard("C"), Wizard("D"), Wizard("E"), Wizard("F"),
                Wizard("G", wtUnchanged, QString(), wvNever), Wizard("H")});
    QStringList texts;
    for (const TFilterNode& n : tree.Nodes())
        texts << n.Data.Text;
    // Captions without a number come first. Numbered ones follow by value, so 2 stands before 10
    // although "1" sorts before "2" as text. Among words, Czech order puts Č after C and Ch after
    // H, and case doesn't count.
    EXPECT_EQ(texts, (QStringList{"cesta", "Čas", "Hlava", "Chata", "2 Kód", "10 Datum"}));
}

// The application's specif-code mode and special filters.
class TSpecialApp : public TFakeApp
{
public:
    // The test changes this between builds; the conditions offered for a wtGrfSpecif field follow
    // from it.
    int Mode = 0;
    int GrfSpecifMode() override { return Mode; }
    QList<TSpecialFilter> RegisterSpecialFiltres(const QString& FieldName) override
    {
        // Puts the field name into the caption, so the test can see that the tree passes on the
        // name of the field it is building. The four strings arrive as key, text, wide text and
        // predicate.
        return {{"S1", "Zvláštní " + FieldName, "Zvláštní široký", "%FDS%>100"}};
    }
    QString GrfSpecifAsText(int64_t Specif) override { return QStringLiteral("Značka %1").arg(Specif); }
};

// Supplies its lists as "number=caption" items. Entry 63 of the street net types is there to be
// dropped, because that list is shown on a field whose values are sets of bits.
class TStnLayer : public ILayerStn
{
public:
    QStringList ProviderList() override { return {"7=Sedm"}; }
    QStringList StreetNetTypeList() override { return {"3=Tři", "63=Mimo"}; }
};

class TFilterLayers : public TFakeLayers
{
public:
    std::shared_ptr<TSpecialApp> App = std::make_shared<TSpecialApp>();
    std::shared_ptr<ILayerComm> Stn = std::make_shared<TStnLayer>();
    // The cast is unchecked, so it relies on the base class having put a TFakeGrf into Grf. App is
    // initialised before the constructor's body runs and can be handed over here.
    TFilterLayers() { std::static_pointer_cast<TFakeGrf>(Grf)->App = App; }
    // Answers for ltStn alone. Other layer types get null, which the tree has to cope with.
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Type) override { return Type == ltStn ? Stn : nullptr; }
};

TEST(FilterCatalogueLayers, SpecifModesSpecialFiltersAndLayerLists)
{
    auto map = TMapInterface::Create();
    auto layers = std::make_shared<TFilterLayers>();
    map->SetLayers(layers);
    Map = map;
    const TidaFields fields{Field("Specif", idaInt32), Field("Zvl", idaInt32), Field("Prov", idaInt32),
                            Field("Net", idaInt64)};
    const TWizardFields wizards{Wizard("Specif", wtGrfSpecif), Wizard("Zvl", wtSpecial), Wizard("Prov", wtStnProvider),
                                Wizard("Net", wtStnStreetNetType)};
    // A new tree is built for each mode because the conditions are chosen during Build. Mode 0
    // gives no node for the field at all, mode 1 the six numeric comparisons, and mode 2 one Equal
    // whose text comes from the application's name for the code.
    for (int mode : {0, 1, 2}) {
        layers->App->Mode = mode;
        TFilterTree tree;
        tree.Build(fields, wizards);
        const TFilterNode* specif = tree.FindField("Specif");
        if (mode == 0) {
            EXPECT_FALSE(specif);
            continue;
        }
        ASSERT_TRUE(specif);
        EXPECT_EQ(Keys(*specif), mode == 1 ? "Equal,Different,More,MoreEqual,Less,LessEqual" : "Equal");
        if (mode == 2) {
            TFilterNode* equal = tree.FindCondition("Specif", "Equal");
            tree.EnterSpecif(*equal, 12);
            EXPECT_EQ(equal->Data.Value, "12");
            EXPECT_EQ(equal->Data.Text, "= Značka 12");
        }
    }
    // The mode is still 2 from the loop's last pass. The checks from here on concern the other
    // three fields, which don't depend on it.
    TFilterTree tree;
    tree.Build(fields, wizards);
    const TFilterNode* special = tree.FindCondition("Zvl", "S1");
    ASSERT_TRUE(special);
    EXPECT_EQ(special->Data.Text, "Zvláštní Zvl");
    EXPECT_EQ(special->Data.WideText, "Zvláštní široký");
    EXPECT_EQ(special->Data.Filter, "%FDS%>100");
    EXPECT_EQ(Keys(*tree.FindField("Prov")), "Name7");
    EXPECT_EQ(tree.FindCondition("Prov", "Name7")->Data.Filter, "%FDS%=7");
    // Bit 63 has no place in a 64-bit number: no condition.
    EXPECT_EQ(Keys(*tree.FindField("Net")), "Name3");
    // Member 3 is bit 3, so the divisor is 8. A stored 9 passes, as 9/8 is 1 and odd; a stored 16
    // doesn't, as 16/8 is 2.
    EXPECT_EQ(tree.FindCondition("Net", "Name3")->Data.Filter, "mod(%FDS%/8 , 2) = 1");
    // Map is a global, so it is cleared again to keep this test's layers from reaching the tests
    // that run after it.
    Map.reset();
}

TEST_F(CodeBookMgr, FilterConditionsOfACodeBookWithSubCodes)
{
    // The second number of a row is the parent code: 11 and 12 hang under 1, while 2 stands at the
    // root without sub-codes. That gives one grouping node and one plain condition at the top
    // level.
    Put(Book, {{1, 0, 0, "Čechy"}, {11, 1, 0, "Praha"}, {12, 1, 1, "Kladno"}, {2, 0, 1, "Morava"}});
    TFilterTree tree;
    tree.Build({Field("Kraj", idaInt64), Field("Kraje", idaInt64), Field("Text", idaAnsiString, 60)},
               {Wizard("Kraj", wtCodeBook, Book), Wizard("Kraje", wtCodeSet, Book), Wizard("Text", wtCodeText, Book)},
               QString(), Mgr.get());
    const TFilterNode* kraj = tree.FindField("Kraj");
    ASSERT_TRUE(kraj);
    ASSERT_EQ(kraj->Children.size(), 2u);
    const TFilterNode& cechy = kraj->Children[0];
    // A code with sub-codes turns into a group without a key and can't be picked as a condition
    // itself. The sub-codes below it carry the parent's text in their wide text, which keeps them
    // apart when shown alone.
    EXPECT_TRUE(cechy.Data.Key.isEmpty());
    EXPECT_EQ(cechy.Data.Text, "Čechy");
    EXPECT_EQ(Keys(cechy), "Code11,Code12");
    EXPECT_EQ(cechy.Children[1].Data.WideText, "Čechy - Kladno");
    EXPECT_EQ(cechy.Children[1].Data.Filter, "%FDS%=12");
    EXPECT_EQ(kraj->Children[1].Data.Key, "Code2");
    // In a set field code 12 is bit 12, hence the divisor 4096.
    EXPECT_EQ(tree.FindCondition("Kraje", "Code12")->Data.Filter, "mod(%FDS%/4096 , 2) = 1");
    EXPECT_EQ(Keys(*tree.FindField("Text")), "NullDate,,Code2");
    // A text column holds its codes framed by semicolons. The pattern includes them on both sides,
    // so looking for 2 doesn't find a row that holds ;12;.
    EXPECT_EQ(tree.FindCondition("Text", "Code2")->Data.Filter, "%FDS% like '%;2;%'");

    // A grouping node ticked never reaches the text nor the stored filter.
    TFilterNode& group = tree.FindField("Kraj")->Children[0];
    tree.SetActive(group, true);
    EXPECT_EQ(tree.BuildFilterText(), QString());
    tree.SetActive(*tree.FindCondition("Kraj", "Code11"), true);
    EXPECT_EQ(tree.BuildFilterText(), "\"Kraj\"=11");
    // An empty element name would show as "<>" in the XML. The ticked group has no key to serve as
    // a name, so writing it out would break the stored filter.
    EXPECT_FALSE(tree.GetTemplateData(tree.BuildFilterText(), false).contains("<>"));
}

// ------------------------------------------------------------------ value entry

struct ValueCase
{
    const char* Name;
    TidaFieldType FieldType;
    TWizardDataType WizardType;
    const char* Key;
    int64_t Value;
    // The text shown for the condition after entry. Some rows still contain %VDS%; there the value
    // is put in later, when the description is built.
    const char* Text;
    // The predicate after entry. Relative dates and times are written into it at once, while plain
    // numbers and the CurrentDay family keep %VDS% until the filter text is built.
    const char* Filter;
};
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.Name; }

class FilterValueEntry : public testing::TestWithParam<ValueCase>
{
};

TEST_P(FilterValueEntry, IntegerValues)
{
    const ValueCase& c = GetParam();
    TFilterTree tree;
    tree.Build({Field("F", c.FieldType)}, {Wizard("F", c.WizardType)});
    TFilterNode* n = tree.FindCondition("F", c.Key);
    ASSERT_TRUE(n);
    tree.EnterInteger(*n, c.Value);
    EXPECT_EQ(n->Data.Value, QString::number(c.Value));
    EXPECT_EQ(n->Data.Text, QString::fromUtf8(c.Text));
    EXPECT_EQ(n->Data.Filter, QString::fromUtf8(c.Filter));
}

// The sign of the value chooses between adding and subtracting, and the interval itself carries
// the absolute value. For a date with time the value counts hours and is split into days and
// hours: -53 is 2 times 24 plus 5, so it becomes -interval '2 5' day to hour. Five hours still
// name the day part as '0 5', and zero leaves the interval out.
const ValueCase ValueCases[] = {
    {"DaysAhead", idaDate, wtUnchanged, "AfterCurrentDate", 3, "od dnes +3 dny", "%FDS%>=Current_Date+interval '3' day"},
    {"DaysBack", idaDate, wtUnchanged, "BeforeCurrentDate", -2, "do dnes -2 dny", "%FDS%<=Current_Date-interval '2' day"},
    {"Today", idaDate, wtUnchanged, "AfterCurrentDate", 0, "od dnes", "%FDS%>=Current_Date"},
    {"HoursAhead", idaTime, wtUnchanged, "BeforeCurrentTime", 5, "do teď +5 hodiny",
     "%FDS%<=Current_Time+interval '5' hour"},
    {"HoursBack", idaTime, wtUnchanged, "AfterCurrentTime", -1, "od teď -1 hodiny",
     "%FDS%>=Current_Time-interval '1' hour"},
    {"DayAndHoursBack", idaDateTime, wtUnchanged, "BeforeCurrentDateTime", -53, "do teď - 2 dny - 5 hodiny",
     "%FDS%<=Current_Timestamp-interval '2 5' day to hour"},
    {"DayAndHoursAhead", idaDateTime, wtUnchanged, "AfterCurrentDateTime", 26, "od teď + 1 dny + 2 hodiny",
     "%FDS%>=Current_Timestamp+interval '1 2' day to hour"},
    {"HoursOnly", idaDateTime, wtUnchanged, "AfterCurrentDateTime", 5, "od teď + 5 hodiny",
     "%FDS%>=Current_Timestamp+interval '0 5' day to hour"},
    {"Now", idaDateTime, wtUnchanged, "AfterCurrentDateTime", 0, "od teď", "%FDS%>=Current_Timestamp"},
    {"CurrentDay", idaDateTime, wtUnchanged, "BeforeCurrentDay", -7, "do dneška -7 dny", "%FDS%<=CurrentDay(%VDS%)"},
    {"WorkDayAhead", idaDateTime, wtUnchanged, "AfterCurrentWorkDay", 2, "od dneška +%VDS% prac. dny",
     "%FDS%>=CurrentWorkDay(%VDS%)"},
    {"WorkDayToday", idaDateTime, wtCreationTime, "BeforeCurrentWorkDay", 0, "do dneška (prac. dny)",
     "%FDS%<=CurrentWorkDayNight(%VDS%)"},
    {"CrossingEqual", idaInt32, wtCrossing1, "Equal", 5, "= 5", "%FDS%=%VDS%"},
    {"CrossingDifferent", idaInt32, wtJunction2, "Different", 6, "<>6", "%FDS%<>%VDS%"},
    {"Integer", idaInt64, wtUnchanged, "Less", -9, "< %VDS%", "%FDS%<%VDS%"},
};
INSTANTIATE_TEST_SUITE_P(Cases, FilterValueEntry, testing::ValuesIn(ValueCases),
                         [](const testing::TestParamInfo<ValueCase>& i) { return std::string(i.param.Name); });

TEST(FilterValues, DatesTimesTextsPicksAndRoads)
{
    TFilterTree tree;
    tree.Build({Field("D", idaDate), Field("T", idaTime), Field("DT", idaDateTime), Field("S", idaAnsiString, 30),
                Field("R", idaAnsiString, 10), Field("U", idaInt32), Field("X", idaDouble), Field("N", idaDate)},
               {Wizard("D"), Wizard("T"), Wizard("DT"), Wizard("S"), Wizard("R", wtRoad), Wizard("U", wtUser),
                Wizard("X"), Wizard("N")});
    // Entered values are checked in two forms: Value and Text use the Czech notation without
    // leading zeros, and the predicate holds an SQL literal. Here 5.3.2026 is what the user sees
    // of DATE '2026-03-05'.
    TFilterNode* d = tree.FindCondition("D", "AfterDate");
    tree.EnterDate(*d, EncodeDate(2026, 3, 5));
    EXPECT_EQ(d->Data.Value, "5.3.2026");
    EXPECT_EQ(d->Data.Text, "od 5.3.2026");
    EXPECT_EQ(d->Data.Filter, "%FDS%>=" + DateToSqlStr(EncodeDate(2026, 3, 5)));
    TFilterNode* t = tree.FindCondition("T", "BeforeTime");
    tree.EnterTime(*t, EncodeTime(7, 30, 0, 0));
    EXPECT_EQ(t->Data.Text, "do 7:30:00");
    EXPECT_EQ(t->Data.Filter, "%FDS%<=" + TimeToSqlStr(EncodeTime(7, 30, 0, 0)));
    TFilterNode* dt = tree.FindCondition("DT", "BeforeDateTime");
    tree.EnterDateTime(*dt, EncodeDate(2026, 3, 5) + EncodeTime(7, 30, 0, 0));
    EXPECT_EQ(dt->Data.Filter, "%FDS%<=" + DateTimeToSqlStr(EncodeDate(2026, 3, 5) + EncodeTime(7, 30, 0, 0)));
    TFilterNode* s = tree.FindCondition("S", "Start");
    // The raw text stays in Value, and the apostrophe is doubled in the predicate alone. Keeping
    // them apart lets the entry be shown again as typed while the literal still closes where it
    // should.
    tree.EnterText(*s, "O'B");
    EXPECT_EQ(s->Data.Value, "O'B");
    EXPECT_EQ(s->Data.Filter, "%FDS% like 'O''B%' ignore case");
    // Entered again, the value starts from the catalogue's predicate.
    tree.EnterText(*s, "Nov");
    EXPECT_EQ(s->Data.Filter, "%FDS% like 'Nov%' ignore case");
    TFilterNode* r = tree.FindCondition("R", "equal");
    // Road names are texts, so each one is quoted and escaped inside Value, which then fits into
    // an "in (...)" list as it stands. The shown text keeps the plain names.
    tree.EnterRoads(*r, {"4", "O'1"});
    EXPECT_EQ(r->Data.Value, "'4','O''1'");
    EXPECT_EQ(r->Data.Text, "= 4, O'1");
    EXPECT_EQ(TFilterTree::Preselection(*r, wtRoad), (QStringList{"4", "O1"}));
    TFilterNode* u = tree.FindCondition("U", "equal");
    // The numbers go into the predicate's value and the names into the shown text. Preselection
    // turns "3,17" back into separate entries, so a pick list can open with the earlier choice.
    tree.EnterPicked(*u, {3, 17}, {"Novák", "Malá"});
    EXPECT_EQ(u->Data.Value, "3,17");
    EXPECT_EQ(u->Data.Text, "= Novák, Malá");
    EXPECT_EQ(TFilterTree::Preselection(*u, wtUser), (QStringList{"3", "17"}));
    TFilterNode* x = tree.FindCondition("X", "More");
    // Floats are rounded to three decimals with a point as separator: 2.34567 becomes 2.346.
    tree.EnterFloat(*x, 2.34567);
    EXPECT_EQ(x->Data.Value, "2.346");
    TFilterNode* n = tree.FindCondition("N", "NullDate");
    // A condition that needs no value still gets "0" as its value.
    tree.EnterNothing(*n);
    EXPECT_EQ(n->Data.Value, "0");
}

struct ParcelCodesCase
{
    const char* Name;
    // A list of codes whose element type differs between the cases: unsigned numbers of 8, 16 and
    // 32 bits, or texts.
    QVariant Value;
    const char* Expected;
};
void PrintTo(const ParcelCodesCase& c, std::ostream* os) { *os << c.Name; }

class FilterParcelCodes : public testing::TestWithParam<ParcelCodesCase>
{
};

TEST_P(FilterParcelCodes, AListOfCodesBecomesASetOfLiterals)
{
    const ParcelCodesCase& c = GetParam();
    TFilterTree tree;
    // The node doesn't belong to the tree and starts out blank. EnterParcels has to fill in the
    // predicate, the value and the text itself, without a catalogue predicate to start from.
    TFilterNode condition;
    tree.EnterParcels(condition, c.Value, QStringLiteral("a,b"));
    EXPECT_EQ(condition.Data.Filter, QStringLiteral("%FDS% in (%VDS%)"));
    EXPECT_EQ(condition.Data.Value, QString::fromUtf8(c.Expected));
    EXPECT_EQ(condition.Data.Text, QStringLiteral("= a,b"));
}

// Numbers stay bare and texts are quoted with doubled apostrophes. The 16-bit 65535 shows that the
// values are read as unsigned; as a signed word it would come out as -1. The bytes 2 and 14 must
// come out as numbers and not as characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterParcelCodes,
    testing::Values(
        ParcelCodesCase{"Bytes", QVariantList{QVariant::fromValue(quint8(2)), QVariant::fromValue(quint8(14))}, "2,14"},
        ParcelCodesCase{"Words", QVariantList{QVariant::fromValue(quint16(18)), QVariant::fromValue(quint16(65535))},
                        "18,65535"},
        ParcelCodesCase{"Longs", QVariantList{QVariant::fromValue(quint32(600001)), QVariant::fromValue(quint32(7))},
                        "600001,7"},
        ParcelCodesCase{"Texts", QVariantList{QStringLiteral("A1"), QStringLiteral("O'B")}, "'A1','O''B'"}),
    [](const auto& i) { return std::string(i.param.Name); });

// ------------------------------------------------------------------ text

class FilterText : public testing::Test
{
protected:
    void SetUp() override
    {
        // Datum has the table prefix N, so the texts below contain both a prefixed and an
        // unprefixed field. The captions carry Czech accents and the names don't, which tells the
        // description from the filter text.
        Tree.Build({Field("Pocet", idaInt32, 0, "Počet"), Field("Datum", idaDate, 0, "Datum"),
                    Field("Jmeno", idaAnsiString, 30, "Jméno")},
                   {Wizard("Pocet"), Wizard("Datum", wtUnchanged, QString(), wvShow, "N"), Wizard("Jmeno")});
    }
    // Dereferences the result of FindCondition unchecked, so the field and the key must exist in
    // the tree built by SetUp.
    TFilterNode& Cond(const QString& F, const QString& K) { return *Tree.FindCondition(F, K); }
    void Tick(const QString& F, const QString& K) { Tree.SetActive(Cond(F, K), true); }
    TFilterTree Tree;
};

TEST_F(FilterText, OneConditionIsBare)
{
    Tree.EnterInteger(Cond("Pocet", "More"), 5);
    Tick("Pocet", "More");
    EXPECT_EQ(Tree.BuildFilterText(), "\"Pocet\">5");
    EXPECT_EQ(Tree.FilterDescription(), "Počet > 5");
    // Just the condition was ticked; the field's own mark follows from it. A field without a
    // ticked condition stays unmarked.
    EXPECT_TRUE(Tree.FindField("Pocet")->Data.Active);
    EXPECT_FALSE(Tree.FindField("Datum")->Data.Active);
}

TEST_F(FilterText, TwoConditionsOfANumberAreAlternatives)
{
    // Less is entered before More, yet the text lists More first: the order is that of the
    // catalogue and not that of entry.
    Tree.EnterInteger(Cond("Pocet", "Less"), 2);
    Tree.EnterInteger(Cond("Pocet", "More"), 5);
    Tick("Pocet", "More");
    Tick("Pocet", "Less");
    // Two conditions on a number are joined by OR, since "more than 5 and less than 2" could
    // select nothing. Once there is more than one condition, each gets its own parentheses.
    EXPECT_EQ(Tree.BuildFilterText(), "(\"Pocet\">5) OR (\"Pocet\"<2)");
    EXPECT_EQ(Tree.FilterDescription(), "(Počet > 5) nebo (Počet < 2)");
}

TEST_F(FilterText, ADateRangeAndASecondField)
{
    Tree.EnterDate(Cond("Datum", "AfterDate"), EncodeDate(2026, 1, 1));
    Tree.EnterDate(Cond("Datum", "BeforeDate"), EncodeDate(2026, 1, 31));
    Tree.EnterText(Cond("Jmeno", "Contain"), "ová");
    Tick("Datum", "AfterDate");
    Tick("Datum", "BeforeDate");
    Tick("Jmeno", "Contain");
    // The two ends of a date range are joined by AND, unlike those of a number. The field's pair
    // has its own outer parentheses before the next field follows, so the grouping doesn't rest on
    // operator precedence.
    EXPECT_EQ(Tree.BuildFilterText(), "((N.\"Datum\">=DATE '2026-01-01') AND (N.\"Datum\"<=DATE '2026-01-31')) AND "
                                      "(\"Jmeno\" like '%ová%' ignore case)");
    EXPECT_EQ(Tree.FilterDescription(), "((Datum od 1.1.2026) a (Datum do 31.1.2026)) a (Jméno obsahuje ová)");
}

TEST_F(FilterText, StoredFilterAndItsRestore)
{
    Tree.EnterInteger(Cond("Pocet", "MoreEqual"), 3);
    Tree.EnterDate(Cond("Datum", "AfterDate"), EncodeDate(2026, 1, 1));
    Tick("Pocet", "MoreEqual");
    Tick("Datum", "AfterDate");
    const QString text = Tree.BuildFilterText();
    // The second argument is stored as the Original element. It is false for a text built from the
    // tree and true for one typed by hand, as in the last part of this test.
    const QString data = Tree.GetTemplateData(text, false);
    const IXmlDocumentPtr doc = TXmlDocument::CreateFromXml(data);
    const IXmlNodePtr root = doc->DocumentElement();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name(), "Filter");
    QStringList names;
    for (int i = 0; i < root->ChildCount(); ++i)
        names << root->GetChildNodes(i)->Name();
    EXPECT_EQ(names, (QStringList{"Ida", "Original", "Description", "Tree"}));
    EXPECT_EQ(root->ReadUniStr("Ida", 0, ""), text);
    EXPECT_FALSE(root->ReadBoolean("Original", 0, true));
    EXPECT_EQ(root->ReadUniStr("Description", 0, ""), Tree.FilterDescription());
    // The field's element is named with its table prefix, N.Datum, and the condition's element by
    // its key. This is how a stored condition finds its place again when a tree is built from the
    // data.
    const IXmlNodePtr stored = root->Find("Tree")->Find("N.Datum")->Find("AfterDate");
    ASSERT_TRUE(stored);
    // The stored predicate already has the date filled in but still has %FDS%. The field reference
    // is put in anew when the text is built.
    EXPECT_EQ(stored->ReadUniStr("Filter", 0, ""), "%FDS%>=DATE '2026-01-01'");
    EXPECT_EQ(stored->ReadUniStr("Text", 0, ""), "od 1.1.2026");
    QString ida, description;
    ReadTemplateText(data, ida, description);
    EXPECT_EQ(ida, text);
    EXPECT_EQ(description, Tree.FilterDescription());

    // Restored into the same fields: the same conditions, values and text.
    TFilterTree restored;
    // The stored data goes in as the third argument, and Build restores ticks, values and texts in
    // the same call. Fields with a restored condition are opened and the others stay closed.
    restored.Build(Tree.Fields(), Tree.Wizards(), data);
    EXPECT_EQ(restored.StoredText(), text);
    EXPECT_FALSE(restored.StoredOriginal());
    EXPECT_EQ(restored.BuildFilterText(), text);
    EXPECT_TRUE(restored.FindField("Datum")->Expanded);
    EXPECT_FALSE(restored.FindField("Jmeno")->Expanded);
    EXPECT_EQ(restored.FindCondition("Datum", "AfterDate")->Data.Text, "od 1.1.2026");

    // A field that is gone loses its condition; the stored text stays.
    TFilterTree without;
    // StoredText keeps the full text as saved, while BuildFilterText covers what could be matched
    // to the present fields. The two differ after the loss of Pocet, so a caller must choose which
    // one it needs.
    without.Build({Field("Datum", idaDate, 0, "Datum")}, {Wizard("Datum", wtUnchanged, QString(), wvShow, "N")}, data);
    EXPECT_EQ(without.StoredText(), text);
    EXPECT_EQ(without.BuildFilterText(), "N.\"Datum\">=DATE '2026-01-01'");

    // Typed by hand: the description is the text.
    const QString typed = Tree.GetTemplateData("\"Pocet\"=1", true);
    ReadTemplateText(typed, ida, description);
    EXPECT_EQ(description, "\"Pocet\"=1");
}

// ------------------------------------------------------------------ precompile

// A view whose bounding rectangle is given, so that the rectangle's numbers
// can be chosen freely.
class TFixedView : public TMapProjection
{
public:
    // The projection is built with a fixed size of 100 by 100, which has no bearing on the tests
    // because BoundingRect is overridden to return Rect as it was set.
    TFixedView() : TMapProjection(100, 100) {}
    TMapRectF Rect;
    TMapRectF BoundingRect() const override { return Rect; }
};
class TWindow : public IMapWindow
{
public:
    std::shared_ptr<TFixedView> View = std::make_shared<TFixedView>();
    // A reference into View, so setting Rect changes what the projection reports. View has to be
    // declared first, since members are initialised in that order, and must not be replaced later,
    // or the reference would still point to the old view.
    TMapRectF& Rect = View->Rect;
    TWinID GetWinID() const override { return 1; }
    IMapProjectionPtr GetProjection() const override { return View; }
    void RedrawMap() override {}
    void RedrawModes() override {}
    void Memory(const QString&, int, TWindowZoom) override {}
};
class TWindows : public IMapWindows
{
public:
    // Null until a test sets it, which stands for a program without an open map window. GetWindow
    // returns the same window whatever number it is asked for.
    IMapWindowPtr Active;
    IMapWindowPtr GetWindow(TWinID) const override { return Active; }
    IMapWindowPtr GetActiveWindow() const override { return Active; }
    void RedrawModes() override {}
};
class TGui : public IMapGUI
{
public:
    IMapWindowsPtr Windows = std::make_shared<TWindows>();
    void RefreshCfg() override {}
    IMapWindowsPtr GetMapWindows() override { return Windows; }
};

struct PrecompileCase
{
    const char* Name;
    int Day; // of December 2026: 11 is a Friday, 12 a Saturday, 14 a Monday
    const char* Filter;
    const char* Expected;
};
void PrintTo(const PrecompileCase& c, std::ostream* os) { *os << c.Name; }

class FilterPrecompile : public testing::TestWithParam<PrecompileCase>
{
};

TEST_P(FilterPrecompile, DateFunctions)
{
    const PrecompileCase& c = GetParam();
    // The zone and the clock are both fixed, so "today" doesn't depend on the machine or the
    // moment of the run. The time is set to 15:20 on purpose: the expected results are all
    // midnights, which shows that the time of day is dropped.
    TScopedTimeZone zone("Europe/Prague");
    TScopedClock clock(QDateTime(QDate(2026, 12, c.Day), QTime(15, 20), QTimeZone("Europe/Prague")));
    EXPECT_EQ(TFilterWizard::FilterPrecompile(QString::fromUtf8(c.Filter)), QString::fromUtf8(c.Expected));
}

// The Night forms return the midnight that ends the day, so "<=" takes in the whole of it: on the
// 11th CurrentDayNight(0) is the 12th at 00:00. Working days step over the weekend: one on from
// Friday the 11th is Monday the 14th, and one back from that Monday is the 11th. Function names
// match in any case.
const PrecompileCase PrecompileCases[] = {
    {"CurrentDay", 11, "D>=CurrentDay(0)", "D>=TIMESTAMP '2026-12-11 00:00:00'"},
    {"CurrentDayBack", 11, "D>=currentday(-7)", "D>=TIMESTAMP '2026-12-04 00:00:00'"},
    {"CurrentDayNight", 11, "D<=CurrentDayNight(0)", "D<=TIMESTAMP '2026-12-12 00:00:00'"},
    {"WorkDayFriday", 11, "D>=CURRENTWORKDAY(1)", "D>=TIMESTAMP '2026-12-14 00:00:00'"},
    {"WorkDaySaturday", 12, "D>=CurrentWorkDay(1)", "D>=TIMESTAMP '2026-12-13 00:00:00'"},
    {"WorkDayMonday", 14, "D>=CurrentWorkDay(-1)", "D>=TIMESTAMP '2026-12-11 00:00:00'"},
    {"WorkDayNightMonday", 14, "D<=CURRENTWORKDAYNIGHT(-1)", "D<=TIMESTAMP '2026-12-12 00:00:00'"},
    {"TwoFunctions", 14, "(D>=CurrentDay(-1))and(D<=CurrentDayNight(-1))",
     "(D>=TIMESTAMP '2026-12-13 00:00:00')and(D<=TIMESTAMP '2026-12-14 00:00:00')"},
    {"TwiceTheSame", 14, "(A>=CurrentDay(1))or(B>=CurrentDay(2))",
     "(A>=TIMESTAMP '2026-12-15 00:00:00')or(B>=TIMESTAMP '2026-12-16 00:00:00')"},
    {"NothingToDo", 14, "\"Pocet\">5", "\"Pocet\">5"},
};
INSTANTIATE_TEST_SUITE_P(Cases, FilterPrecompile, testing::ValuesIn(PrecompileCases),
                         [](const testing::TestParamInfo<PrecompileCase>& i) { return std::string(i.param.Name); });

TEST(FilterPrecompileErrors, ADateFunctionWithoutItsParenthesisIsAnError)
{
    EXPECT_THROW(TFilterWizard::FilterPrecompile("D>=CurrentDay(-7"), EFilterError);
    // The result starts as "x" so the test can see that a failure empties it and doesn't leave an
    // old text behind. This overload reports by return value and error text, while the one with a
    // single argument throws.
    QString result = "x", error;
    EXPECT_FALSE(TFilterWizard::FilterPrecompile("D>=CurrentDay(-7", result, error));
    EXPECT_TRUE(result.isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(TFilterWizard::FilterPrecompile("D>0", result, error));
    EXPECT_EQ(result, "D>0");
}

TEST(FilterPrecompileRects, ActiveWindowEveryOccurrenceClampedAndWithoutWindow)
{
    auto map = TMapInterface::Create();
    auto gui = std::make_shared<TGui>();
    map->SetGUI(gui);
    Map = map;
    const QString text = "(Y1>ActiveRectY1)and(Y1>activerecty1)and(X1<ACTIVERECTX1)and(Y2<ActiveRectY2)and(X2<"
                         "ActiveRectX2)";
    // The GUI is there but has no active window. Each variable then becomes 0, and the filter
    // remains a valid expression.
    EXPECT_EQ(TFilterWizard::FilterPrecompile(text), "(Y1>0)and(Y1>0)and(X1<0)and(Y2<0)and(X2<0)");
    auto window = std::make_shared<TWindow>();
    // The first coordinate is Y and the second X. Coordinates are multiplied by 1000 and rounded:
    // 1.0625 gives 1062.5 and goes to the even 1062, 1.1875 gives 1187.5 and goes to the even
    // 1188. Both are exact in binary, so they are true halves. 5000000.0 gives 5000000000, which
    // exceeds 4294967295.
    window->Rect.P1 = TMapCoordF(-5.0, 1.0625);
    window->Rect.P2 = TMapCoordF(1.1875, 5000000.0);
    std::static_pointer_cast<TWindows>(gui->Windows)->Active = window;
    // Below 0 clamps to 0, beyond 32 bits to the highest; halves go to even.
    EXPECT_EQ(TFilterWizard::FilterPrecompile(text),
              "(Y1>0)and(Y1>0)and(X1<1062)and(Y2<1188)and(X2<4294967295)");
    Map.reset();
}

TEST_F(CodeBookMgr, FilterPrecompileTakesTheWorkingRectangle)
{
    TMapRectF rect;
    rect.P1 = TMapCoordF(10.25, 20.5);
    rect.P2 = TMapCoordF(30, 40.0015);
    // The working rectangle is set through Asc, and no map window is needed for it. The scale is
    // the same factor of 1000: 10.25 becomes 10250 and 40.0015 becomes 40002. WorkingRectY1 occurs
    // twice in the filter to show that both places are replaced.
    Asc->SetWorkingRect(rect);
    EXPECT_EQ(TFilterWizard::FilterPrecompile("(A>WorkingRectY1)and(B>WORKINGRECTX1)and(C<WorkingRectY2)and("
                                                 "D<WorkingRectX2)and(E>WorkingRectY1)"),
              "(A>10250)and(B>20500)and(C<30000)and(D<40002)and(E>10250)");
}

// ------------------------------------------------------------------ applied

class FilterApplied : public CodeBookMgr
{
protected:
    void SetUp() override
    {
        // The base fixture has to run first, because the table below is opened through its Ida and
        // Db.
        CodeBookMgr::SetUp();
        TidaTableInfo info;
        info.FileType = ftUsers;
        info.Version = TVersion::Make(1, 0);
        // ooCanCreate lets the open create the table from Fields and Indices when it isn't there
        // yet.
        Table = Ida->TableOpen(QStringLiteral("applic"), Db, QStringLiteral("Nehody"), QString(), Fields, Indices, info,
                               {ooCanCreate}, nullptr, nullptr);
        ASSERT_TRUE(Table) << Ida->GetLastErrorText().toStdString();
        Tree.Build(Fields, Wizards);
    }
    void TearDown() override
    {
        // The table is released before the base fixture takes down what it was opened from.
        Table.reset();
        CodeBookMgr::TearDown();
    }
    void Add(int Id, const QString& Name, TDateTime When, int64_t Bits)
    {
        TidaRecordBuffer rec(Table);
        rec.Set("Id", Id);
        rec.Set("Name", Name);
        // A time of 0 leaves Kdy unset, so the row has a null there. The NullDateTime condition
        // needs such a row, and the date comparisons must not pick it up.
        if (When != 0)
            rec.Set("Kdy", When);
        // The explicit qlonglong gives QVariant a type it has a constructor for; int64_t is a
        // plain long on some platforms, and that isn't one of them.
        rec.Set("Bits", qlonglong(Bits));
        ASSERT_TRUE(Table->RecordAdd(rec.Data())) << Table->GetLastErrorText().toStdString();
    }
    // The ids that pass the precompiled filter, ascending.
    std::set<int> Passing(const QString& Filter)
    {
        std::set<int> ids;
        const QString text = TFilterWizard::FilterPrecompile(Filter);
        // A refused filter is reported as a failure here. The empty set returned with it would
        // otherwise look the same as a filter that was applied and matched nothing.
        if (!Table->FilterApply(QStringLiteral("Test"), text)) {
            ADD_FAILURE() << "refused: " << text.toStdString() << " " << Table->GetLastErrorText().toStdString();
            return ids;
        }
        TidaRecordBuffer rec(Table);
        for (bool more = Table->First(); more; more = Table->Next()) {
            // The buffer is reused for every row, so it is cleared before each read to keep values
            // of the previous row out of the next one.
            Table->RecordNull(rec.Data());
            if (Table->RecordRead(rec.Data(), false))
                ids.insert(rec.Get("Id").toInt());
        }
        // The filter is taken off again so that the next call starts from the whole table.
        Table->FilterRemove(QStringLiteral("Test"));
        return ids;
    }
    QString Condition(const QString& F, const QString& K, const std::function<void(TFilterNode&)>& Enter = {})
    {
        // A tree of its own for each call, so ticks from earlier conditions don't join the next
        // one. The callers' lambdas enter values through the fixture's Tree into a node of this
        // one, which works as long as the Enter methods work on the node they are given.
        TFilterTree tree;
        tree.Build(Fields, Wizards);
        TFilterNode* n = tree.FindCondition(F, K);
        EXPECT_TRUE(n) << K.toStdString();
        // The function returns a value, so an ASSERT can't be used in it. After the failed EXPECT
        // it returns an empty text and doesn't dereference null.
        if (!n)
            return QString();
        if (Enter)
            Enter(*n);
        tree.SetActive(*n, true);
        return tree.BuildFilterText();
    }

    const TidaFields Fields = MakeIdaFields({Field("Id", idaInt32), Field("Name", idaAnsiString, 40),
                                             Field("Kdy", idaDateTime), Field("Bits", idaInt64)});
    const TidaIndices Indices = MakeIdaIndices({TidaIndex::Make("ById", "Id", "Id", true, true, false, false)});
    // Kdy is declared as a creation time, which makes its "before" conditions use the Night
    // functions; the last day of a range then counts in full. Bits offers the members 0, 3 and 62,
    // the last being the highest bit in use.
    const TWizardFields Wizards{Wizard("Id"), Wizard("Name"), Wizard("Kdy", wtCreationTime),
                                Wizard("Bits", wtSet, "0=Nula,3=Tři,62=Nejvyšší")};
    IidaTablePtr Table;
    TFilterTree Tree;
};

TEST_F(FilterApplied, PrecompiledConditionsSelectExactlyTheirRecords)
{
    TScopedTimeZone zone("Europe/Prague");
    TScopedClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0), QTimeZone("Europe/Prague")));
    const TDateTime today = EncodeDate(2026, 12, 14);
    // Today is Monday the 14th. Row 1 is from this morning, row 2 from Thursday the 10th, row 3
    // from late on Sunday, row 4 from Friday the 11th, and row 5 has no time. The weekend row is
    // what separates calendar days from working days.
    Add(1, "Novák", today + EncodeTime(8, 0, 0, 0), 1);
    Add(2, "O'Brien", today - 4 + EncodeTime(12, 0, 0, 0), 8);
    Add(3, "Nováková", today - 1 + EncodeTime(23, 0, 0, 0), int64_t(1) << 62);
    Add(4, "Svoboda", EncodeDate(2026, 12, 11) + EncodeTime(9, 0, 0, 0), 9);
    Add(5, "100%", 0, 0);

    EXPECT_EQ(Passing(Condition("Kdy", "AfterCurrentDay", [&](TFilterNode& n) { Tree.EnterInteger(n, 0); })),
              (std::set<int>{1}));
    // Minus one day gives the midnight between the 13th and the 14th as the upper bound, so row 3
    // at 23:00 on Sunday still passes.
    EXPECT_EQ(Passing(Condition("Kdy", "BeforeCurrentDay", [&](TFilterNode& n) { Tree.EnterInteger(n, -1); })),
              (std::set<int>{2, 3, 4}));
    // One working day back from Monday is Friday the 11th at 00:00. Row 4 from Friday and row 3
    // from Sunday lie after it, row 2 from Thursday before it.
    EXPECT_EQ(Passing(Condition("Kdy", "AfterCurrentWorkDay", [&](TFilterNode& n) { Tree.EnterInteger(n, -1); })),
              (std::set<int>{1, 3, 4}));
    // The same step as an upper bound gives Saturday the 12th at 00:00. Friday's row 4 passes and
    // Sunday's row 3 doesn't, although it passes the calendar-day condition above.
    EXPECT_EQ(Passing(Condition("Kdy", "BeforeCurrentWorkDay", [&](TFilterNode& n) { Tree.EnterInteger(n, -1); })),
              (std::set<int>{2, 4}));
    EXPECT_EQ(Passing(Condition("Kdy", "AfterCurrentDay", [&](TFilterNode& n) { Tree.EnterInteger(n, -7); })),
              (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(Passing(Condition("Kdy", "NullDateTime", [&](TFilterNode& n) { Tree.EnterNothing(n); })),
              (std::set<int>{5}));
    // Bit 3 is set in 8 and in 9. Row 1 holds 1, and 1/8 is 0; row 3 holds 2 to the 62nd, whose
    // eighth is even.
    EXPECT_EQ(Passing(Condition("Bits", "Name3")), (std::set<int>{2, 4}));
    EXPECT_EQ(Passing(Condition("Bits", "Name62")), (std::set<int>{3}));
    EXPECT_EQ(Passing(Condition("Name", "Start", [&](TFilterNode& n) { Tree.EnterText(n, "nov"); })),
              (std::set<int>{1, 3}));
    // Equal on a text ignores case, and the apostrophe goes through the whole way from entry to
    // engine.
    EXPECT_EQ(Passing(Condition("Name", "Equal", [&](TFilterNode& n) { Tree.EnterText(n, "o'brien"); })),
              (std::set<int>{2}));
    EXPECT_EQ(Passing(Condition("Id", "MoreEqual", [&](TFilterNode& n) { Tree.EnterInteger(n, 4); })),
              (std::set<int>{4, 5}));
}

TEST_F(FilterApplied, TypedTextsStayLiteralsAndStatementsAreRefused)
{
    Add(1, "O'Brien", 0, 0);
    Add(2, "x'); DROP TABLE t; --", 0, 0);
    Add(3, "Jiný", 0, 0);
    EXPECT_EQ(Passing(Condition("Name", "Equal", [&](TFilterNode& n) { Tree.EnterText(n, "O'Brien"); })),
              (std::set<int>{1}));
    EXPECT_EQ(Passing(Condition("Name", "Equal",
                                [&](TFilterNode& n) { Tree.EnterText(n, "x'); DROP TABLE t; --"); })),
              (std::set<int>{2}));
    // The result is empty because no name contains the text, not because the filter was refused; a
    // refusal would have failed inside Passing.
    EXPECT_EQ(Passing(Condition("Name", "Contain", [&](TFilterNode& n) { Tree.EnterText(n, "'); DELETE FROM Nehody; --"); })),
              (std::set<int>{}));
    // A hand-typed text holding a statement of its own is refused whole.
    EXPECT_FALSE(Table->FilterApply(QStringLiteral("Typed"), QStringLiteral("1=1; DELETE FROM Nehody")));
    Table->FilterRemove(QStringLiteral("Typed"));
    // The count shows that neither the typed values nor the refused text deleted a row.
    EXPECT_EQ(Table->GetRecordCount(), 3);
}

// What the user typed as a value, hand-typed in quotes, put in by the quick
// filter or entered in the wizard, passes the precompiler as it stands and
// selects exactly its record, however much it looks like the precompiler's
// variables, functions or the wizard's placeholders.
struct QuotedCase
{
    const char* Name;
    const char* Text;
};
void PrintTo(const QuotedCase& c, std::ostream* os) { *os << c.Name; }

// FilterApplied is already a test fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second testing::Test base.
class FilterQuotedText : public FilterApplied, public testing::WithParamInterface<QuotedCase>
{
};

TEST_P(FilterQuotedText, SurvivesThePrecompilerAndSelectsItsRecord)
{
    const QString text = QString::fromUtf8(GetParam().Text);
    TScopedTimeZone zone("Europe/Prague");
    TScopedClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0), QTimeZone("Europe/Prague")));
    // Row 1 holds the text under test, row 2 something unrelated, and row 3 a near miss that
    // shares just the beginning of a variable's name. Each query below must return row 1 alone.
    Add(1, text, 0, 0);
    Add(2, QStringLiteral("jiný"), 0, 0);
    Add(3, QStringLiteral("ActiveRect"), 0, 0);

    // Typed by hand, also with a date function of its own after the text.
    const QString typed = QStringLiteral("Name = ") + SqlQuotedStr(text);
    EXPECT_EQ(TFilterWizard::FilterPrecompile(typed), typed);
    EXPECT_EQ(Passing(typed), (std::set<int>{1}));
    // The same text next to a real function call: the quoted part must stay and the call after it
    // must be replaced. None of the rows has a Kdy, so the second half adds nothing to the result.
    const QString withCall = QStringLiteral("(Name = ") + SqlQuotedStr(text) + QStringLiteral(") OR (Kdy >= CurrentDay(0))");
    EXPECT_EQ(TFilterWizard::FilterPrecompile(withCall),
              QStringLiteral("(Name = ") + SqlQuotedStr(text) +
                  QStringLiteral(") OR (Kdy >= TIMESTAMP '2026-12-14 00:00:00')"));
    EXPECT_EQ(Passing(withCall), (std::set<int>{1}));
    // As the quick filter puts it: the text inside a pattern.
    const QString quick = QStringLiteral("Name like '%") + SqlEscapeStr(text) + QStringLiteral("%' ignore case");
    EXPECT_EQ(TFilterWizard::FilterPrecompile(quick), quick);
    EXPECT_EQ(Passing(quick), (std::set<int>{1}));
    // Entered in the wizard.
    const QString wizard = Condition("Name", "Equal", [&](TFilterNode& n) { Tree.EnterText(n, text); });
    // Checks the built text before it is precompiled: a value that contains %FDS% or %VDS% must
    // not have been taken for the wizard's own placeholders when the predicate was filled in.
    EXPECT_TRUE(wizard.contains(SqlEscapeStr(text))) << wizard.toStdString();
    EXPECT_EQ(TFilterWizard::FilterPrecompile(wizard), wizard);
    EXPECT_EQ(Passing(wizard), (std::set<int>{1}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilterQuotedText,
    testing::Values(QuotedCase{"ActiveRectVariable", "ActiveRectY1"},
                    QuotedCase{"RectVariablesInASentence", "activerectx2 a WorkingRectY1"},
                    QuotedCase{"DateFunction", "CurrentDay(0)"},
                    QuotedCase{"WorkDayFunction", "CurrentWorkDayNight(-1)"},
                    QuotedCase{"UnclosedDateFunction", "CurrentDay("},
                    QuotedCase{"DateFunctionWithApostrophe", "O'Brien CurrentDay(1)"},
                    QuotedCase{"FieldPlaceholder", "%FDS%"},
                    QuotedCase{"ValuePlaceholder", "%VDS%"},
                    QuotedCase{"BothPlaceholders", "x%VDS%'%FDS%"},
                    QuotedCase{"QuotedName", "\"ActiveRectY1\""}),
    [](const testing::TestParamInfo<QuotedCase>& i) { return std::string(i.param.Name); });

// Outside quotes the variables are whole words; a date function takes a
// number and ends at its own ")"; a NUL ends nothing.
struct PrecompileWordCase
{
    const char* Name;
    // A view carries its own length, so a NUL inside the filter is part of the text. A plain
    // pointer would end at it and the NUL cases would test nothing.
    std::u16string_view Filter;
    std::u16string_view Expected; // empty: refused
};
void PrintTo(const PrecompileWordCase& c, std::ostream* os) { *os << c.Name; }

class FilterPrecompileWords : public testing::TestWithParam<PrecompileWordCase>
{
};

TEST_P(FilterPrecompileWords, ReplacesWholeWordsOutsideQuotes)
{
    const PrecompileWordCase& c = GetParam();
    TScopedTimeZone zone("Europe/Prague");
    TScopedClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0), QTimeZone("Europe/Prague")));
    const QString filter = QString::fromUtf16(c.Filter.data(), qsizetype(c.Filter.size()));
    QString result, error;
    // A refusal must give all three signs together: false, an error with the fixed beginning, and
    // an empty result. A partly replaced text must not be left behind.
    if (c.Expected.empty()) {
        EXPECT_FALSE(TFilterWizard::FilterPrecompile(filter, result, error)) << result.toStdString();
        EXPECT_TRUE(error.startsWith(QStringLiteral("Chybná funkce data ve filtru"))) << error.toStdString();
        EXPECT_TRUE(result.isEmpty());
        return;
    }
    ASSERT_TRUE(TFilterWizard::FilterPrecompile(filter, result, error)) << error.toStdString();
    EXPECT_EQ(result, QString::fromUtf16(c.Expected.data(), qsizetype(c.Expected.size())));
}

using namespace std::literals;

// The sv suffix keeps the characters after \0, which a conversion from a plain literal would drop.
// A variable next to further letters, as in ActiveRectY1b, is another word and stays. Blanks
// around a function's number are allowed and an empty argument counts as 0, while a word, a
// fraction or a piece of another condition between the parentheses refuses the whole filter.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterPrecompileWords,
    testing::Values(
        PrecompileWordCase{"WholeWord", u"A>ActiveRectY1"sv, u"A>0"sv},
        PrecompileWordCase{"LongerWord", u"A>ActiveRectY1b OR B>MyActiveRectY1"sv,
                           u"A>ActiveRectY1b OR B>MyActiveRectY1"sv},
        PrecompileWordCase{"QuotedName", u"\"ActiveRectY1\">ActiveRectY1"sv, u"\"ActiveRectY1\">0"sv},
        PrecompileWordCase{"DoubledApostrophe", u"N='it''s ActiveRectX1' AND X>ActiveRectX1"sv,
                           u"N='it''s ActiveRectX1' AND X>0"sv},
        PrecompileWordCase{"FunctionWithBlanks", u"D>=CurrentDay( -1 )"sv, u"D>=TIMESTAMP '2026-12-13 00:00:00'"sv},
        PrecompileWordCase{"FunctionWithoutArgument", u"D>=CurrentDay()"sv, u"D>=TIMESTAMP '2026-12-14 00:00:00'"sv},
        PrecompileWordCase{"FunctionNameLonger", u"D>=MyCurrentDay(1)"sv, u"D>=MyCurrentDay(1)"sv},
        PrecompileWordCase{"NulBeforeAFunction", u"N='a\0b' OR D>=CurrentDay(0)"sv,
                           u"N='a\0b' OR D>=TIMESTAMP '2026-12-14 00:00:00'"sv},
        PrecompileWordCase{"NulOutsideQuotes", u"A=1\0 OR X>ActiveRectX1"sv, u"A=1\0 OR X>0"sv},
        PrecompileWordCase{"FunctionSwallowingAnotherCondition", u"(D>=CurrentDay( AND (N=1)"sv, u""sv},
        PrecompileWordCase{"FunctionUpToAnotherParenthesis", u"(D>=CurrentDay( AND N=1)"sv, u""sv},
        PrecompileWordCase{"FunctionUpToAQuote", u"D>=CurrentDay(N='x)')"sv, u""sv},
        PrecompileWordCase{"FunctionWithAWord", u"D>=CurrentWorkDay(abc)"sv, u""sv},
        PrecompileWordCase{"WorkDayOfAFraction", u"D>=CurrentWorkDay(1.5)"sv, u""sv},
        PrecompileWordCase{"UnclosedAtTheEnd", u"D>=CurrentDayNight(1"sv, u""sv}),
    [](const testing::TestParamInfo<PrecompileWordCase>& i) { return std::string(i.param.Name); });

// A condition with a NUL is applied whole or refused whole, never cut at it.
TEST_F(FilterApplied, ANulInAConditionCutsNothingOff)
{
    Add(1, QStringLiteral("a"), 0, 0);
    Add(2, QStringLiteral("b"), 0, 0);
    // Made from a QChar, since a string literal would be taken as ending at the NUL.
    const QString nul(QChar(0));
    // The NUL stands inside a quoted text, between two conditions and at the very end. Cut at the
    // NUL, the second and third would leave the valid condition "Id = 1", so an engine that cuts
    // would accept them.
    for (const QString& condition : QStringList{QStringLiteral("Id = 1 OR Name = 'x") + nul + QStringLiteral("y'"),
                                                QStringLiteral("Id = 1") + nul + QStringLiteral(" OR Id = 2"),
                                                QStringLiteral("Id = 1 ") + nul}) {
        SCOPED_TRACE(condition.toStdString());
        const QString precompiled = TFilterWizard::FilterPrecompile(condition);
        // The precompiler passes the NUL on unchanged, so it is the table's FilterApply that has
        // to refuse the condition.
        EXPECT_EQ(precompiled, condition);
        EXPECT_FALSE(Table->FilterApply(QStringLiteral("Nul"), precompiled)) << "applied as if cut at the NUL";
        Table->FilterRemove(QStringLiteral("Nul"));
        EXPECT_EQ(Table->GetRecordCount(), 2);
    }
}

} // namespace

} // namespace filterconditionstest

namespace filterconditionstest_levels {

using namespace filterconditionstest;

// A graphic-file layer whose working file has levels 5 and 7.
class TLevelGrf : public TFakeGrf
{
public:
    // Pairs of level number and name. The number goes into the condition's key and predicate, and
    // the number with the name into its text. A test can empty the list to stand for a program
    // without a working file.
    QList<std::pair<uint16_t, QString>> Levels{{5, QStringLiteral("Silnice")}, {7, QStringLiteral("Mosty")}};
    QList<std::pair<uint16_t, QString>> WorkLevelNames() override { return Levels; }
};

class FilterLevels : public FilterApplied
{
protected:
    void SetUp() override
    {
        FilterApplied::SetUp();
        // The map is saved after the base SetUp and put back before the base TearDown, so the base
        // fixture finds on its way out the same Map that it left.
        FSaved = Map;
        auto map = TMapInterface::Create();
        Layers->Grf = Grf;
        map->SetLayers(Layers);
        Map = map;
    }
    void TearDown() override
    {
        Map = FSaved;
        FilterApplied::TearDown();
    }
    // The tree over the table's fields with Id holding the level.
    QString LevelCondition(const QString& Key)
    {
        TFilterTree tree;
        tree.Build(Fields, LevelWizards);
        TFilterNode* n = tree.FindCondition("Id", Key);
        EXPECT_TRUE(n) << Key.toStdString();
        if (!n)
            return QString();
        tree.SetActive(*n, true);
        return tree.BuildFilterText();
    }

    // Only Id differs in meaning from the base fixture's list: it is read as a level number here,
    // so the ids of the rows serve as levels.
    const TWizardFields LevelWizards{Wizard("Id", wtGrfLevel), Wizard("Name"), Wizard("Kdy"), Wizard("Bits")};
    std::shared_ptr<TLevelGrf> Grf = std::make_shared<TLevelGrf>();
    std::shared_ptr<TFakeLayers> Layers = std::make_shared<TFakeLayers>();
    IMapInterfacePtr FSaved;
};

TEST_F(FilterLevels, TheWorkingFilesLevelsInTheirOrderSelectTheirRows)
{
    TFilterTree tree;
    tree.Build(Fields, LevelWizards);
    const TFilterNode* level = tree.FindField("Id");
    ASSERT_TRUE(level);
    EXPECT_EQ(Keys(*level), "Level5,Level7");
    QStringList texts;
    for (const TFilterNode& c : level->Children)
        texts << c.Data.Text;
    EXPECT_EQ(texts, (QStringList{"5 Silnice", "7 Mosty"}));
    EXPECT_EQ(tree.FindCondition("Id", "Level7")->Data.Filter, "%FDS%=7");
    Add(5, "Silnice", 0, 0);
    Add(7, "Most", 0, 0);
    // Rows 17 and 70 both contain the digit 7. They would pass if the level were matched as text
    // or by a part of it, so they prove that the number is compared as a whole.
    Add(17, "Jiný", 0, 0);
    Add(70, "Jiný", 0, 0);
    EXPECT_EQ(Passing(LevelCondition("Level7")), (std::set<int>{7}));
    EXPECT_EQ(Passing(LevelCondition("Level5")), (std::set<int>{5}));
}

TEST_F(FilterLevels, NoWorkingFileOrNoLayerGivesNoLevels)
{
    Grf->Levels.clear();
    TFilterTree tree;
    tree.Build(Fields, LevelWizards);
    const TFilterNode* level = tree.FindField("Id");
    // The tree may leave the field out or show it without conditions; the test accepts both and
    // insists just that no level is offered.
    EXPECT_TRUE(!level || level->Children.empty());
    Layers->Grf = nullptr;
    // The missing layer needs a second tree, because the first was built while the layer was still
    // there and with an empty level list.
    TFilterTree bare;
    bare.Build(Fields, LevelWizards);
    level = bare.FindField("Id");
    EXPECT_TRUE(!level || level->Children.empty());
}

} // namespace filterconditionstest_levels
