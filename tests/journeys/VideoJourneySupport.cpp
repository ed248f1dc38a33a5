/*
 * Gives the video journeys their shared steps: a street section is written straight into the
 * network's tables, while the rest goes through menus, dialogs and buttons as a user would.
 * FillFromDrive joins the two halves, with a new login between them. The lookup functions return
 * null while their layer, window or panel is not there, so the scripts can poll them as wait
 * conditions. Each step waits for a visible result before the next one starts, because a click
 * alone does not prove that the program has finished reacting.
 */
#include "journeys/VideoJourneySupport.h"

#include "journeys/Journey.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/display/MapWindow.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/streets/StreetLapFile.h"
#include "kernel/layers/streets/layer/LayerStn.h"
#include "kernel/layers/video/BrVidMgr.h"
#include "kernel/layers/video/ImportVid.h"
#include "kernel/layers/video/LayerVID.h"
#include "kernel/layers/video/VidIdentFrame.h"
#include "kernel/layers/video/viewer/VideoViewer.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjectFactory.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

namespace journey {

// Null before the layer manager exists, and also when the layer under ltVid is of another type.
std::shared_ptr<TLayerVID> VideoLayer()
{
    const ILayerMgrPtr m = Map ? Map->GetLayers() : nullptr;
    return m ? std::dynamic_pointer_cast<TLayerVID>(m->GetLayer(ltVid)) : nullptr;
}

namespace {

// The table Table of the network's database, made with the given structure
// when the delivery finds it missing.
bool NetworkTable(const QString& Table, const TidaFields& Fields, const TidaIndices& Indices,
                  const TidaTableInfo& Info)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const QString database = Map && Map->GetAsc() ? Map->GetAsc()->GetDbProxy(ltStn) : QString();
    if (!ida || database.isEmpty())
        return false;
    const QString session = ida->GetDefaultSession();
    // A table that exists counts as success and is used as it stands; its structure is not
    // compared with Fields and Indices.
    return ida->TableExists(session, database, Table) ||
           ida->TableCreate(session, database, Table, QString(), Fields, Indices, Info, false, QString());
}

} // namespace

// Writes the section twice under one identifier, as a row of the street section table and as a
// line object with its geometry. Both tables are made ready before either is written. False comes
// back at the first failure, and a row already written is not taken back.
bool DeliverStreetLap(const TStreetLap& Lap, int32_t Street, const TMapCoordF& From, const TMapCoordF& To)
{
    const QString database = Map && Map->GetAsc() ? Map->GetAsc()->GetDbProxy(ltStn) : QString();
    const QString app = Map && Map->GetAsc() ? Map->GetAsc()->GetAppName() : QString();
    if (!NetworkTable(StreetLapTableName, TStreetLapFile::Fields(), TStreetLapFile::Indices(),
                      TStreetLapFile::TableInfo(0, app)) ||
        !NetworkTable(TLayerStn::ObjTableName, TGrfFile::Fields(), TGrfFile::Indices(), TGrfFile::TableInfo(0, app)))
        return false;
    TStreetLapRec rec;
    rec.Idt = TGrfIdt::Make(2, 1, Street, 1);
    rec.StreetNumber = Street;
    rec.StreetLap = Lap;
    TIdaError error;
    const IStreetLapFilePtr laps = TStreetLapFile::Open(database, StreetLapTableName, error);
    if (!laps || !laps->WriteStreetlap(rec, false))
        return false;
    laps->Close();
    const IGrfFilePtr objects = TGrfFile::PublicOpen(ltStn, database, TLayerStn::ObjTableName, QString(), error);
    if (!objects)
        return false;
    auto line = NewMapObject<TObjLine>();
    line->SetIdt(rec.Idt);
    line->SetElements({{From, To}});
    // The line carries the crossings and the street as text: section 4-5 of street 12 gives "4",
    // "5" and "12", matching the numbers in the row above.
    line->SetAppData(QStringLiteral("Crossing1"), QString::number(Lap.Crossing1));
    line->SetAppData(QStringLiteral("Crossing2"), QString::number(Lap.Crossing2));
    line->SetAppData(QStringLiteral("StreetNumber"), QString::number(Street));
    const bool written = objects->ObjectWrite(line, false);
    objects->Close();
    return written;
}

// The crossings stand in driving order, each padded to eight digits, so a drive against the
// section swaps them. Prefix VN, crossings 5 and 4, 1 May 2019, lane 2 and MPG give
// VN0000000500000004201905012.MPG.
QString RecordedVideoName(const QString& Prefix, const TStreetLap& Driven, const QDate& Day, int Lane,
                          const QString& Ext)
{
    return Prefix + QStringLiteral("%1%2").arg(Driven.Crossing1, 8, 10, QLatin1Char('0')).arg(Driven.Crossing2, 8, 10, QLatin1Char('0')) +
           Day.toString(QStringLiteral("yyyyMMdd")) + QString::number(Lane) + u'.' + Ext;
}

bool WriteRecordedVideo(const QString& Folder, const QString& Name)
{
    // The content is 4096 zero bytes, a placeholder and no playable video. The folder is made
    // before the file is opened, and an existing file of that name is overwritten.
    QFile file(Folder + u'/' + Name);
    return QDir().mkpath(Folder) && file.open(QIODevice::WriteOnly) && file.write(QByteArray(4096, '\0')) == 4096;
}

namespace {

TfrmBrVidMgr* ManagersBrowser()
{
    return qobject_cast<TfrmBrVidMgr*>(TJourney::ShownWindow(TfrmBrVidMgr::Caption));
}

// The browser's tool button of Item, as a person sees it in the bar.
QWidget* BrowserButton(QAction* TfrmBrVidMgr::*Item)
{
    // Item is a pointer to member, so a caller can name the action before the browser exists; it
    // is resolved against the browser shown at the time of the call.
    TfrmBrVidMgr* b = ManagersBrowser();
    return b ? b->Toolbar->widgetForAction(b->*Item) : nullptr;
}

// Waits until the browser's Item is enabled, then clicks its button.
TScript ClickWhenEnabled(TJourney& J, QAction* TfrmBrVidMgr::*Item, QString What)
{
    // The browser is looked up anew at each poll, so no pointer to it is held across the wait.
    // What is taken by value because the callers pass temporaries that are gone before the script
    // is awaited.
    auto ready = J.UntilTrue(What, [Item] {
        TfrmBrVidMgr* b = ManagersBrowser();
        return b && (b->*Item)->isEnabled();
    });
    co_await ready;
    J.Click(BrowserButton(Item));
}

} // namespace

// Counts is a reference and must outlive the script. It is filled only at the end of a completed
// run and stays as passed in if the fill window is not a TfrmImportVid.
TScript FillVideoManager(TJourney& J, QString Manager, QString Description, QString Folder, QString Ext, int Files,
                         TFilled& Counts)
{
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Videopasport"), QStringLiteral("Správa videopasportu")});
    auto browserShown = J.Window(TfrmBrVidMgr::Caption);
    co_await browserShown;
    auto adding = ClickWhenEnabled(J, &TfrmBrVidMgr::sbtAdd, QStringLiteral("creating a manager allowed"));
    co_await adding;
    auto namesShown = J.Window(QStringLiteral("Správce videopasportu"));
    QWidget* names = co_await namesShown;
    J.Type(names, QStringLiteral("edtName"), Manager);
    J.Type(names, QStringLiteral("edtDesc"), Description);
    J.Click(names, QStringLiteral("OK"));
    auto namesGone = J.Gone(QStringLiteral("Správce videopasportu"));
    co_await namesGone;
    // The grid stands on the new manager: it is made active, then filled.
    auto activating = ClickWhenEnabled(J, &TfrmBrVidMgr::sbtAct, QStringLiteral("activating allowed"));
    co_await activating;
    // Waits for the layer's configuration to name the new manager, as the filling that follows is
    // meant for the active one. Letter case is ignored, so "PRAHA2" matches "Praha2".
    auto active = J.UntilTrue(QStringLiteral("the new manager active"), [Manager] {
        return VideoLayer() && VideoLayer()->GetVidCfg()->GetActVidMgrName().compare(Manager, Qt::CaseInsensitive) == 0;
    });
    co_await active;
    auto filling = ClickWhenEnabled(J, &TfrmBrVidMgr::sbtFill, QStringLiteral("filling allowed"));
    co_await filling;
    auto fillShown = J.Window(QStringLiteral("Naplnění správce videopasportu:"));
    // A QPointer turns null if the dialog is destroyed, so the polling below then yields false
    // instead of touching a dead window.
    QPointer<QWidget> fill = co_await fillShown;
    auto* dialog = qobject_cast<TfrmImportVid*>(fill.data());
    if (!dialog) {
        J.Click(fill, QStringLiteral("Konec"));
        co_return;
    }
    J.Type(fill, QStringLiteral("dreVideo"), Folder);
    J.Type(fill, QStringLiteral("edtExt"), Ext);
    J.Click(fill, QStringLiteral("Start"));
    const QString files = QString::number(Files);
    // Both conditions are needed: the count alone could reach Files while the run is still
    // finishing, and Start is enabled again only afterwards. With Files at 1 the label must read
    // exactly "1".
    auto done = J.UntilTrue(QStringLiteral("every video file processed"), [fill, files] {
        auto* d = qobject_cast<TfrmImportVid*>(fill.data());
        return d && d->lblProcessed->text() == files && d->btnStart->isEnabled();
    });
    co_await done;
    // The labels are read before "Konec", since the dialog may not outlive its closing.
    Counts.Processed = dialog->lblProcessed->text();
    Counts.Unplaced = dialog->lblUnplaced->text();
    J.Click(fill, QStringLiteral("Konec"));
    auto fillGone = J.Gone(QStringLiteral("Naplnění správce videopasportu:"));
    co_await fillGone;
    J.Key(ManagersBrowser(), Qt::Key_Escape);
    auto browserGone = J.Gone(TfrmBrVidMgr::Caption);
    co_await browserGone;
}

// The section is written before the new login, so the session that fills the manager starts with
// it in the tables. A failed delivery does not stop the script; it only shows in Delivered, which
// the caller has to check.
TScript FillFromDrive(TJourney& J, TDrive Drive, QString Manager, QString Description, bool& Delivered,
                      TFilled& Counts, QString Password)
{
    Delivered = DeliverStreetLap(Drive.Section, Drive.Street, Drive.From, Drive.To);
    auto relogin = LogOutAndIn(J, Password);
    co_await relogin;
    auto layerAgain = J.UntilTrue(QStringLiteral("the map window and the video layer again"),
                                  [] { return TJourney::ActiveMapWindow() != nullptr && VideoLayer() != nullptr; });
    co_await layerAgain;
    auto filling = FillVideoManager(J, Manager, Description, Drive.Folder, Drive.Ext, Drive.Files, Counts);
    co_await filling;
}

// Leaves the program in identification mode with the view at Scale around At, ready for a click on
// the map.
TScript ZoomInAndIdentify(TJourney& J, TMapCoordF At, double Scale)
{
    auto zoomed = ZoomInAt(J, At, Scale);
    co_await zoomed;
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Přerušit režim")});
    const auto identifying = [] {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && omd->ActiveMode() == omIdent;
    };
    auto zoomEnded = J.UntilTrue(QStringLiteral("the zoom mode ended"), [] {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && omd->ActiveMode() != omZoom;
    }, 5000);
    co_await zoomEnded;
    auto settled = J.Pause(200);
    co_await settled;
    // The menu item is chosen only if ending the zoom has not already led to identification; the
    // short pause before lets the mode settle, so that this test sees the final state.
    if (!identifying())
        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Identifikace")});
    auto running = J.UntilTrue(QStringLiteral("the identification mode"), identifying, 5000);
    co_await running;
}

// A panel that is hidden or has no records counts as not shown, so a caller that gets a pointer
// can read row 0.
TfrmVidIdent* ShownVideoPanel()
{
    TMapMainForm* main = TJourney::MainWindow();
    auto* frame = main ? main->findChild<TfrmVidIdent*>() : nullptr;
    return frame && frame->isVisible() && !frame->Records().isEmpty() ? frame : nullptr;
}

// Finds the viewer whether or not it is visible; null means that no such tool window is
// registered. ShownVideoViewer adds the test of visibility.
TTwVideoViewer* VideoViewer()
{
    TMapGUI* gui = MapGUI();
    return gui ? qobject_cast<TTwVideoViewer*>(gui->FindToolWindow(TTwVideoViewer::staticMetaObject)) : nullptr;
}

// Expects the viewer to be shown. The window's disappearance and the end of the video mode are
// awaited separately, so the next step does not start while the mode is still running.
TScript CloseVideoViewer(TJourney& J)
{
    J.Click(ShownVideoViewer(), QStringLiteral("Zavřít"));
    auto hidden = J.UntilTrue(QStringLiteral("the viewer closed"), [] { return ShownVideoViewer() == nullptr; }, 5000);
    co_await hidden;
    auto ended = J.UntilTrue(QStringLiteral("the video mode ended"), [] {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && !omd->GetIsRunning(omVideo);
    }, 5000);
    co_await ended;
}

TTwVideoViewer* ShownVideoViewer()
{
    TTwVideoViewer* viewer = VideoViewer();
    return viewer && viewer->ToolVisible() ? viewer : nullptr;
}

} // namespace journey
