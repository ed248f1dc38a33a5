// The video-track graphic file on real store files and the track objects
// it holds: the definitions opening puts in, the section and directions
// a track object keeps, and the two object classes.
#include "VideoFixture.h"

#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/layers/video/ObjVideo.h"
#include "kernel/layers/video/VideoRoutines.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/LogCapture.h"

namespace {

using VidTrackFile = VideoStore;
using VidTrackObjects = VideoStore;

// For the manager "Praha1" this gives the table name "Praha1_OBJ".
const QString Track = Manager + QStringLiteral("_OBJ");

// A failed open is recorded without stopping the test and yields null, so callers assert the
// result before using it.
IVidObjFilePtr OpenTrack(bool CanCreate)
{
    TIdaError e;
    IVidObjFilePtr f = TVidObjFile::Open(VidDb, Track, CanCreate, e);
    EXPECT_TRUE(f) << IdaErrorToStr(e).toStdString();
    return f;
}

// Creates the definitions table with no objects in it; its existence alone is enough for the link
// test below. A failed ASSERT here returns from this helper only, not from the calling test.
void MakeVideoDef(TidaManager& Ida)
{
    ASSERT_TRUE(Ida.TableCreate(VidSession, VidDb, VideoDefTableName, QString(), TGrfFile::Fields(),
                                TGrfFile::Indices(), TGrfFile::TableInfo(7, QStringLiteral("Karbolinex")), false,
                                QString()));
}

// The palette, the levels and the link table are each looked up by their class's Kind with zeros
// in the other parts.
const TGrfIdt PaletteIdt = TGrfIdt::Make(TObjPalette::Kind, 0, 0, 0);
const TGrfIdt LevelsIdt = TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0);
const TGrfIdt LinksIdt = TGrfIdt::Make(tObjLinkTable::Kind, 0, 0, 0);

} // namespace

TEST_F(VidTrackFile, CreatedWithPaletteAndLevelTheLinkOnceTheDefinitionsExist)
{
    RegisterDefinitionClasses();
    {
        const IVidObjFilePtr f = OpenTrack(true);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->GetLayerType(), ltGrf);
        const IMapObjectPtr palette = f->ObjectRead(PaletteIdt);
        ASSERT_TRUE(palette);
        const auto levels = std::dynamic_pointer_cast<IObjLevels>(f->ObjectRead(LevelsIdt));
        ASSERT_TRUE(levels);
        EXPECT_EQ(levels->GetLevelName(1), VidObjLevelName);
        // No link yet, because the "VIDEO_DEF" table does not exist at this point.
        EXPECT_FALSE(f->ObjectExists(LinksIdt));
    }
    // The table appears between two opens, so the second open, even with CanCreate false, has to
    // add the link to an existing file.
    MakeVideoDef(*Ida);
    const IVidObjFilePtr f = OpenTrack(false);
    ASSERT_TRUE(f);
    const auto links = std::dynamic_pointer_cast<IObjLinkTable>(f->ObjectRead(LinksIdt));
    ASSERT_TRUE(links);
    const TIdaFullName link = links->Link(VideoLinkName);
    EXPECT_EQ(link.DatabaseName, VidDb);
    EXPECT_EQ(link.TableName, VideoDefTableName);
    EXPECT_TRUE(link.Password.isEmpty());
}

TEST_F(VidTrackFile, ACompleteFileIsNotChanged)
{
    RegisterDefinitionClasses();
    MakeVideoDef(*Ida);
    int count = 0;
    TPalette palette;
    {
        const IVidObjFilePtr f = OpenTrack(true);
        ASSERT_TRUE(f);
        count = f->RecordCount();
        // Palette, levels and link table: the definitions were made before the first open, so all
        // three go in at once.
        EXPECT_EQ(count, 3);
        // A palette of its own that a second open must not replace.
        const auto own = NewMapObject<TObjPalette>();
        own->LoadDefault16();
        ASSERT_TRUE(f->ObjectWrite(own, false));
        // The expected value is read back from the file, so both sides of the final comparison
        // have been through storage.
        palette = std::dynamic_pointer_cast<IObjPalette>(f->ObjectRead(PaletteIdt))->GetPalette();
        // Without this check two empty palettes would compare equal and prove nothing.
        ASSERT_NE(palette.size(), 0);
    }
    const IVidObjFilePtr f = OpenTrack(false);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->RecordCount(), count);
    EXPECT_EQ(std::dynamic_pointer_cast<IObjPalette>(f->ObjectRead(PaletteIdt))->GetPalette(), palette);
}

TEST_F(VidTrackFile, MissingServicesAreReported)
{
    karbo::test::LogCapture log;
    // Only the registry made in SetUp loses the service; TearDown puts the saved one back.
    Map->SetAsc(nullptr);
    TIdaError e;
    EXPECT_FALSE(TVidObjFile::Open(VidDb, Track, true, e));
    EXPECT_EQ(e.Number, idaNotImplemented);
    EXPECT_TRUE(log.Lines(mtErr).contains(QStringLiteral("TVidObjFile.Open: není naalokováno rozhraní Map.Asc!")))
        << log.Raw().toStdString();
    // Creation was allowed, yet the refused open must leave no table behind.
    EXPECT_FALSE(Ida->TableExists(VidSession, VidDb, Track));
}

TEST_F(VidTrackFile, TheLayersTrackFileGivesTheDrawingConfiguration)
{
    RegisterDefinitionClasses();
    auto layer = std::make_shared<TVidLayer>();
    layer->Track = OpenTrack(true);
    ASSERT_TRUE(layer->Track);
    // VideoDrawCfg is given no layer, so the double must be registered under ltVid before the
    // call.
    Layers->SetLayer(ltVid, layer);
    TGrfDrawCfg cfg;
    VideoDrawCfg(cfg);
    EXPECT_EQ(layer->Cfg->AskedSharing, VideoLinkName);
    EXPECT_EQ(cfg.Table.TableName, Track);
    // 77 is what TVidCfg::GetDrawCfg sets after resetting the structure, which shows that the
    // result came through the layer's own configuration.
    EXPECT_EQ(cfg.LabelTheme, 77);
}

TEST_F(VidTrackObjects, RoadSectionStoredNegatedAndReadBackAsRoad)
{
    RegisterGrfObjectClasses();
    RegisterDefinitionClasses();
    RegisterObjVideoClasses();
    const IVidObjFilePtr f = OpenTrack(true);
    ASSERT_TRUE(f);
    auto line = NewMapObject<TObjVideoLine>();
    line->SetIdt(TGrfIdt::Make(2, 1, 0, 0));
    line->ElementAdd(DoublesToCoordArray({0, 0, 0, 50}, false));
    SetTrackSection(*line, MakeRoadLap(12, 345));
    SetTrackVideoDirects(*line, {vdBack});
    EXPECT_EQ(line->GetAppData(VideoDirectAppData), QStringLiteral("2"));
    ASSERT_TRUE(f->ObjectAdd(line, false)) << f->GetLastErrorStr().toStdString();
    // The line was added with number 0, so it is read back by the idt it holds after ObjectAdd.
    const IGrfObjectPtr back = f->ObjectReadGrf(line->GetIdt());
    ASSERT_TRUE(back);
    // The sign keeps the two kinds of section apart: road 12/345 is stored as -12 and -345, and
    // TrackSection turns it back into a positive road section.
    EXPECT_EQ(back->GetStore1(), -12);
    EXPECT_EQ(back->GetStore2(), -345);
    const TTrackSection s = TrackSection(*back);
    EXPECT_EQ(s.Layer, ltRdn);
    EXPECT_EQ(s.RoadLap, MakeRoadLap(12, 345));
    EXPECT_EQ(TrackVideoDirects(*back), tVideoDirects{vdBack});

    // The street case stays in memory and checks only that setting and reading the section agree.
    auto street = NewMapObject<TObjVideoLine>();
    SetTrackSection(*street, TStreetLap{7, 8});
    const TTrackSection t = TrackSection(*street);
    EXPECT_EQ(t.Layer, ltStn);
    EXPECT_EQ(t.StreetLap, (TStreetLap{7, 8}));
}

TEST_F(VidTrackObjects, DirectionsClearingAndClassNames)
{
    RegisterObjVideoClasses();
    auto line = NewMapObject<TObjVideoLine>();
    line->SetAppData(VideoDirectAppData, QStringLiteral("7"));
    // The text is read as a bit set: vdBack alone was written as "2" above, while 7 = 4 + 2 + 1
    // yields just two directions, so the surplus bit is dropped.
    EXPECT_EQ(TrackVideoDirects(*line), (tVideoDirects{vdForward, vdBack}));
    line->SetAppData(VideoDirectAppData, QStringLiteral("x"));
    // Text that is not a number gives an empty set instead of an error.
    EXPECT_TRUE(TrackVideoDirects(*line).IsEmpty());

    EXPECT_EQ(line->GetLayerType(), ltVid);
    EXPECT_FALSE(line->GetStatDraw());
    // Both values are moved off their defaults first, otherwise the checks after Clear would pass
    // even if it restored nothing.
    line->SetLayerType(ltGrf);
    line->SetStatDraw(true);
    line->Clear();
    EXPECT_EQ(line->GetLayerType(), ltVid);
    EXPECT_FALSE(line->GetStatDraw());
    EXPECT_EQ(line->GetIdt().Kind, 2);

    auto point = NewMapObject<TObjVideoPoint>();
    point->SetLayerType(ltGrf);
    point->Clear();
    EXPECT_EQ(point->GetLayerType(), ltVid);
    EXPECT_EQ(point->GetIdt().Kind, 1);

    // The lower-case spelling shows that the class lookup ignores case; it relies on the
    // registration at the top of the test.
    const auto made = std::dynamic_pointer_cast<IObjVideoLine>(CreateMapObjectByClassName(QStringLiteral("tobjvideoline")));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetLayerType(), ltVid);
    EXPECT_TRUE(std::dynamic_pointer_cast<IObjVideoPoint>(CreateMapObjectByClassName(QStringLiteral("TObjVideoPoint"))));
}
