// The parcel layer's data files and flags, its lookups, names, browse table
// and text search, on real tables.
#include "ParLayerFixture.h"

#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/objects/MapObjects.h"

namespace parlayertest {

using namespace partest;

// ---------------------------------------------------------------- activation

struct TFilesCase
{
    const char* Name;
    // Which tables are written before the login: the parcel list, the pile, the object file and
    // the cadastral tables. The expectations of the test are worked out from these four flags, so
    // a new case needs no other change.
    bool List, Pile, Obj, Iskn;
};
void PrintTo(const TFilesCase& c, std::ostream* os) { *os << c.Name; }

class Files : public ParLayerTest, public testing::WithParamInterface<TFilesCase>
{
};

// Writes the tables of the case, logs in and then asks the layer for everything that rests on one
// of them. A missing table has to show as a false flag or an empty answer, while the answers
// resting on the other tables stay as they are.
TEST_P(Files, FlagsFollowTheTablesAndWhatIsMissingAnswersEmpty)
{
    const TFilesCase& c = GetParam();
    // Written in every case, even in "Nothing", so that the cadastral-areas layer does not vary
    // and a difference in the results comes from the four flags.
    WriteCadasters();
    if (c.Obj)
        WriteObj();
    if (c.Pile)
        WritePile();
    if (c.List)
        WriteList();
    if (c.Iskn)
        WriteIskn();
    // The tables have to lie in the store before this point: the flags checked next are read from
    // the activated layer without any further call to open something.
    LogInPar({ltPar, ltCad});
    const auto par = Par();
    ASSERT_TRUE(par);
    EXPECT_EQ(par->ExistsLstFile(), c.List);
    EXPECT_EQ(par->GetExistsPileFile(), c.Pile);
    // One of the two files is enough: "NoList" and "NoPile" both still give true, "Nothing" gives
    // false.
    EXPECT_EQ(par->ExistsDataFile(), c.List || c.Pile);
    EXPECT_EQ(par->ExistIsknPar(), c.Iskn);
    // The fixture writes only KATUZE and PAR of the cadastral tables, so the other three flags
    // stay false even in the case "All".
    EXPECT_FALSE(par->ExistIsknSub());
    EXPECT_FALSE(par->ExistIsknTel());
    EXPECT_FALSE(par->GetExistIsknJpv());
    // The pile brings levels 2, 3 and 4 and the list brings level 1: "NoPile" expects {1},
    // "NoList" {2, 3, 4} and "Nothing" an empty list. Both sides are sorted before the comparison,
    // since the order of the levels is not part of the rule.
    QList<uint16_t> levels;
    if (c.Pile)
        levels = {2, 3, 4};
    if (c.List)
        levels << 1;
    QList<uint16_t> got = par->ParLevels();
    std::sort(got.begin(), got.end());
    std::sort(levels.begin(), levels.end());
    EXPECT_EQ(got, levels);
    EXPECT_EQ(par->GetObject(TGrfIdt::Make(3, 3, 0, 1)) != nullptr, c.Obj);
    EXPECT_EQ(par->DataFileInfo(), c.Pile ? QStringLiteral("Parcely k 1. 1. 2026") : QString());
    EXPECT_EQ(par->DrawPalette(QString()).isEmpty(), !c.Pile);
    // Everything is switched on before drawing, so that an empty canvas means a missing table and
    // not a class turned off in the settings.
    ShowAll();
    QImage image(400, 400, QImage::Format_ARGB32);
    layeradmintest::TRecordingCanvas canvas(&image, TMapCoordF(700300, 1040100), 2000);
    // Drawing succeeds in every case, with nothing to draw as well. What was drawn tells the
    // sources apart: identifiers come from the pile, number texts from the list.
    EXPECT_EQ(par->Draw(twPaint, 0, canvas), lrOK);
    EXPECT_EQ(!canvas.Idts.isEmpty(), c.Pile);
    EXPECT_EQ(!canvas.Strings.isEmpty(), c.List);
    TMapObjects found;
    TShownMessages shown;
    // Without the list the search is an error. With the list but without the cadastre or the
    // objects it succeeds and finds nothing; with all three "Hrad 12" gives the two parcels 12/3
    // and 12/4.
    EXPECT_EQ(par->FindText(QStringLiteral("Hrad 12"), found), c.List ? lrOK : lrError);
    EXPECT_EQ(found.GetCount(), c.List && c.Iskn && c.Obj ? 2 : 0);
    // The list starts with one stale entry. A size of 0 without the object file then proves that a
    // failed search empties it, and a size of 1 that a hit replaces the old content instead of
    // being appended.
    tSelPlotIds lots{tSelPlotID{}};
    auto point = NewMapObject<TObjPoint>();
    point->SetOrigin(TMapCoordF(700050, 1040050));
    EXPECT_EQ(par->GetObjectLots(point, lots, pmNone, QString()), c.Obj);
    EXPECT_EQ(lots.size(), c.Obj ? 1 : 0);
}

// Three tables of the four are left out one at a time, the cadastre likewise, and the last case
// leaves out all. The closing lambda turns the case name into the test's suffix, so names must be
// unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(Cases, Files,
                         testing::Values(TFilesCase{"All", true, true, true, true},
                                         TFilesCase{"NoList", false, true, true, true},
                                         TFilesCase{"NoPile", true, false, true, true},
                                         TFilesCase{"NoObjects", true, true, false, true},
                                         TFilesCase{"NoCadastre", true, true, true, false},
                                         TFilesCase{"Nothing", false, false, false, false}),
                         [](const auto& i) { return std::string(i.param.Name); });

// The data are complete, so the empty answers can come only from the missing registration. It has
// to be withdrawn before the login, because SetUp has already registered the class and the manager
// creates the layers at login.
TEST_F(ParLayerTest, TheManagerSkipsTheKindWhenNobodyRegisteredIt)
{
    WriteParWorld();
    RegisterLayerClass(ltPar, nullptr);
    LogInPar();
    EXPECT_EQ(Layers->GetLayer(ltPar), nullptr);
    EXPECT_EQ(Layers->GetPar(), nullptr);
}

TEST_F(ParLayerTest, TheManagerReachesTheLayerAsTheParcelLayer)
{
    WriteParWorld();
    LogInPar();
    ASSERT_TRUE(Layers->GetPar());
    EXPECT_EQ(Layers->GetPar()->GetLayerType(), ltPar);
    EXPECT_TRUE(Par()->GetCfg());
    EXPECT_TRUE(Par()->SelectPlotFile());
    EXPECT_TRUE(Par()->GetParObjFile());
    EXPECT_TRUE(Par()->GetParLstFile());
    const auto palette = Par()->GetDrawPalette();
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->GetPalette(), Par()->DrawPalette(QString()));
    EXPECT_GT(palette->GetColorCount(), 0);
    // Deactivation takes the flags back although the tables still lie in the store: they tell what
    // the active layer holds, not what exists on disk.
    Par()->Deactivate();
    EXPECT_FALSE(Par()->ExistsLstFile());
    EXPECT_FALSE(Par()->GetExistsPileFile());
}

// ---------------------------------------------------------------- identifiers and objects

TEST_F(ParLayerTest, ParcelKeysComeFromTheObjectsDataOrTheCadastre)
{
    WriteParWorld();
    LogInPar();
    // Starts as a non-zero key, so that a lookup which left the output untouched would be noticed.
    tPlotID id{5, TPlotNumber::Make(1, 1, 1)};
    Par()->GetPlotId(*ParcelObject(Parcels()[0]), id);
    EXPECT_EQ(id, (tPlotID{ParCad, TPlotNumber::Make(12, 3, 0)}));
    auto bare = NewMapObject<tObjArea>();
    bare->SetAppData(QStringLiteral("CadNumber"), QStringLiteral("11"));
    Par()->GetPlotId(*bare, id);
    EXPECT_TRUE(id.IsNull()) << "without Tribe the key stays zero";
    // The presence of Tribe decides, not its value: "x7" is no number and gives parcel number 0,
    // but area 11 is now kept, whereas without Tribe the whole key was zero.
    bare->SetAppData(QStringLiteral("Tribe"), QStringLiteral("x7"));
    Par()->GetPlotId(*bare, id);
    EXPECT_EQ(id, (tPlotID{ParCad, TPlotNumber::Make(0, 0, 0)}));
    // The text form looks the key up by the cadastral identifier: 1002 is parcel 12/4. An unknown
    // identifier clears the key left by the previous call.
    Par()->GetPlotId(QStringLiteral("1002"), id);
    EXPECT_EQ(id, (tPlotID{ParCad, TPlotNumber::Make(12, 4, 0)}));
    Par()->GetPlotId(QStringLiteral("nope"), id);
    EXPECT_TRUE(id.IsNull());
}

TEST_F(ParLayerTest, CadastralIdentifiersFallBackOnTheParcelList)
{
    WriteCadasters();
    WriteObj();
    WriteList();
    LogInPar();
    // A precondition of the test: with the PAR table there, the identifier could come from the
    // cadastre and the fallback on the list would go unchecked.
    ASSERT_FALSE(Par()->ExistIsknPar());
    EXPECT_EQ(Par()->GetISKNPlotID({ParCad, TPlotNumber::Make(12, 4, 0)}, dcPozemkova), QStringLiteral("1002"));
    EXPECT_EQ(Par()->GetISKNPlotID({ParCad, TPlotNumber::Make(99, 0, 0)}, dcPozemkova), QString());
}

// The kind passed has to fit the parcel: 13 is written as a building parcel and is asked for with
// dcStavebni, 12/3 as a land parcel with dcPozemkova.
TEST_F(ParLayerTest, CadastralIdentifiersComeFromTheCadastreByKind)
{
    WriteParWorld();
    LogInPar();
    EXPECT_EQ(Par()->GetISKNPlotID({ParCad, TPlotNumber::Make(13, 0, 0)}, dcStavebni), QStringLiteral("2003"));
    EXPECT_EQ(Par()->GetISKNPlotID({ParCad, TPlotNumber::Make(12, 3, 0)}, dcPozemkova), QStringLiteral("1001"));
}

TEST_F(ParLayerTest, ObjectsByEveryKindOfKey)
{
    WriteParWorld();
    LogInPar();
    const auto par = Par();
    // The three keys contradict each other on purpose: number 2 is the object of 12/4, while the
    // identifier and the parcel key both belong to 12/3.
    tSelPlotID sel;
    sel.Number = 2;
    sel.ISKNID = QStringLiteral("1001");
    sel.PlotID = {ParCad, TPlotNumber::Make(12, 3, 0)};
    auto obj = par->GetObject(sel);
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->GetIdt(), TGrfIdt::Make(3, 3, 0, 2)) << "only the number counts";
    EXPECT_EQ(obj->GetLayerType(), ltPar);
    obj = par->GetObject(QStringLiteral("1004"));
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->GetNumber(), 4);
    EXPECT_FALSE(par->GetObject(QStringLiteral("9999")));
    const tPlotID land{ParCad, TPlotNumber::Make(12, 4, 0)};
    obj = par->GetObject(&land, 3);
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->GetIdt(), TGrfIdt::Make(3, 3, 0, 2));
    const tPlotID building{ParCad, TPlotNumber::Make(13, 0, 0)};
    EXPECT_FALSE(par->GetObject(&building, 3)) << "kind 3 looks for a land parcel";
    // Kind 4 gives no stored area but a text object made from the parcel's number: the text is
    // "12/4", the origin is the middle of its square, and the font comes from the layer's number
    // settings. The identifier and the parts of the number travel along as application data.
    obj = par->GetObject(&land, 4);
    const auto label = std::dynamic_pointer_cast<TObjText>(obj);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetDescription().Text, QStringLiteral("12/4"));
    EXPECT_EQ(label->GetLevel(), 1);
    EXPECT_EQ(label->GetLayerType(), ltPar);
    EXPECT_DOUBLE_EQ(label->GetDescription().Origin.Y, 700150);
    EXPECT_DOUBLE_EQ(label->GetDescription().Origin.X, 1040050);
    EXPECT_EQ(label->GetAppData(QStringLiteral("ISKN_ID")), QStringLiteral("1002"));
    EXPECT_EQ(label->GetAppData(QStringLiteral("Sap")), QStringLiteral("4"));
    EXPECT_EQ(label->GetFontName(), ParCfg()->GetNumAttr()->GetFontName());
    EXPECT_FALSE(par->GetObject(&land, 5));
    tPlotRec rec;
    EXPECT_TRUE(par->GetData(land, rec));
    EXPECT_EQ(rec.ISKN_ID, QStringLiteral("1002"));
    EXPECT_FALSE(par->GetData({ParCad, TPlotNumber::Make(77, 0, 0)}, rec));
}

// The lookup by a point needs an active map window, and no GUI is set here. The point lies inside
// 12/3 and everything is shown and identified, so only the missing window can explain the empty
// answers.
TEST_F(ParLayerTest, AnObjectAtAPointOfTheActiveWindowIsNotServedWithoutAWindow)
{
    WriteParWorld();
    LogInPar();
    ShowAll();
    EXPECT_FALSE(Par()->GetObject(TMapCoordF(700050, 1040050), 3, 10));
    EXPECT_FALSE(Par()->GetObject(TMapCoordF(700050, 1040050), 1, 10));
}

// The active map window at 1:2000, through the registry's GUI.
class TWindowDouble : public IMapWindow
{
public:
    TWindowDouble() { FCanvas.Projection()->SetProjection(25.4, TMapCoordF(700300, 1040100), 2000, 0); }
    TWinID GetWinID() const override { return 0; }
    IMapProjectionPtr GetProjection() const override { return FCanvas.Projection(); }
    void RedrawMap() override {}
    void RedrawModes() override {}
    void Memory(const QString&, int, TWindowZoom) override {}

private:
    // Has to stay declared before FCanvas, which takes its address: members are built in this
    // order and destroyed in the reverse one, so the image outlives the canvas that refers to it.
    QImage FImage{40, 40, QImage::Format_ARGB32};
    karbo::test::TImageWindowCanvas FCanvas{&FImage};
};

class TWindowsDouble : public IMapWindows
{
public:
    // Only window 0 exists, the one for which ShowAll switches the classes on by default; another
    // number gives null.
    IMapWindowPtr GetWindow(TWinID WinID) const override { return WinID == 0 ? Window : nullptr; }
    IMapWindowPtr GetActiveWindow() const override { return Window; }
    void RedrawModes() override {}
    IMapWindowPtr Window = std::make_shared<TWindowDouble>();
};

class TGuiDouble : public IMapGUI
{
public:
    void RefreshCfg() override {}
    std::shared_ptr<IMapWindows> GetMapWindows() override { return Windows; }
    std::shared_ptr<TWindowsDouble> Windows = std::make_shared<TWindowsDouble>();
};

TEST_F(ParLayerTest, AnObjectAtAPointOfTheActiveWindowByKind)
{
    WriteParWorld();
    LogInPar({ltPar, ltCad});
    ShowAll();
    // Supplies the active window that the lookup by a point asks for. Without this line each
    // lookup below would come back empty.
    Map->SetGUI(std::make_shared<TGuiDouble>());
    const auto par = Par();
    auto obj = par->GetObject(TMapCoordF(700150, 1040030), 3, 10);
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->GetIdt(), TGrfIdt::Make(3, 3, 0, 2));
    EXPECT_FALSE(par->GetObject(TMapCoordF(700300, 1040100), 3, 10)) << "the hole of parcel 13";
    // The point is 2 m off the middle of 12/3 along both axes and still reaches its number. The
    // point tried next without success, 700030, 1040030, is 20 m off along both.
    obj = par->GetObject(TMapCoordF(700052, 1040048), 4, 10);
    ASSERT_TRUE(obj);
    EXPECT_EQ(par->ObjectName(*obj), QStringLiteral("bod Hradčany 12/3"));
    EXPECT_FALSE(par->GetObject(TMapCoordF(700030, 1040030), 4, 10)) << "no number in the square";
    EXPECT_FALSE(par->GetObject(TMapCoordF(700150, 1040030), 1, 10));
    // Repeats a lookup that has just succeeded, with one setting changed, so the empty answer is
    // due to that setting: numbers follow SetPlotNumIdent, areas the switches of the land uses.
    ParCfg()->SetPlotNumIdent(0, false);
    EXPECT_FALSE(par->GetObject(TMapCoordF(700052, 1040048), 4, 10));
    for (int c = 0; c < ParLandUseCount; ++c)
        ParCfg()->SetShowAreaIdent(c, 0, false);
    EXPECT_FALSE(par->GetObject(TMapCoordF(700150, 1040030), 3, 10)) << "no land use identified";
}

// ---------------------------------------------------------------- names

struct TNameCase
{
    const char* Name;
    uint8_t Kind;
    // Kind, Level and Specif go into the object's identifier and Data into its application data.
    // CadLayer tells whether the cadastral-areas table is written, and an empty Expected means
    // that the object gets no name.
    uint16_t Level;
    int32_t Specif;
    QList<std::pair<const char*, const char*>> Data;
    bool CadLayer;
    const char* Expected;
};
void PrintTo(const TNameCase& c, std::ostream* os) { *os << c.Name; }

class Names : public ParLayerTest, public testing::WithParamInterface<TNameCase>
{
};

// The object is put together by hand and not read from the store, so its name can follow only from
// the identifier, the data of the case and the tables with area names. Both layers are asked for
// in every case; without the areas' table the name of area 11 has to come from KATUZE.
TEST_P(Names, AreComposedFromTheDataAndTheAreaName)
{
    const TNameCase& c = GetParam();
    if (c.CadLayer)
        WriteCadasters();
    WriteObj();
    WriteList();
    WriteIskn();
    LogInPar({ltPar, ltCad});
    auto obj = NewMapObject<tObjArea>();
    obj->SetIdt(TGrfIdt::Make(c.Kind, c.Level, c.Specif, 1));
    for (const auto& [k, v] : c.Data)
        obj->SetAppData(QString::fromUtf8(k), QString::fromUtf8(v));
    EXPECT_EQ(Par()->ObjectName(*obj), QString::fromUtf8(c.Expected));
}

// Parts of the number that are zero or not given are left out: Tribe 12, Sap 3, Part 0 reads
// "12/3" and Tribe 14 alone "14". The level name serves when there is no parcel key, yet the extra
// drawing has a fixed name in spite of it. Area 0 drops the area's name, and level 7 gives no name
// even with a full key.
INSTANTIATE_TEST_SUITE_P(
    Cases, Names,
    testing::Values(
        TNameCase{"AreaByData", 3, 3, 0, {{"CadNumber", "11"}, {"Tribe", "12"}, {"Sap", "3"}, {"Part", "0"}}, true,
                  "plocha Hradčany 12/3"},
        TNameCase{"AreaNameFromKatuze", 3, 3, 0, {{"CadNumber", "11"}, {"Tribe", "12"}, {"Sap", "3"}}, false,
                  "plocha Hradčany (ISKN) 12/3"},
        TNameCase{"NumberPoint", 4, 1, 0, {{"CadNumber", "11"}, {"Tribe", "14"}}, true, "bod Hradčany 14"},
        TNameCase{"Boundary", 2, 2, 0, {{"CadNumber", "11"}, {"Tribe", "13"}}, true, "hranice Hradčany 13"},
        TNameCase{"ByCadastralIdentifier", 3, 3, 0, {{"ISKN_ID", "1002"}}, true, "plocha Hradčany 12/4"},
        TNameCase{"LevelName", 2, 2, 0, {{"LevelName", "Hranice parcel"}}, true, "Hranice parcel"},
        TNameCase{"ExtraDrawing", 2, 3, 1, {{"LevelName", "Hranice parcel"}}, true, "doplňková kresba parcel"},
        TNameCase{"Building", 3, 4, 0, {{"CadNumber", "11"}, {"Descriptive", "č.p. 5"}}, true,
                  "budova Hradčany č.p. 5"},
        TNameCase{"BuildingWithoutArea", 3, 4, 0, {{"CadNumber", "0"}, {"Descriptive", "č.p. 5"}}, true,
                  "budova č.p. 5"},
        TNameCase{"OtherLevel", 3, 7, 0, {{"CadNumber", "11"}, {"Tribe", "12"}}, true, ""}),
    [](const auto& i) { return std::string(i.param.Name); });

TEST_F(ParLayerTest, NamesByTableAndIdentifierReadTheObject)
{
    WriteParWorld();
    LogInPar({ltPar, ltCad});
    EXPECT_EQ(Par()->ObjectName(TLayerPar::ObjTableName, TGrfIdt::Make(3, 3, 0, 1)),
              QStringLiteral("plocha Hradčany 12/3"));
    EXPECT_EQ(Par()->ObjectName(TLayerPar::ObjTableName, TGrfIdt::Make(3, 4, 0, 10)),
              QStringLiteral("budova Hradčany č.p. 5"));
    EXPECT_EQ(Par()->ObjectName(TLayerPar::ObjTableName, TGrfIdt::Make(3, 3, 0, 77)), QString());
    EXPECT_EQ(Par()->GetCadastreName(0), QString());
}

// ---------------------------------------------------------------- the browse table

QStringList browseNames(const IidaTablePtr& T)
{
    QStringList names;
    TidaRecordBuffer rec(T);
    // First and Next only move through the table; the fields are valid after RecordRead has filled
    // the buffer, so a row that cannot be read is left out.
    for (bool more = T->First(); more; more = T->Next())
        if (T->RecordRead(rec.Data(), false))
            names << T->GetTrueValue(rec.Data(), QStringLiteral("CadName")).toString() + u' ' +
                         T->GetTrueValue(rec.Data(), QStringLiteral("Tribe")).toString();
    // Sorted, so that the comparisons do not depend on the index by which the table was walked.
    names.sort();
    return names;
}

TEST_F(ParLayerTest, TheBrowseTableTakesTheAreaNamesOfTheCadastralLayer)
{
    WriteParWorld();
    LogInPar({ltPar, ltCad});
    const IidaTablePtr t = Par()->BrowserTable();
    ASSERT_TRUE(t);
    // KATUZE is there too and calls the area "Hradčany (ISKN)", so the plain name proves that the
    // cadastral layer has precedence. "Hradčany 12" comes twice because the helper leaves out the
    // subdivision: the rows are 12/3 and 12/4.
    EXPECT_EQ(browseNames(t), QStringList({"Hradčany 12", "Hradčany 12", "Hradčany 13", "Hradčany 14"}));
    t->Close();
}

TEST_F(ParLayerTest, TheBrowseTableTakesKatuzeWithoutTheCadastralLayer)
{
    WriteObj();
    WriteList();
    WriteIskn();
    LogInPar({ltPar, ltCad});
    const IidaTablePtr t = Par()->BrowserTable();
    ASSERT_TRUE(t);
    EXPECT_EQ(browseNames(t).first(), QStringLiteral("Hradčany (ISKN) 12"));
    t->Close();
}

TEST_F(ParLayerTest, TheBrowseTableIsReusedWhileItsFormHolds)
{
    WriteParWorld();
    LogInPar({ltPar, ltCad});
    IidaTablePtr t = Par()->BrowserTable();
    ASSERT_TRUE(t);
    t->Close();
    // A fifth parcel enters the list after the browse table was built. The count staying at 4
    // shows that the later call took the existing table as it was; a rebuild would have given 5.
    ASSERT_TRUE(Par()->GetParLstFile()->RecordWrite(PlotRec(ParCad, 99, 0, 0, "x", 700000000, 1040000000)));
    t = Par()->BrowserTable();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetRecordCount(), 4) << "a browse table of the right form is not rebuilt";
    t->Close();
}

TEST_F(ParLayerTest, ABrowseTableOfAnotherFormIsRebuilt)
{
    WriteParWorld();
    // Puts a table with the fields of the parcel list, so without CadName, under the browse
    // table's name. The layer has to notice the different form and replace it: afterwards there
    // are four rows and the CadName field.
    ASSERT_TRUE(World.Ida->TableCreate(World.Session, SysDb, PlotBrwTableName, QString(), PlotLstFields(),
                                       PlotLstIndices(), TParFile::TableInfo(), false, QString()));
    LogInPar({ltPar, ltCad});
    const IidaTablePtr t = Par()->BrowserTable();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetRecordCount(), 4);
    EXPECT_GE(t->FieldIndex(QStringLiteral("CadName")), 0);
    t->Close();
}

TEST_F(ParLayerTest, AFailedFillLeavesNoBrowseTableAndTheNextCallBuildsIt)
{
    WriteParWorld();
    LogInPar({ltPar, ltCad});
    {
        TShownMessages shown;
        TLayerPar::FailBrowseFill = true;
        // The flag is static and would outlive this test. The guard takes it back at the end of
        // the block, before the call that has to succeed, and also when the block is left early.
        const auto reset = qScopeGuard([] { TLayerPar::FailBrowseFill = false; });
        EXPECT_FALSE(Par()->BrowserTable());
        EXPECT_EQ(shown.Texts, QStringList{TLayerPar::BrowseTableError});
        EXPECT_FALSE(World.Ida->TableExists(World.Session, SysDb, PlotBrwTableName));
        TMapObjects found;
        // The search works on the browse table, so while the fill keeps failing it reports an
        // error and not an empty result.
        EXPECT_EQ(Par()->FindText(QStringLiteral("Hrad 12"), found), lrError);
    }
    const IidaTablePtr t = Par()->BrowserTable();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetRecordCount(), 4);
    t->Close();
}

// Neither the areas' table nor KATUZE is written. Having no source of names is an expected state
// and stays silent, unlike a failed fill, which shows BrowseTableError.
TEST_F(ParLayerTest, WithoutASourceOfNamesThereIsNoBrowseTableAndNoMessage)
{
    WriteObj();
    WriteList();
    LogInPar({ltPar, ltCad});
    TShownMessages shown;
    EXPECT_FALSE(Par()->BrowserTable());
    EXPECT_TRUE(shown.Texts.isEmpty());
}

// ---------------------------------------------------------------- text search

class TFindMax : public ILocalizationMgr
{
public:
    int32_t GetFindTextMax() override { return Max; }
    int32_t Max = 20;
};

struct TFindCase
{
    const char* Name;
    const char* Text;
    int Max;
    // The numbers of the objects found, in the order of the search; they are compared unsorted.
    QList<int32_t> Numbers;
};
void PrintTo(const TFindCase& c, std::ostream* os) { *os << c.Name; }

class Find : public ParLayerTest, public testing::WithParamInterface<TFindCase>
{
};

TEST_P(Find, FindsParcelsByAreaPrefixAndNumber)
{
    const TFindCase& c = GetParam();
    WriteParWorld();
    LogInPar({ltPar, ltCad});
    // Parcel 15 is in the list but has no object, which the case "NoAreaObject" needs. It is
    // written before the first search, because a browse table once built would not take it in any
    // more.
    ASSERT_TRUE(Par()->GetParLstFile()->RecordWrite(PlotRec(ParCad, 15, 0, 0, "9999", 700000000, 1040000000)));
    auto max = std::make_shared<TFindMax>();
    max->Max = c.Max;
    Map->SetLocalization(max);
    TMapObjects found;
    // Finding nothing is a success too: "Lhota 12" returns lrOK with an empty list.
    EXPECT_EQ(Par()->FindText(QString::fromUtf8(c.Text), found), lrOK);
    QList<int32_t> numbers;
    for (int i = 0; i < found.GetCount(); ++i)
        numbers << found.GetObject(i)->GetNumber();
    EXPECT_EQ(numbers, c.Numbers);
}

// The text is split into the beginning of an area name and a number: "Hrad" is enough for
// Hradčany, and 12 takes in both 12/3 and 12/4, while 12/4 takes only itself. "12" has no blank
// and so no area, and finds nothing. With a limit of 1 the first parcel in index order, 12/3,
// remains.
INSTANTIATE_TEST_SUITE_P(Cases, Find,
                         testing::Values(TFindCase{"BareStem", "Hrad 12", 20, {1, 2}},
                                         TFindCase{"Subdivision", "Hrad 12/4", 20, {2}},
                                         TFindCase{"WholeName", "Hradčany 13", 20, {3}},
                                         TFindCase{"NoBlank", "12", 20, {}},
                                         TFindCase{"NoSuchArea", "Lhota 12", 20, {}},
                                         TFindCase{"NoAreaObject", "Hrad 15", 20, {}},
                                         TFindCase{"LimitedInIndexOrder", "Hrad 12", 1, {1}}),
                         [](const auto& i) { return std::string(i.param.Name); });

} // namespace parlayertest

namespace parlayertest {

TEST_F(ParLayerTest, CadastralTablesOpenedForAWorkAreReleasedByItsEndOnly)
{
    WriteParWorld();
    LogInPar();
    const auto par = Par();
    // Starts with all flags false. Opening marks the tables which this very call has opened, and
    // closing goes by these marks, so each user gives back only its own.
    TLayerPar::TBlockFlags outer{};
    par->OpenIsknTables({btPAR}, outer);
    ASSERT_TRUE(outer[btPAR]);
    {
        TIsknTablesScope scope(*par, {btPAR, btKATUZE, btTEL});
        EXPECT_FALSE(scope.Opened()[btPAR]) << "already open";
        EXPECT_TRUE(scope.Opened()[btKATUZE]);
        EXPECT_FALSE(scope.Opened()[btTEL]) << "the table is not there";
        EXPECT_TRUE(par->IsknTable(btKATUZE));
    }
    // The end of the scope has closed KATUZE, which it had opened itself. PAR stays open, since
    // its flag in the scope was false, until the outer flags are handed to CloseIsknTables.
    EXPECT_FALSE(par->IsknTable(btKATUZE));
    EXPECT_TRUE(par->IsknTable(btPAR));
    par->CloseIsknTables(outer);
    EXPECT_FALSE(par->IsknTable(btPAR));
}

} // namespace parlayertest
