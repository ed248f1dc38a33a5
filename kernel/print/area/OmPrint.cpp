/*
 * Lets the user place, size and turn the map area to print, then hands its sheets to the preview,
 * the printer or the template wizard. FData describes the area; Layout derives the rectangle,
 * border and handles from it, and HitTest and the drag code read those, so a layout must precede
 * pointer work. A press picks a moving mode, moves only preview the result, and the release writes
 * it to FData and calls Change. Change stores a snapshot for undo and normally redraws. Preview,
 * print and wizard each refill the sheet table from FData first.
 */
#include "kernel/print/area/OmPrint.h"

#include "kernel/base/CoordText.h"
#include "kernel/base/DisplayTexts.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/Xml.h"
#include "kernel/base/services/PrintMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/XorCanvas.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/TemplateDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/print/PrintPreview.h"
#include "kernel/print/PrintWizard.h"

#include <cmath>
#include <numbers>

namespace {

// Map distances up to this count as none: it tells a real pointer move from a repeated position
// and counts a pointer on a handle as distance 0.
constexpr double Zero = 1e-4;

// These names are the storage format shared by LoadConfiguration and SaveConfiguration; renaming
// one makes settings already stored under it read as defaults.
const QString KeyCutMode = QStringLiteral("CutMode"), KeyScale = QStringLiteral("Scale"),
              KeyRotation = QStringLiteral("Rotation"), KeyPageWidth = QStringLiteral("PageWidth"),
              KeyPageHeight = QStringLiteral("PageHeight"), KeyClipNumber = QStringLiteral("ClipNumber"),
              KeyClipCoord = QStringLiteral("ClipCoord"), KeyTileOrigin = QStringLiteral("TileOrigin"),
              KeyStretchOrigin = QStringLiteral("StretchOrigin"), KeyFloatOrigin = QStringLiteral("FloatOrigin"),
              KeyTileWidth = QStringLiteral("TileWidth"), KeyTileHeight = QStringLiteral("TileHeight"),
              KeyStretchWidth = QStringLiteral("StretchWidth"), KeyStretchHeight = QStringLiteral("StretchHeight"),
              KeyTileDisable = QStringLiteral("TileDisable"), SubTemplate = QStringLiteral("\\Template");

// The hints serve twice: HitTest returns them for the pointer, and the release of a drag passes
// the same text to Change as the undo caption.
const QString HintResize = QStringLiteral("změna velikosti tiskové oblasti");
const QString HintSelect = QStringLiteral("výběr listů tiskové oblasti");
const QString HintMove = QStringLiteral("posun");
const QString HintRotation = QStringLiteral("natočení tiskové oblasti");

// The handle marks by sensitivity, most precise first.
constexpr std::array<TPointSize, SensitivityCount> HandleSizes = {ps3, ps3, ps3, ps3, ps5};
// Handles 1 and 5, 2 and 6, 3 and 7, 0 and 4 share a cursor.
constexpr std::array<const char*, 8> HandleCursors = {"CUR_TRANNS",   "CUR_TRANNESW", "CUR_TRANWE",
                                                      "CUR_TRANNWSE", "CUR_TRANNS",   "CUR_TRANNESW",
                                                      "CUR_TRANWE",   "CUR_TRANNWSE"};

// The result indexes HandleSizes, so anything outside the table becomes isNormal. The unsigned
// cast covers negative values too: -1 turns into 4294967295 and fails the comparison.
TSensitivity Sensitivity()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    const TSensitivity s = omd ? omd->Sensitivity() : isNormal;
    return unsigned(s) < SensitivityCount ? s : isNormal;
}

// Snapping of tile sizes counts as on when there is no mode manager to ask.
bool Trim()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return omd ? omd->GetTrim() : true;
}

QString AngleText(double Angle)
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return FormatAngle(cfg ? cfg->GetAngleFormat() : afDeg, 1, true, Angle);
}

void Status(const QString& Text)
{
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        if (IMapMainForm* form = gui->GetMainForm())
            form->StatusMessage(Text);
}

TPrintCfgRec PrintCfg()
{
    const IPrintMgrPtr print = Map ? Map->GetPrint() : nullptr;
    return print ? print->Cfg() : TPrintCfgRec();
}

IMapWindowsPtr Windows()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? gui->GetMapWindows() : nullptr;
}

// Repeats the first corner at the end, so four corners become the five points of a closed outline.
TDynCoordFArray Closed(const std::array<TMapCoordF, 4>& C)
{
    return {C[0], C[1], C[2], C[3], C[0]};
}

// The turn of V by A about the zero point.
TMapCoordF Turn(const TMapCoordF& V, double A)
{
    TTransformation t;
    t.Rotation(TMapCoordF(), A);
    return t.T(V);
}

// Gives null for no area, and also when the duplicate is not an area. Snapshots need their own
// object because ClipArea is a shared pointer and copying the record alone would share it.
std::shared_ptr<IObjArea> DuplicateArea(const std::shared_ptr<IObjArea>& Area)
{
    return Area ? std::dynamic_pointer_cast<IObjArea>(Area->Duplicate()) : nullptr;
}

} // namespace

const QString TOmPrint::ResetQuestionId = QStringLiteral("Tisk - nastavení výřezu");
const QString TOmPrint::ResetQuestion = QStringLiteral("Obnovit tiskovou oblast podle výřezu?");

// The preview, print and wizard calls go through these static members, so assigning another
// callable redirects them for every TOmPrint at once.
TOmPrint::TPreviewRun TOmPrint::PreviewRun = [](const TTemplateCfg& T, const IidaDataSourcePtr& S,
                                                const TReportComponentDrawEvent& D) {
    return TfrmPrintPreview::Execute(T, S, D);
};
TOmPrint::TPreviewRun TOmPrint::PrintRun = [](const TTemplateCfg& T, const IidaDataSourcePtr& S,
                                              const TReportComponentDrawEvent& D) {
    return TfrmPrintPreview::Print(T, S, D);
};
TOmPrint::TWizardRun TOmPrint::WizardRun = [](const QString& G, TTemplateCfg& T, const IidaDataSourcePtr& S,
                                              const TGetComponentNamesEvent& N, const TReportComponentDrawEvent& D) {
    return TfrmPrintWizard::Execute(G, T, S, N, D);
};

TOmPrint::TOmPrint(TOperatingModeType ModeType, TDBAction Action) : TOperatingMode(ModeType, Action) {}

TOmPrint::~TOmPrint() = default;

void TOmPrint::DoOnCreate()
{
    // Entry 0 must exist because FMemoryIndex points at the current state, not past it.
    // SignalActivate replaces this entry when the mode starts.
    FMemory = {TMemoryRec{FData, QString()}};
    FMemoryIndex = 0;
    FMemTable = TPrintSheetTable::Create();
    FNextUpdateStreched = false;
    PrinterPageSize(FData.PageWidth, FData.PageHeight);
}

// ---- templates ------------------------------------------------------------------------------

void TOmPrint::CanvasNames(QStringList& Names)
{
    Names << QStringLiteral("Map=Tisková oblast") << QStringLiteral("Rose=Směrová růžice")
          << QStringLiteral("Scale=Měřítko");
}

// Blank text, text that yields no document and a root without children all count as empty, which
// makes GetPrintTemplate build the default.
bool TOmPrint::IsTemplateEmpty() const
{
    if (FTemplate.Data.trimmed().isEmpty())
        return true;
    const IXmlDocumentPtr xml = TXmlDocument::CreateFromXml(FTemplate.Data);
    const IXmlNodePtr root = xml ? xml->DocumentElement() : nullptr;
    return !root || root->ChildCount() == 0;
}

TTemplateCfg TOmPrint::GetPrintTemplate()
{
    if (!IsTemplateEmpty())
        return FTemplate;
    // The default is built anew on each call and is not stored in FTemplate, so an empty template
    // stays empty until the user sets one.
    TTemplateCfg t;
    t.Make(TTemplateAccess(0), QString(), QString());
    if (const IXmlDocumentPtr xml = TfrmPrintWizard::CreateTemplate(&TOmPrint::CanvasNames))
        t.Data = xml->Text();
    return t;
}

bool TOmPrint::RefreshPageSize(bool Warn)
{
    double w = 0, h = 0;
    const TTemplateCfg t = GetPrintTemplate();
    PrintPageSize(t, Warn, w, h);
    // Compared before the new values are written, since the result tells SetTemplate whether the
    // page really changed. Both values are stored either way.
    const bool changed = !(PageValueSame(FData.PageWidth, w) && PageValueSame(FData.PageHeight, h));
    FData.PageWidth = w;
    FData.PageHeight = h;
    return changed;
}

void TOmPrint::SetTemplate(const TTemplateCfg& Value)
{
    FTemplate = Value;
    const bool changed = RefreshPageSize(true);
    // FNextUpdateStreched remembers a page change that the area has not followed yet. It stays set
    // when the user declines or the cut mode is not pcmStretch, so the next template asks again
    // even with the same page size. While the mode is inactive nothing is asked or remembered.
    if ((changed || FNextUpdateStreched) && FActive) {
        FNextUpdateStreched = true;
        if (FData.CutMode == pcmStretch && ShowOptionalQuestion(ResetQuestionId, ResetQuestion, false)) {
            ResetFromView();
            FillSheetTable();
            FNextUpdateStreched = false;
        }
    }
    RedrawModesAndControls();
}

// Answers every query with an invalid QVariant.
QVariant TOmPrint::SheetQuery(const QString& Query)
{
    (void)Query;
    return QVariant();
}

// Returns false before DoOnCreate has made the table. The callers run nothing in that case, so no
// sheets from an earlier state are shown or printed.
bool TOmPrint::FillSheetTable()
{
    if (!FMemTable)
        return false;
    return FMemTable->Fill(TPrintAreaGeometry(FData), PrintCfg().TilePreview);
}

void TOmPrint::DesignTemplate()
{
    if (!FillSheetTable())
        return;
    // The wizard edits a copy; when it returns false, FTemplate and the page size stay as they
    // were.
    TTemplateCfg t = GetPrintTemplate();
    if (WizardRun(QString(), t, FMemTable->Table(), &TOmPrint::CanvasNames,
                  [this](TcrCustomReport* R, TrCustomBranch* B, TrCustomComponent* C, const void* Rec) {
                      PaintCanvas(R, B, C, Rec);
                  }))
        SetTemplate(t);
}

void TOmPrint::Preview()
{
    if (!FillSheetTable())
        return;
    PreviewRun(GetPrintTemplate(), FMemTable->Table(),
               [this](TcrCustomReport* R, TrCustomBranch* B, TrCustomComponent* C, const void* Rec) {
                   PaintCanvas(R, B, C, Rec);
               });
}

// Uses the same table, template and painter as Preview, so both work from the same sheets; a
// change to one call belongs in the other as well.
void TOmPrint::Accept()
{
    if (!FillSheetTable())
        return;
    PrintRun(GetPrintTemplate(), FMemTable->Table(),
             [this](TcrCustomReport* R, TrCustomBranch* B, TrCustomComponent* C, const void* Rec) {
                 PaintCanvas(R, B, C, Rec);
             });
}

// ---- values ---------------------------------------------------------------------------------

void TOmPrint::Change(const QString& Caption, bool Repaint)
{
    // FData must already hold the new value here: an entry stores the state after a change
    // together with the caption of that change.
    Remember(Caption);
    if (Repaint)
        RedrawModesAndControls();
}

void TOmPrint::SetCutMode(TOmPrintCutMode Value)
{
    FData.CutMode = Value;
    Change(QStringLiteral("tisková oblast"));
}

void TOmPrint::SetClipArea(const std::shared_ptr<IObjArea>& Value)
{
    // The live record shares the caller's object; only the snapshot that Change takes is a
    // separate duplicate.
    FData.ClipArea = Value;
    Change(QStringLiteral("nastavení ořezové plochy"));
}

void TOmPrint::SetRotation(float Value)
{
    FData.Rotation = Value;
    Change(QStringLiteral("natočit o ") + AngleText(Value));
}

void TOmPrint::SetScale(double Value)
{
    FData.Scale = Value;
    Change(QStringLiteral("měřítko ") + ScaleToStr(Value));
}

void TOmPrint::SetTileHeight(double Value)
{
    FData.TileHeight = Value;
    Change(QStringLiteral("výška dlaždice"));
}

void TOmPrint::SetTileOrigin(const TMapCoordF& Value)
{
    FData.TileOrigin = Value;
    Change(QStringLiteral("umístění dlaždice"));
}

void TOmPrint::SetTileWidth(double Value)
{
    FData.TileWidth = Value;
    // Records the step without a redraw, unlike the other setters, so the picture keeps the old
    // width until something else repaints.
    Change(QStringLiteral("šířka dlaždice"), false);
}

// Leaves FData untouched when there is no active window or projection. It neither records nor
// redraws; each caller decides that, as Clear does through Change.
void TOmPrint::ResetFromView()
{
    const IMapWindowsPtr windows = Windows();
    const IMapWindowPtr window = windows ? windows->GetActiveWindow() : nullptr;
    const IMapProjectionPtr pr = window ? window->GetProjection() : nullptr;
    if (!pr)
        return;
    ResetPrintAreaFromView(FData, pr->Center(), pr->ViewWidth(), pr->ViewHeight(), pr->Rotation());
}

void TOmPrint::Clear()
{
    ResetFromView();
    Change(QStringLiteral("výchozí stav"));
}

// ---- undo memory ----------------------------------------------------------------------------

void TOmPrint::Remember(const QString& Caption)
{
    // Drops the redo tail before appending. With entries 0 to 3 and index 1, the index becomes 2,
    // entries 0 and 1 are kept, and the new state is stored as entry 2, leaving nothing to redo.
    ++FMemoryIndex;
    FMemory.resize(FMemoryIndex);
    tOMPrintRec copy = FData;
    copy.ClipArea = DuplicateArea(FData.ClipArea);
    FMemory.append({copy, Caption});
}

// Index is not checked here, so callers must test CanUndo or CanRedo first. The clip area is
// duplicated once more, otherwise the live area and the history entry would be the same object.
void TOmPrint::Restore(int Index)
{
    FMemoryIndex = Index;
    FData = FMemory[Index].Data;
    FData.ClipArea = DuplicateArea(FMemory[Index].Data.ClipArea);
    RedrawModesAndControls();
}

void TOmPrint::Undo()
{
    if (CanUndo())
        Restore(FMemoryIndex - 1);
}

void TOmPrint::Redo()
{
    if (CanRedo())
        Restore(FMemoryIndex + 1);
}

QString TOmPrint::UndoCaption()
{
    // The current entry carries the caption of the change that produced it, which is the one Undo
    // takes back. Redo therefore names the entry after it.
    return CanUndo() ? FMemory[FMemoryIndex].Caption : QString();
}

QString TOmPrint::RedoCaption()
{
    return CanRedo() ? FMemory[FMemoryIndex + 1].Caption : QString();
}

// ---- configuration --------------------------------------------------------------------------

void TOmPrint::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    // The printer's page is the default for a section that stores no page size.
    double pw = 0, ph = 0;
    PrinterPageSize(pw, ph);
    const uint8_t cut = Cfg->ReadByte(Section, KeyCutMode, 0);
    // pcmTiles is the highest accepted value; a larger stored byte falls back to pcmStretch
    // instead of becoming a mode that no switch handles.
    FData.CutMode = cut <= pcmTiles ? TOmPrintCutMode(cut) : pcmStretch;
    FData.Scale = Cfg->ReadFloat(Section, KeyScale, 1000);
    FData.Rotation = float(Cfg->ReadFloat(Section, KeyRotation, 0));
    FData.PageWidth = Cfg->ReadFloat(Section, KeyPageWidth, pw);
    FData.PageHeight = Cfg->ReadFloat(Section, KeyPageHeight, ph);
    // Cleared first, so that a section without a clip area does not keep the one from before.
    FData.ClipArea.reset();
    const int count = Cfg->ReadInteger(Section, KeyClipNumber, 0);
    if (count > 0) {
        // Only the vertices the store holds: a count that promises more
        // allocates nothing for the ones it lacks.
        TDynCoordFArray ring;
        // The two reads agree only for a stored vertex. With a count of 1000 and four vertices
        // stored, index 4 reads as (1,1) and then as (2,2), the loop ends, and the ring keeps its
        // four points.
        for (int i = 0; i < count; ++i) {
            const QString key = KeyClipCoord + QString::number(i);
            // A vertex that is not stored reads as each of two defaults.
            if (Cfg->ReadMapCoord(Section, key, {1, 1}) != Cfg->ReadMapCoord(Section, key, {2, 2}))
                break;
            ring << Cfg->ReadMapCoord(Section, key, TMapCoordF());
        }
        if (!ring.isEmpty()) {
            auto area = NewMapObject<tObjArea>();
            area->SetElements({ring});
            FData.ClipArea = area;
        }
    }
    FData.TileOrigin = Cfg->ReadMapCoord(Section, KeyTileOrigin, TMapCoordF());
    FData.StretchOrigin = Cfg->ReadMapCoord(Section, KeyStretchOrigin, TMapCoordF());
    FData.FloatOrigin = Cfg->ReadMapCoord(Section, KeyFloatOrigin, TMapCoordF());
    FData.TileWidth = Cfg->ReadFloat(Section, KeyTileWidth, 0);
    FData.TileHeight = Cfg->ReadFloat(Section, KeyTileHeight, 0);
    FData.StretchWidth = Cfg->ReadFloat(Section, KeyStretchWidth, 0);
    FData.StretchHeight = Cfg->ReadFloat(Section, KeyStretchHeight, 0);
    FData.TileDisable = Cfg->ReadLongintArray(Section, KeyTileDisable, {});
    FTemplate = TTemplateDlg::LoadCfg(Cfg, Section + SubTemplate, tmPrintReport, QString());
    RefreshTemplate();
}

void TOmPrint::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    Cfg->WriteByte(Section, KeyCutMode, FData.CutMode);
    Cfg->WriteFloat(Section, KeyScale, FData.Scale);
    Cfg->WriteFloat(Section, KeyRotation, FData.Rotation);
    Cfg->WriteFloat(Section, KeyPageWidth, FData.PageWidth);
    Cfg->WriteFloat(Section, KeyPageHeight, FData.PageHeight);
    // Only the first element of the clip area is stored, and loading builds an area of one ring;
    // further elements do not survive a save and load.
    const TDynCoordFArray ring =
        FData.ClipArea && FData.ClipArea->GetElementCount() > 0 ? FData.ClipArea->GetElement(0) : TDynCoordFArray();
    // Written even when it is 0, because loading relies on it to know that there is no clip area.
    // Vertices left from a longer ring are not removed: after going from six points to four,
    // entries 4 and 5 remain but the count stops short of them.
    Cfg->WriteInteger(Section, KeyClipNumber, int(ring.size()));
    for (int i = 0; i < ring.size(); ++i)
        Cfg->WriteMapCoord(Section, KeyClipCoord + QString::number(i), ring[i]);
    Cfg->WriteMapCoord(Section, KeyTileOrigin, FData.TileOrigin);
    Cfg->WriteMapCoord(Section, KeyStretchOrigin, FData.StretchOrigin);
    Cfg->WriteMapCoord(Section, KeyFloatOrigin, FData.FloatOrigin);
    Cfg->WriteFloat(Section, KeyTileWidth, FData.TileWidth);
    Cfg->WriteFloat(Section, KeyTileHeight, FData.TileHeight);
    Cfg->WriteFloat(Section, KeyStretchWidth, FData.StretchWidth);
    Cfg->WriteFloat(Section, KeyStretchHeight, FData.StretchHeight);
    Cfg->WriteLongintArray(Section, KeyTileDisable, FData.TileDisable);
    TTemplateDlg::SaveCfg(Cfg, Section + SubTemplate, FTemplate);
}

// ---- life -----------------------------------------------------------------------------------

void TOmPrint::SignalActivate(bool Started)
{
    // Set before the redraw below, because WindowPaint picks its colours by this flag.
    FActive = true;
    if (Started) {
        // An area that has never been placed is taken from the view without asking; one already
        // placed is replaced only if the user agrees.
        if (!PrintCoordPlaced(FData.TileOrigin))
            ResetFromView();
        else if (ShowOptionalQuestion(ResetQuestionId, ResetQuestion, false))
            ResetFromView();
        // The history restarts after the possible reset, so entry 0 is the area the user begins
        // with and Undo cannot go back past it. Activation without Started keeps the existing
        // history.
        tOMPrintRec copy = FData;
        copy.ClipArea = DuplicateArea(FData.ClipArea);
        FMemory = {TMemoryRec{copy, QString()}};
        FMemoryIndex = 0;
    }
    RedrawModesAndControls();
}

void TOmPrint::SignalDeactivate(bool Finished)
{
    (void)Finished;
    // The area stays drawn in the inactive colour, and SetTemplate no longer asks about resetting
    // it.
    FActive = false;
    RedrawModesAndControls();
}

bool TOmPrint::IsActiveRect()
{
    return TPrintAreaGeometry(FData).Placed();
}

TMapRectF TOmPrint::ActiveRect(float Angle)
{
    // Asked before the first paint too: the area laid out as it is now.
    if (FMovingMode == TOmPrintMovingMode::mmNone)
        Layout();
    // Bounds in a frame turned by Angle. The clip area is joined in because it may reach beyond
    // the rectangle.
    TMapRectF r = RotateRectToAngle(FRect, Angle);
    if (FData.ClipArea)
        r = UnionRectF(r, LinesRect(FData.ClipArea->GetElements(), Angle));
    return r;
}

// ---- pointer --------------------------------------------------------------------------------

double TOmPrint::Tolerance(const std::shared_ptr<IMapWindow>& MapWin) const
{
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    // Pixels turned into map units, so the reach on screen is the same at any zoom. Without a
    // projection it is 0, which hits no handle and snaps nothing.
    return SensitivityGridPixels(Sensitivity()) * (pr ? pr->OnePixelSize() : 0);
}

// Works on P and FRect as the last Layout left them. Handles are tried before the inside, because
// they lie on the edge where the rectangle would otherwise claim the pointer; where handles
// overlap, the lowest index wins. Any point outside turns the area.
TOmPrint::THit TOmPrint::HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) const
{
    const double tol = Tolerance(MapWin);
    // In pcmFloat the size follows from the page and the scale, so there are no handles to drag;
    // WindowPaint leaves them out as well.
    if (FData.CutMode != pcmFloat)
        for (int i = 0; i < 8; ++i) {
            double d = CoordDistance(P[size_t(i)], RP);
            // Makes a pointer on the handle hit it however small the tolerance is, provided it is
            // above 0.
            if (d < Zero)
                d = 0;
            if (d < tol)
                return {TOmPrintMovingMode::mmResize, i, HintResize};
        }
    if (CoordInRect(RP, FRect))
        return Shift ? THit{TOmPrintMovingMode::mmSelect, -1, HintSelect} : THit{TOmPrintMovingMode::mmMove, -1, HintMove};
    return {TOmPrintMovingMode::mmRotation, -1, HintRotation};
}

void TOmPrint::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    // With no button action running, a move only updates the hint and the cursor.
    if (FMovingMode == TOmPrintMovingMode::mmNone) {
        const THit hit = HitTest(MapWin, RP, Shift);
        FHint = hit.Hint;
        const char* cursor = "CUR_CROSSROT";
        if (hit.Mode == TOmPrintMovingMode::mmMove)
            cursor = "CUR_CROSSMOVE";
        else if (hit.Mode == TOmPrintMovingMode::mmSelect)
            cursor = "CUR_SELECT";
        else if (hit.Mode == TOmPrintMovingMode::mmResize)
            cursor = HandleCursors[size_t(hit.Handle)];
        SetWindowsCursor(MapCursor(QString::fromLatin1(cursor)), true);
        return;
    }
    if (std::fabs(RP.Y - M2.Y) <= Zero && std::fabs(RP.X - M2.X) <= Zero)
        return;
    if (FMovingMode == TOmPrintMovingMode::mmSelect) {
        const TPrintAreaGeometry g(FData);
        int c = 0, r = 0;
        // Column goes to RY and row to RX, matching SY and SX from the press; swapping them would
        // toggle the mirrored block.
        g.SheetAt(RP, c, r);
        M2 = RP;
        if (c == RY && r == RX)
            return;
        RY = c;
        RX = r;
        // The list is toggled just for this repaint and then put back, so every move starts from
        // the original list and a shrinking selection frees its sheets again. This needs
        // RedrawActiveWindowModes to paint before it returns.
        const QList<int32_t> kept = FData.TileDisable;
        ToggleSheets(FData.TileDisable);
        RedrawActiveWindowModes();
        FData.TileDisable = kept;
        return;
    }
    // XOR: drawing the frame again erases it, so only a frame that is shown is drawn over.
    if (FDragShown)
        DrawDrag(MapWin);
    // Only now may M2 change: the erasing draw above has to compute exactly the frame that is on
    // the screen.
    M2 = RP;
    switch (FMovingMode) {
    case TOmPrintMovingMode::mmRotation:
        // Angle is the whole new rotation, not the difference; DragCorners subtracts the present
        // one before turning the corners.
        Angle = NormalizeAngle(TrimAngle(M1, O, Tolerance(MapWin), M2, FData.Rotation));
        Status(QStringLiteral("natočit na ") + AngleText(Angle));
        break;
    case TOmPrintMovingMode::mmResize:
        ResizeTo(MapWin);
        break;
    default:
        break;
    }
    DrawDrag(MapWin);
    FDragShown = true;
}

void TOmPrint::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    // A further press during a drag is ignored, so the start values stay those of the first press.
    if (FMovingMode != TOmPrintMovingMode::mmNone)
        return;
    const THit hit = HitTest(MapWin, RP, Shift);
    FHint = hit.Hint;
    FMovingMode = hit.Mode;
    M1 = M2 = RP;
    FDragWindow = MapWin;
    FDragShown = false;
    // Start values for a release that comes before any move: the rotation and the sizes are then
    // written back unchanged.
    Angle = FData.Rotation;
    if (hit.Mode == TOmPrintMovingMode::mmResize) {
        PInd = hit.Handle;
        DW = FData.CutMode == pcmStretch ? FData.StretchWidth : FData.TileWidth;
        DH = FData.CutMode == pcmStretch ? FData.StretchHeight : FData.TileHeight;
    } else if (hit.Mode == TOmPrintMovingMode::mmSelect) {
        SetWindowsCursor(MapCursor(QStringLiteral("CUR_SELECT")), true);
        TPrintAreaGeometry(FData).SheetAt(RP, SY, SX);
        RY = SY;
        RX = SX;
        const QList<int32_t> kept = FData.TileDisable;
        ToggleSheets(FData.TileDisable);
        RedrawActiveWindowModes();
        FData.TileDisable = kept;
    }
}

// The release point is not used; the result is the one previewed at the last move, held in M2,
// Angle, O, DW and DH.
void TOmPrint::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)RP, (void)Shift;
    if (FMovingMode == TOmPrintMovingMode::mmNone)
        return;
    // The frame must be erased before FMovingMode is cleared, because DragCorners returns nothing
    // for mmNone and the frame would stay on the screen.
    if (FDragShown)
        DrawDrag(MapWin);
    FDragShown = false;
    const TOmPrintMovingMode moving = FMovingMode;
    // Cleared before Change redraws, so that Layout sets O to the new centre again, which it does
    // not do during a resize.
    FMovingMode = TOmPrintMovingMode::mmNone;
    switch (moving) {
    case TOmPrintMovingMode::mmMove: {
        // Each cut mode has its own origin, so moving the area in one mode leaves its place in the
        // others alone. From (100,200) to (130,190) the origin shifts by (30,-10).
        const TMapCoordF d = M2 - M1;
        if (FData.CutMode == pcmStretch)
            FData.StretchOrigin = FData.StretchOrigin + d;
        else if (FData.CutMode == pcmFloat)
            FData.FloatOrigin = FData.FloatOrigin + d;
        else
            FData.TileOrigin = FData.TileOrigin + d;
        break;
    }
    case TOmPrintMovingMode::mmRotation:
        FData.Rotation = float(Angle);
        break;
    case TOmPrintMovingMode::mmResize:
        // A side dragged past the opposite one gives a negative size. O was computed with the
        // sign, so the magnitude alone now describes the same rectangle.
        if (FData.CutMode == pcmStretch) {
            FData.StretchOrigin = O;
            FData.StretchWidth = std::fabs(DW);
            FData.StretchHeight = std::fabs(DH);
        } else if (FData.CutMode == pcmTiles) {
            FData.TileOrigin = O;
            FData.TileWidth = std::fabs(DW);
            FData.TileHeight = std::fabs(DH);
        }
        break;
    case TOmPrintMovingMode::mmSelect:
        // The same toggle as in the preview, this time kept.
        ToggleSheets(FData.TileDisable);
        break;
    default:
        return;
    }
    Change(FHint);
}

void TOmPrint::ToggleSheets(QList<int32_t>& Disabled) const
{
    // Flips each sheet of the block between the press and the pointer, both ends included and in
    // either direction. For a block from (0,0) to (1,1) with only (0,1) disabled, that one is
    // enabled and the other three become disabled.
    for (int c = std::min(SY, RY); c <= std::max(SY, RY); ++c)
        for (int r = std::min(SX, RX); r <= std::max(SX, RX); ++r) {
            const int32_t id = TPrintAreaGeometry::SheetId(c, r);
            if (!Disabled.removeOne(id))
                Disabled << id;
        }
}

void TOmPrint::ResizeTo(const std::shared_ptr<IMapWindow>& MapWin)
{
    // FData keeps the size from before the drag, so each move is computed from the same start and
    // rounding does not add up.
    const double w = FData.CutMode == pcmStretch ? FData.StretchWidth : FData.TileWidth;
    const double h = FData.CutMode == pcmStretch ? FData.StretchHeight : FData.TileHeight;
    const TMapCoordF centre = RectCentre(FRect);
    // The pointer in the area's own frame about its centre.
    const TMapCoordF q = Turn(M2 - centre, -FData.Rotation);
    // Which sides the handle moves: +1 the far one, -1 the near one, 0 none.
    static constexpr std::array<int, 8> SideY = {0, 1, 1, 1, 0, -1, -1, -1};
    // Both tables follow the handle order of P in Layout: handle 1 is a corner and moves both far
    // sides, handle 2 is the middle of a side and moves only Y. Width runs along Y and height
    // along X.
    static constexpr std::array<int, 8> SideX = {1, 1, 0, -1, -1, -1, 0, 1};
    const int sy = SideY[size_t(PInd)], sx = SideX[size_t(PInd)];
    // The new size is the pointer's distance from the opposite side, which lies half the old size
    // from the centre. With w = 100 and the pointer at 70 on the far side, nw is 120; at -80 it is
    // -30, meaning the area has flipped over.
    double nw = sy ? q.Y * sy + w / 2 : w;
    double nh = sx ? q.X * sx + h / 2 : h;
    const TPrintAreaGeometry g(FData);
    const double tol = Tolerance(MapWin);
    const auto snap = [&](double d, double step) {
        // The negated test also turns away a step that is not a number, and keeps the division
        // below from a zero step.
        if (!(step > 0) || !Trim())
            return d;
        // Pulls the size to the nearest whole number of sheets if it is within the tolerance. With
        // a step of 210 and a tolerance of 8, 415 becomes 420 while 405 stays.
        const double n = std::round(d / step);
        return std::fabs(d - n * step) < tol ? n * step : d;
    };
    if (FData.CutMode == pcmTiles) {
        if (sy)
            nw = snap(nw, g.StepWidth());
        if (sx)
            nh = snap(nh, g.StepHeight());
    } else if (sy && sx && w > 0 && h > 0) {
        // A corner keeps the proportions: the factor of the side on whose
        // side of the diagonal the pointer lies.
        const double f = std::max(nw / w, nh / h);
        // For 200 by 100 with the pointer asking for 300 by 120, the factors are 1.5 and 1.2; the
        // larger wins and the result is 300 by 150. Without a positive old size there is no
        // proportion, and the raw sizes are used.
        nw = w * f;
        nh = h * f;
    }
    // The sign is kept, since DragCorners and the centre below both rely on it.
    DW = nw;
    DH = nh;
    // The opposite side stays where it is.
    const TMapCoordF shift(sy ? sy * (nw - w) / 2 : 0, sx ? sx * (nh - h) / 2 : 0);
    // The centre moves by half the growth, turned back into map directions. Growing from 100 to
    // 120 shifts it by 10, so the near side stays at 10 - 60 = -50; a size of -30 shifts it by
    // -65, and the area spans -80 to -50 with the same side fixed.
    O = centre + Turn(shift, FData.Rotation);
}

TDynCoordFArray TOmPrint::DragCorners() const
{
    // FRect still shows the area before the drag, as FData's position and size change only on
    // release; moving and turning transform its corners, while resizing builds a new rectangle.
    const std::array<TMapCoordF, 4> c = MapRectToCoords(FRect);
    TTransformation t;
    switch (FMovingMode) {
    case TOmPrintMovingMode::mmMove:
        t.Move(M2 - M1);
        break;
    case TOmPrintMovingMode::mmRotation:
        t.Rotation(O, Angle - FData.Rotation);
        break;
    case TOmPrintMovingMode::mmResize:
        return Closed(MapRectToCoords(PrintAreaRect(O, DW, DH, FData.Rotation)));
    default:
        // Sheet selection has no frame; it shows itself through the repainted sheets, and DrawDrag
        // skips the empty list.
        return {};
    }
    return {t.T(c[0]), t.T(c[1]), t.T(c[2]), t.T(c[3]), t.T(c[0])};
}

void TOmPrint::DrawDrag(const std::shared_ptr<IMapWindow>& MapWin)
{
    // Only a TMapWindow offers the XOR canvas; in another window the drag goes on without a frame.
    auto* window = dynamic_cast<TMapWindow*>(MapWin.get());
    const std::shared_ptr<IXORCanvas> xor_ = window ? window->GetXorCanvas() : nullptr;
    const TDynCoordFArray corners = DragCorners();
    if (xor_ && !corners.isEmpty())
        xor_->DrawLine(corners, true);
}

// ---- painting -------------------------------------------------------------------------------

void TOmPrint::Layout()
{
    FRect = TPrintAreaGeometry(FData).AreaRect();
    const std::array<TMapCoordF, 4> c = MapRectToCoords(FRect);
    FBorder = {c[0], c[1], c[2], c[3]};
    // Even indices are the middles of sides and odd ones the corners, and opposite handles are
    // four apart. HandleCursors and the side tables in ResizeTo depend on this order.
    P = {InterpolateCoord(c[3], c[2], 0.5), c[2], InterpolateCoord(c[2], c[1], 0.5), c[1],
         InterpolateCoord(c[1], c[0], 0.5), c[0], InterpolateCoord(c[0], c[3], 0.5), c[3]};
    // Only the drawn border follows the clip area; FRect, the handles and the hit test keep to the
    // rectangle.
    if (FData.ClipArea && FData.ClipArea->GetElementCount() > 0)
        FBorder = FData.ClipArea->GetElement(0);
    // During a resize O holds the centre from ResizeTo. A repaint that reset it would make the
    // next erasing draw miss the frame on the screen.
    if (FMovingMode != TOmPrintMovingMode::mmResize)
        O = RectCentre(FRect);
}

void TOmPrint::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    (void)MapWin;
    const TPrintAreaGeometry g(FData);
    // An area without a place is not laid out either, so the earlier rectangle and handles remain.
    if (!g.Placed())
        return;
    Layout();
    const TPrintCfgRec cfg = PrintCfg();
    // Alpha replaces only the top byte: 0xFF336699 with 0x20 gives 0x20336699. A negative Alpha
    // keeps the colour's own, and an inactive mode swaps the base colour first.
    const auto colour = [&](uint32_t C, int Alpha = -1) {
        uint32_t c = FActive ? C : InactiveColor;
        if (Alpha >= 0)
            c = (c & 0x00FFFFFF) | (uint32_t(Alpha) << 24);
        return c;
    };
    const auto fill = [&] {
        const uint32_t fg = colour(cfg.BorderFillingColor);
        if (cfg.BorderFillingHatchStyle == hsSolid)
            MC.Brush()->AssignSolid(fg);
        else
            MC.Brush()->Assign(TMCHatchStyle(cfg.BorderFillingHatchStyle), {8, muPixel}, {8, muPixel}, {0, muPixel},
                               {0, muPixel}, 0, fg, (fg & 0xFF000000) | 0x00FFFFFF);
    };
    fill();
    switch (FData.CutMode) {
    case pcmStretch:
        MC.FillPolygon(Closed(MapRectToCoords(FRect)));
        break;
    case pcmFloat:
        MC.FillPolygon(Closed(MapRectToCoords(
            PrintAreaRect(FData.FloatOrigin, g.PageMapWidth(), g.PageMapHeight(), FData.Rotation))));
        break;
    case pcmTiles: {
        TMCPenData pen;
        pen.Width = cfg.TileBorderSize;
        pen.Color = colour(cfg.TileBorderColor, 0x20);
        MC.Pen()->SetData(pen);
        // The height is given in map units, a quarter of a sheet, so the number grows and shrinks
        // with the sheet when zooming.
        MC.Font()->Assign(QStringLiteral("Tahoma"), {g.StepHeight() / 4, muMeter}, {}, {jhCenter, jvCenter},
                          colour(cfg.TileBorderColor, 0xC8));
        // Paper size turned into map size: an overlap of 5 at a scale of 2000 widens each sheet's
        // fill by 10 on every side.
        const double over = PrintCfg().TileOverSize * FData.Scale / 1000;
        for (const TPrintSheet& s : g.Sheets()) {
            // A sheet without a positive number gets neither fill nor text but keeps its outline,
            // so it can still be seen and picked.
            if (s.Number > 0) {
                MC.FillPolygon(Closed(MapRectToCoords(InflateRectF(s.Rect, over, over))));
                MC.DrawString(RectCentre(s.Rect), FData.Rotation, 1, 0, QString::number(s.Number));
            }
            if (cfg.TileBorderSize.Size != 0)
                MC.DrawPolygon(Closed(MapRectToCoords(s.Rect)));
        }
        break;
    }
    }
    if (FData.ClipArea && FData.ClipArea->GetElementCount() > 0) {
        MC.Brush()->AssignSolid(colour(0xFF000000, 0x18));
        TLines shade{Closed(MapRectToCoords(FRect))};
        for (const TDynCoordFArray& e : FData.ClipArea->GetElements())
            shade << e;
        MC.FillPolygons(shade);
    }
    if (cfg.BorderSize.Size != 0) {
        TMCPenData pen;
        pen.Width = cfg.BorderSize;
        pen.Color = colour(cfg.BorderColor);
        MC.Pen()->SetData(pen);
        // Closed on a copy, so FBorder stays as Layout made it; the test guards first(), which
        // needs a non-empty list.
        TDynCoordFArray border = FBorder;
        if (!border.isEmpty())
            border << border.first();
        MC.DrawPolygon(border);
    }
    if (FData.CutMode == pcmFloat)
        return;
    const TPointSize size = HandleSizes[Sensitivity()];
    // Each handle is a filled mark in the background colour under an outline, which keeps it
    // visible over any map content.
    for (const TMapCoordF& h : P) {
        MC.DrawPoint(h, MC.BkColor(), ptFullRect, size, 0, 0);
        MC.DrawPoint(h, colour(0xFF000000), ptRect, size, 0, 0);
    }
}

// ---- registration ---------------------------------------------------------------------------

void RegisterPrintModeClass()
{
    // The factory template "měřítko, růžice" lives in the program's
    // resource module, where the template manager looks for it.
    Q_INIT_RESOURCE(PrintArea);
    // The creator only registers the mode with the mode manager, which calls the inner function
    // later to make the object. It returns false when there is no manager yet, and a missing
    // "Mode" parameter reads as 0.
    RegisterClassCreator(QStringLiteral("TOmPrint"), [](QVariantMap& Params) {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        if (!omd)
            return false;
        omd->RegisterMode(TOperatingModeType(Params.value(QStringLiteral("Mode")).toInt()), QStringLiteral("TOmPrint"),
                          [](TOperatingModeType Mode, TDBAction Action) -> IOperatingModePtr {
                              return TOperatingMode::Create<TOmPrint>(Mode, Action);
                          });
        return true;
    });
}
