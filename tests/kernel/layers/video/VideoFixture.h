#pragma once
// The video tables on real stores of the embedded engine, reached as the
// program reaches them: through the thread's service registry with the
// database manager (the default session "Videos", the video database
// "Video" and the street network's "StreetNet" in folders of their own),
// an application-server client that names the databases of the layer
// kinds, a logged-in user, and a layer manager holding doubles of the
// street, road and video layers. The registry is put back at the end.
#include "kernel/base/services/LayerVID.h"
#include "kernel/layers/video/VidFile.h"
#include "kernel/layers/video/VidObjFile.h"
#include "kernel/layers/roads/tables/RoadLapFile.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/layers/streets/StreetLapFixture.h"

#include <QHash>
#include <QSet>
#include <ostream>

inline void PrintTo(const tVidFileRec& R, std::ostream* os)
{
    *os << "video " << R.ID << " idt " << R.Idt.ToString().toStdString() << " lap " << R.StreetLap.Crossing1 << "/"
        << R.StreetLap.Crossing2 << " road " << R.RoadLap.Junction1 << "/" << R.RoadLap.Junction2 << " dir "
        << int(R.VideoDirect) << " lane " << int(R.LaneNumber) << " date " << R.ProvideDate << " \""
        << R.ReferVideo.toStdString() << "\"";
}

namespace video_fixture {

using namespace streetlap_fixture;

inline const QString VidSession = QStringLiteral("Videos");
inline const QString VidDb = QStringLiteral("Video");
inline const QString StnDb = QStringLiteral("StreetNet");
inline const QString Manager = QStringLiteral("Praha1");

// The client names the database of each layer kind.
class TVidAsc : public karbo::test::TAscDouble
{
public:
    QString GetDbProxy(TLayerType Layer) override { return Dbs.value(int(Layer)); }
    QHash<int, QString> Dbs;
};

// The street network knows the sections in Laps (by their nodes as
// written) with their street numbers.
class TVidStn : public TStnDouble
{
public:
    int32_t StreetNumber(const TStreetLap& Lap) override { return Laps.value(qMakePair(Lap.Crossing1, Lap.Crossing2)); }
    bool StreetLapExists(const TStreetLap& Lap) override { return Laps.contains(qMakePair(Lap.Crossing1, Lap.Crossing2)); }
    QHash<QPair<int32_t, int32_t>, int32_t> Laps;
};

class TVidRdn : public ILayerRdn
{
public:
    TLayerType GetLayerType() override { return ltRdn; }
    bool RoadlapRec(const TRoadLap& Lap, TRoadLapRec& Rec) override
    {
        const auto found = Laps.constFind(qMakePair(Lap.Junction1, Lap.Junction2));
        if (found == Laps.constEnd())
            return false;
        Rec.RoadLap = Lap;
        Rec.RoadNumber = *found;
        return true;
    }
    QHash<QPair<int32_t, int32_t>, QString> Laps;
};

// The video layer's configuration: the active manager, and a drawing
// configuration that names what it was asked for.
class TVidCfg : public ILayerVidCfg
{
public:
    void GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg) override
    {
        Cfg = EmptyGrfDrawCfg;
        Cfg.Table = Table;
        Cfg.LabelTheme = 77;
        AskedSharing = SharingName;
    }
    QString GetActVidMgrName() override { return Active; }
    void SetActVidMgrName(const QString& Value) override { Active = Value; }
    QString Active;
    QString AskedSharing;
};

class TVidLayer : public ILayerVID
{
public:
    std::shared_ptr<IVidObjFile> GetTrackFile() override { return Track; }
    ILayerVidCfgPtr GetVidCfg() override { return Cfg; }
    std::shared_ptr<IVidObjFile> Track;
    std::shared_ptr<TVidCfg> Cfg = std::make_shared<TVidCfg>();
};

class VideoStore : public testing::Test
{
protected:
    void SetUp() override
    {
        FSavedMap = Map;
        Ida = std::make_shared<TidaManager>();
        ASSERT_TRUE(AddEngineSession(*Ida, VidSession, QStringLiteral("MaxRAM=64")));
        Ida->SetDefaultSession(VidSession);
        ASSERT_TRUE(Ida->SessionOpen(VidSession)->DatabaseCreate(VidDb, {FVidDir.path()}));
        ASSERT_TRUE(Ida->SessionOpen(VidSession)->DatabaseCreate(StnDb, {FStnDir.path()}));
        Asc = std::make_shared<TVidAsc>();
        Asc->AppName = QStringLiteral("Karbolinex");
        Asc->AppOwner = 7;
        Asc->Dbs.insert(ltVid, VidDb);
        Asc->Dbs.insert(ltStn, StnDb);
        Admin = std::make_shared<karbo::test::TSysAdminDouble>(42);
        Layers = std::make_shared<TLayersDouble>();
        Map = TMapInterface::Create();
        Map->SetIda(Ida);
        Map->SetAsc(Asc);
        Map->SetSysAdmin(Admin);
        Map->SetLayers(Layers);
    }
    void TearDown() override
    {
        Map = FSavedMap;
        Ida.reset();
    }

    IidaSessionPtr Session() const { return Ida->GetSession(VidSession); }
    IVidFilePtr OpenVid(bool CanCreate = true, const QString& Table = Manager)
    {
        TIdaError e;
        IVidFilePtr file = TVidFile::Open(Session(), VidDb, Table, QStringLiteral("Videa Prahy 1"), e, CanCreate);
        EXPECT_TRUE(file) << IdaErrorToStr(e).toStdString();
        return file;
    }
    // The video database's folder.
    QString VidFolder() const { return FVidDir.path(); }

    static IStreamPtr Bytes(const QByteArray& Data) { return std::make_shared<TMemoryIStream>(Data); }
    static QByteArray ReadAll(const IStreamPtr& S)
    {
        if (!S)
            return {};
        QByteArray out;
        S->Seek(0, IStream::STREAM_SEEK_SET);
        char buffer[4096];
        for (int64_t n; (n = S->Read(buffer, sizeof buffer)) > 0;)
            out.append(buffer, qsizetype(n));
        return out;
    }
    // A street-section video of the section's idt number.
    static tVidFileRec Street(int32_t C1, int32_t C2, tVideoDirect Dir, uint8_t Lane, double Date, int32_t IdtNumber)
    {
        tVidFileRec r;
        r.Idt = TGrfIdt::Make(2, 1, 0, IdtNumber);
        r.StreetLap = TStreetLap{C1, C2};
        r.LayerType = ltStn;
        r.VideoDirect = Dir;
        r.LaneNumber = Lane;
        r.ProvideDate = Date;
        r.SavedVideo = svRefer;
        r.ReferVideo = QStringLiteral("/data/v%1_%2_%3_%4.mpg").arg(C1).arg(C2).arg(int(Dir)).arg(Lane);
        return r;
    }
    static tVidFileRec Road(int32_t J1, int32_t J2, tVideoDirect Dir, uint8_t Lane, double Date, int32_t IdtNumber)
    {
        tVidFileRec r = Street(0, 0, Dir, Lane, Date, IdtNumber);
        r.StreetLap = TStreetLap();
        r.RoadLap = MakeRoadLap(J1, J2);
        r.LayerType = ltRdn;
        return r;
    }

    std::shared_ptr<TidaManager> Ida;
    std::shared_ptr<TVidAsc> Asc;
    std::shared_ptr<karbo::test::TSysAdminDouble> Admin;
    std::shared_ptr<TLayersDouble> Layers;

private:
    IMapInterfacePtr FSavedMap;
    karbo::test::TempDir FVidDir;
    karbo::test::TempDir FStnDir;
};

} // namespace video_fixture
using namespace video_fixture;
