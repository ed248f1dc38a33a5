/*
 * Scans a drawing once to collect what a wizard offers, and supplies the steps that the later
 * import pass is built from. The pre-read fills its own fields from a reader callback, and its
 * quadrant and level list are then derived from those fields, so they mean something only after a
 * read. The free functions keep no state: one runs the second pass, the others serve its callback
 * by moving the progress on, setting the geometry, choosing and converting elements and stamping
 * the results. Both passes report through the shared progress run, which the caller of the second
 * pass has to open itself.
 */
#include "kernel/exchange/dgn/import/DgnPreread.h"

#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/Asc.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/exchange/dgn/DgnCellElements.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjPointDefIntf.h"

#include <QFileInfo>
#include <cmath>

TReadResult TDgnPreread::Read(const QString& File, const QString& Caption, const QString& Question,
                              const tDgnClassChooser& Classes)
{
    // The fields are all reset first, so the same object can read another drawing without mixing
    // in the counts of the last one.
    Kinds.Clear();
    LevelCounts.fill(0);
    Level0Count = 0;
    DefCount = 0;
    LevelNames = NewMapObject<TObjLevels>();
    auto standard = NewMapObject<TObjPalette>();
    FillStandardDgnPalette(*standard);
    // The standard colours stand in until the drawing's own table turns up in the callback.
    Palette = standard;
    Rect = TMapRectF();
    // The first range must replace the zero rectangle instead of being united with it, or the
    // extent would be stretched to the origin.
    bool rectSet = false;

    ProgressInit(pmProgress, 100, Caption + QFileInfo(File).fileName(), Question);
    TProgressDoneGuard done;
    QString log;
    tDgnReadHooks hooks;
    hooks.Classes = Classes;
    TReadResult result = tDgnReader::Execute(
        File, rmReadOnly,
        [&](tDgnElement* Element, float Progress, bool& Abort, tDgnSettings& Settings) {
            if (!Element)
                return;
            // The element at which the stop is noticed is still counted below; Abort only tells
            // the reader to go no further.
            if (ProgressInterrupted())
                Abort = true;
            else
                ProgressSetTo(int(std::lround(Progress)));
            const uint8_t kind = Element->GetElementType();
            const tElementHdr hdr = Element->ElementHdr();
            if (DgnImportableKinds().Contains(kind)) {
                Kinds.Include(kind);
                // The bounds keep the index within the 64 entries. Level 0 is counted apart, but
                // the kind and range of its elements are recorded like the others'.
                if (hdr.Level >= 1 && hdr.Level <= 63)
                    ++LevelCounts[hdr.Level];
                else if (hdr.Level == 0)
                    ++Level0Count;
                const TMapRectF r = Settings.ConvertToMapRect(hdr.Range);
                Rect = rectSet ? UnionRectF(Rect, r) : r;
                rectSet = true;
            }
            if (kind == 34)
                ++DefCount;
            // The names arrive through the element's conversion to a level object; a conversion
            // that gives something else, or null, fails the cast and is passed over.
            if (kind == 66 && hdr.Level == 6) {
                if (const auto levels = std::dynamic_pointer_cast<IObjLevels>(Element->ConvertNV2000()))
                    for (int i = 0; i < levels->LevelCount(); ++i) {
                        const tGrfLevelRec rec = levels->GetLevelRec(i);
                        LevelNames->AddLevel(rec.Number, rec.Name);
                    }
            }
            // A later colour table replaces an earlier one, and a failed conversion keeps the
            // palette held so far.
            if (kind == 5 && hdr.Level == 1)
                if (const auto palette = std::dynamic_pointer_cast<IObjPalette>(Element->ConvertNV2000()))
                    Palette = palette;
        },
        log, true, hooks);
    // A stop asked for at the last element still stops the import.
    if (result == lrOK && ProgressInterrupted())
        result = lrAbort;
    if (result == lrError)
        ProgressError(log);
    // The note waits for a complete read, since an interrupted one would give a partial count.
    if (result == lrOK && Level0Count > 0)
        ProgressWarning(DgnLevel0Note(Level0Count));
    return result;
}

QString DgnLevel0Note(int Count)
{
    return QStringLiteral("Prvky na vrstvě 0 (%1) se neimportují: vrstvy výkresu DGN jsou 1 až 63, vrstva 0 "
                          "žádnou z nich není. Přiřaďte prvkům vrstvu 1 až 63, chcete-li je importovat.")
        .arg(Count);
}

QString DgnNoLevelsNote()
{
    return QStringLiteral("Výkres nemá prvky na žádné z vrstev 1 až 63, není co importovat (prvky na vrstvě 0 "
                          "se neimportují).");
}

TCoordKind TDgnPreread::CoordKind() const
{
    // All four values must be at or below zero: corners (-5, -8) and (-1, -2) give ckNegative, but
    // a P2.Y of 3 turns the answer to ckPositive. The zero rectangle of a drawing without
    // importable elements also gives ckNegative.
    return Rect.P1.Y <= 0 && Rect.P1.X <= 0 && Rect.P2.Y <= 0 && Rect.P2.X <= 0 ? ckNegative : ckPositive;
}

TDgnLevels TDgnPreread::Levels(bool ShortNames) const
{
    TDgnLevels out;
    for (int l = 1; l <= 63; ++l) {
        if (LevelCounts[size_t(l)] == 0)
            continue;
        QString name;
        if (LevelNames && LevelNames->GetLevelExists(uint16_t(l)))
            name = ShortNames ? LevelNames->GetLevelShortName(uint16_t(l), QString(), false)
                              : LevelNames->GetLevelName(uint16_t(l));
        out.append({uint8_t(l), name.isEmpty() ? QStringLiteral("???") : name, LevelCounts[size_t(l)]});
    }
    return out;
}

void DgnSetImportGeometry(tDgnSettings& Settings, const TMapCoordF& Move, double Zoom, TCoordKind CoordKind,
                          double HeightKoefTxt, double WidthKoefTxt, double MoveYKoefTxt, double MoveXKoefTxt)
{
    Settings.ImportMove = Move;
    Settings.ImportZoom = Zoom;
    Settings.CoordKind = CoordKind;
    Settings.HeightKoefTxt = HeightKoefTxt;
    Settings.WidthKoefTxt = WidthKoefTxt;
    Settings.MoveYKoefTxt = MoveYKoefTxt;
    Settings.MoveXKoefTxt = MoveXKoefTxt;
}

TReadResult DgnImportPass(const QString& File, const tDgnClassChooser& Classes, const tDgnCallBack& Element,
                          const QString& ErrorFmt)
{
    QString log;
    tDgnReadHooks hooks;
    hooks.Classes = Classes;
    hooks.Dropped = [](const tDgnDroppedElement& D) { ProgressWarning(tDgnReader::DroppedText(D)); };
    const TReadResult result = tDgnReader::Execute(File, rmReadOnly, Element, log, true, hooks);
    // An interruption is not reported here; lrAbort goes back to the caller, which words its own
    // message.
    if (result == lrError)
        ProgressError(ErrorFmt.isEmpty() ? log : Format(ErrorFmt, {QFileInfo(File).fileName(), log}));
    return result;
}

bool DgnImportStep(float Progress, bool& Abort)
{
    if (ProgressInterrupted()) {
        Abort = true;
        return false;
    }
    ProgressSetTo(int(std::lround(Progress)));
    return true;
}

uint16_t DgnDestLevelOf(const TDgnLevelLinks& Links, uint8_t DgnLevel)
{
    // The first match wins, so of two links for the same drawing level the later one has no
    // effect.
    for (const TDgnLevelLinkRec& link : Links)
        if (link.DGNLevel == DgnLevel)
            return link.GrfLevel;
    return 0;
}

std::shared_ptr<IObjPointDef> DgnCellDefinition(tDgnDisplayElement& Element, tDgnSettings& Settings)
{
    // Both the class and the type are tested, because the conversion belongs to the cell header
    // class while only type 34 is a definition.
    auto* cell = dynamic_cast<tDgnCellHdr2d*>(&Element);
    if (!cell || Element.GetElementType() != 34)
        return nullptr;
    // Definitions are drawn about their own origin; the conversion leaves
    // that mode on every path.
    Settings.IsDefineCell = true;
    return cell->ConvertToObjPointDef();
}

IGrfObjectPtr DgnSelectedObject(tDgnDisplayElement& Element, const tSetOfDgnKind& Kinds, const TByteSet& Levels,
                                bool TestWorkingRect)
{
    const uint8_t kind = Element.GetElementType();
    // Level 0 is no level of a drawing: its elements stay out, as the
    // pre-read told the user.
    if (!DgnImportableKinds().Contains(kind) || !Kinds.Contains(kind) || Element.Level() == 0 ||
        !Levels.Contains(Element.Level()))
        return nullptr;
    // The cheap tests on type and level come first, so an element the user left out is not
    // converted at all.
    IGrfObjectPtr obj = Element.Convert2000();
    if (obj && TestWorkingRect) {
        const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
        // Without an Asc service there is no rectangle to test against and the object is kept,
        // whereas ShowDgnImportExtent answers false in that case.
        if (asc && !RectInRect(obj->Rect(0), asc->GetWorkingRect()))
            return nullptr;
    }
    return obj;
}

void DgnStampImported(IGrfObject& Obj, TLayerType Layer, const TIdaFullName& Table, const TGrfIdt& Idt,
                      TDateTime Time, uint32_t User)
{
    Obj.SetLayerType(Layer);
    Obj.SetTable(Table);
    Obj.SetIdt(Idt);
    Obj.SetTableExtDbCount(0);
    // Creation and update get the same time and user, so an imported object looks newly made, not
    // edited.
    Obj.SetCreationTime(Time);
    Obj.SetUpdateTime(Time);
    Obj.SetCreationUser(User);
    Obj.SetUpdateUser(User);
}
