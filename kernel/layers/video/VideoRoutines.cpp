/*
 * Turns names, table records and lines into values for the video layer, keeping no state of its
 * own between calls. Services are reached afresh through the global Map, and a missing one is
 * tested for and ends in an empty, null or reduced result. A file name passes length, numbers,
 * section lookup and date in that order, and the first failure decides the answer. Playlists open
 * the active table once, then for each video kept there re-read the record, choose a free name,
 * copy the stream and convert the record.
 */
#include "kernel/layers/video/VideoRoutines.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Paths.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/PolylineBuild.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LayerStnNames.h"
#include "kernel/base/services/LayerVID.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/layers/roads/tables/RoadLapFile.h"
#include "kernel/layers/video/VidCalibration.h"
#include "kernel/layers/video/VidObjFile.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/ObjLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

ILayerMgrPtr Layers() { return Map ? Map->GetLayers() : nullptr; }

// The cast gives null both when the layer is missing and when it does not implement ILayerVID, so
// callers need only one test.
ILayerVIDPtr VideoLayer()
{
    const ILayerMgrPtr layers = Layers();
    return layers ? std::dynamic_pointer_cast<ILayerVID>(layers->GetLayer(ltVid)) : nullptr;
}

QString VideoDatabase()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltVid) : QString();
}

// On failure Value becomes 0, also for the empty text that mid() gives past a name's end.
bool ToNumber(const QString& Text, int& Value)
{
    bool ok = false;
    Value = Text.toInt(&ok);
    return ok;
}

// Whether the network has the section; fills the record's street or road
// number from the layer, and a street section's names.
bool LookUp(TLayerType Layer, tVidFileRec& Rec, const std::shared_ptr<ILayerStn>& Stn,
            const std::shared_ptr<ILayerRdn>& Rdn)
{
    // Stn must be set for ltStn and Rdn otherwise, as neither is tested here. The names are
    // written even when the section does not exist, so a second lookup replaces what the first one
    // left.
    if (Layer == ltStn) {
        const TStreetLapNames names = StreetLapNamesOf(*Stn, Rec.StreetLap);
        Rec.StreetNumber = names.StreetNumber;
        Rec.StreetLapName = names.LapName;
        Rec.StreetName = names.StreetName;
        return names.Exists;
    }
    TRoadLapRec lap;
    const bool found = Rdn->RoadlapRec(Rec.RoadLap, lap);
    Rec.RoadNumber = found ? lap.RoadNumber : QString();
    return found;
}

void SwapNodes(TLayerType Layer, tVidFileRec& Rec)
{
    if (Layer == ltStn)
        std::swap(Rec.StreetLap.Crossing1, Rec.StreetLap.Crossing2);
    else
        std::swap(Rec.RoadLap.Junction1, Rec.RoadLap.Junction2);
}

// NewOnly makes the open fail when the file already exists, so a name taken after
// VideoTempFileName chose it is not overwritten.
bool CopyStream(const IStreamPtr& Stream, const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    bool ok = true;
    if (Stream) {
        // The stream's position on arrival is unknown, so the copy starts from the beginning.
        Stream->Seek(0, IStream::STREAM_SEEK_SET);
        char buffer[65536];
        for (;;) {
            const int64_t n = Stream->Read(buffer, sizeof buffer);
            if (n <= 0)
                break;
            if (file.write(buffer, n) != n) {
                ok = false;
                break;
            }
        }
    }
    file.close();
    // A short write, such as on a full disk, removes the partial copy so that no truncated video
    // stays in the folder.
    if (!ok)
        file.remove();
    return ok;
}

// The URL and the Temporary flag come from the caller because a stored video plays from its copy,
// not from the record's own path.
TVideoRec VideoOf(const tVidFileRec& Rec, const QString& URL, bool Temporary)
{
    TVideoRec v;
    v.URL = URL;
    v.Temporary = Temporary;
    v.Direct = Rec.VideoDirect;
    v.LaneNumber = Rec.LaneNumber;
    v.ProvideDate = Rec.ProvideDate;
    CalibrationRecsFromBlob(Rec.Calibration, v.Calibration);
    return v;
}

} // namespace

// ---------------------------------------------------------------- direction sets

QString VideoDirectsToStr(const tVideoDirects& Value)
{
    // Only the two lowest bits are written, so the text is "0" to "3".
    return QString::number(Value.ToMask() & 3);
}

tVideoDirects StrToVideoDirects(const QString& Value)
{
    bool ok = false;
    const int n = Value.trimmed().toInt(&ok);
    // Text that is no number gives the empty set, and higher bits are dropped: "6" is binary 110
    // and leaves 2.
    return tVideoDirects::FromMask(ok ? uint64_t(n) & 3 : 0);
}

// ---------------------------------------------------------------- file names

QString RoadLapRoadNumber(const TRoadLap& Lap)
{
    const ILayerMgrPtr layers = Layers();
    const auto rdn = layers ? std::dynamic_pointer_cast<ILayerRdn>(layers->GetLayer(ltRdn)) : nullptr;
    TRoadLapRec rec;
    return rdn && rdn->RoadlapRec(Lap, rec) ? rec.RoadNumber : QString();
}

int VidFileRecFromFileName(const QString& FileName, TLayerType Layer, tVidFileRec& Rec)
{
    // Rec is reset first, so nothing survives from an earlier call. After a later failure it holds
    // the parts read up to then, so use it only on vnOk.
    Rec = tVidFileRec();
    // The folder and only the last suffix are dropped, so a dot earlier in the name stays and
    // counts in the length.
    const QString name = QFileInfo(FileName).completeBaseName();
    const qsizetype length = name.size();
    if (length < 24 || length > 27)
        return vnWrongLength;
    int node1 = 0, node2 = 0;
    // The first two characters are skipped. In "xx0000012300000456201605" the nodes are 123 and
    // 456, the year 2016 and the month 5; node 0 is refused.
    if (!ToNumber(name.mid(2, 8), node1) || !ToNumber(name.mid(10, 8), node2) || node1 == 0 || node2 == 0 ||
        (Layer != ltStn && Layer != ltRdn))
        return vnWrongNumbers;
    Rec.LayerType = Layer;
    if (Layer == ltStn)
        Rec.StreetLap = TStreetLap{node1, node2};
    else
        Rec.RoadLap = MakeRoadLap(node1, node2);
    Rec.VideoDirect = vdForward;
    // Without a layer manager the section is not checked: the nodes stay as written and the
    // direction stays vdForward.
    if (const ILayerMgrPtr layers = Layers()) {
        const std::shared_ptr<ILayerStn> stn = Layer == ltStn ? layers->GetStn() : nullptr;
        const auto rdn = Layer == ltRdn ? std::dynamic_pointer_cast<ILayerRdn>(layers->GetLayer(ltRdn)) : nullptr;
        if (!stn && !rdn)
            return vnNoSection;
        if (!LookUp(Layer, Rec, stn, rdn)) {
            // The swap is kept when the second lookup succeeds, which is how Rec ends up with the
            // section's own node order.
            SwapNodes(Layer, Rec);
            if (!LookUp(Layer, Rec, stn, rdn))
                return vnNoSection;
            Rec.VideoDirect = vdBack;
        }
    }
    // The day stays 1 unless the name has 27 characters. A 26-character name passes, but its last
    // two characters are not read.
    int year = 0, month = 0, day = 1;
    if (!ToNumber(name.mid(18, 4), year) || !ToNumber(name.mid(22, 2), month) ||
        (length == 27 && !ToNumber(name.mid(24, 2), day)))
        return vnWrongDate;
    TDateTime date = 0;
    // Numbers that parse can still form no date, such as month 13, and are refused here.
    if (!TryEncodeDate(year, month, day, date))
        return vnWrongDate;
    Rec.ProvideDate = date;
    Rec.History.CreationTime = date;
    if (const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr)
        Rec.History.CreationUser = admin->ActiveUser();
    QChar lane;
    if (length == 25)
        lane = name.at(24);
    else if (length == 27)
        lane = name.at(26);
    // isDigit also accepts digits of other scripts, whose codes would give a wrong difference from
    // '0', hence the limit to ASCII. A letter, or no lane character at all, gives lane 0.
    Rec.LaneNumber = lane.isDigit() && lane.unicode() < 128 ? uint8_t(lane.unicode() - '0') : 0;
    return vnOk;
}

// ---------------------------------------------------------------- playlists

IVidFilePtr OpenActiveVidFile()
{
    const ILayerVIDPtr layer = VideoLayer();
    const ILayerVidCfgPtr cfg = layer ? layer->GetVidCfg() : nullptr;
    const QString manager = cfg ? cfg->GetActVidMgrName() : QString();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    // Both are needed before the open: the manager's name selects the table, and ida supplies the
    // session.
    if (manager.isEmpty() || !ida)
        return nullptr;
    TIdaError error;
    return TVidFile::Open(ida->GetSession(ida->GetDefaultSession()), VideoDatabase(), manager, QString(), error,
                          false);
}

QString VideoTempFileName(const QString& Folder, const QString& Stored)
{
    QString name = Stored;
    // Backslashes are unified first so that a Windows path is split on other platforms too:
    // "C:\clips\a.avi" becomes "a.avi".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1);
    // The stored name is only a file's name within Folder: a colon (Qt reads
    // a name that begins with one as a resource, Windows one after a drive
    // letter as a place on that drive) and control characters become
    // underscores, and a name too long for the file system is cut before
    // its suffix.
    for (QChar& c : name)
        if (c == QLatin1Char(':') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('_');
    // A suffix of up to 16 characters, dot included, survives the cut: 200 characters ending in
    // ".avi" become 116 plus 4. The number added below comes on top of the 120.
    constexpr qsizetype maxName = 120;
    if (name.size() > maxName) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString tail = dot > 0 && name.size() - dot <= 16 ? name.mid(dot) : QString();
        name = name.left(maxName - tail.size()) + tail;
    }
    // An empty name, as left by a path ending in a slash, and the two directory names cannot serve
    // as a file.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("video");
    const QDir dir(Folder);
    QString candidate = dir.filePath(name);
    const QFileInfo info(name);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // With "clip.avi" and "clip_1.avi" taken, the result is "clip_2.avi". The name is free only at
    // the moment of the test and is not reserved.
    for (int n = 1; QFileInfo::exists(candidate); ++n)
        candidate = dir.filePath(QStringLiteral("%1_%2%3").arg(base).arg(n).arg(suffix));
    return candidate;
}

void VideoCollectionFromRecs(const tVidFileRecs& Recs, TVideoCollection& Collection)
{
    Collection.clear();
    const IVidFilePtr table = OpenActiveVidFile();
    for (const tVidFileRec& rec : Recs) {
        switch (rec.SavedVideo) {
        case svBlob:
        case svFileBlob: {
            // This break leaves the switch, not the loop, so referred videos are still listed when
            // the table does not open.
            if (!table)
                break;
            // The try block sits inside the loop, so one failing record does not end the playlist.
            try {
                tVidFileRec stored;
                if (!table->RecordFind(rec.ID, stored, true))
                    break;
                const QString file = VideoTempFileName(GetAppTempDir(), stored.ReferVideo);
                // The stream and the name come from the re-read record, while direction, lane,
                // date and calibration come from the caller's.
                if (CopyStream(stored.VideoFile, file))
                    Collection << VideoOf(rec, file, true);
            } catch (const std::exception&) {
                // A video that cannot be copied is left out of the playlist.
            }
            break;
        }
        case svRefer:
            Collection << VideoOf(rec, rec.ReferVideo, false);
            break;
        }
    }
}

// ---------------------------------------------------------------- lines

void ClipVideoLine(IObjLine& Line, const TMapRectF& Rect)
{
    const TLines elements = Line.GetElements();
    // A line with several elements is not cut, and one already inside Rect is spared the rewrite
    // of its coordinates.
    if (elements.size() != 1 || RectInRect(LinesRect(elements, 0), Rect))
        return;
    const TLines pieces = ClipLineToRect(elements.first(), Rect);
    // With no piece inside Rect the line keeps its full coordinates rather than becoming empty.
    if (!pieces.isEmpty() && !pieces.first().isEmpty())
        Line.SetElementCoords(0, pieces.first());
}

void VideoLineMiddle(IObjLine& Line, double& HalfLength, TMapCoordF& Point)
{
    // A line without elements is measured as an empty array, so element 0 is not asked for when it
    // does not exist.
    const TDynCoordFArray coords = Line.GetElementCount() > 0 ? Line.GetElementCoords(0) : TDynCoordFArray();
    const double length = PolylineLength(coords);
    if (length != 0) {
        HalfLength = length / 2;
        Point = PolylinePointAt(coords, HalfLength, 0);
    } else {
        Point = TMapCoordF();
    }
}

// ---------------------------------------------------------------- drawing

void VideoDrawCfg(TGrfDrawCfg& Cfg)
{
    // Both the open track file and the layer's configuration are needed; if either is missing, the
    // fallback below applies.
    if (const ILayerVIDPtr layer = VideoLayer()) {
        const std::shared_ptr<IVidObjFile> track = layer->GetTrackFile();
        const ILayerVidCfgPtr cfg = layer->GetVidCfg();
        if (track && cfg) {
            cfg->GetDrawCfg(VideoLinkName, track->GetFullName(), Cfg);
            return;
        }
    }
    // Cfg is emptied before the checks, so an early return leaves no values from the caller in it.
    Cfg = EmptyGrfDrawCfg;
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const QString database = VideoDatabase();
    // The order matters: ida is tested before it is called, and the database name before a table
    // is looked for in it.
    if (!ida || database.isEmpty() || !ida->TableExists(ida->GetDefaultSession(), database, VideoDefTableName))
        return;
    Cfg.Table = MakeIdaFullName(database, VideoDefTableName, QString());
    auto palette = NewMapObject<TObjPalette>();
    palette->LoadDefault();
    Cfg.Palette = palette;
}
