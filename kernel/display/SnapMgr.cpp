/*
 * Remembers the outlines drawn in each map window and moves a mouse position onto a point of them.
 * Drawing feeds the memory: ObjectAdd names the current object, and the OutlineAdd calls after it
 * store lines under that name. Snap works out the tolerance, lends the running modes' outlines to
 * the memory for the length of one search, and lets SnapBy choose the search by the one-shot mode.
 * NearPoint, NearAbscissa and NearCross do the measuring and ask the layer, through TIdentCache,
 * whether a candidate may be taken. Intersection and interpolation need two successful picks, with
 * the first kept in an operating mode between the calls. NearOutline and FollowEdge offer the same
 * memory to constructions that follow contours.
 */
#include "kernel/display/SnapMgr.h"

#include "kernel/base/ConstructionModesIntf.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// LoadConfiguration, SaveConfiguration and the settings frame share these keys; a key changed in
// just one of them would part the frame from the stored value.
const QString KeySnapMode = QStringLiteral("SnapMode");
const QString KeyDismountPointDef = QStringLiteral("DismountPointDef");
const QString KeyDismountLineDef = QStringLiteral("DismountLineDef");
const QString KeyDismountHatchDef = QStringLiteral("DismountHatchDef");
const QString KeyOperatingModes = QStringLiteral("OperatingModes");

const TSnapCfg CfgDefault;

// The definition kinds drawn inside custom blocks.
constexpr uint8_t PointDefKind = 134;
constexpr uint8_t LineDefKind = 135;
constexpr uint8_t HatchDefKind = 136;

// The pseudo-object under which the running modes' outlines take part.
const QString ModeOutlineTable = QStringLiteral("OMD");

// Distances under this count as none; also the margin of equal distances.
constexpr double Zero = 0.0001;
// The margin of the follow-contour construction.
constexpr double FollowMargin = 0.002;
// How far NearOutline looks.
constexpr double NearOutlineLimit = 1000000;

// All three parts must be empty. The running modes' outlines have no layer and no identifier
// either, yet their table name makes them a valid object for OutlineAdd.
bool IsEmptyInfo(const TSnapInfo& Info)
{
    return Info.Layer == ltNone && Info.TableName.isEmpty() && Info.Idt.IsNull();
}

bool SameObject(const TSnapInfo& A, const TSnapInfo& B)
{
    return A.Layer == B.Layer && A.Idt == B.Idt && A.TableName.compare(B.TableName, Qt::CaseInsensitive) == 0;
}

// The coordinate 0,0 stands for "no result" throughout the searches. The same test applied to a
// difference of two points tells whether they coincide.
bool IsNullCoord(const TMapCoordF& P) { return std::fabs(P.X) < Zero && std::fabs(P.Y) < Zero; }

// Tiny distances become exactly 0, so rounding noise cannot decide between two segments that both
// pass through the point.
double Distance(const TMapCoordF& A, const TMapCoordF& B)
{
    const double d = CoordDistance(A, B);
    return d < Zero ? 0 : d;
}

// Whether Mouse lies within Limit of the box of the segment A-B: a segment
// farther than that cannot be nearer than Limit.
bool NearBox(const TMapCoordF& Mouse, const TMapCoordF& A, const TMapCoordF& B, double Limit)
{
    // With X from 10 to 20 and a Limit of 2, a mouse at 21.9 passes and one at 22 does not. This
    // is a cheap rejection only: near a corner the box lets through positions farther than Limit.
    return Mouse.X > std::min(A.X, B.X) - Limit && Mouse.X < std::max(A.X, B.X) + Limit &&
           Mouse.Y > std::min(A.Y, B.Y) - Limit && Mouse.Y < std::max(A.Y, B.Y) + Limit;
}

IMapOMDPtr Omd() { return Map ? Map->GetOMD() : nullptr; }

void ShowStatus(const QString& Text)
{
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        if (IMapMainForm* form = gui->GetMainForm())
            form->StatusMessage(Text);
}

// Calls Body(A, B) for every segment of entry E, the closing one included.
template <class TEntry, class TBody>
void ForSegments(const TEntry& E, const TMapCoordI* Coords, TBody&& Body)
{
    // Body returns false to end the walk of this entry, the closing segment included. The caller's
    // loop then goes on with the next entry.
    if (E.Count < 2)
        return;
    const TMapCoordI* v = Coords + E.First;
    TMapCoordF a = CoordIToF(v[0]);
    const TMapCoordF first = a;
    for (int k = 1; k < E.Count; ++k) {
        const TMapCoordF b = CoordIToF(v[k]);
        if (!Body(a, b))
            return;
        a = b;
    }
    // Three vertices A, B, C give AB, BC and CA. With two vertices the closing segment would be
    // the first one again, reversed.
    if (E.AutoClose && E.Count > 2)
        Body(a, first);
}

} // namespace

// Whether an entry may be snapped to in the window: its layer is asked once
// per entry and search, and only when the entry would be taken.
class TSnapMgr::TIdentCache
{
public:
    explicit TIdentCache(TWinID WinId) : FWinId(WinId), FMgr(Map ? Map->GetLayers() : nullptr) {}
    // The entry whose vertices are walked next.
    void Entry(const TSnapInfo& Info)
    {
        // Only the address is kept, so the entries must not be added to, moved or removed while a
        // search walks them.
        FInfo = &Info;
        FState = -1;
    }
    // Entries of a layer the program does not have are not refused.
    bool Accepted()
    {
        // FState is -1 until the layer has been asked about this entry, then 0 for refused or 1
        // for accepted. Later vertices of the same entry reuse the answer.
        if (FState < 0)
            FState = Accept(*FInfo) ? 1 : 0;
        return FState == 1;
    }

private:
    bool Accept(const TSnapInfo& Info)
    {
        // The running modes' outlines carry ltNone and are accepted here without a question. The
        // unsigned comparison also catches negative values, which keeps the index into the arrays
        // below in range.
        if (Info.Layer == ltNone || !FMgr || unsigned(Info.Layer) >= unsigned(LayerTypeCount))
            return true;
        const size_t i = size_t(Info.Layer);
        // A separate flag is needed because a null layer is a valid answer; testing the pointer
        // alone would ask for a missing layer again with every entry.
        if (!FAsked[i]) {
            FLayers[i] = FMgr->GetLayer(Info.Layer);
            FAsked[i] = true;
        }
        return !FLayers[i] || FLayers[i]->IsIdent(FWinId, Info);
    }

    TWinID FWinId;
    ILayerMgrPtr FMgr;
    std::array<std::shared_ptr<ILayerComm>, LayerTypeCount> FLayers{};
    std::array<bool, LayerTypeCount> FAsked{};
    const TSnapInfo* FInfo = nullptr;
    int FState = -1;
};

// The position of a caption is the number of its mode: CfgActivate offers the list as a combo box
// whose default is a TSnapMode. Reordering it means reordering the enumeration too.
const std::array<QString, SnapModeCount>& TSnapMgr::SnapModeCaptions()
{
    static const std::array<QString, SnapModeCount> captions = {
        QStringLiteral("na bod"),          QStringLiteral("na nejbližší bod"), QStringLiteral("na střed úsečky"),
        QStringLiteral("na čáru"),         QStringLiteral("na křížení"),       QStringLiteral("na střed objektu"),
        QStringLiteral("konstrukce křížení"), QStringLiteral("interpolace")};
    return captions;
}

TSnapMgr::TSnapMgr() = default;

// ---- settings -----------------------------------------------------------------------

void TSnapMgr::SetSnapMode(TSnapMode Mode)
{
    if (unsigned(Mode) < SnapModeCount)
        FCfg.SnapMode = Mode;
}

void TSnapMgr::SetSnapOnce(TSnapMode Mode)
{
    // SnapBy goes by this mode. A successful Snap sets it back to SnapMode, while a failed one
    // leaves it, so the user can try again.
    if (unsigned(Mode) < SnapModeCount)
        FCfg.SnapOnce = Mode;
}

bool TSnapMgr::GetDismountDef(uint8_t Def)
{
    switch (Def) {
    case PointDefKind:
        return FCfg.DismountDef.Point;
    case LineDefKind:
        return FCfg.DismountDef.Line;
    case HatchDefKind:
        return FCfg.DismountDef.Hatch;
    // Kinds without a setting of their own count as dismounted.
    default:
        return true;
    }
}

bool TSnapMgr::GetOutlineReduced(TWinID WinId)
{
    const TOutline* o = Window(WinId, "GetOutlineReduced");
    return o && o->Reduced;
}

void TSnapMgr::SetOutlineReduced(TWinID WinId, bool Value)
{
    if (TOutline* o = Window(WinId, "SetOutlineReduced"))
        o->Reduced = Value;
}

void TSnapMgr::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    // Read as a plain byte and tested before the cast, since the storage can hold any number. A
    // value out of range is logged and replaced by the default.
    const uint8_t mode = Cfg->ReadByte(Section, KeySnapMode, CfgDefault.SnapMode);
    if (mode < SnapModeCount) {
        FCfg.SnapMode = TSnapMode(mode);
    } else {
        WriteLogLineFmt(mtWrn, QStringLiteral("TSnapMgr.LoadConfiguration: neznámý mód příchytu %d"), {int(mode)});
        FCfg.SnapMode = CfgDefault.SnapMode;
    }
    // Without this the first snap after loading would still use the earlier one-shot mode.
    FCfg.SnapOnce = FCfg.SnapMode;
    FCfg.DismountDef.Point = Cfg->ReadBoolean(Section, KeyDismountPointDef, CfgDefault.DismountDef.Point);
    FCfg.DismountDef.Line = Cfg->ReadBoolean(Section, KeyDismountLineDef, CfgDefault.DismountDef.Line);
    FCfg.DismountDef.Hatch = Cfg->ReadBoolean(Section, KeyDismountHatchDef, CfgDefault.DismountDef.Hatch);
    FCfg.OperatingModes = Cfg->ReadBoolean(Section, KeyOperatingModes, CfgDefault.OperatingModes);
}

void TSnapMgr::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    // The one-shot mode is a choice for one snap, not a setting.
    Cfg->WriteByte(Section, KeySnapMode, FCfg.SnapMode);
    Cfg->WriteBoolean(Section, KeyDismountPointDef, FCfg.DismountDef.Point);
    Cfg->WriteBoolean(Section, KeyDismountLineDef, FCfg.DismountDef.Line);
    Cfg->WriteBoolean(Section, KeyDismountHatchDef, FCfg.DismountDef.Hatch);
    Cfg->WriteBoolean(Section, KeyOperatingModes, FCfg.OperatingModes);
}

void TSnapMgr::CfgActivate(ICfgUniFrame& Frame)
{
    const TSnapCfg& d = CfgDefault;
    QStringList modes;
    for (const QString& caption : SnapModeCaptions())
        modes << caption;
    Frame.Combo(0, 0, KeySnapMode, QStringLiteral("Mód příchytu"), QString(), modes, 150, d.SnapMode);
    Frame.Check(1, 0, KeyDismountPointDef, QStringLiteral("Rozložit bodové definice"),
                QStringLiteral("Rozložit definice bodového objektu a umožnit příchyt na detaily"), d.DismountDef.Point);
    Frame.Check(2, 0, KeyDismountLineDef, QStringLiteral("Rozložit uživ. čáry"),
                QStringLiteral("Rozložit definice uživ. čáry a umožnit příchyt na detaily"), d.DismountDef.Line);
    Frame.Check(3, 0, KeyDismountHatchDef, QStringLiteral("Rozložit uživ. šrafy"),
                QStringLiteral("Rozložit definice uživ. šrafy a umožnit příchyt na detaily"), d.DismountDef.Hatch);
    Frame.Check(4, 0, KeyOperatingModes, QStringLiteral("Editované objekty"),
                QStringLiteral("Umožnit příchyt k právě editovaným objektům"), d.OperatingModes);
}

void TSnapMgr::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                                     const QString& Description)
{
    if (Reg)
        Reg->RegisterFrame(Section, Description, TOnActivateCfgUniFrame(&TSnapMgr::CfgActivate),
                           QStringLiteral("Příchyt"));
}

// ---- outline memory -----------------------------------------------------------------

TSnapMgr::TOutline* TSnapMgr::Window(TWinID WinId, const char* Operation)
{
    // Turns a window's identifier into its place in FOutline. An unknown window is logged under
    // the caller's name and gives null, which callers have to test.
    int index = 0;
    if (!WinIDIndex(WinId, index)) {
        WriteLogLineFmt(mtErr, QStringLiteral("TSnapMgr.%s: okno %d neexistuje"),
                        {QString::fromLatin1(Operation), int(WinId)});
        return nullptr;
    }
    return &FOutline[size_t(index)];
}

void TSnapMgr::OutlineClear(TWinID WinId)
{
    TOutline* o = Window(WinId, "OutlineClear");
    if (!o)
        return;
    // The capacity stays: the next redraw fills the memory again.
    o->Entries.clear();
    o->Coords.clear();
    o->Reduced = false;
}

void TSnapMgr::ObjectAdd(TWinID WinId, const TSnapInfo& Info)
{
    (void)WinId;
    // There is one current object for all windows. It stays in force for every OutlineAdd until
    // the next ObjectAdd or ObjectDelete.
    FActiveInfo = Info;
}

void TSnapMgr::OutlineAdd(TWinID WinId, const TDynCoordIArray& Line, bool AutoClose)
{
    TOutline* o = Window(WinId, "OutlineAdd");
    // Lines without a current object are dropped, and so are lines beyond MaxOutlines. Snap
    // refuses a memory that has reached this limit, as its contents may be incomplete.
    if (!o || IsEmptyInfo(FActiveInfo) || Line.isEmpty() || int(o->Entries.size()) >= MaxOutlines)
        return;
    TOutlineEntry e;
    e.Info = FActiveInfo;
    // Taken before the coordinates are appended. With 10 coordinates stored, a line of 4 gets
    // First 10, and the next line will start at 14.
    e.First = int(o->Coords.size());
    e.Count = int(Line.size());
    e.AutoClose = AutoClose;
    o->Coords.insert(o->Coords.end(), Line.cbegin(), Line.cend());
    o->Entries.push_back(std::move(e));
}

int TSnapMgr::OutlineCount(TWinID WinId)
{
    const TOutline* o = Window(WinId, "OutlineCount");
    return o ? int(o->Entries.size()) : 0;
}

void TSnapMgr::ObjectDelete(TWinID WinId, const TSnapInfo& Info)
{
    TOutline* o = Window(WinId, "ObjectDelete");
    if (o) {
        std::vector<TOutlineEntry>& entries = o->Entries;
        bool removed = false;
        for (size_t i = 0; i < entries.size();) {
            if (SameObject(entries[i].Info, Info)) {
                // The last entry fills the gap, which avoids shifting the rest but changes their
                // order. The index stays put, because the entry moved in has to be tested as well.
                entries[i] = std::move(entries.back());
                entries.pop_back();
                removed = true;
            } else {
                ++i;
            }
        }
        if (removed) {
            // The coordinates of removed entries stay in the buffer: cut off
            // the unused tail (the running modes' outlines are always there),
            // and pack the buffer when more than half of it is unused.
            size_t end = 0, used = 0;
            for (const TOutlineEntry& e : entries) {
                end = std::max(end, size_t(e.First) + size_t(e.Count));
                used += size_t(e.Count);
            }
            o->Coords.resize(end);
            // With 3000 coordinates in use and the last one ending at 10000, 7000 are unused and
            // the buffer is packed. With 1000 in use and an end of 5000 it is left alone, as 4000
            // does not exceed 4096.
            if (end - used > used && end - used > 4096) {
                std::vector<TMapCoordI> packed;
                packed.reserve(used);
                for (TOutlineEntry& e : entries) {
                    // The new start is noted before the copy, but First is overwritten only after
                    // it, since the copy still reads from the old place.
                    const int first = int(packed.size());
                    packed.insert(packed.end(), o->Coords.begin() + e.First, o->Coords.begin() + e.First + e.Count);
                    e.First = first;
                }
                o->Coords.swap(packed);
            }
        }
    }
    // Runs for an unknown window too. Outlines added from here on are ignored until ObjectAdd
    // names an object again.
    FActiveInfo = TSnapInfo();
}

// ---- searches -----------------------------------------------------------------------

bool TSnapMgr::NearPoint(const TOutline& O, TIdentCache& Ident, const TMapCoordF& Mouse, double Limit,
                         TFound& Found) const
{
    // The limit shrinks to the best distance found so far. Comparisons are strict, so a Limit of 0
    // finds nothing, and of equally near points the first one stored wins.
    double best = Limit;
    bool found = false;
    const TMapCoordI* coords = O.Coords.data();
    for (size_t i = 0; i < O.Entries.size(); ++i) {
        const TOutlineEntry& e = O.Entries[i];
        Ident.Entry(e.Info);
        const TMapCoordI* v = coords + e.First;
        for (int k = 0; k < e.Count; ++k) {
            const TMapCoordF p = CoordIToF(v[k]);
            const double dx = p.X - Mouse.X, dy = p.Y - Mouse.Y;
            // Compares each axis before taking a root: a point too far in X or Y alone cannot be
            // nearer than the best one.
            if (!(std::fabs(dx) < best && std::fabs(dy) < best))
                continue;
            double d = std::sqrt(dx * dx + dy * dy);
            if (d < Zero)
                d = 0;
            if (d >= best)
                continue;
            // Asked only for a point that would win, which keeps the questions to the layers few.
            // A refusal concerns the whole entry, so its remaining vertices are skipped.
            if (!Ident.Accepted())
                break;
            best = d;
            found = true;
            Found.Entry = int(i);
            Found.P1 = p;
            Found.P2 = p;
            Found.D = d;
        }
    }
    return found;
}

bool TSnapMgr::NearAbscissa(const TOutline& O, TIdentCache& Ident, const TMapCoordF& Mouse, double Limit,
                            TFound& Found) const
{
    double best = Limit;
    double bestEnd = 0;
    bool found = false;
    const TMapCoordI* coords = O.Coords.data();
    for (size_t i = 0; i < O.Entries.size(); ++i) {
        const TOutlineEntry& e = O.Entries[i];
        Ident.Entry(e.Info);
        ForSegments(e, coords, [&](const TMapCoordF& a, const TMapCoordF& b) {
            // A segment whose box is farther than the best distance (and its
            // margin for equal distances) cannot be taken.
            if (!NearBox(Mouse, a, b, best + Zero))
                return true;
            const double d = Distance(Mouse, NearestCoordOnAbscissa(Mouse, a, b));
            const double end = std::min(Distance(Mouse, a), Distance(Mouse, b));
            // Segments sharing a vertex are often equally near, so within 0.0001 the one with the
            // nearer end wins. With a best of 0.5 and its end at 3, a segment at 0.50005 with its
            // end at 1 replaces it. The tie rule needs an earlier find; otherwise it would accept
            // distances beyond Limit.
            if (!(d < best || (found && d < best + Zero && end < bestEnd)))
                return true;
            if (!Ident.Accepted())
                return false;
            // After a tie the smaller distance is kept, so a chain of near-equal segments cannot
            // creep away from the true minimum.
            best = std::min(best, d);
            bestEnd = end;
            found = true;
            Found.Entry = int(i);
            Found.P1 = a;
            Found.P2 = b;
            Found.D = d;
            Found.E = end;
            return true;
        });
    }
    return found;
}

bool TSnapMgr::NearCross(const TOutline& O, TIdentCache& Ident, const TMapCoordF& Mouse, const TAbscissa& S,
                         double Limit, TMapCoordF& X) const
{
    double best = Limit;
    bool found = false;
    const TMapCoordI* coords = O.Coords.data();
    for (const TOutlineEntry& e : O.Entries) {
        Ident.Entry(e.Info);
        ForSegments(e, coords, [&](const TMapCoordF& a, const TMapCoordF& b) {
            // Segments whose boxes do not overlap cannot cross, which spares the exact calculation
            // for most candidates in a large drawing.
            if (std::max(a.X, b.X) < std::min(S.P1.X, S.P2.X) || std::min(a.X, b.X) > std::max(S.P1.X, S.P2.X) ||
                std::max(a.Y, b.Y) < std::min(S.P1.Y, S.P2.Y) || std::min(a.Y, b.Y) > std::max(S.P1.Y, S.P2.Y))
                return true;
            TMapCoordF p, q;
            if (AbscissaeIntersection(S, TAbscissa{a, b}, p, q) != 1)
                return true;
            const double d = Distance(Mouse, p);
            // The distance is measured from the mouse to the crossing, not to the segment: a
            // crossing farther away than Limit is no result even when both segments are near.
            if (d >= best)
                return true;
            if (!Ident.Accepted())
                return false;
            best = d;
            X = p;
            found = true;
            return true;
        });
    }
    return found;
}

bool TSnapMgr::NearOutline(TWinID WinId, const TMapCoordF& P, TAbscissa& A)
{
    // Cleared first, so a caller that gets false never sees an earlier segment.
    A = TAbscissa();
    const TOutline* o = Window(WinId, "NearOutline");
    if (!o)
        return false;
    TIdentCache ident(WinId);
    TFound found;
    if (!NearAbscissa(*o, ident, P, NearOutlineLimit, found))
        return false;
    A = TAbscissa{found.P1, found.P2};
    return true;
}

bool TSnapMgr::FollowEdge(TWinID WinId, const TAbscissa& A, TAbscisses& Lines, double& Len)
{
    Lines.clear();
    // The full length of A is the answer when nothing is met on the way.
    Len = CoordDistance(A.P1, A.P2);
    const TOutline* o = Window(WinId, "FollowEdge");
    if (!o)
        return false;
    TIdentCache ident(WinId);
    const double length = Len;
    const auto add = [&Lines](const TMapCoordF& From, const TMapCoordF& To) {
        // Pieces no longer than the margin are left out. They arise when the meeting point is
        // itself an end of the edge or the target.
        if (CoordDistance(From, To) > FollowMargin)
            Lines.append(TAbscissa{From, To});
    };
    const TMapCoordI* coords = o->Coords.data();
    for (const TOutlineEntry& e : o->Entries) {
        ident.Entry(e.Info);
        ForSegments(e, coords, [&](const TMapCoordF& c, const TMapCoordF& w) {
            const double cw = CoordDistance(c, w);
            if (cw < Zero)
                return true;
            const TMapCoordF f = NearestCoordOnAbscissa(A.P2, c, w);
            if (CoordDistance(f, A.P2) < FollowMargin) {
                // The target lies on this edge: both ways along it.
                if (!ident.Accepted())
                    return false;
                add(f, c);
                add(f, w);
                return true;
            }
            // The lines are taken as endless here, so the stations below have to show that the
            // point lies on both segments. A null coordinate means there is no usable
            // intersection.
            const TMapCoordF x = StraightLinesIntersection(A, TAbscissa{c, w});
            if (IsNullCoord(x))
                return true;
            const double alongA = StationOnAbscissa(x, A.P1, A.P2);
            const double alongCW = StationOnAbscissa(x, c, w);
            // A meeting must lie more than 0.002 beyond A.P1, or the edge on which A starts would
            // count as met at once. At the other ends the margin widens the range instead, so
            // edges that just touch are not missed.
            if (!(alongA > FollowMargin && alongA < length + FollowMargin && alongCW > -FollowMargin &&
                  alongCW < cw + FollowMargin))
                return true;
            if (!ident.Accepted())
                return false;
            // From a meeting the way can go on towards the target or along the edge in either
            // direction.
            add(x, A.P2);
            add(x, c);
            add(x, w);
            return true;
        });
    }
    // The first meeting along A.
    for (const TAbscissa& l : Lines)
        Len = std::min(Len, StationOnAbscissa(l.P1, A.P1, A.P2));
    // With A 10 long and edges met at 4 and 7, Len becomes 4 and the lines starting at 7 go. Those
    // within 0.002 of the first meeting stay, as several edges may share that point.
    Lines.removeIf([&](const TAbscissa& l) { return StationOnAbscissa(l.P1, A.P1, A.P2) > Len + FollowMargin; });
    const TMapCoordF m = CoordFromAbscissa(A.P1, A.P2, Len, 0);
    // The oriented angle at M from A.P1 to a line's end; lines leading back
    // towards A.P1 come out as nearly 0.
    const auto angle = [&](const TAbscissa& l) { return NormalizeAngle(AngleOf3Points(A.P1, m, l.P2, true) + Zero); };
    QList<std::pair<double, TAbscissa>> sorted;
    sorted.reserve(Lines.size());
    for (const TAbscissa& l : Lines) {
        const double a = angle(l);
        // Adding Zero before normalizing moves an angle just under the full circle to just above
        // 0, so one threshold drops the lines leading back to A.P1 from either side.
        if (a >= 2 * Zero)
            sorted.append({a, l});
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    Lines.clear();
    for (const auto& s : sorted)
        Lines.append(s.second);
    // True tells only that the window exists; Lines may be empty.
    return true;
}

// ---- snapping -----------------------------------------------------------------------

void TSnapMgr::AddModeOutlines(TWinID WinId)
{
    const IMapOMDPtr omd = Omd();
    const TSnapInfo pseudo{ltNone, ModeOutlineTable, TGrfIdt(), {}};
    // Removes what an earlier call may have left. The order matters, because ObjectDelete also
    // clears the current object that ObjectAdd then sets for the lines below.
    ObjectDelete(WinId, pseudo);
    ObjectAdd(WinId, pseudo);
    if (!omd)
        return;
    const TLines lines = omd->SnapOutline();
    for (const TDynCoordFArray& line : lines) {
        TDynCoordIArray thousandths;
        thousandths.reserve(line.size());
        for (const TMapCoordF& p : line) {
            // A point that millimetres cannot hold would come back elsewhere.
            const TMapCoordI i = CoordFToI(p);
            // A point that does not survive the conversion is skipped, and its neighbours are then
            // joined directly.
            if (CoordDistance(CoordIToF(i), p) < 0.001)
                thousandths.append(i);
        }
        OutlineAdd(WinId, thousandths, false);
    }
}

void TSnapMgr::RemoveModeOutlines(TWinID WinId) { ObjectDelete(WinId, TSnapInfo{ltNone, ModeOutlineTable, {}, {}}); }

bool TSnapMgr::Snap(TWinID WinId, const std::shared_ptr<IMapProjection>& Projection, const TMapCoordF& RP,
                    TSnapInfo& Info, TMapCoordF& Snapped)
{
    // Both results are cleared before the first check, so every failing return leaves them empty.
    Info = TSnapInfo();
    Snapped = TMapCoordF();
    TOutline* o = Window(WinId, "Snap");
    if (!o)
        return false;
    if (int(o->Entries.size()) >= MaxOutlines) {
        MessageWarning(QStringLiteral("V tomto měřítku nelze použít příchyt<br>Paměť příchytu přeplněna"));
        return false;
    }
    const IMapOMDPtr omd = Omd();
    // The sensitivity is given in pixels and the outlines in map units: 8 pixels of 0.5 units make
    // a tolerance of 4. Without a projection it is 0, and the outline searches find nothing.
    const double tol = SensitivityGridPixels(omd ? omd->Sensitivity() : isNormal) *
                       (Projection ? Projection->OnePixelSize() : 0.0);
    bool done = false;
    if (FCfg.OperatingModes) {
        // Gone again whatever the search gives, also when it raises.
        struct TRemove
        {
            TSnapMgr& Mgr;
            TWinID WinId;
            ~TRemove() { Mgr.RemoveModeOutlines(WinId); }
        };
        AddModeOutlines(WinId);
        const TRemove remove{*this, WinId};
        done = SnapBy(WinId, *o, Projection, RP, tol, Info, Snapped);
    } else {
        done = SnapBy(WinId, *o, Projection, RP, tol, Info, Snapped);
    }
    // A snap to the null coordinate counts as a failure, for example an object found without an
    // origin. SnapBy may already have filled the results, so they are emptied again.
    if (!done || IsNullCoord(Snapped)) {
        Info = TSnapInfo();
        Snapped = TMapCoordF();
        return false;
    }
    // Only success uses up the one-shot mode. The first pick of an intersection or interpolation
    // returns false, which keeps the mode in force for the second.
    FCfg.SnapOnce = FCfg.SnapMode;
    return true;
}

bool TSnapMgr::SnapBy(TWinID WinId, TOutline& O, const std::shared_ptr<IMapProjection>& Projection, const TMapCoordF& Mouse,
                      double Tol, TSnapInfo& Info, TMapCoordF& Snapped)
{
    TIdentCache ident(WinId);
    TFound found;
    // Returns a copy, because the entry may be one of the running modes' outlines, which Snap
    // removes right after the search.
    const auto entryInfo = [&O](const TFound& F) { return O.Entries[size_t(F.Entry)].Info; };
    const IMapOMDPtr omd = Omd();
    switch (FCfg.SnapOnce) {
    case smPoint:
        if (!NearPoint(O, ident, Mouse, Tol, found))
            return false;
        Snapped = found.P1;
        Info = entryInfo(found);
        return true;
    case smNearest: {
        if (!NearAbscissa(O, ident, Mouse, Tol, found))
            return false;
        Snapped = CoordDistance(Mouse, found.P2) < CoordDistance(Mouse, found.P1) ? found.P2 : found.P1;
        // The point the running mode has just taken is not taken again.
        const IOperatingModePtr top = omd ? omd->RunningActiveMode() : nullptr;
        if (top) {
            const TMapCoordF active = top->ActiveCoord();
            // On a segment from 0,0 to 10,0 whose start the mode already holds, a mouse at 1,0
            // yields 10,0. Otherwise the user would get the same point twice when tracing a
            // contour. The differences are only tested for zero, so the order of the two axes has
            // no effect.
            if (IsNullCoord(TMapCoordF(active.Y - found.P1.Y, active.X - found.P1.X)))
                Snapped = found.P2;
            else if (IsNullCoord(TMapCoordF(active.Y - found.P2.Y, active.X - found.P2.X)))
                Snapped = found.P1;
        }
        Info = entryInfo(found);
        return true;
    }
    case smCenter:
        if (!NearAbscissa(O, ident, Mouse, Tol, found))
            return false;
        // The tolerance applies to the segment, not to its middle, so the result may be far from
        // the mouse.
        Snapped = InterpolateCoord(found.P1, found.P2, 0.5);
        Info = entryInfo(found);
        return true;
    case smLine:
        if (!NearAbscissa(O, ident, Mouse, Tol, found))
            return false;
        // The foot of the perpendicular, or the nearer end beyond the segment. An end within the
        // tolerance then takes precedence, so that lines can be joined exactly at vertices.
        Snapped = NearestCoordOnAbscissa(Mouse, found.P1, found.P2);
        if (CoordDistance(Mouse, found.P1) < Tol)
            Snapped = found.P1;
        if (CoordDistance(Mouse, found.P2) < Tol)
            Snapped = found.P2;
        Info = entryInfo(found);
        return true;
    case smCross: {
        if (!NearAbscissa(O, ident, Mouse, Tol, found))
            return false;
        TMapCoordF x;
        // The nearest segment is crossed with all the others, and Info names the object of that
        // first segment, not of the one crossing it.
        if (!NearCross(O, ident, Mouse, TAbscissa{found.P1, found.P2}, Tol, x))
            return false;
        Snapped = x;
        Info = entryInfo(found);
        return true;
    }
    case smOrigin: {
        const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
        const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
        int index = 0;
        WinIDIndex(WinId, index);
        const IMapWindowPtr window = windows ? windows->GetWindow(TWinID(index)) : nullptr;
        if (!window)
            return false;
        const ILayerMgrPtr layers = Map->GetLayers();
        // This mode does not search the outline memory: the window itself identifies the object
        // under the mouse, and the layers' draw order is passed along for it.
        Info = window->QuickInfo(Mouse, layers ? layers->GetDrawOrder(TWinID(index)) : TLayerArray());
        Snapped = Info.Origin;
        return true;
    }
    case smIntersection: {
        // Both picks start with the same search. The first stores its segment in the intersection
        // mode and the second, recognized by that mode being active, computes the point.
        if (!NearAbscissa(O, ident, Mouse, Tol, found) || !omd)
            return false;
        const TAbscissa s{found.P1, found.P2};
        if (omd->ActiveMode() == omIntersection) {
            const auto mode = std::dynamic_pointer_cast<IOMIntersection>(omd->GetRunningMode(omIntersection));
            if (!mode)
                return false;
            // The segments are prolonged to endless lines, so the result may lie outside both, as
            // a construction requires.
            const TMapCoordF x = StraightLinesIntersection(mode->GetAbcissa(), s);
            if (IsNullCoord(x) || !Projection)
                return false;
            // Within the view's rectangle at twice its size about its centre,
            // in the view's rotation: the pixels of the raster and half of it
            // again on every side.
            const TPointF px = Projection->TransformR2WF(x);
            const double w = Projection->ClientWidth(), h = Projection->ClientHeight();
            // For a view 800 pixels wide, X may run from -400 to 1200. Nearly parallel lines meet
            // far away, and such a point is refused.
            if (!(px.X >= -w / 2 && px.X <= 1.5 * w && px.Y >= -h / 2 && px.Y <= 1.5 * h))
                return false;
            Snapped = x;
            Info = entryInfo(found);
            // Reached only with a valid point. A second pick that fails earlier leaves the mode
            // active with its first segment, and the user can choose another.
            omd->ModeDeactivate(omIntersection);
            return true;
        }
        omd->ModeActivate(omIntersection, dbaNone);
        if (const auto mode = std::dynamic_pointer_cast<IOMIntersection>(omd->GetRunningMode(omIntersection))) {
            mode->SetAbcissa(s);
            ShowStatus(QStringLiteral("Konstrukce průsečíku - zadej druhou úsečku"));
        }
        return false;
    }
    case smInterpolation: {
        if (!NearPoint(O, ident, Mouse, Tol, found) || !omd)
            return false;
        // The first pick only stores its point and reports no snap; the result comes with the
        // second.
        if (omd->ActiveMode() != omInterpolation) {
            omd->ModeActivate(omInterpolation, dbaNone);
            if (const auto mode =
                    std::dynamic_pointer_cast<IOMInterpolation>(omd->GetRunningMode(omInterpolation))) {
                mode->SetPoint(found.P1);
                ShowStatus(QStringLiteral("Interpolace - zadej druhý bod"));
            }
            return false;
        }
        const auto mode = std::dynamic_pointer_cast<IOMInterpolation>(omd->GetRunningMode(omInterpolation));
        if (!mode)
            return false;
        Info = entryInfo(found);
        // Always the middle between the two picks: 0,0 and 10,4 give 5,2. Info belongs to the
        // object of the second point.
        Snapped = InterpolateCoord(mode->GetPoint(), found.P1, 0.5);
        omd->ModeDeactivate(omInterpolation);
        return true;
    }
    }
    return false;
}
