// The video layer's settings: the default table, the stored form through a
// configuration store and the users' table, the active manager against the
// real video database, the five pages and their rows, the point definitions
// of "VIDEO_DEF", the drawing configuration and the layer-display item.
#include "VidLayerFixture.h"

#include "kernel/base/DisplayTexts.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "support/CfgRegRecorder.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace layervidcfgtest {
namespace {

using namespace vidlayer_fixture;
// The root of the keys used below. Sub-sections such as "\\AttribLine" and "\\MarkAttr" are
// appended with their own leading backslash, so this string must not end in one.
const QString Section = QStringLiteral("Layers\\VID");
// The path under which the pages are registered. Its last part, "Videopasport", is also the
// caption expected of the first page and the text expected of the layer item.
const QString Description = QStringLiteral("Mapové vrstvy\\Videopasport");

// A layer that counts how often it was asked to take its filter anew.
class TFilterCountingLayer : public ILayerVID
{
public:
    // Takes no filter and just counts. The count is compared with exact numbers, so one call too
    // many fails a test as surely as a missing one.
    void SetFilterVideoLap() override { ++Calls; }
    int Calls = 0;
};

TEST(VidCfg, WithoutAnyKeyEveryFieldIsTheDefault)
{
    const auto cfg = TLayerVidCfg::Create();
    // A name is set before the load, so the empty name expected below proves that loading
    // overwrites the field and not merely that the field started out empty.
    cfg->SetActVidMgrName(u("zbytek"));
    // The store is new and holds no key, so each read must fall back to its default.
    cfg->LoadConfiguration(TMapCfgStorage::Create(), Section);
    EXPECT_EQ(cfg->GetScaleRange(), (TMapScaleRange{0, 20000}));
    EXPECT_EQ(cfg->GetRenderQuality(), lrqCommon);
    for (TWinID w = 0; w < 4; ++w) {
        EXPECT_TRUE(cfg->GetDraw(w)) << int(w);
        EXPECT_TRUE(cfg->GetIdent(w)) << int(w);
    }
    EXPECT_TRUE(cfg->GetActVidMgrName().isEmpty());
    const TVideoViewer v = cfg->GetVideoViewer();
    EXPECT_EQ(v.Operating, vvoApp);
    EXPECT_TRUE(v.WindowlessVideo);
    EXPECT_FALSE(v.StretchToFit);
    EXPECT_TRUE(v.AutoPlay);
    EXPECT_TRUE(v.ContinuousVideoShifting);
    EXPECT_EQ(v.Step, (TVideoStep{330, suTime}));
    EXPECT_TRUE(v.ShowList);
    EXPECT_EQ(v.ContraViewDateInterval, 3);
    EXPECT_EQ(v.ContraViewDistance, 15);
    const tVideoAttribute a = cfg->GetVideoAttribute();
    EXPECT_EQ(a.Style, vsLine);
    EXPECT_FALSE(a.DirectShow);
    EXPECT_FALSE(a.AcceptFilter);
    EXPECT_EQ(a.LineAtr.LineDashStyle, dsSolid);
    EXPECT_EQ(a.LineAtr.LineWidth, (TMapSize{2.0, muMeter}));
    EXPECT_EQ(a.LineAtr.LineColor, 30);
    EXPECT_EQ(a.LineAtr.LineOpacity, 255);
    EXPECT_EQ(a.LineAtr.LineStartCap, lcTriangleArrow);
    EXPECT_EQ(a.LineAtr.LineEndCap, lcTriangleArrow);
    EXPECT_EQ(a.LineAtr.LineStartCapShift, lcsInner);
    EXPECT_EQ(a.LineAtr.LineEndCapShift, lcsInner);
    EXPECT_EQ(a.LineAtr.LineStartCapZoom, TMCLineCapZoom{});
    EXPECT_EQ(a.LineAtr.LineDashCap, dcFlat);
    EXPECT_FALSE(a.LineAtr.LineDrawCap);
    EXPECT_EQ(a.PointAtr, (tVideoPointAtr{0, 1.0f, 1.0f}));
    EXPECT_FALSE(cfg->GetAutoShiftView());
    EXPECT_EQ(cfg->GetMarkRefreshRate(), 50);
    const auto mark = cfg->MarkCfg();
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->GetRotation(), srNonZeroAngle);
    EXPECT_EQ(mark->GetHeight(), (TMapSize{3.0, muDynamic}));
    EXPECT_EQ(mark->GetColor(), 36);
    EXPECT_EQ(mark->GetOpacity(), 255);
    // The default is the number of a definition, not a position in the list of definitions. The
    // stored "DefNumber" key holds a position instead, as TheMarkTakesTheNumberAtTheStoredPosition
    // shows.
    EXPECT_EQ(TLayerVidCfg::Defaults().MarkAttr.DefNumber, 3);
    // The two getters must hand out the same object, one as the concrete type and one as the
    // interface. A separate copy would miss what is set or loaded through the other.
    EXPECT_EQ(cfg->GetMarkCfg(), std::static_pointer_cast<IVidObjPointCfg>(mark));
}

TEST(VidCfg, SavedValuesComeBackAndTheCapsAlwaysHoldTheirDefaults)
{
    const auto cfg = TLayerVidCfg::Create();
    // From here on each value differs from its default in the test above, so a field that is not
    // saved or not loaded comes back as the default and is noticed.
    cfg->SetScaleRange(TMapScaleRange{500, 8000});
    cfg->SetDraw(1, false);
    cfg->SetIdent(3, false);
    // A local copy is changed here, and the settings see the change only through SetVideoViewer.
    // The attributes below follow the same pattern.
    TVideoViewer v = cfg->GetVideoViewer();
    v.Operating = vvoWMP;
    v.WindowlessVideo = false;
    v.StretchToFit = true;
    v.AutoPlay = false;
    v.ContinuousVideoShifting = false;
    v.Step = TVideoStep{40, suFrame};
    v.ShowList = false;
    v.ContraViewDateInterval = 12;
    v.ContraViewDistance = 70;
    cfg->SetVideoViewer(v);
    tVideoAttribute a = cfg->GetVideoAttribute();
    a.Style = vsPoint;
    a.DirectShow = true;
    a.AcceptFilter = true;
    a.LineAtr.LineDashStyle = dsDashDot;
    a.LineAtr.LineWidth = TMapSize{0.7, muPoint};
    a.LineAtr.LineColor = 12;
    a.LineAtr.LineOpacity = 128;
    a.LineAtr.LineDrawCap = true;
    // Nothing stores the caps: what is set here is not kept.
    a.LineAtr.LineStartCap = lcCircle;
    // Together with the start cap this gives two cap fields that differ from the defaults, one for
    // the shape and one for the shift.
    a.LineAtr.LineEndCapShift = lcsOuther;
    a.PointAtr = tVideoPointAtr{2, 1.5f, 2.5f};
    cfg->SetVideoAttribute(a);
    cfg->SetAutoShiftView(true);
    cfg->SetMarkRefreshRate(250);
    // No setter has to follow, because MarkCfg gives access to the mark's own settings object. The
    // 7 is expected back after the load.
    cfg->MarkCfg()->SetColor(7);
    const auto store = TMapCfgStorage::Create();
    cfg->SaveConfiguration(store, Section);
    // Caps written by an older program or by hand are not read either.
    store->WriteInteger(Section + u("\\AttribLine"), u("LineStartCap"), int(lcFillBar));
    // These keys are written after the save, so they cannot be overwritten by it and are present
    // when the load runs.
    store->WriteInteger(Section + u("\\AttribLine"), u("LineEndCapShift"), int(lcsCenter));

    // A fresh object holds nothing but defaults, so whatever differs from them after the load came
    // out of the store.
    const auto back = TLayerVidCfg::Create();
    back->LoadConfiguration(store, Section);
    EXPECT_EQ(back->GetScaleRange(), (TMapScaleRange{500, 8000}));
    EXPECT_FALSE(back->GetDraw(1));
    // Window 0 was never changed. It must stay true beside window 1, which shows that the flags
    // are kept for each window separately.
    EXPECT_TRUE(back->GetDraw(0));
    EXPECT_FALSE(back->GetIdent(3));
    EXPECT_EQ(back->GetVideoViewer(), v);
    // Starts from everything that was set and puts back just the two cap fields. The rest must
    // survive the round trip, including LineDrawCap, which is stored although the shapes are not.
    tVideoAttribute expected = a;
    expected.LineAtr.LineStartCap = lcTriangleArrow;
    expected.LineAtr.LineEndCapShift = lcsInner;
    EXPECT_EQ(back->GetVideoAttribute(), expected);
    EXPECT_TRUE(back->GetAutoShiftView());
    EXPECT_EQ(back->GetMarkRefreshRate(), 250);
    EXPECT_EQ(back->MarkCfg()->GetColor(), 7);
}

TEST(VidCfg, ThePagesSpellingOfTheDrawCapKeyIsTheSameValue)
{
    const auto store = TMapCfgStorage::Create();
    // "LineDrawcap", with a small c, is the key that the line page declares in its last row, so
    // this stands for a value written by that page.
    store->WriteBoolean(Section + u("\\AttribLine"), u("LineDrawcap"), true);
    const auto cfg = TLayerVidCfg::Create();
    cfg->LoadConfiguration(store, Section);
    EXPECT_TRUE(cfg->GetVideoAttribute().LineAtr.LineDrawCap);
    store->WriteBoolean(Section + u("\\AttribLine"), u("LineDrawCap"), false);
    // The default passed here is true, so false can come only from the write above under the other
    // spelling. Two separate entries would still give the true written first.
    EXPECT_FALSE(store->ReadBoolean(Section + u("\\AttribLine"), u("LineDrawcap"), true));
}

// One stored refresh period and what must be read back. The bounds are those of the page's row,
// 1..1000, so -20 gives 1 and 5000 gives 1000, while 120 passes unchanged.
struct TMarkRefreshCase
{
    const char* Name;
    int32_t Stored;
    int32_t Read;
};

// GoogleTest finds this function through the namespace of its argument and then prints the case's
// name in place of its raw bytes. It has to stay in the same namespace as the struct.
void PrintTo(const TMarkRefreshCase& C, std::ostream* os)
{
    *os << C.Name;
}

class VidCfgRefreshRate : public testing::TestWithParam<TMarkRefreshCase>
{
};

TEST_P(VidCfgRefreshRate, AStoredPeriodIsKeptWithinThePagesBounds)
{
    const auto store = TMapCfgStorage::Create();
    // Written straight into the store, because the page itself would not let a number outside its
    // bounds through to the load.
    store->WriteInteger(Section, u("MarkRefreshRate"), GetParam().Stored);
    const auto cfg = TLayerVidCfg::Create();
    cfg->LoadConfiguration(store, Section);
    EXPECT_EQ(cfg->GetMarkRefreshRate(), GetParam().Read);
}

// Covers both ends, one value beyond each of them and a usual one. The names become parts of the
// test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Periods, VidCfgRefreshRate,
                         testing::Values(TMarkRefreshCase{"zero", 0, 1}, TMarkRefreshCase{"negative", -20, 1},
                                         TMarkRefreshCase{"lowest", 1, 1}, TMarkRefreshCase{"usual", 120, 120},
                                         TMarkRefreshCase{"highest", 1000, 1000}, TMarkRefreshCase{"above", 5000, 1000}),
                         [](const testing::TestParamInfo<TMarkRefreshCase>& I) { return std::string(I.param.Name); });

TEST(VidCfg, FivePagesWithTheirSectionsCaptionPathsAndCaptions)
{
    const auto cfg = TLayerVidCfg::Create();
    // The recorder stands in for the real registry of pages and keeps the registered frames, so no
    // configuration window is needed.
    auto reg = std::make_shared<TCfgRegRecorder>();
    cfg->RegisterConfiguration(reg, Section, Description);
    const TRegisterFrames frames = reg->GetRegFrames();
    // Stops the test here when the count is wrong, since the loop below indexes all five entries.
    ASSERT_EQ(frames.size(), 5);
    const QStringList sections{Section, Section + u("\\VideoViewer"), Section + u("\\MarkAttr"),
                               Section + u("\\AttribLine"), Section + u("\\AttribPoint")};
    // The path and the caption are separate texts. For the mark's page they differ: the path ends
    // in "Atributy značky průběhu videa" while the caption is "Atributy zobrazení bodů". In the
    // other four the caption repeats the end of the path.
    const QStringList paths{Description, Description + u("\\Video prohlížeč"),
                            Description + u("\\Atributy značky průběhu videa"), Description + u("\\Atributy linie"),
                            Description + u("\\Atributy bodu")};
    const QStringList captions{u("Videopasport"), u("Video prohlížeč"), u("Atributy zobrazení bodů"),
                               u("Atributy linie"), u("Atributy bodu")};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(frames[i].Section, sections[i]);
        EXPECT_EQ(frames[i].Description, paths[i]);
        EXPECT_EQ(frames[i].Caption, captions[i]);
        EXPECT_EQ(frames[i].FrameType, cftUni);
        // RowsOf calls this callback to get the rows, and calling an empty std::function would
        // throw.
        EXPECT_TRUE(frames[i].OnActivate);
    }
}

// The rows each page declares, as the recording page writes them.
QStringList RowsOf(const TRegisterFrame& Frame)
{
    // The page lives just for this call. The lines are copied out before it goes, and they show
    // the defaults, as no store is involved.
    TCfgRecordingFrame page;
    Frame.OnActivate(page);
    return page.Lines;
}

TEST(VidCfg, TheRowsOfTheBaseViewerAndLinePages)
{
    const auto cfg = TLayerVidCfg::Create();
    auto reg = std::make_shared<TCfgRegRecorder>();
    cfg->RegisterConfiguration(reg, Section, Description);
    const TRegisterFrames frames = reg->GetRegFrames();
    ASSERT_EQ(frames.size(), 5);
    // A row reads as kind with line and column, key, label, hint, then details such as choices,
    // bounds or width, and last the default. For a combo or radio the default is a position: 0 for
    // RenderQuality means the first choice, "společná".
    EXPECT_EQ(RowsOf(frames[0]),
              (QStringList{
                  u("WindowCheck 0,0 | Draw | Kreslení |  | true"),
                  u("WindowCheck 0,1 | Ident | Identifikace |  | true"),
                  u("ScaleRange 1,0 | ScaleRange | Zobrazovat v rozsahu |  | ") + ScaleRangeToStr({0, 20000}),
                  u("Combo 2,0 | RenderQuality | Kvalita kresby |  | společná/standardní/vysoká | w80 | 0"),
                  u("Radio 4,0 | Style | Způsob zobrazení |  | zobrazovat linií/zobrazovat bodem | 0"),
                  u("Check 5,0 | DirectShow | Přímé volání video prohlížeče | Po identifikaci objektu se ihned volá "
                    "video prohlížeč | false"),
                  u("Check 6,0 | AcceptFilter | Akceptovat filtr video úseků | Filtr video úseků se akceptuje pro "
                    "kresbu a identifikaci | false"),
                  u("Check 7,0 | AutoShiftView | Automatické zaměřování video značky |  | false"),
                  u("Numeric 8,0 | MarkRefreshRate | Obnovovací frekvence pozice značky |  | 1..1000 | step 10 | w80 "
                    "| [[ms]] | 50"),
              }));
    // The step takes two controls, a number and a unit. The default TVideoStep{330, suTime}
    // therefore shows as 330 in one row and as position 0, "ms", in the next.
    EXPECT_EQ(RowsOf(frames[1]),
              (QStringList{
                  u("Combo 0,0 | Operating | Ovládání | Způsob ovládání prohlížeče | Aplikační/Windows media player | "
                    "w160 | 0"),
                  u("Check 1,0 | WindowlessVideo | Přizpůsobit okno velikosti videa | Přizpůsobí okno prohlížeče "
                    "velikosti videa | true"),
                  u("Check 2,0 | StretchToFit | Přizpůsobovat velikost videa oknu | Přizpůsobuje velikost videa oknu "
                    "prohlížeče | false"),
                  u("Check 3,0 | AutoPlay | Automatické přehrávání videa |  | true"),
                  u("Check 4,0 | ContinuousVideoShifting | Plynulé posouvání videa |  | true"),
                  u("Numeric 5,0 | Step\\Count | Krokování videa |  | 1..10000 | step 100 | w80 | [] | 330"),
                  u("Combo 5,1 | Step\\Units |  |  | ms/fr | w50 | 0"),
                  u("Check 6,0 | ShowList | Zobrazit seznam videí |  | true"),
                  u("Numeric 7,0 | ContraViewDateInterval | Datum protisměrného videa ± | Při vyhledávání "
                    "protisměrného videa akceptuje datum ± zadaný počet dnů | 0..30 | step 5 | w80 | [dny] | 3"),
                  u("Numeric 8,0 | ContraViewDistance | Odstup protisměrného videa | Při zobrazování protisměrného "
                    "videa posune zobrazovaný pohled o zadaný počet metrů zpět | 0..100 | step 5 | w80 | [m] | 15"),
              }));
    // The page has no rows for the cap shapes, in line with the caps not being stored. Pages 2 and
    // 4 list definitions from a table and are checked further down on the real database.
    EXPECT_EQ(RowsOf(frames[3]), (QStringList{
                                     u("DashStyle 0,0 | LineDashStyle | Styl čáry |  | 0"),
                                     u("MapSize 1,0 | LineWidth | Šířka čáry |  | positive | ") +
                                         TMapCfgStorage::MapSizeToStr(TMapSize{2.0, muMeter}),
                                     u("PaletteColor 2,0 | LineColor | Barva čáry |  | 0 | 30"),
                                     u("Opacity 2,1 | LineOpacity | Sytost |  | 255"),
                                     u("Check 3,0 | LineDrawcap | Zobrazovat směr videa |  | false"),
                                 }));
}

// ---- on the real video database -------------------------------------------------------------

using VidCfgStore = VidLayerWorld;

TEST_F(VidCfgStore, AnActiveManagerStaysWhileItsTableExists)
{
    MakeManager({}, {});
    auto counting = std::make_shared<TFilterCountingLayer>();
    // The counting layer must be in place before the load, because loading the settings is what
    // asks the video layer to take its filter anew.
    Layers->SetLayer(ltVid, counting);
    const auto store = TMapCfgStorage::Create();
    store->WriteString(Section, u("ActVidMgrName"), Manager);
    const auto cfg = TLayerVidCfg::Create();
    cfg->LoadConfiguration(store, Section);
    EXPECT_EQ(cfg->GetActVidMgrName(), Manager);
    EXPECT_EQ(counting->Calls, 1);
    // The store still names the manager after this, so only the missing table can make the second
    // load drop the name.
    ASSERT_TRUE(Ida->TableDelete(VidSession, VidDb, Manager));
    cfg->LoadConfiguration(store, Section);
    EXPECT_TRUE(cfg->GetActVidMgrName().isEmpty());
    // Dropping the manager must reach the layer too, or it would go on with the filter of a
    // manager that is gone.
    EXPECT_EQ(counting->Calls, 2);
}

TEST_F(VidCfgStore, ThePointPagesListsTheNamedDefinitionsInReadingOrder)
{
    MakeVideoDef();
    const auto cfg = TLayerVidCfg::Create();
    auto reg = std::make_shared<TCfgRegRecorder>();
    cfg->RegisterConfiguration(reg, Section, Description);
    const TRegisterFrames frames = reg->GetRegFrames();
    ASSERT_EQ(frames.size(), 5);
    // The choices are names without their numbers, in the order in which the table gives them. The
    // position, not the number, is what the combo works with.
    EXPECT_EQ(RowsOf(frames[4]),
              (QStringList{
                  u("Combo 0,0 | DefNumber | Název definice |  | Šipka/Kruh/Trojúhelník | w200 | 0"),
                  u("Float 1,0 | XZoom | Koeficient zvětšení šířky |  | 0.1..20 | step 0.1 | 1 dec | w50 | [] | 1"),
                  u("Float 2,0 | YZoom | Koeficient zvětšení výšky |  | 0.1..20 | step 0.1 | 1 dec | w50 | [] | 1"),
              }));
    // The mark's page: the point rows, then the same names with the
    // position of definition 3 as the default.
    const QStringList mark = RowsOf(frames[2]);
    // Guards the reads at positions 2 and 4 below.
    ASSERT_EQ(mark.size(), 5);
    // The definitions are numbered 1, 3 and 5, so the default definition 3 stands at position 1,
    // and that is the last field of the row.
    EXPECT_EQ(mark[4], u("Combo 3,0 | DefNumber | Název definice |  | Šipka/Kruh/Trojúhelník | w200 | 1"));
    // Just the beginning is compared, so the details and the default after the empty hint are left
    // open.
    EXPECT_TRUE(mark[2].startsWith(u("PaletteColor 2,0 | Color | Barva značky |  | ")));
}

TEST_F(VidCfgStore, TheMarkTakesTheNumberAtTheStoredPosition)
{
    MakeVideoDef();
    const auto cfg = TLayerVidCfg::Create();
    const auto mark = cfg->MarkCfg();
    // Each entry is "number=name" and its index is the position: 0 is definition 1, 1 is
    // definition 3 and 2 is definition 5.
    EXPECT_EQ(mark->DefNames(), (QStringList{u("1=Šipka"), u("3=Kruh"), u("5=Trojúhelník")}));
    EXPECT_EQ(mark->IndexDefNumberDefault(), 1);
    const auto store = TMapCfgStorage::Create();
    // No key: the default position, definition 3.
    cfg->LoadConfiguration(store, Section);
    EXPECT_EQ(mark->GetDefNumber(), 3);
    // Position 2 is the third entry, so the number must become 5. Read as a definition number, 2
    // would match nothing.
    store->WriteInteger(Section + u("\\MarkAttr"), u("DefNumber"), 2);
    cfg->LoadConfiguration(store, Section);
    EXPECT_EQ(mark->IndexDefNumber(), 2);
    EXPECT_EQ(mark->GetDefNumber(), 5);
    // A position beyond the list is kept and the number stays.
    store->WriteInteger(Section + u("\\MarkAttr"), u("DefNumber"), 7);
    cfg->LoadConfiguration(store, Section);
    EXPECT_EQ(mark->IndexDefNumber(), 7);
    // Position 7 has no entry, so there is no number to take and the 5 from the load before
    // remains.
    EXPECT_EQ(mark->GetDefNumber(), 5);
    const auto saved = TMapCfgStorage::Create();
    cfg->SaveConfiguration(saved, Section);
    // Saving writes the position 7, not the number 5, so a choice survives a time when the list is
    // shorter. The default -9 cannot be mistaken for a stored value.
    EXPECT_EQ(saved->ReadInteger(Section + u("\\MarkAttr"), u("DefNumber"), -9), 7);
}

TEST_F(VidCfgStore, WithoutTheDefinitionTableNothingIsListed)
{
    const auto cfg = TLayerVidCfg::Create();
    EXPECT_TRUE(cfg->MarkCfg()->DefNames().isEmpty());
    // With no definitions the default number 3 cannot be found, and -1 stands for that.
    EXPECT_EQ(cfg->MarkCfg()->IndexDefNumberDefault(), -1);
    cfg->LoadConfiguration(TMapCfgStorage::Create(), Section);
    // The load finds no entry at the default position, so the number stays at 0 and does not
    // become the default 3.
    EXPECT_EQ(cfg->MarkCfg()->GetDefNumber(), 0);
    auto reg = std::make_shared<TCfgRegRecorder>();
    cfg->RegisterConfiguration(reg, Section, Description);
    const QStringList rows = RowsOf(reg->GetRegFrames()[4]);
    ASSERT_FALSE(rows.isEmpty());
    // The combo is still declared, with an empty list of choices, so the page keeps its layout
    // without the table.
    EXPECT_EQ(rows[0], u("Combo 0,0 | DefNumber | Název definice |  |  | w200 | 0"));
}

TEST_F(VidCfgStore, TheDrawingConfigurationTakesThePaletteAndTheTablesLinks)
{
    MakeVideoDef();
    MakeManager({}, {});
    const auto cfg = TLayerVidCfg::Create();
    TGrfDrawCfg draw;
    const TIdaFullName track = MakeIdaFullName(VidDb, TrackTable, QString());
    cfg->GetDrawCfg(u("nepoužito"), track, draw);
    EXPECT_EQ(draw.Table.TableName, TrackTable);
    ASSERT_TRUE(draw.Palette);
    // The mask drops the top byte, so just red, green and blue are compared with the palette's
    // colour 30.
    EXPECT_EQ(draw.Palette->GetPalette().value(30).Color & 0xFFFFFFu, PaletteColor(30));
    ASSERT_TRUE(draw.LinkTable);
    // The link leads from the drawn table to the definitions table, which is why MakeVideoDef had
    // to run first.
    EXPECT_EQ(draw.LinkTable->Link(VideoLinkName).TableName, VideoDefTableName);
    TGrfDrawCfg bare;
    // Without a table name there is nothing to link, but the palette does not depend on the table
    // and must still be given.
    cfg->GetDrawCfg(QString(), TIdaFullName(), bare);
    EXPECT_TRUE(bare.Palette);
    EXPECT_FALSE(bare.LinkTable);
}

TEST_F(VidCfgStore, TheLayerItemShowsItsChecksOnlyWithAnActiveManager)
{
    MakeManager({}, {});
    const IldItemPtr root = TldItem::CreateRoot();
    Cfg->WDADefine(root);
    ASSERT_EQ(root->ItemCount(), 1);
    IldItemPtr item = root->Items(0);
    EXPECT_EQ(item->Name(), u("Layer"));
    EXPECT_EQ(item->Tag().toString(), u("VID"));
    EXPECT_EQ(item->Text(), u("Videopasport"));
    EXPECT_TRUE(item->TextStyle().Contains(fsBold));
    // No manager is active yet, so there is nothing to draw or identify and both checks are
    // hidden. The item itself is listed all the same.
    EXPECT_FALSE(item->DrawVisible());
    EXPECT_FALSE(item->IdentVisible());
    // Ties the item to the section of the base page registered above.
    EXPECT_EQ(item->CfgFrame(), Section);

    Activate();
    // A new root is used, so Items(0) is the item defined after the activation and not the earlier
    // one.
    const IldItemPtr root2 = TldItem::CreateRoot();
    Cfg->WDADefine(root2);
    item = root2->Items(0);
    EXPECT_TRUE(item->DrawVisible());
    EXPECT_TRUE(item->IdentVisible());
    EXPECT_TRUE(item->ChangeOrderEnabled());
    // The number is the window. Draw, ident and active each get a different one, so a value that
    // lands in the wrong flag or window shows up below.
    Cfg->WDASaveValue(atDraw, item, 2, false);
    Cfg->WDASaveValue(atIdent, item, 1, false);
    Cfg->WDASaveValue(atActive, item, 0, false);
    EXPECT_FALSE(Cfg->GetDraw(2));
    EXPECT_FALSE(Cfg->GetIdent(1));
    // The false written for atActive in window 0 must not reach the draw flag of that window.
    EXPECT_TRUE(Cfg->GetDraw(0));
    EXPECT_FALSE(Cfg->WDALoadValue(atDraw, item, 2));
    EXPECT_TRUE(Cfg->WDALoadValue(atDraw, item, 1));
    EXPECT_FALSE(Cfg->WDALoadValue(atIdent, item, 1));
    EXPECT_FALSE(Cfg->WDALoadValue(atActive, item, 0));
}

} // namespace
} // namespace layervidcfgtest
