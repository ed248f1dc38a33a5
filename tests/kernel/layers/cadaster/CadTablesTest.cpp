// The settings of the cadastral-area and city-district layers (defaults,
// keys, pages, display branch) and their data tables over the real engine:
// lookups by number, name and former number, the nearest name, the XML
// lists, writes and the calculated browser columns.
#include "CadFixture.h"

#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "support/CfgRegRecorder.h"
#include "support/LogCapture.h"

#include <ostream>

namespace cadtablestest {

using namespace cadtest;

// Adds nothing to CadTest. It gives the plain cases of this namespace one suite name, while the
// parameterized suites below derive from CadTest themselves.
class CadTables : public CadTest
{
};

// ---- settings ------------------------------------------------------------------------------

struct DefaultsCase
{
    // Becomes the last part of the generated test name, so GoogleTest needs it unique within the
    // suite and made of letters, digits and underscores.
    const char* Name;
    TLayerType Layer;
    // Palette index expected of both the boundary line and the label text: 0 for the cadastral
    // layer, 5 for the districts.
    TPaletteColor Color;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DefaultsCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const DefaultsCase& c, std::ostream* os)
{
    *os << c.Name;
}

class AreaCfgDefaults : public CadTest, public testing::WithParamInterface<DefaultsCase>
{
protected:
    // Whatever is not ltCad gives the district settings, so a row for a third layer type would
    // need its own branch here.
    std::shared_ptr<TAdminLayerCfg> Make(TLayerType Layer)
    {
        if (Layer == ltCad)
            return TLayerCadCfg::Create();
        return TLayerDstCfg::Create();
    }
};

TEST_P(AreaCfgDefaults, AnEmptyStoreGivesTheDefaultsAndSavedValuesComeBack)
{
    const DefaultsCase& c = GetParam();
    const auto cfg = Make(c.Layer);
    // The escaped literal yields one backslash, giving "Layers\" and the layer's sign. The same
    // string serves the save and both loads; with another section the saved keys would not be
    // found.
    const QString section = QStringLiteral("Layers\\") + LayerTypeSigns[c.Layer];
    // The storage has just been created and holds no key, so the values checked below are what a
    // load leaves when it finds nothing.
    cfg->LoadConfiguration(TMapCfgStorage::Create(), section);
    EXPECT_EQ(cfg->ScaleRange(), (TMapScaleRange{100, 400000}));
    // The four switches are kept per window, hence the check window by window. The changes further
    // down use windows 0 to 3, so WinIDCount must not fall below 4.
    for (TWinID w = 0; w < WinIDCount; ++w) {
        EXPECT_TRUE(cfg->GetDraw(w));
        EXPECT_TRUE(cfg->GetIdent(w));
        EXPECT_TRUE(cfg->Check(cckBorderDraw, w));
        EXPECT_FALSE(cfg->Check(cckLabelDraw, w));
    }
    EXPECT_EQ(cfg->GetRenderQuality(), lrqCommon);
    EXPECT_EQ(cfg->Line(0)->GetDisplay(), (TLineCfg{dsSolid, {3, muDynamic}, c.Color, 255}));
    const TTextCfg label = cfg->Text(0)->GetDisplay();
    EXPECT_EQ(label.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(label.Height, (TMapSize{20, muDynamic}));
    EXPECT_TRUE(label.FontStyles.IsEmpty());
    EXPECT_EQ(label.Justification, (TJustification{jhCenter, jvCenter}));
    EXPECT_EQ(label.Rotation, srNonZeroAngle);
    EXPECT_EQ(label.MoveX, 0);
    EXPECT_EQ(label.MoveY, 0);
    EXPECT_EQ(label.Color, c.Color);
    EXPECT_EQ(label.Opacity, 255);
    EXPECT_TRUE(cfg->Text(0)->Hidden().Contains(thHideMove));

    // Every value changed, saved and loaded into a fresh object; Max 0 is
    // no upper limit and stays so.
    const IMapCfgStoragePtr store = TMapCfgStorage::Create();
    cfg->SetScaleRange({250, 0});
    // The switches are changed in different windows: Draw in 1, Ident in 2, BorderDraw in 3,
    // LabelDraw in 0. A load that mixed up windows or switches would show in the copy, where the
    // untouched Draw 0 and LabelDraw 1 are read as well.
    cfg->SetDraw(1, false);
    cfg->SetIdent(2, false);
    cfg->SetCheck(cckBorderDraw, 3, false);
    // Turned on where the others are turned off, because its default is false; storing the default
    // again would prove nothing about the save.
    cfg->SetCheck(cckLabelDraw, 0, true);
    // A local copy: the new width and opacity reach the settings only through SetDisplay. The copy
    // is kept to be compared with the loaded line at the end.
    TLineCfg line = cfg->Line(0)->GetDisplay();
    line.Width = TMapSize{7, muPoint};
    line.Opacity = 90;
    cfg->Line(0)->SetDisplay(line);
    TTextCfg text = cfg->Text(0)->GetDisplay();
    text.FontName = QStringLiteral("Tahoma");
    text.Color = 9;
    cfg->Text(0)->SetDisplay(text);
    cfg->SaveConfiguration(store, section);
    // Pins the names of the stored keys. The comparison of the copy alone would still pass if a
    // key were renamed for saving and loading alike, but configurations stored earlier would then
    // lose their values.
    for (const char* key : {"ScaleRange", "Draw", "BorderDraw", "LabelDraw", "Ident", "RenderQuality"})
        EXPECT_TRUE(store->KeyExists(section, QString::fromLatin1(key))) << key;
    // A fresh object still has its defaults, so the changed values found in it can have come only
    // from the store.
    const auto copy = Make(c.Layer);
    copy->LoadConfiguration(store, section);
    EXPECT_EQ(copy->ScaleRange(), (TMapScaleRange{250, 0}));
    EXPECT_FALSE(copy->GetDraw(1));
    EXPECT_TRUE(copy->GetDraw(0));
    EXPECT_FALSE(copy->GetIdent(2));
    EXPECT_FALSE(copy->Check(cckBorderDraw, 3));
    EXPECT_TRUE(copy->Check(cckLabelDraw, 0));
    EXPECT_FALSE(copy->Check(cckLabelDraw, 1));
    // Compares the whole line, so the style and colour that were not touched must come back too.
    // For the text just the two changed fields are checked.
    EXPECT_EQ(copy->Line(0)->GetDisplay(), line);
    EXPECT_EQ(copy->Text(0)->GetDisplay().FontName, QStringLiteral("Tahoma"));
    EXPECT_EQ(copy->Text(0)->GetDisplay().Color, 9);
}

INSTANTIATE_TEST_SUITE_P(Layers, AreaCfgDefaults,
                         testing::Values(DefaultsCase{"Cadaster", ltCad, 0}, DefaultsCase{"District", ltDst, 5}),
                         [](const testing::TestParamInfo<DefaultsCase>& i) { return std::string(i.param.Name); });

// Registers the settings with a recorder in place of the real dialog. Three frames are expected in
// this order: the layer's page, the line style page and the label style page.
TEST_F(CadTables, TheCadastralPageAndItsStylePages)
{
    const auto cfg = TLayerCadCfg::Create();
    auto reg = std::make_shared<TCfgRegRecorder>();
    cfg->RegisterConfiguration(reg, QStringLiteral("Layers\\CAD"), QStringLiteral("Mapové vrstvy\\Katastry"));
    const TRegisterFrames frames = reg->GetRegFrames();
    // An ASSERT, because the lines below index the frames up to 2, and with fewer of them the test
    // has to stop here.
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[0].Caption, QStringLiteral("Katastry"));
    EXPECT_EQ(frames[1].Section, QStringLiteral("Layers\\CAD\\Display"));
    EXPECT_EQ(frames[1].Description, QStringLiteral("Mapové vrstvy\\Katastry\\Atributy"));
    EXPECT_EQ(frames[2].Section, QStringLiteral("Layers\\CAD\\Label"));
    EXPECT_EQ(frames[2].Description, QStringLiteral("Mapové vrstvy\\Katastry\\Popiska"));
    EXPECT_EQ(frames[2].Caption, QStringLiteral("Atributy popisky"));
    // The controls are put on the page by OnActivate, not at registration, so a recording frame
    // has to be handed to it first. The second part of a recorded line, such as "BorderDraw", is
    // one of the storage keys checked in the save test above.
    TCfgRecordingFrame page;
    frames[0].OnActivate(page);
    ASSERT_EQ(page.Lines.size(), 6);
    EXPECT_EQ(page.Lines[0], QStringLiteral("WindowCheck 0,0 | Draw | Kreslení |  | true"));
    EXPECT_EQ(page.Lines[1], QStringLiteral("WindowCheck 1,0 | BorderDraw | Kreslení hranice |  | true"));
    EXPECT_EQ(page.Lines[2], QStringLiteral("WindowCheck 1,1 | LabelDraw | Kreslení popisky |  | false"));
    EXPECT_EQ(page.Lines[3], QStringLiteral("WindowCheck 0,1 | Ident | Identifikace |  | true"));
    // For the scale range and the quality box just the start of the line is fixed; what the
    // recorder writes after it may vary without failing the test.
    EXPECT_TRUE(page.Lines[4].startsWith(QStringLiteral("ScaleRange 2,0 | ScaleRange | Zobrazovat v rozsahu")))
        << page.Lines[4].toStdString();
    EXPECT_TRUE(page.Lines[5].startsWith(QStringLiteral("Combo 3,0 | RenderQuality | Kvalita kresby |  | "
                                                        "společná/standardní/vysoká | w80")))
        << page.Lines[5].toStdString();
}

// Walks the branch depth first and gives "name|text" per item, indented by two spaces for each
// level below the first. The item passed in is not listed itself, so a root with Layer and Border
// under it gives "Layer|…" and "  Border|…". Item must not be null.
QStringList TreeTexts(const IldItemPtr& Item, const QString& Indent = QString())
{
    QStringList lines;
    for (int i = 0; i < Item->ItemCount(); ++i) {
        const IldItemPtr c = Item->Items(i);
        lines << Indent + c->Name() + u'|' + c->Text();
        lines += TreeTexts(c, Indent + QStringLiteral("  "));
    }
    return lines;
}

TEST_F(CadTables, TheDisplayBranchWithThePile)
{
    // The tables are written before the login, so they are there when the layer is brought up;
    // MissingPileBranch below shows the same branch without them.
    WriteCadWorld();
    LogInCad({ltCad});
    ASSERT_TRUE(Cad());
    const auto root = TldItem::CreateRoot();
    Cad()->Cfg()->WDADefine(root);
    EXPECT_EQ(TreeTexts(root), (QStringList{"Layer|Katastry", "  Border|hranice", "  Label|popiska"}));
    const IldItemPtr layer = root->Items(0);
    EXPECT_EQ(layer->Tag().toString(), QStringLiteral("CAD"));
    EXPECT_TRUE(layer->TextStyle().Contains(fsBold));
    EXPECT_TRUE(layer->DrawVisible());
    EXPECT_TRUE(layer->IdentVisible());
    const IldItemPtr border = layer->Items(0);
    const IldItemPtr label = layer->Items(1);
    EXPECT_TRUE(border->DrawVisible());
    // Identification belongs to the layer as a whole, so the switch is shown on the layer's row
    // and not on the rows of its parts.
    EXPECT_FALSE(border->IdentVisible());
    EXPECT_FALSE(label->IdentVisible());
    // The switches of the tree are those of the settings.
    layer->OnSaveValue()(atIdent, layer, 1, false);
    // Saving through the tree item for window 1 changes that window alone: window 0 keeps its
    // default of true, and the item's own load handler reads the new false back.
    EXPECT_FALSE(Cad()->Cfg()->GetIdent(1));
    EXPECT_TRUE(Cad()->Cfg()->GetIdent(0));
    EXPECT_FALSE(layer->OnLoadValue()(atIdent, layer, 1));
    label->OnSaveValue()(atDraw, label, 2, true);
    // The tree was built from Cfg() and the value is read through GetCfg(), so both have to reach
    // the same settings. LabelDraw is false by default; the true can come only from the item's
    // save handler.
    EXPECT_TRUE(Cad()->GetCfg()->GetLabelDraw(2));
    EXPECT_TRUE(label->OnLoadValue()(atDraw, label, 2));
    EXPECT_TRUE(border->OnLoadValue()(atDraw, border, 2));
}

struct MissingCase
{
    const char* Name;
    TLayerType Layer;
    const char* Caption;
    const char* Row;
};

void PrintTo(const MissingCase& c, std::ostream* os)
{
    *os << c.Name;
}

class MissingPileBranch : public CadTest, public testing::WithParamInterface<MissingCase>
{
};

TEST_P(MissingPileBranch, ShowsOneRedRowAndNoParts)
{
    const MissingCase& c = GetParam();
    // No table is written before this login, so the pile file is absent. The layer is still
    // created, and its branch holds one row with the message where Border and Label would stand.
    LogInCad({c.Layer});
    const std::shared_ptr<ILayerComm> layer = Layers->GetLayer(c.Layer);
    ASSERT_TRUE(layer);
    const auto root = TldItem::CreateRoot();
    layer->Cfg()->WDADefine(root);
    // The expected texts hold Czech letters in UTF-8, hence fromUtf8; read as Latin-1, "Městské
    // části" would not match. The row has an empty name, so its line starts with the indent and
    // the bar.
    EXPECT_EQ(TreeTexts(root), (QStringList{QStringLiteral("Layer|") + QString::fromUtf8(c.Caption),
                                            QStringLiteral("  |") + QString::fromUtf8(c.Row)}));
    const IldItemPtr missing = root->Items(0)->Items(0);
    // Opaque red in ARGB order. The null tag checked below sets this row apart from the layer's
    // row, whose tag is the layer's sign.
    EXPECT_EQ(missing->TextColor(), 0xFFFF0000u);
    EXPECT_TRUE(missing->TextStyle().Contains(fsItalic));
    EXPECT_TRUE(missing->Tag().isNull());
}

INSTANTIATE_TEST_SUITE_P(Layers, MissingPileBranch,
                         testing::Values(MissingCase{"Cadaster", ltCad, "Katastry", "Cadaster_Pile: soubor nenalezen"},
                                         MissingCase{"District", ltDst, "Městské části",
                                                     "District_Pile: soubor nenalezen"}),
                         [](const testing::TestParamInfo<MissingCase>& i) { return std::string(i.param.Name); });

// ---- the cadastral table -------------------------------------------------------------------

TEST_F(CadTables, TheTableDefinition)
{
    const TidaTableInfo info = TCadFile::TableInfo();
    EXPECT_EQ(info.FileType, ftCad);
    EXPECT_EQ(info.Version, (TVersion{3, 1}));
    EXPECT_EQ(info.RecordSize, 16);
    const TidaFields& f = TCadFile::Fields();
    // The size is asserted before positions up to 5 are read. The checks go by position, so a
    // field inserted in the middle fails here even if the others are unchanged.
    ASSERT_EQ(f.size(), 6);
    EXPECT_EQ(f[2], (TidaField{"Name", "", idaAnsiString, 50, fmData, QStringLiteral("Název katastru")}));
    EXPECT_EQ(f[4].Mode, fmCalculated);
    EXPECT_EQ(f[5].Mode, fmCalculated);
    const TidaIndices& i = TCadFile::Indices();
    // The first index is the primary one and the second admits no duplicates, while keys of the
    // third may repeat.
    ASSERT_EQ(i.size(), 3);
    EXPECT_TRUE(i[0].Primary);
    EXPECT_TRUE(i[1].Unique);
    EXPECT_FALSE(i[2].Unique);
    const TWizardFields& w = TCadFile::Wizards();
    ASSERT_EQ(w.size(), 6);
    EXPECT_EQ(w[1].Find, wfEqualNumber);
    EXPECT_TRUE(w[2].DefaultIndex);
    EXPECT_EQ(w[2].Find, wfStartText);
    EXPECT_EQ(w[4].Agregation, agSum);
    EXPECT_EQ(w[5].DataType, wtSelect);
    EXPECT_EQ(w[5].Position, 1);
    EXPECT_TRUE(w[5].ReadOnly);
}

// The "cadaster" elements of a list as "number name" lines, in order.
QStringList ListLines(const IXmlDocumentPtr& Doc, const QString& Item, const QString& NumberKey)
{
    QStringList lines;
    // A null document becomes one line that no expected list contains, so the comparison fails
    // with a readable text instead of a crash in the loop.
    if (!Doc)
        return {QStringLiteral("<null>")};
    const IXmlNodePtr root = Doc->DocumentElement();
    for (int i = 0; i < root->ChildCount(); ++i) {
        const IXmlNodePtr e = root->GetChildNodes(i);
        // A wrong element name is reported, but the loop goes on, so the caller's comparison still
        // shows the complete list.
        EXPECT_EQ(e->Name(), Item);
        lines << e->ReadStr(NumberKey, 0, QString()) + u' ' + e->ReadStr(QStringLiteral("name"), 0, QString());
    }
    return lines;
}

struct ListCase
{
    const char* Name;
    const char* Pattern;
    TMatchMode Mode;
    // Compared as a list, so the order counts as well as the members.
    QStringList Expected;
};

void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << c.Name;
}

class CadasterList : public CadTest, public testing::WithParamInterface<ListCase>
{
};

TEST_P(CadasterList, ListsTheMatchingNamesInNameOrder)
{
    const ListCase& c = GetParam();
    // Written neither in name order nor in an order that would give it by chance: Hostivař has a
    // higher number than Hradčany and yet must precede it, and Čakovice comes last here but second
    // in the full list.
    WriteCadasters({{500, 11, QStringLiteral("Hradčany"), 711},
                    {500, 12, QStringLiteral("Bubeneč"), 712},
                    {501, 13, QStringLiteral("Černý Most"), 713},
                    {501, 14, QStringLiteral("Hostivař"), 714},
                    {502, 15, QStringLiteral("Čakovice"), 715}});
    const auto file = OpenCad();
    ASSERT_TRUE(file);
    const IXmlDocumentPtr doc = file->GetList(QString::fromUtf8(c.Pattern), c.Mode);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->DocumentElement()->Name(), QStringLiteral("cadaster-list"));
    EXPECT_EQ(ListLines(doc, QStringLiteral("cadaster"), QStringLiteral("number")), c.Expected);
}

// The pattern "most" is used in both modes: no name starts with it, but "Černý Most" contains it.
// "če" leaves out Čakovice, and "č" finds capital and small letters alike, at the start of a name
// or, as in Bubeneč, at its end.
INSTANTIATE_TEST_SUITE_P(
    Patterns, CadasterList,
    testing::Values(
        ListCase{"EmptyListsAll", "", mmStartsWith,
                 {"12 Bubeneč", "15 Čakovice", "13 Černý Most", "14 Hostivař", "11 Hradčany"}},
        ListCase{"StartsWithLowerCase", "h", mmStartsWith, {"14 Hostivař", "11 Hradčany"}},
        ListCase{"StartsWithCzechLetter", "če", mmStartsWith, {"13 Černý Most"}},
        ListCase{"StartsWithNoMatch", "most", mmStartsWith, {}},
        ListCase{"ContainsLowerCase", "most", mmContains, {"13 Černý Most"}},
        ListCase{"ContainsCzechLetter", "č", mmContains, {"12 Bubeneč", "15 Čakovice", "13 Černý Most", "11 Hradčany"}}),
    [](const testing::TestParamInfo<ListCase>& i) { return std::string(i.param.Name); });

TEST_F(CadTables, AListElementCarriesTheFourChildrenInOrder)
{
    WriteCadasters();
    const auto file = OpenCad();
    ASSERT_TRUE(file);
    const IXmlDocumentPtr doc = file->GetList(QStringLiteral("hrad"), mmStartsWith);
    ASSERT_EQ(doc->DocumentElement()->ChildCount(), 1);
    const IXmlNodePtr e = doc->DocumentElement()->GetChildNodes(0);
    // Checked by position, since ListLines above reads the children by name and would not notice
    // two of them changing places.
    ASSERT_EQ(e->ChildCount(), 4);
    EXPECT_EQ(e->GetChildNodes(0)->Name(), QStringLiteral("village-number"));
    EXPECT_EQ(e->GetChildNodes(0)->Value().toString(), QStringLiteral("500"));
    EXPECT_EQ(e->GetChildNodes(1)->Name(), QStringLiteral("name"));
    EXPECT_EQ(e->GetChildNodes(1)->Value().toString(), QStringLiteral("Hradčany"));
    EXPECT_EQ(e->GetChildNodes(2)->Name(), QStringLiteral("number"));
    EXPECT_EQ(e->GetChildNodes(2)->Value().toString(), QStringLiteral("11"));
    EXPECT_EQ(e->GetChildNodes(3)->Name(), QStringLiteral("old-number"));
    EXPECT_EQ(e->GetChildNodes(3)->Value().toString(), QStringLiteral("711"));
}

TEST_F(CadTables, LookupsByNumberNameAndFormerNumber)
{
    WriteCadasters();
    const auto file = OpenCad();
    ASSERT_TRUE(file);
    TCadasterRec rec;
    EXPECT_TRUE(file->GetData(12, rec));
    EXPECT_EQ(rec, CadRecs[1]);
    // rec still holds area 12 from the call before. A failed lookup has to reset it, so that a
    // caller who ignores the result does not go on with the previous area.
    EXPECT_FALSE(file->GetData(99, rec));
    EXPECT_EQ(rec, TCadasterRec());
    EXPECT_TRUE(file->GetData(QStringLiteral("Černý Most"), rec));
    EXPECT_EQ(rec.Number, 13);
    // This lookup needs the complete name; the start of one is enough for SearchNumber below.
    EXPECT_FALSE(file->GetData(QStringLiteral("Černý"), rec));
    EXPECT_EQ(file->GetCadNumber(712), 12);
    // The argument is a former number: 712 leads to area 12, but 12 itself is a current number, so
    // the answer is 0 for "not found".
    EXPECT_EQ(file->GetCadNumber(12), 0);

    int32_t number = -1;
    // A prefix finds the first name at or after it.
    EXPECT_TRUE(file->SearchNumber(QStringLiteral("Hr"), number));
    EXPECT_EQ(number, 11);
    // No name starts with a plain C. Bubeneč sorts before it and Černý Most is the next one after
    // it, hence 13.
    EXPECT_TRUE(file->SearchNumber(QStringLiteral("C"), number));
    EXPECT_EQ(number, 13);
    // Reset because the search before left 13 in it. Past the last name the search fails and must
    // leave the argument as it was.
    number = -1;
    EXPECT_FALSE(file->SearchNumber(QStringLiteral("Zzz"), number));
    EXPECT_EQ(number, -1);

    // The leftover entry shows that GetNames empties the list before filling it; the second call
    // likewise gives three rows, not six. With the flag set the number is put in front, yet the
    // rows stay in name order: 12, 13, 11.
    QStringList names{QStringLiteral("left over")};
    file->GetNames(names, false);
    EXPECT_EQ(names, (QStringList{"Bubeneč", "Černý Most", "Hradčany"}));
    file->GetNames(names, true);
    EXPECT_EQ(names, (QStringList{"12=Bubeneč", "13=Černý Most", "11=Hradčany"}));
}

TEST_F(CadTables, WriteReplacesOrAddsAndRefusesALongName)
{
    WriteCadasters();
    const auto file = OpenCad();
    ASSERT_TRUE(file);
    // Number 12 exists, so its record is replaced with the new municipality, name and former
    // number. Number 14 is new and is added, which makes 3 + 1 = 4 records.
    EXPECT_TRUE(file->Write({502, 12, QStringLiteral("Bubeneč nový"), 812}));
    EXPECT_TRUE(file->Write({503, 14, QStringLiteral("Hostivař"), 0}));
    EXPECT_EQ(file->RecordCount(), 4);
    TCadasterRec rec;
    ASSERT_TRUE(file->GetData(12, rec));
    EXPECT_EQ(rec, (TCadasterRec{502, 12, QStringLiteral("Bubeneč nový"), 812}));
    ASSERT_TRUE(file->GetData(14, rec));
    EXPECT_EQ(rec.Name, QStringLiteral("Hostivař"));
    // Created only now, so the error count at the end covers the two writes that follow and not
    // the earlier ones.
    karbo::test::LogCapture log;
    // 51 characters are refused and 50 accepted, the length declared for the Name field. Using ř
    // for the accepted name shows that characters are counted and not UTF-8 bytes, of which it
    // would have 100.
    EXPECT_FALSE(file->Write({503, 15, QString(51, u'x'), 0}));
    EXPECT_TRUE(file->Write({503, 15, QString(50, u'ř'), 0}));
    ASSERT_TRUE(file->GetData(15, rec));
    EXPECT_EQ(rec.Name, QString(50, u'ř'));
    // 4 + 1: the accepted name added its record and the refused one left nothing behind.
    EXPECT_EQ(file->RecordCount(), 5);
    EXPECT_EQ(log.Lines(mtErr).size(), 1);
}

TEST_F(CadTables, AClosedTableAnswersNothing)
{
    // An attached table that the store does not hold.
    const ICadFilePtr file = TCadFile::Attach(SysDb, CadasterTable);
    // Attaching succeeds although the table is absent; it is the calls on the object that then
    // answer as if nothing were found.
    ASSERT_TRUE(file);
    // Filled beforehand, so that the comparison with an empty record proves that the failed lookup
    // cleared it.
    TCadasterRec rec{1, 2, QStringLiteral("x"), 3};
    EXPECT_FALSE(file->GetData(11, rec));
    EXPECT_EQ(rec, TCadasterRec());
    EXPECT_FALSE(file->GetData(QStringLiteral("Hradčany"), rec));
    EXPECT_EQ(file->GetCadNumber(711), 0);
    int32_t number = 7;
    EXPECT_FALSE(file->SearchNumber(QStringLiteral("A"), number));
    QStringList names{QStringLiteral("x")};
    file->GetNames(names, true);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_FALSE(file->Write(CadRecs[0]));
    const IXmlDocumentPtr doc = file->GetList(QString(), mmStartsWith);
    // Even here the list is a document with an empty root element, so callers may read
    // DocumentElement without testing for null.
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->DocumentElement()->Name(), QStringLiteral("cadaster-list"));
    EXPECT_EQ(doc->DocumentElement()->ChildCount(), 0);
}

// The value a browser shows for a record's column.
QVariant Shown(const IidaFilePtr& File, const QString& Index, int32_t Number, const QString& Field)
{
    const IidaDataSourcePtr source = File->GetDataSource();
    source->SetActiveIndex(Index);
    std::vector<char> rec(size_t(source->GetRecordSize()), 0);
    if (!source->RecordFindF({Number}, rec.data(), false))
        return QStringLiteral("<none>");
    // GetValue gives what the column displays, which may be a text in place of the stored number,
    // as "Praha" for 500. It is read before RecordNull is called on the buffer.
    const QVariant value = source->GetValue(rec.data(), Field);
    source->RecordNull(rec.data());
    return value;
}

TEST_F(CadTables, TheAreaAndMunicipalityColumnsComeFromTheLayers)
{
    // Area 14 has no area object.
    WriteCadWorld();
    // Adds to the records of WriteCadWorld and does not replace them: areas 11 and 12 are still
    // found below.
    WriteCadasters({{502, 14, QStringLiteral("Hostivař"), 714}});
    WriteVillages({{3, 500, QStringLiteral("Praha"), true, false, false}});
    const auto file = OpenCad();
    ASSERT_TRUE(file);
    // Without the layers: no area, the municipality's number.
    EXPECT_EQ(Shown(file, "Number", 12, "Area").toLongLong(), 0);
    EXPECT_EQ(Shown(file, "Number", 12, "VillageNumber").toInt(), 500);

    // The file opened before the login stays in use. Its columns change their answers without
    // being reopened, so the layers are looked up when a value is read.
    LogIn({ltCad, ltVlg});
    ASSERT_TRUE(Cad());
    // 2 × 2 km; 1 × 1 km less a hole of 300 × 300 m.
    EXPECT_EQ(Shown(file, "Number", 12, "Area").toLongLong(), 4000000);
    // 1 000 000 − 90 000 = 910 000: the hole is taken off the area.
    EXPECT_EQ(Shown(file, "Number", 11, "Area").toLongLong(), 910000);
    EXPECT_EQ(Shown(file, "Number", 14, "Area").toLongLong(), 0);
    EXPECT_EQ(Shown(file, "Number", 12, "VillageNumber").toString(), QStringLiteral("Praha"));
    // A municipality the register lacks: an empty name.
    EXPECT_EQ(Shown(file, "Number", 14, "VillageNumber").toString(), QString());
}

// A plain TEST, so the set-up of CadTest does not run, and Map is emptied as well. Open then
// answers null with idaNotImplemented in the error, and Attach, which has no error argument,
// answers null and leaves a log line.
TEST(CadTablesWithoutServices, AttachAndOpenAnswerNull)
{
    karbo::test::LogCapture log;
    Map.reset();
    TIdaError error;
    EXPECT_FALSE(TCadFile::Open(AreaSession, SysDb, CadasterTable, IdaTableChecks(), error));
    EXPECT_EQ(error.Number, idaNotImplemented);
    EXPECT_FALSE(TCadFile::Attach(SysDb, CadasterTable));
    EXPECT_FALSE(TDstFile::Open(AreaSession, SysDb, DistrictTable, IdaTableChecks(), error));
    EXPECT_EQ(error.Number, idaNotImplemented);
    EXPECT_FALSE(TDstFile::Attach(SysDb, DistrictTable));
    const QString all = log.Lines(mtErr).join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("TCadFile.Open: "))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("TCadFile.Attach: "))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("TDstFile.Attach: "))) << all.toStdString();
}

// ---- the district table --------------------------------------------------------------------

TEST_F(CadTables, TheDistrictListFindsContainedNamesInAnyCase)
{
    WriteDistricts();
    const auto file = OpenDst();
    ASSERT_TRUE(file);
    // "raha" stands inside "Praha 1" and "Praha 2" but starts neither, so the result depends on
    // mmContains.
    const IXmlDocumentPtr doc = file->GetList(QStringLiteral("raha"), mmContains);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->DocumentElement()->Name(), QStringLiteral("district-list"));
    EXPECT_EQ(ListLines(doc, QStringLiteral("district"), QStringLiteral("obj-number")),
              (QStringList{"20 Praha 1", "21 Praha 2"}));
    // The second element is district 21, whose ward is 2. As in the cadastral list, the order of
    // the children is fixed.
    const IXmlNodePtr e = doc->DocumentElement()->GetChildNodes(1);
    ASSERT_EQ(e->ChildCount(), 3);
    EXPECT_EQ(e->GetChildNodes(0)->Name(), QStringLiteral("name"));
    EXPECT_EQ(e->GetChildNodes(1)->Name(), QStringLiteral("obj-number"));
    EXPECT_EQ(e->GetChildNodes(2)->Name(), QStringLiteral("ward"));
    EXPECT_EQ(e->GetChildNodes(2)->Value().toString(), QStringLiteral("2"));
    EXPECT_EQ(ListLines(file->GetList(QStringLiteral("ČAK"), mmStartsWith), QStringLiteral("district"),
                        QStringLiteral("obj-number")),
              (QStringList{"22 Čakovice"}));
}

TEST_F(CadTables, TheDistrictTableWritesByObjectAndRefusesALongName)
{
    WriteDistricts();
    const auto file = OpenDst();
    ASSERT_TRUE(file);
    EXPECT_EQ(TDstFile::TableInfo().Version, (TVersion{2, 1}));
    EXPECT_EQ(TDstFile::TableInfo().RecordSize, 10);
    // The object number is the key: 21 exists, so its name and ward are replaced and the count
    // stays at 3.
    EXPECT_TRUE(file->Write({21, QStringLiteral("Praha II"), 3}));
    TDistrictRec rec;
    ASSERT_TRUE(file->GetData(21, rec));
    EXPECT_EQ(rec, (TDistrictRec{21, QStringLiteral("Praha II"), 3}));
    EXPECT_EQ(file->RecordCount(), 3);
    EXPECT_FALSE(file->Write({23, QString(31, u'a'), 1}));
    EXPECT_EQ(file->RecordCount(), 3);
    int32_t number = 0;
    // After the write above two names start with "Praha". "Praha 1" sorts before "Praha II", so
    // the first one found is 20.
    EXPECT_TRUE(file->SearchNumber(QStringLiteral("Praha"), number));
    EXPECT_EQ(number, 20);
}

TEST_F(CadTables, TheWardAndAreaColumnsOfDistricts)
{
    WriteDstWorld();
    // District 23 has no area object.
    WriteDistricts({{23, QStringLiteral("Kunratice"), 1}});
    const auto file = OpenDst();
    ASSERT_TRUE(file);
    // Without the layer both stay.
    EXPECT_EQ(Shown(file, "Object", 21, "Ward").toInt(), 2);
    LogInCad({ltDst});
    ASSERT_TRUE(Dst());
    EXPECT_EQ(Shown(file, "Object", 21, "Ward").toString(), QStringLiteral("Obvod Praha 2"));
    // A ward the book lacks: an empty text.
    EXPECT_EQ(Shown(file, "Object", 22, "Ward").toString(), QString());
    // The district area is shown as a text with grouped thousands, unlike the cadastral column,
    // which gives a number.
    EXPECT_EQ(Shown(file, "Object", 21, "Area").toString(), QStringLiteral("4 000 000"));
    EXPECT_EQ(Shown(file, "Object", 20, "Area").toString(), QStringLiteral("910 000"));
    // Without an area object there is nothing to format and the value does not come as a text. The
    // type is what tells it from the formatted areas above.
    const QVariant stored = Shown(file, "Object", 23, "Area");
    EXPECT_NE(stored.typeId(), QMetaType::QString) << stored.toString().toStdString();
}

} // namespace cadtablestest
