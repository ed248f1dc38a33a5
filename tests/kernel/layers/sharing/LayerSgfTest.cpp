// The sharing layer over real sharings and real graphic files: drawing in
// the window's sharing order on an offscreen canvas, identification from the
// top, the expiry filter, the identification test of a snapped object, the
// objects that fail to load, and the localisation of a shared object.
#include "SharingFixture.h"

#include "kernel/base/PaletteRoutines.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/PaintMgr.h"
#include "kernel/grffiles/GrfCache.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/sharing/LayerSgf.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjLine.h"

#include <QImage>

#include <ostream>

using namespace sharingtest;

namespace layersgftest {

const QString LayerDb = QStringLiteral("Mapy");
const TMapCoordF Centre(1000, 1000);
constexpr uint32_t Background = 0xFFFFFFFFu;
constexpr TPaletteColor AlfaColor = 1, BetaColor = 2;
// The idents in this test differ in their last number alone: 1 and 2 lie in A1, 3 in A2 and 7 in
// B1. The failure test uses 99, which no file holds.
const TGrfIdt AlfaLine = TGrfIdt::Make(2, 1, 0, 1);
const TGrfIdt ExpiredLine = TGrfIdt::Make(2, 1, 0, 2);
const TGrfIdt BetaLine = TGrfIdt::Make(2, 1, 0, 7);

// A horizontal line at Y across X 920..1080.
IGrfObjectPtr Line(const TGrfIdt& Idt, double Y, TPaletteColor Color, TDateTime Expire = 0)
{
    auto o = NewMapObject<TObjLine>();
    o->SetIdt(Idt);
    // The first coordinate is Y and the second X. The points probed in the pictures follow the
    // same order, so {960, 1000} is the middle of the line at Y 960.
    o->ElementAdd(TDynCoordFArray{TMapCoordF(Y, 920), TMapCoordF(Y, 1080)});
    o->SetLineColor(Color);
    // The width is in pixels, so a line covers its probed centre point even when the projection
    // rounds by a pixel.
    o->SetLineWidth({5, muPixel});
    if (Expire != 0)
        o->SetExpireTime(Expire);
    return o;
}

// Aborts the run once, at the first record read after Arm.
class TAbortOnce : public IProcessControlMgr
{
public:
    bool Armed = false;
    int Aborts = 0;
    void Increment(int32_t) override {}
    bool GetAbort() override
    {
        if (!Armed)
            return false;
        // Disarming before the answer makes one single poll report an abort. The later polls of
        // the same drawing get false, so just the file being read at that moment is cut short.
        Armed = false;
        ++Aborts;
        return true;
    }
};

// Collects the objects handed over for localisation, so a test can check how many came and which.
class TLocalized : public ILocalizationMgr
{
public:
    QList<IGrfObjectPtr> Shown;
    void Localize(const std::shared_ptr<IGrfObject>& GrfObj) override { Shown << GrfObj; }
};

} // namespace layersgftest

using namespace layersgftest;

class LayerSgfTest : public SharingTest
{
protected:
    void SetUp() override
    {
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        ASSERT_TRUE(World.CreateDatabase(LayerDb));
        Cache = std::make_shared<TGrfCache>();
        // The cache and the paint manager are set on Map before the layer is built and used, and
        // TearDown takes them away again after the layer is gone.
        Map->SetGRFCache(Cache);
        Paint = TPaintMgr::Create(nullptr);
        Map->SetPaint(Paint);
        // A1's valid line and B1's line lie at the same Y 1000 in different colours, so the colour
        // there tells which sharing was drawn last. The expired line at 1040 and A2's line at 960
        // lie apart and can be probed on their own.
        MakeFile(u("A1"), {Line(AlfaLine, 1000, AlfaColor), Line(ExpiredLine, 1040, AlfaColor, 1.0)});
        MakeFile(u("A2"), {Line(TGrfIdt::Make(2, 1, 0, 3), 960, AlfaColor)});
        MakeFile(u("B1"), {Line(BetaLine, 1000, BetaColor)}, u("heslo"));
        // The rows use three tables but list two sharings: the last one is not in use. B1 is
        // protected, and its definition carries the matching password.
        ASSERT_TRUE(WriteRows({Row(u("Alfa"), true, Def({{LayerDb, u("A1"), u("")}, {LayerDb, u("A2"), u("")}})),
                               Row(u("Beta"), true, Def({{LayerDb, u("B1"), u("heslo")}})),
                               Row(u("Nepoužité"), false, Def({{LayerDb, u("A1"), u("")}}))}));
        Layer = std::make_shared<TLayerSgf>();
        Layer->SetCfg(Layer->CreateLayerConfig());
        Layer->LoadInfoTable();
        Cfg = std::dynamic_pointer_cast<TLayerSgfCfg>(Layer->Cfg());
        Cfg->LoadConfiguration(TMapCfgStorage::Create(), u("Layers\\SGF"));
        // An object shows in window 0 when the layer, its sharing and its file are all switched
        // on, so the setup turns on all three levels and each test switches off the one it is
        // about.
        Cfg->SetDraw(0, true);
        Cfg->SetIdent(0, true);
        for (int s = 0; s < 2; ++s) {
            Cfg->SetSharingDraw(s, 0, true);
            Cfg->SetSharingIdent(s, 0, true);
            // Beta has one file, so its index 1 gives null and is skipped.
            for (int f = 0; f < 2; ++f)
                if (const IGrfFileCfgPtr file = Cfg->GetSharingFileCfg(s, f)) {
                    file->SetDraw(0, true);
                    file->SetIdent(0, true);
                }
        }
        SetDefaultPalette(Palette);
    }
    // The layer goes first, while Map still has the objects it works with. The localisation is
    // cleared here for the tests that set it; the process control and the static hooks are reset
    // by the tests themselves.
    void TearDown() override
    {
        Layer.reset();
        Map->SetPaint(nullptr);
        Map->SetLocalization(nullptr);
        Map->SetGRFCache(nullptr);
    }

    static IMapCfgStoragePtr Def(const QList<Sgf::TSgfTableRef>& Files)
    {
        auto def = TMapCfgStorage::Create();
        def->WriteInteger(Sgf::GrfSection, Sgf::CountKey, int(Files.size()));
        for (int i = 0; i < Files.size(); ++i)
            Sgf::WriteGraphicFile(*def, i, Files[i]);
        return def;
    }
    // Writes the definitions and the objects into one table. The localisation test depends on this
    // mixture, because the browser must leave the definitions out.
    void MakeFile(const QString& Table, const QList<IGrfObjectPtr>& Objects, const QString& Password = QString())
    {
        TIdaError error;
        IGrfFilePtr file = TGrfFile::Open(LayerDb, Table, QString(), true, error);
        ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
        auto levels = NewMapObject<TObjLevels>();
        levels->SetLayerType(ltGrf);
        levels->SectionAdd(u("Sdílené"));
        levels->AddLevel(1, u("Osy"));
        ASSERT_TRUE(file->ObjectWrite(levels, false));
        auto palette = NewMapObject<TObjPalette>();
        palette->SetLayerType(ltGrf);
        palette->LoadDefault();
        ASSERT_TRUE(file->ObjectWrite(palette, false));
        for (const IGrfObjectPtr& o : Objects)
            ASSERT_TRUE(file->ObjectInsert(o, false)) << file->GetLastErrorStr().toStdString();
        // The password is set last, when everything has been written through the open file, and
        // closing the file makes the layer open it anew with the password from the definition.
        if (!Password.isEmpty()) {
            const auto table = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource());
            ASSERT_TRUE(table && table->TableChangePassword(Password));
        }
        file->Close();
    }
    // Starts from a fresh background each time, so a pixel left from an earlier drawing cannot
    // satisfy a check.
    TReadResult Draw()
    {
        Image.fill(Background);
        TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&Image);
        canvas->Projection()->SetProjection(25.4, Centre, 1000, 0);
        // Kept beyond the life of the canvas because PixelAt converts map points with it. Draw
        // must therefore run before PixelAt; until then the pointer is null.
        Projection = canvas->Projection();
        return Layer->Draw(twPaint, 0, *canvas);
    }
    // The alpha bits are forced on here and in Colour, so the comparison concerns the red, green
    // and blue parts alone.
    uint32_t PixelAt(const TMapCoordF& P) const { return Image.pixel(Projection->TransformR2W(P)) | 0xFF000000u; }
    // The expected colour goes through the same palette conversion, on a canvas of the same image
    // format, so the tests need no literal colour values.
    uint32_t Colour(TPaletteColor Index)
    {
        QImage probe(4, 4, QImage::Format_ARGB32);
        TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&probe);
        return PaletteIndexToColor(*canvas, Palette, Index, 255) | 0xFF000000u;
    }
    QList<IMapObjectPtr> Identify()
    {
        const auto objects = std::make_shared<TMapObjects>();
        QImage image(200, 200, QImage::Format_ARGB32);
        TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&image);
        canvas->Projection()->SetProjection(25.4, Centre, 1000, 0);
        // The rectangle spans Y 995 to 1045 and X 990 to 1010. It meets both lines of A1 and the
        // line of B1, but not A2's line at Y 960.
        Layer->Ident(0, *canvas, TMapRectF{{995, 990}, {1045, 1010}, 0}, *objects);
        QList<IMapObjectPtr> list;
        // The order of the list is kept, since the tests read its first entry as the topmost
        // object.
        for (int i = 0; i < objects->GetCount(); ++i)
            list << objects->GetObject(i);
        return list;
    }

    std::shared_ptr<TGrfCache> Cache;
    std::shared_ptr<TPaintMgr> Paint;
    std::shared_ptr<TLayerSgf> Layer;
    // The layer's own configuration object, not a copy, so a change made through it applies to the
    // next drawing or identification.
    std::shared_ptr<TLayerSgfCfg> Cfg;
    TPalette Palette;
    QImage Image{200, 200, QImage::Format_ARGB32};
    IMapProjectionPtr Projection;
};

TEST_F(LayerSgfTest, OnlySharingsInUseAreListed)
{
    // Three rows were written and the one not in use is missing from the count. Its name is not
    // found either and gives -1.
    ASSERT_EQ(Layer->GetInfoCount(), 2);
    EXPECT_EQ(Layer->GetInfoName(0), u("Alfa"));
    EXPECT_EQ(Layer->GetInfoIndex(u("BETA")), 1);
    EXPECT_EQ(Layer->GetInfoIndex(u("Nepoužité")), -1);
}

TEST_F(LayerSgfTest, LaterSharingOfTheWindowOrderDrawsOnTop)
{
    // The window order lists the sharings from the bottom up: with {0, 1} Beta is drawn second and
    // covers Alfa's line at the same place.
    Cfg->SetSharingOrder(0, {0, 1});
    Draw();
    EXPECT_EQ(PixelAt({1000, 1000}), Colour(BetaColor));
    Cfg->SetSharingOrder(0, {1, 0});
    Draw();
    EXPECT_EQ(PixelAt({1000, 1000}), Colour(AlfaColor));
}

TEST_F(LayerSgfTest, SharingSwitchedOffIsNeitherDrawnNorIdentified)
{
    Cfg->SetSharingOrder(0, {1, 0});
    Cfg->SetSharingDraw(1, 0, false);
    Cfg->SetSharingIdent(1, 0, false);
    Draw();
    EXPECT_EQ(PixelAt({1000, 1000}), Colour(AlfaColor));
    for (const IMapObjectPtr& o : Identify())
        EXPECT_NE(o->GetSharingName(), u("Beta"));
    // The layer off in the window draws nothing at all.
    Cfg->SetDraw(0, false);
    // The flags of the sharings and files are still on, so the layer's flag alone must stop the
    // drawing.
    Draw();
    EXPECT_EQ(PixelAt({1000, 1000}), Background);
}

TEST_F(LayerSgfTest, ProtectedFileOpensWithTheDefinitionsPassword)
{
    // With Alfa off, any colour at Y 1000 can come from Beta's protected file alone.
    Cfg->SetSharingDraw(0, 0, false);
    Draw();
    EXPECT_EQ(PixelAt({1000, 1000}), Colour(BetaColor));
    // Without its password the file is skipped silently.
    Cfg->GetSharingFileCfg(1, 0)->SetPassword(QString());
    // The recorder has to exist before the drawing whose messages it should catch. The file opened
    // with success a moment ago, so this drawing must look at the password again and not reuse
    // that file.
    TScriptedMessages shown;
    Draw();
    EXPECT_EQ(PixelAt({1000, 1000}), Background);
    EXPECT_TRUE(shown.Texts.isEmpty());
}

TEST_F(LayerSgfTest, ExpiredObjectIsDrawnOnlyWhenTheFileAcceptsItButAlwaysIdentified)
{
    Draw();
    EXPECT_EQ(PixelAt({1040, 1000}), Background);
    Cfg->GetSharingFileCfg(0, 0)->SetAcceptExpiried(true);
    Draw();
    EXPECT_EQ(PixelAt({1040, 1000}), Colour(AlfaColor));
    // Switched back off before the identification, so finding the expired line shows that the
    // filter applies to drawing alone.
    Cfg->GetSharingFileCfg(0, 0)->SetAcceptExpiried(false);
    bool found = false;
    for (const IMapObjectPtr& o : Identify())
        found = found || o->GetIdt() == ExpiredLine;
    EXPECT_TRUE(found);
}

TEST_F(LayerSgfTest, AbortInTheFirstFileSkipsTheSharingsOtherFilesOnly)
{
    const auto process = std::make_shared<TAbortOnce>();
    Map->SetProcessControl(process);
    Cfg->SetSharingOrder(0, {0, 1});
    Draw();
    EXPECT_EQ(PixelAt({960, 1000}), Colour(AlfaColor)) << "the second file of Alfa is drawn without an abort";
    // Armed just before the second drawing, so the abort falls into A1, the first file of the
    // first sharing. A2 is then skipped and its place stays background, while Beta is still drawn.
    process->Armed = true;
    const TReadResult result = Draw();
    EXPECT_EQ(process->Aborts, 1);
    EXPECT_EQ(PixelAt({960, 1000}), Background);
    EXPECT_EQ(PixelAt({1000, 1000}), Colour(BetaColor));
    // The result is the last read's: Beta's, which ended well.
    EXPECT_EQ(result, lrOK);
    // The other way round, Beta is cut short first and the good result comes from Alfa's files,
    // read after it. An abort ends the files of its own sharing and not the whole layer.
    Cfg->SetSharingOrder(0, {1, 0});
    process->Armed = true;
    // Beta's only file aborts; Alfa's two files are drawn after it.
    EXPECT_EQ(Draw(), lrOK);
    EXPECT_EQ(PixelAt({960, 1000}), Colour(AlfaColor));
    Map->SetProcessControl(nullptr);
}

TEST_F(LayerSgfTest, IdentificationStartsWithTheSharingDrawnLast)
{
    // Identification runs against the drawing order: Beta is drawn last with {0, 1}, lies on top
    // and must come first in the list.
    Cfg->SetSharingOrder(0, {0, 1});
    QList<IMapObjectPtr> objects = Identify();
    ASSERT_GE(objects.size(), 2);
    EXPECT_EQ(objects.first()->GetSharingName(), u("Beta"));
    // The object is marked with the sharing layer, its sharing and its real table, which together
    // tell where it came from.
    EXPECT_EQ(objects.first()->GetLayerType(), ltSgf);
    EXPECT_EQ(objects.first()->GetTable().TableName, u("B1"));
    Cfg->SetSharingOrder(0, {1, 0});
    objects = Identify();
    ASSERT_GE(objects.size(), 2);
    EXPECT_EQ(objects.first()->GetSharingName(), u("Alfa"));
}

struct TIsIdentCase
{
    const char* Name;
    const char* Table;
    bool LayerIdent;
    bool Expected;
};

// Googletest finds this overload by the type of the argument and prints the case's name instead of
// the raw bytes of the struct.
void PrintTo(const TIsIdentCase& c, std::ostream* os)
{
    *os << c.Name;
}

class LayerSgfIsIdent : public LayerSgfTest, public testing::WithParamInterface<TIsIdentCase>
{
};

TEST_P(LayerSgfIsIdent, SplitsSharingAndTable)
{
    const TIsIdentCase& c = GetParam();
    // Overrides the layer's flag from SetUp; the flags of the sharings and files stay on, so the
    // case's own flag and table text decide the result.
    Cfg->SetIdent(0, c.LayerIdent);
    TSnapInfo info;
    info.Layer = ltSgf;
    info.TableName = u(c.Table);
    info.Idt = AlfaLine;
    EXPECT_EQ(Layer->IsIdent(0, info), c.Expected);
}

// The text is split at the backslashes: the first part names the sharing in any letter case, the
// last names the table, and anything between is ignored. "A1" alone names no sharing, and
// "Beta\A1" fails because Beta's one file is B1.
INSTANTIATE_TEST_SUITE_P(Cases, LayerSgfIsIdent,
                         testing::Values(TIsIdentCase{"SharingAndTable", "Alfa\\A1", true, true},
                                         TIsIdentCase{"MiddlePartIgnored", "alfa\\x\\A1", true, true},
                                         TIsIdentCase{"TableAloneFindsNoSharing", "A1", true, false},
                                         TIsIdentCase{"OtherSharingsTable", "Beta\\A1", true, false},
                                         TIsIdentCase{"LayerOff", "Alfa\\A1", false, false}),
                         [](const testing::TestParamInfo<TIsIdentCase>& i) { return std::string(i.param.Name); });

TEST_F(LayerSgfTest, FileOffForIdentificationIsNotIdentIn)
{
    // The layer and the sharing stay on, so the file's own flag decides here.
    Cfg->GetSharingFileCfg(0, 0)->SetIdent(0, false);
    TSnapInfo info;
    info.TableName = u("Alfa\\A1");
    info.Idt = AlfaLine;
    EXPECT_FALSE(Layer->IsIdent(0, info));
}

TEST_F(LayerSgfTest, ObjectThatFailsToLoadIsReportedAndStillHandedOn)
{
    // The executive is filled by hand with what LoadRecord needs to know of the file being read:
    // its settings and the sharing's name. No file is opened.
    TSgfExecutive executive;
    executive.SetCfg(Cfg->GetSharingFileCfg(0, 0));
    executive.SetSharingName(u("Alfa"));
    TGrfFileRec rec;
    rec.Idt = TGrfIdt::Make(2, 1, 0, 99);
    rec.Version = TVersion::Make(1, 4);
    // A record that never expires gives the expiry filter no reason to interfere, so the missing
    // data is the sole thing wrong with it.
    rec.ExpireTime = NeverExpireTime;
    // A record without its dynamic part.
    rec.Data = nullptr;
    IGrfObjectPtr obj;
    Layer->LoadRecord(executive, TTargetID{twPaint, 0}, rec, obj);
    // A failed load still hands on an object, complete with layer, sharing and table, and the
    // failure goes to the drawing report with the table's name, the ident and the reason.
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->GetLayerType(), ltSgf);
    EXPECT_EQ(obj->GetSharingName(), u("Alfa"));
    EXPECT_EQ(obj->GetTable().TableName, u("A1"));
    const QStringList rows = Paint->DrawingReport()->Rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], u("A1: ") + GrfIdtToStr(rec.Idt) + u(" dynamická část záznamu nenalezena"));
    // A kind without an object slot is reported and dropped.
    rec.Idt.Kind = 12;
    // The variable still holds the object of the first call, so the null checked next shows that
    // LoadRecord clears it when it drops a record. The report grows to two rows because it keeps
    // the first.
    Layer->LoadRecord(executive, TTargetID{twPaint, 0}, rec, obj);
    EXPECT_FALSE(obj);
    ASSERT_EQ(Paint->DrawingReport()->Rows().size(), 2);
    EXPECT_TRUE(Paint->DrawingReport()->Rows()[1].endsWith(u("neznámý druh objektu 12")));
}

TEST_F(LayerSgfTest, LocalizationBrowsesTheFileAndShowsTheChosenObject)
{
    const auto localized = std::make_shared<TLocalized>();
    Map->SetLocalization(localized);
    QString caption;
    bool fileHeld = false;
    // The hook is static and outlives the test, while this lambda refers to local variables. It
    // must therefore be reset as soon as the call is over.
    TLayerSgf::SelectRecord = [&](const IidaDataSourcePtr& Source, const TWizardFields& Columns,
                                  const QString& Caption, const QString&, void* Rec) {
        caption = Caption;
        // The layer holds the browsed file just while the selection runs: it is set in here and
        // empty again once Localize has returned.
        fileHeld = Layer->BrowsedFile() != nullptr;
        EXPECT_EQ(Columns.size(), 28);
        for (const TWizardField& c : Columns)
            if (c.DataType == wtLock || c.DataType == wtSelect) {
                EXPECT_EQ(c.Visible, wvNever);
            }
        // The first graphic object: the definitions are filtered out.
        EXPECT_TRUE(std::dynamic_pointer_cast<IidaTable>(Source)->First());
        // The chosen record is read into the buffer Localize supplied, and the result tells
        // whether a record was chosen.
        return std::dynamic_pointer_cast<IidaTable>(Source)->RecordRead(Rec, true);
    };
    Layer->Localize(u("Alfa"), 0, nullptr);
    TLayerSgf::SelectRecord = nullptr;
    EXPECT_EQ(caption, u("Sdílený soubor A1"));
    EXPECT_TRUE(fileHeld);
    EXPECT_FALSE(Layer->BrowsedFile());
    ASSERT_EQ(localized->Shown.size(), 1);
    // A1 also holds a levels object and a palette; a kind below 127 shows that a graphic object
    // was picked and not one of those.
    EXPECT_LT(localized->Shown[0]->GetIdt().Kind, 127);
    EXPECT_EQ(localized->Shown[0]->GetSharingName(), u("Alfa"));
}

TEST_F(LayerSgfTest, LocalizationComparesNamesExactlyAndReportsAnUnopenableFile)
{
    TScriptedMessages shown;
    bool asked = false;
    TLayerSgf::SelectRecord = [&](const IidaDataSourcePtr&, const TWizardFields&, const QString&, const QString&,
                                  void*) {
        asked = true;
        return false;
    };
    // Unlike GetInfoIndex and IsIdent, Localize compares the name with its letter case. An unknown
    // name ends it quietly, with neither a selection nor a message.
    Layer->Localize(u("ALFA"), 0, nullptr);
    EXPECT_FALSE(asked);
    EXPECT_TRUE(shown.Texts.isEmpty());
    // Beta's file without the password it needs.
    ASSERT_TRUE(WriteRows({Row(u("Beta"), true, Def({{LayerDb, u("B1"), u("špatné")}}))}));
    // The new rows take effect when the table is read again. Beta is then the only sharing and its
    // definition carries a wrong password.
    Layer->LoadInfoTable();
    Layer->Localize(u("Beta"), 0, nullptr);
    TLayerSgf::SelectRecord = nullptr;
    // The file fails to open before any selection is offered. Drawing skips such a file silently,
    // but here the user asked for it, so a message names it.
    EXPECT_FALSE(asked);
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_TRUE(shown.Texts[0].contains(u("sdílený grafický soubor")));
    EXPECT_TRUE(shown.Texts[0].contains(u("B1")));
}

TEST_F(LayerSgfTest, GeneralFindCommandAsksForOneOfTheSharedFiles)
{
    const auto localized = std::make_shared<TLocalized>();
    Map->SetLocalization(localized);
    QStringList offered;
    // The chooser gets one flat list over all sharings, so the answer 2 means the third entry,
    // "Beta (B1)", and has to be turned back into sharing 1 and its file 0.
    TLayerSgf::ChooseFile = [&](const QStringList& Files, int32_t& Chosen) {
        offered = Files;
        Chosen = 2;
        return true;
    };
    QString caption;
    TLayerSgf::SelectRecord = [&](const IidaDataSourcePtr& Source, const TWizardFields&, const QString& Caption,
                                  const QString&, void* Rec) {
        caption = Caption;
        const auto table = std::dynamic_pointer_cast<IidaTable>(Source);
        // First must come before RecordRead, because it sets the position that is read; && keeps
        // that order and stops when the table is empty.
        return table->First() && table->RecordRead(Rec, true);
    };
    IGrfObjectPtr found;
    EXPECT_TRUE(Layer->Browser(found));
    TLayerSgf::ChooseFile = nullptr;
    TLayerSgf::SelectRecord = nullptr;
    EXPECT_EQ(offered, QStringList({u("Alfa (A1)"), u("Alfa (A2)"), u("Beta (B1)")}));
    EXPECT_EQ(caption, u("Sdílený soubor B1"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetSharingName(), u("Beta"));
    EXPECT_EQ(found->GetIdt(), BetaLine);
    EXPECT_FALSE(Layer->BrowsedFile());
    // Without any shared file the command says so.
    ASSERT_TRUE(WriteRows({}));
    // After this the layer knows no sharing at all, so Browser has nothing to offer: it returns
    // false and shows a single message.
    Layer->LoadInfoTable();
    TScriptedMessages shown;
    EXPECT_FALSE(Layer->Browser(found));
    EXPECT_EQ(shown.Texts, QStringList({TLayerSgf::NoSharedFileInfo}));
}
