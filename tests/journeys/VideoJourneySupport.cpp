#include "journeys/VideoJourneySupport.h"

#include "journeys/Journey.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/video/LayerVID.h"
#include "kernel/layers/video/ObjVideo.h"
#include "kernel/layers/video/VidIdentFrame.h"
#include "kernel/layers/video/VidObjFile.h"
#include "kernel/layers/video/VideoRoutines.h"
#include "kernel/layers/video/viewer/VideoViewer.h"

namespace journey {

std::shared_ptr<TLayerVID> VideoLayer()
{
    const ILayerMgrPtr m = Map ? Map->GetLayers() : nullptr;
    return m ? std::dynamic_pointer_cast<TLayerVID>(m->GetLayer(ltVid)) : nullptr;
}

bool WriteVideoSection(const QString& Manager, const QString& Description, const tVidFileRec& Rec,
                       const TMapCoordF& From, const TMapCoordF& To)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const QString database = Map && Map->GetAsc() ? Map->GetAsc()->GetDbProxy(ltVid) : QString();
    if (!ida || database.isEmpty())
        return false;
    TIdaError error;
    const IVidFilePtr table =
        TVidFile::Open(ida->GetSession(ida->GetDefaultSession()), database, Manager, Description, error, true);
    if (!table)
        return false;
    const bool written = table->RecordWrite(Rec.StreetLap, Rec.VideoDirect, Rec.LaneNumber, Rec.ProvideDate, Rec, false);
    table->Close();
    const IVidObjFilePtr track = TVidObjFile::Open(database, Manager + QStringLiteral("_OBJ"), true, error);
    if (!written || !track)
        return false;
    auto line = NewMapObject<TObjVideoLine>();
    line->SetIdt(Rec.Idt);
    line->SetElements({{From, To}});
    SetTrackSection(*line, Rec.StreetLap);
    SetTrackVideoDirects(*line, tVideoDirects{Rec.VideoDirect});
    const bool added = track->ObjectInsert(line, false);
    track->Close();
    return added;
}

TfrmVidIdent* ShownVideoPanel()
{
    TMapMainForm* main = TJourney::MainWindow();
    auto* frame = main ? main->findChild<TfrmVidIdent*>() : nullptr;
    return frame && frame->isVisible() && !frame->Records().isEmpty() ? frame : nullptr;
}

TTwVideoViewer* VideoViewer()
{
    TMapGUI* gui = MapGUI();
    return gui ? qobject_cast<TTwVideoViewer*>(gui->FindToolWindow(TTwVideoViewer::staticMetaObject)) : nullptr;
}

TTwVideoViewer* ShownVideoViewer()
{
    TTwVideoViewer* viewer = VideoViewer();
    return viewer && viewer->ToolVisible() ? viewer : nullptr;
}

} // namespace journey
