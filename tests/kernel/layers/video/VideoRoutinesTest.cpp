// The routines beside the video table: the import's file names, the text
// of direction sets, the playlist of records, the line routines and the
// drawing configuration of the track objects.
#include "VideoFixture.h"

#include "kernel/base/Paths.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/Polyline.h"
#include "kernel/layers/video/VidCalibration.h"
#include "kernel/layers/video/VideoRoutines.h"
#include "kernel/objects/ObjLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using VideoNames = VideoStore;
using VideoPlaylist = VideoStore;
using VideoDraw = VideoStore;

// The name is two letters, two node numbers of eight digits each and a six-digit year and month:
// ab, 00000123, 00000456, 201905, 24 characters in all. The cases below append a lane, a day or
// both, and an extension.
const QString Nodes = QStringLiteral("ab0000012300000456201905");

struct TNameCase
{
    const char* Name;
    QString File;
    TLayerType Layer;
    int Result;
    int32_t Node1 = 0, Node2 = 0;
    tVideoDirect Dir = vdForward;
    int Day = 1;
    uint8_t Lane = 0;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the bytes of the struct.
void PrintTo(const TNameCase& C, std::ostream* os) { *os << C.Name; }

class VideoFileNames : public VideoStore, public testing::WithParamInterface<TNameCase>
{
};

TEST_P(VideoFileNames, AreReadIntoTheRecord)
{
    const TNameCase& c = GetParam();
    auto stn = std::make_shared<TVidStn>();
    // The sections are entered in one direction only: 123 to 456 as number 77 and 900 to 800 as
    // number 78. A name giving 800 and 900 therefore matches only when the nodes are tried the
    // other way round, and the record then takes the network's order with vdBack.
    stn->Laps.insert(qMakePair(123, 456), 77);
    stn->Laps.insert(qMakePair(900, 800), 78);
    Layers->SetLayer(ltStn, stn);
    auto rdn = std::make_shared<TVidRdn>();
    rdn->Laps.insert(qMakePair(123, 456), QStringLiteral("I/4"));
    Layers->SetLayer(ltRdn, rdn);
    tVidFileRec rec;
    ASSERT_EQ(VidFileRecFromFileName(c.File, c.Layer, rec), c.Result);
    if (c.Result != vnOk)
        return;
    if (c.Layer == ltStn) {
        EXPECT_EQ(rec.StreetLap.Crossing1, c.Node1);
        EXPECT_EQ(rec.StreetLap.Crossing2, c.Node2);
        EXPECT_EQ(rec.StreetNumber, c.Node1 == 123 ? 77 : 78);
    } else {
        EXPECT_EQ(rec.RoadLap.Junction1, c.Node1);
        EXPECT_EQ(rec.RoadNumber, QStringLiteral("I/4"));
    }
    EXPECT_EQ(rec.VideoDirect, c.Dir);
    EXPECT_EQ(rec.LaneNumber, c.Lane);
    EXPECT_EQ(rec.ProvideDate, EncodeDate(2019, 5, c.Day));
    // The creation time comes from the date in the name and not from the clock, so it is the same
    // on whatever day the test runs.
    EXPECT_EQ(rec.History.CreationTime, rec.ProvideDate);
    EXPECT_EQ(rec.History.CreationUser, 42u);
}

// The length of the tail after the 24 characters decides day and lane. One character is a lane, so
// 2 gives lane 2 and x gives 0. Two characters leave day 1 and lane 0, as with 17. Three are day
// and lane, so 172 gives day 17 and lane 2, and 320 fails as day 32. Four are too many, and 23
// characters altogether are too few. Folder and extension are not counted.
INSTANTIATE_TEST_SUITE_P(
    Table, VideoFileNames,
    testing::Values(
        TNameCase{"bare", Nodes + QStringLiteral(".mpg"), ltStn, vnOk, 123, 456, vdForward, 1, 0},
        TNameCase{"lane", Nodes + QStringLiteral("2.avi"), ltStn, vnOk, 123, 456, vdForward, 1, 2},
        TNameCase{"day_only", Nodes + QStringLiteral("17"), ltStn, vnOk, 123, 456, vdForward, 1, 0},
        TNameCase{"day_lane", Nodes + QStringLiteral("172.mp4"), ltStn, vnOk, 123, 456, vdForward, 17, 2},
        TNameCase{"folder", QStringLiteral("/v/") + Nodes + QStringLiteral("x.mp4"), ltStn, vnOk, 123, 456,
                  vdForward, 1, 0},
        TNameCase{"road", Nodes + QStringLiteral(".mpg"), ltRdn, vnOk, 123, 456, vdForward, 1, 0},
        TNameCase{"swapped", QStringLiteral("ab0000080000000900201905"), ltStn, vnOk, 900, 800, vdBack, 1, 0},
        TNameCase{"short", QStringLiteral("ab000001230000045620190"), ltStn, vnWrongLength},
        TNameCase{"long", Nodes + QStringLiteral("1722"), ltStn, vnWrongLength},
        TNameCase{"zero_node", QStringLiteral("ab0000000000000456201905"), ltStn, vnWrongNumbers},
        TNameCase{"letter", QStringLiteral("ab00000x2300000456201905"), ltStn, vnWrongNumbers},
        TNameCase{"other_kind", Nodes, ltGrf, vnWrongNumbers},
        TNameCase{"no_section", QStringLiteral("ab0000011100000222201905"), ltStn, vnNoSection},
        TNameCase{"month_13", QStringLiteral("ab0000012300000456201913"), ltStn, vnWrongDate},
        TNameCase{"day_32", Nodes + QStringLiteral("320"), ltStn, vnWrongDate}),
    [](const testing::TestParamInfo<TNameCase>& I) { return std::string(I.param.Name); });

TEST_F(VideoNames, MissingNetworkLayerOrManager)
{
    tVidFileRec rec;
    // The layer manager without the network's layer.
    EXPECT_EQ(VidFileRecFromFileName(Nodes, ltStn, rec), vnNoSection);
    EXPECT_EQ(VidFileRecFromFileName(Nodes, ltRdn, rec), vnNoSection);
    // Without the layer manager the name alone decides.
    Map->SetLayers(nullptr);
    // With no network to ask, 800 and 900 stay in the order written and the direction is forward.
    // The swapped case above, with the same digits, becomes 900 to 800 and vdBack because its
    // layer holds that order.
    ASSERT_EQ(VidFileRecFromFileName(QStringLiteral("ab0000080000000900201905"), ltStn, rec), vnOk);
    EXPECT_EQ(rec.StreetLap.Crossing1, 800);
    EXPECT_EQ(rec.VideoDirect, vdForward);
}

TEST(VideoDirectTexts, ReadKeepsTwoBitsWriteGivesTheValue)
{
    // 7 is binary 111: bits 1 and 2 give forward and back, and bit 4 is dropped. Text that is no
    // number reads as the empty set, like an empty string.
    EXPECT_EQ(StrToVideoDirects(QStringLiteral("7")), (tVideoDirects{vdForward, vdBack}));
    EXPECT_EQ(StrToVideoDirects(QStringLiteral("2")), tVideoDirects{vdBack});
    EXPECT_TRUE(StrToVideoDirects(QStringLiteral("x")).IsEmpty());
    EXPECT_TRUE(StrToVideoDirects(QString()).IsEmpty());
    EXPECT_EQ(VideoDirectsToStr({}), QStringLiteral("0"));
    EXPECT_EQ(VideoDirectsToStr({vdForward}), QStringLiteral("1"));
    EXPECT_EQ(VideoDirectsToStr({vdBack}), QStringLiteral("2"));
    EXPECT_EQ(VideoDirectsToStr({vdForward, vdBack}), QStringLiteral("3"));
}

// ---------------------------------------------------------------- playlists

TEST_F(VideoPlaylist, KeptVideosAreCopiedReferredOnesPlayedInPlace)
{
    auto layer = std::make_shared<TVidLayer>();
    layer->Cfg->Active = Manager;
    Layers->SetLayer(ltVid, layer);
    const IVidFilePtr file = OpenVid();
    ASSERT_TRUE(file);
    // The size is given because the data start with a zero byte, where a plain C string would end.
    // Eight bytes are one zero, one 0x01, five letters and 0xff, so the copy is tested with binary
    // data.
    const QByteArray bytes("\x00\x01video\xff", 8);
    auto kept = [&](uint8_t Lane, const QString& Name) {
        tVidFileRec r = Street(1, 2, vdBack, Lane, 43586, 5);
        r.SavedVideo = svBlob;
        r.ReferVideo = Name;
        r.VideoFile = Bytes(bytes + Name.toUtf8());
        IStreamPtr cal;
        CalibrationRecsToBlob({{0, 0}, {5, 0.5}}, cal);
        r.Calibration = cal;
        EXPECT_TRUE(file->RecordWrite(r.StreetLap, r.VideoDirect, r.LaneNumber, r.ProvideDate, r, true));
    };
    kept(0, QStringLiteral("stejne.mpg"));
    // The same stored name on two lanes: both copies go to one folder, so the second needs another
    // file name or it would overwrite the first.
    kept(1, QStringLiteral("stejne.mpg"));
    kept(2, QStringLiteral("../x.mpg"));
    tVidFileRec referred = Street(1, 2, vdForward, 0, 43586, 5);
    ASSERT_TRUE(file->RecordWrite(referred.StreetLap, vdForward, 0, 43586, referred, true));
    tVidFileRec unknown = Street(1, 2, vdForward, 5, 43586, 5);
    unknown.SavedVideo = tSavedVideo(7);
    ASSERT_TRUE(file->RecordWrite(unknown.StreetLap, vdForward, 5, 43586, unknown, true));

    tVidFileRecs recs;
    file->RecordsRead(tVidLap{1, 2}, ltStn, {}, recs, QString(), true);
    ASSERT_EQ(recs.size(), 5);
    // recs[2] is the first of the backward records, lane 0, whose video is kept in the table. With
    // an ID that is not there its data cannot be fetched, and the entry is left out.
    tVidFileRec missing = recs[2];
    missing.ID = 999; // no longer in the table
    recs << missing;

    TVideoCollection list;
    VideoCollectionFromRecs(recs, list);
    // Six records go in, five read and one added. The unknown kind of storage and the missing ID
    // drop out, which leaves four.
    ASSERT_EQ(list.size(), 4);
    // Key order: forward (lane 0 referred; lane 5 unknown, skipped), then back.
    EXPECT_EQ(list[0].URL, referred.ReferVideo);
    EXPECT_FALSE(list[0].Temporary);
    EXPECT_EQ(list[0].Direct, vdForward);
    // Canonical on both sides, since a temporary folder reached through a symbolic link would
    // otherwise compare as different.
    const QString temp = QDir(GetAppTempDir()).canonicalPath();
    QStringList names;
    for (int i = 1; i < 4; ++i) {
        const TVideoRec& v = list[i];
        EXPECT_TRUE(v.Temporary);
        EXPECT_EQ(v.Direct, vdBack);
        EXPECT_EQ(v.LaneNumber, i - 1);
        EXPECT_EQ(v.Calibration.size(), 2);
        const QFileInfo info(v.URL);
        EXPECT_EQ(info.dir().canonicalPath(), temp) << v.URL.toStdString();
        names << info.fileName();
        QFile f(v.URL);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes + (i == 3 ? QByteArray("../x.mpg") : QByteArray("stejne.mpg")));
    }
    EXPECT_NE(names[0], names[1]);
    EXPECT_TRUE(names[0].endsWith(QStringLiteral(".mpg")));
    EXPECT_TRUE(names[1].endsWith(QStringLiteral(".mpg")));
    // The copies lie in the application's temporary folder and not in one of the test's own, so
    // they are deleted here. Entry 0 is skipped because it is the referred video itself and no
    // copy.
    for (int i = 1; i < 4; ++i)
        QFile::remove(list[i].URL);
}

TEST(VideoTempNames, StayInTheFolderAndAvoidTakenNames)
{
    karbo::test::TempDir dir;
    // Only the last part of the stored name counts, with slash and backslash both as separators. A
    // name with nothing usable left, such as two dots, becomes video.
    EXPECT_EQ(VideoTempFileName(dir.path(), QStringLiteral("../../etc/x.mpg")), dir.file(QStringLiteral("x.mpg")));
    EXPECT_EQ(VideoTempFileName(dir.path(), QStringLiteral("C:\\videa\\y.avi")), dir.file(QStringLiteral("y.avi")));
    EXPECT_EQ(VideoTempFileName(dir.path(), QStringLiteral("..")), dir.file(QStringLiteral("video")));
    QFile taken(dir.file(QStringLiteral("x.mpg")));
    // An empty file is enough to make the name taken. The number then goes before the extension,
    // so x.mpg turns into x_1.mpg.
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    EXPECT_EQ(VideoTempFileName(dir.path(), QStringLiteral("x.mpg")), dir.file(QStringLiteral("x_1.mpg")));
}

// A stored name of any form gives a file directly in the folder that can be
// written: never a resource path, a place on another drive or a name the
// file system refuses.
struct TStoredNameCase
{
    const char* Name;
    QString Stored;
    QString File; // within the folder
};
// PrintToStringParamName builds the test names from this output, so a case name has to be unique
// and made of letters, digits and underscores.
void PrintTo(const TStoredNameCase& c, std::ostream* os) { *os << c.Name; }

class VideoStoredName : public testing::TestWithParam<TStoredNameCase>
{};

TEST_P(VideoStoredName, IsAFileOfTheFolder)
{
    karbo::test::TempDir dir;
    const QString file = VideoTempFileName(dir.path(), GetParam().Stored);
    EXPECT_EQ(file, dir.file(GetParam().File));
    EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    EXPECT_EQ(f.write("video"), 5);
}

// A colon before a slash vanishes with the path part, so :/video.mpg gives video.mpg, while one
// inside the last part becomes an underscore, as do tab, line feed and the zero character. The
// overlong name, 300 letters and .mpg, is cut to 116 letters plus the extension, 120 characters
// together, so the file type survives.
INSTANTIATE_TEST_SUITE_P(
    Cases, VideoStoredName,
    testing::Values(TStoredNameCase{"LeadingColon", QStringLiteral(":/video.mpg"), QStringLiteral("video.mpg")},
                    TStoredNameCase{"ColonWithoutSlash", QStringLiteral(":video.mpg"), QStringLiteral("_video.mpg")},
                    TStoredNameCase{"DriveWithoutBackslash", QStringLiteral("C:video.avi"),
                                    QStringLiteral("C_video.avi")},
                    TStoredNameCase{"ControlCharacters", QStringLiteral("a\tb\nc.mpg"), QStringLiteral("a_b_c.mpg")},
                    TStoredNameCase{"Nul", QStringLiteral("a") + QChar(0) + QStringLiteral(".mpg"),
                                    QStringLiteral("a_.mpg")},
                    TStoredNameCase{"OnlySeparators", QStringLiteral("/\\/"), QStringLiteral("video")},
                    TStoredNameCase{"ParentAfterSeparator", QStringLiteral("videa/.."), QStringLiteral("video")},
                    TStoredNameCase{"TooLong", QString(300, u'v') + QStringLiteral(".mpg"),
                                    QString(116, u'v') + QStringLiteral(".mpg")}),
    testing::PrintToStringParamName());

// ---------------------------------------------------------------- lines

TEST(VideoLines, ClipAndMiddle)
{
    auto line = NewMapObject<TObjLine>();
    line->ElementAdd(DoublesToCoordArray({0, 0, 0, 100}, false));
    // The numbers of a pair run Y, then X: the line goes along X from 0 to 100 and the rectangle
    // reaches to X 50, so half of the line is left.
    const TMapRectF rect{TMapCoordF(-10, -10), TMapCoordF(10, 50), 0};

    // Crossing the rectangle: cut to its first piece inside.
    ClipVideoLine(*line, rect);
    ASSERT_EQ(line->GetElementCount(), 1);
    EXPECT_NEAR(PolylineLength(line->GetElementCoords(0)), 50, 1e-9);

    // Inside: left alone.
    auto inside = NewMapObject<TObjLine>();
    inside->ElementAdd(DoublesToCoordArray({0, 1, 0, 2, 1, 2}, false));
    ClipVideoLine(*inside, rect);
    EXPECT_EQ(inside->GetCoordCount(0), 3);

    // Two elements: left alone.
    auto two = NewMapObject<TObjLine>();
    two->ElementAdd(DoublesToCoordArray({0, 0, 0, 100}, false));
    two->ElementAdd(DoublesToCoordArray({1, 0, 1, 100}, false));
    ClipVideoLine(*two, rect);
    EXPECT_NEAR(two->ElementLength(0), 100, 1e-9);

    // Start values that no right answer has, so a result left unset shows. For the clipped line of
    // length 50 the middle lies at 25.
    double half = -1;
    TMapCoordF p(5, 5);
    VideoLineMiddle(*line, half, p);
    EXPECT_DOUBLE_EQ(half, 25);
    EXPECT_NEAR(p.Y, 0, 1e-9);
    EXPECT_NEAR(p.X, 25, 1e-9);

    auto zero = NewMapObject<TObjLine>();
    zero->ElementAdd(DoublesToCoordArray({3, 3, 3, 3}, false));
    half = -1;
    p = TMapCoordF(5, 5);
    VideoLineMiddle(*zero, half, p);
    // A line without length has no middle: half keeps its old value, while the point is set to
    // null.
    EXPECT_EQ(half, -1);
    EXPECT_TRUE(p.IsNull());
}

// ---------------------------------------------------------------- drawing

TEST_F(VideoDraw, WithoutLayerTheDefinitionTableWhenItExists)
{
    TGrfDrawCfg cfg;
    // A leftover value that must be cleared even though there is no table yet to fill the
    // configuration from. The same cfg is used again once the table exists and must then gain its
    // name and a palette.
    cfg.LabelTheme = 5;
    VideoDrawCfg(cfg);
    EXPECT_EQ(cfg.LabelTheme, 0);
    EXPECT_TRUE(cfg.Table.TableName.isEmpty());
    EXPECT_FALSE(cfg.Palette);

    ASSERT_TRUE(Ida->TableCreate(VidSession, VidDb, VideoDefTableName, QString(), TGrfFile::Fields(),
                                 TGrfFile::Indices(), TGrfFile::TableInfo(7, QStringLiteral("Karbolinex")), false,
                                 QString()));
    VideoDrawCfg(cfg);
    EXPECT_EQ(cfg.Table.DatabaseName, VidDb);
    EXPECT_EQ(cfg.Table.TableName, VideoDefTableName);
    EXPECT_TRUE(cfg.Table.Password.isEmpty());
    ASSERT_TRUE(cfg.Palette);
    TPalette defaults;
    SetDefaultPalette(defaults);
    EXPECT_EQ(cfg.Palette->GetPalette(), defaults);

    // A layer without an open track file leaves the fallback.
    auto layer = std::make_shared<TVidLayer>();
    Layers->SetLayer(ltVid, layer);
    VideoDrawCfg(cfg);
    EXPECT_EQ(cfg.Table.TableName, VideoDefTableName);
    EXPECT_TRUE(layer->Cfg->AskedSharing.isEmpty());
}

} // namespace
