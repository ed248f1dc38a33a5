// Situation pictures of the objects in hand: a picture of the map around an
// object as a printed page of 0.19 m × 0.24 m shows it, stored among the
// object's documents with the topic "Situace".
//
// For one object the user first places the page frame in the cut-out mode;
// the frame is remembered per object in the work file's cut-out table (its
// offset from the object's origin, its scale and rotation), and the picture
// is made when the user accepts the frame. For several objects each picture
// is made at once from the remembered frame, or from the default one of an
// object without a record (which then gets no record).
//
// A picture equal to the stored one (same caption, same checksum) is kept
// and nothing is written. Otherwise the new picture is stored first and the
// outdated ones are deleted only once it is: a failed write keeps the old
// picture rather than leaving the object with none.
//
// Main thread only.
#include "kernel/layers/grf/LayerGrfEditFrame.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/PrintSettings.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/NavigationMgr.h"
#include "kernel/display/OmCutOut.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/layers/grf/CutOutFile.h"
#include "kernel/objects/GrfRoutines.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <cmath>

namespace {

// The page the picture shows, in metres on paper, and its resolution.
constexpr double PageWidth = 0.19;
constexpr double PageHeight = 0.24;
constexpr int PictureDpi = 300;
// The page in pixels at that resolution, rounded (2244 × 2835).
const int PictureWidth = int(std::lround(PageWidth / 0.0254 * PictureDpi));
const int PictureHeight = int(std::lround(PageHeight / 0.0254 * PictureDpi));
// The default frame shows the object's extent with a margin, never closer
// than 1 : 1000.
constexpr double DefaultMargin = 1.5;
constexpr TMapScale DefaultMinScale = 1000;
constexpr int PictureQuality = 50;
// A frame offset moved by less than this (metres) is the remembered one.
constexpr double MoveTolerance = 1e-4;

const QString SituationTopic = QStringLiteral("Situace");
const QString ArchiveCaption = QStringLiteral("situační detail");

IMapWindowPtr ActiveMapWindow()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    return windows ? windows->GetActiveWindow() : nullptr;
}

float WindowRotation(const IMapWindowPtr& Window)
{
    const IMapProjectionPtr pr = Window ? Window->GetProjection() : nullptr;
    return pr ? pr->Rotation() : 0.0f;
}

TDateTime ServerNow()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->ServerTime() : Now();
}

uint32_t SignedInUser()
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    return admin ? admin->ActiveUser() : 0;
}

struct TSituationFrame
{
    TMapCoordF Origin;
    TMapScale Scale = 0;
    float Rotation = 0;
};

// The default frame of an object: about its origin, upright in the window
// turned by WindowRotation, at the scale at which its extent with the margin
// fills the page.
TSituationFrame DefaultFrame(IGrfObject& Obj, float WindowRotation)
{
    TSituationFrame f;
    f.Rotation = -WindowRotation;
    f.Origin = Obj.GetOrigin();
    // The extent in the page's own frame.
    const TMapRectF r = Obj.Rect(f.Rotation);
    f.Scale = ScaleToFit(TDynCoordFArray{TMapCoordF(), TMapCoordF(RectSizeY(r), RectSizeX(r))}, PageWidth,
                         PageHeight, DefaultMargin, DefaultMinScale);
    return f;
}

// What the accept step of one object holds while the cut-out mode runs.
struct TSituationStep
{
    std::weak_ptr<TLayerComm> Layer;
    IGrfObjectPtr Obj;
    TMapCoordF Origin;
    TCutOutRec Rec;
    ICutOutFilePtr CutOuts;
};

void AcceptFrame(const std::shared_ptr<TSituationStep>& Step, bool Ok, const TMapCoordF& Centre, TMapScale Scale,
                 float Rotation)
{
    if (!Ok)
        return;
    const auto layer = std::dynamic_pointer_cast<TLayerGRF>(Step->Layer.lock());
    if (!layer)
        return;
    TEditOperation operation(*layer, dbaSituation, ArchiveCaption);
    TCutOutRec& rec = Step->Rec;
    const TMapCoordF move = Centre - Step->Origin;
    if (std::fabs(move.Y - rec.Move.Y) > MoveTolerance || std::fabs(move.X - rec.Move.X) > MoveTolerance ||
        Scale != rec.Scale || Rotation != float(rec.Rotation)) {
        rec.Move = move;
        rec.Scale = Scale;
        rec.Rotation = Rotation;
        rec.History.UpdateTime = ServerNow();
        rec.History.UpdateUser = SignedInUser();
        // The picture is made all the same: the frame is the user's now.
        if (!Step->CutOuts->Write(rec))
            MessageError(QStringLiteral("Chyba při zápisu výřezu situace"));
    }
    const TScreenCursorScope cursor(crHourGlass);
    layer->MakeSituation(Step->Obj, layer->ObjectName(Step->Obj), Centre, Scale, Rotation);
}

// The layers of the window's draw order, bottom first, drawn for print.
void DrawLayers(TWinID WinID, IMapCanvas& Canvas, TRenderQuality PrintQuality)
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    if (!layers)
        return;
    const IProcessControlMgrPtr process = Map->GetProcessControl();
    for (const TLayerType type : layers->GetDrawOrder(WinID)) {
        if (process)
            process->StartLayer(LayerTypeCaptions[type]);
        const auto layer = layers->GetLayer(type);
        if (!layer)
            continue;
        const ILayerConfigPtr cfg = layer->Cfg();
        const TLayerRenderQuality quality = cfg ? cfg->GetRenderQuality() : lrqCommon;
        Canvas.SetQuality(quality == lrqStandard ? rqStandard : quality == lrqBest ? rqBest : PrintQuality);
        if (layer->Draw(twPrint, WinID, Canvas) == lrAbort)
            return;
    }
}

} // namespace

void TLayerGRF::Situation()
{
    QString logText;
    if (!FAppInterface->PrepareAction(dbaSituation, logText)) {
        MessageErrorFmt(QStringLiteral("%s"), {logText.toHtmlEscaped()});
        return;
    }
    const QString database = WorkDatabaseName();
    const QString cutTable = WorkTableName() + CutOutTableSuffix;
    TIdaError error;
    const ICutOutFilePtr cutOuts = TCutOutFile::Open(database, cutTable, error);
    if (!cutOuts) {
        MessageOpenTableError(database, cutTable, error);
        return;
    }
    const IGrfFilePtr file = WorkFile(true);
    if (!file)
        return;
    const int count = WorkCount();
    if (count == 1) {
        const TGrfIdt idt = WorkFirstIdt();
        const IGrfObjectPtr obj = file->ObjectReadGrf(idt, logText);
        if (!obj) {
            MessageErrorFmt(QStringLiteral("%s"), {QString(idt.ToString() + QStringLiteral(": objekt nenalezen")).toHtmlEscaped()});
            return;
        }
        const IMapWindowPtr window = ActiveMapWindow();
        if (!window) {
            MessageError(QStringLiteral("Není aktivní mapové okno!"));
            return;
        }
        if (!FAppInterface->AcceptObject(dbaSituation, *obj, logText)) {
            WarningText(logText);
            return;
        }
        auto step = std::make_shared<TSituationStep>();
        step->Layer = weak_from_this();
        step->Obj = obj;
        step->Origin = obj->GetOrigin();
        step->CutOuts = cutOuts;
        if (!cutOuts->Read(idt, step->Rec)) {
            step->Rec = TCutOutRec();
            step->Rec.Idt = idt;
            step->Rec.History.CreationTime = ServerNow();
            step->Rec.History.CreationUser = SignedInUser();
        }
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        if (!omd)
            return;
        // The modes that only look at the map give way to the frame.
        static const TOperatingModeTypes lookingModes{omGrfSelect,    omZoom,          omMoveView, omRotateView,
                                                      omScaleView,    omSkewView,      omMeasureDistance,
                                                      omIdent,        omFollowContour, omGeodetic, omVideo};
        if (!omd->ModesDeactivate(lookingModes))
            return;
        omd->ModeActivate(omCutOut, dbaNone);
        const auto mode = std::dynamic_pointer_cast<IOMCutOut>(omd->GetRunningMode(omCutOut));
        if (!mode) {
            WriteLogLine(mtErr, QStringLiteral("TLayerGRF.Situation: režim mapového výřezu není k dispozici"));
            return;
        }
        const TSituationFrame def = DefaultFrame(*obj, WindowRotation(window));
        mode->SetPageSize(PageWidth, PageHeight);
        mode->SetDefault(def.Origin, def.Scale, def.Rotation);
        mode->SetFrame(step->Origin + step->Rec.Move, step->Rec.Scale, float(step->Rec.Rotation));
        mode->SetCallBack([step](bool Ok, const TMapCoordF& Centre, TMapScale Scale, float Rotation) {
            AcceptFrame(step, Ok, Centre, Scale, Rotation);
        });
        mode->ResetMemory();
        return;
    }
    if (!MessageQuestion(QStringLiteral("Generovat situační detail pro vybrané objekty (") + QString::number(count) +
                         QStringLiteral(")?")))
        return;
    const float windowRotation = WindowRotation(ActiveMapWindow());
    TEditOperation operation(*this, dbaSituation, ArchiveCaption);
    WorkObjects(
        pmProgress, QStringLiteral("Situační detail"),
        [&](const IGrfObjectPtr& Obj) {
            if (!ObjectAccepted(dbaSituation, *Obj))
                return;
            const TSituationFrame def = DefaultFrame(*Obj, windowRotation);
            TCutOutRec rec;
            // A record without a usable scale is no frame: the default one
            // serves, as the cut-out mode would take it.
            if (!cutOuts->Read(Obj->GetIdt(), rec) || rec.Scale <= 0) {
                rec = TCutOutRec();
                rec.Scale = def.Scale;
                rec.Rotation = def.Rotation;
            }
            MakeSituation(Obj, ObjectName(Obj), def.Origin + rec.Move, rec.Scale, float(rec.Rotation));
        },
        false);
}

void TLayerGRF::MakeSituation(const IGrfObjectPtr& Obj, const QString& Caption, const TMapCoordF& Origin,
                              double Scale, float Rotation)
{
    const TGrfIdt idt = Obj->GetIdt();
    const IMapWindowPtr window = ActiveMapWindow();
    // Without an active window the draw order and the marks of window 0.
    const TWinID winId = window ? window->GetWinID() : 0;
    QByteArray jpeg;
    {
        QImage bitmap(PictureWidth, PictureHeight, QImage::Format_ARGB32);
        const TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&bitmap);
        canvas->Projection()->SetProjection(PictureDpi, Origin, Scale, -Rotation);
        const TPrintSettings print = CurrentPrintSettings();
        canvas->SetBkColor(print.BackgroundColor);
        canvas->SetSaturated(print.Saturated);
        canvas->SetErrorColor(print.ErrorColor);
        canvas->SetConflictColor(print.ConflictColor);
        canvas->SetMonochrome(print.Monochrome);
        canvas->SetResolveConflict(print.ResolveConflict);
        canvas->SetPixelZoom(print.PixelZoom);
        canvas->SetPointZoom(print.PointZoom);
        canvas->Clear();
        DrawLayers(winId, *canvas, print.RenderQuality);
        Obj->Draw(*canvas, dmSelect);
        const IPaintMgrPtr paint = Map ? Map->GetPaint() : nullptr;
        if (const auto navigation = paint ? paint->GetNavigation() : nullptr)
            navigation->Draw(winId, *canvas);
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(PictureQuality);
        if (!writer.write(bitmap)) {
            ProgressError(QString(GrfIdtToStr(idt) + QStringLiteral(": chyba při zápisu situace")).toHtmlEscaped());
            return;
        }
    }
    const QString database = WorkDatabaseName();
    const QString docTable = WorkTableName() + QStringLiteral("_Doc");
    TIdaError error;
    const IDocumentLinkFilePtr docs =
        TDocumentLinkFile::Open(QStringLiteral("applic"), database, docTable, WorkPassword(), true, error);
    if (!docs) {
        MessageOpenTableError(database, docTable, error);
        return;
    }
    const uint32_t checkSum = CalcAdler32(0, jpeg.constData(), jpeg.size());
    bool kept = false;
    TDocumentObjectRecs outdated;
    for (const TDocumentObjectRec& doc : docs->ReadDocs(idt, TDocumentTypesMask(1u << dtPicture), SituationTopic)) {
        // Only the object's situation pictures are this routine's to replace.
        if (doc.DocType != dtPicture || !SameText(doc.TopicName, SituationTopic))
            continue;
        if (SameText(doc.Name, Caption) && doc.CheckSum == checkSum)
            kept = true;
        else
            outdated << doc;
    }
    if (!kept) {
        const TReadResult written =
            docs->Write(idt, SituationTopic, Caption, QString(), QString(), dtPicture, QDateTime::currentDateTime(),
                        NewMemoryIStream(jpeg), pmNone, QString());
        if (written == lrAbort) {
            ProgressMessage(QStringLiteral("Přerušeno uživatelem"));
            return;
        }
        if (written != lrOK) {
            ProgressError(QString(GrfIdtToStr(idt) + QStringLiteral(": chyba při zápisu situace")).toHtmlEscaped());
            return;
        }
    }
    for (const TDocumentObjectRec& doc : outdated)
        if (!docs->DeleteDoc(idt, doc.Link(), pmNone, QString()))
            WriteLogLine(mtErr, GrfIdtToStr(idt) + QStringLiteral(": ") + docs->GetLastErrorStr());
}
