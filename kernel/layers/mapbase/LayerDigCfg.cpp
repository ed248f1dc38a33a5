/*
 * Holds the map base's display settings in FCfg and answers, per window, what is drawn and
 * identified. LoadConfiguration fills FCfg from a storage section, but takes the list of files
 * from the map-base layer and the levels from the code lists, then matches the stored flags to
 * them by identifier. SaveConfiguration writes the same sub-sections back, and Update chains the
 * two to pick up changed lists. The queries work on FCfg alone or combine it with the levels and
 * kinds the layer reports at that moment, so they give usable answers without a layer too.
 */
#include "kernel/layers/mapbase/LayerDigCfg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/PileAttrIntf.h"
#include "kernel/base/WindowChecks.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/forms/cfg/CfgKeyTable.h"
#include "kernel/layers/LayerCfgBase.h"
#include "kernel/objects/PileTypes.h"

#include <algorithm>

namespace {

using namespace layercfg;

// Names of the sub-sections in the stored configuration. Loading and saving share them; a changed
// name would leave settings already stored under the old one unread.
const QString VerticesSub = QStringLiteral("Vertices");
const QString MonostyleSub = QStringLiteral("Monostyle");
const QString FilesSub = QStringLiteral("Files");
const QString TypesSub = QStringLiteral("Types");
const QString LevelsSub = QStringLiteral("Levels");
const QString LevelStyleSub = QStringLiteral("LevelStyle");


// Guards each index into the per-window flag arrays, so a getter answers for a foreign window
// number without reading past the array.
bool validWindow(TWinID WinID)
{
    return WinID < WinIDCount;
}

// The two window-flag lists of a sub-section, sorted by Id.
struct TCheckLists
{
    TWindowCheckArray Draw, Ident;
};

// A missing key is read as an empty text. Entries without a stored flag get their value later,
// from the default that the caller hands to FindWindowCheck.
TCheckLists readChecks(const IMapCfgStorage& Cfg, const QString& Section)
{
    TCheckLists lists;
    StrToWindowChecks(Cfg.ReadString(Section, DrawKey, QString()), true, lists.Draw);
    StrToWindowChecks(Cfg.ReadString(Section, IdentKey, QString()), true, lists.Ident);
    return lists;
}

// Works for any entry type with Id, Draw and Ident members. Just the entries passed in are
// written, so flags of an identifier no longer in the list are not carried into the new text.
template <class TEntry>
void writeChecks(IMapCfgStorage& Cfg, const QString& Section, const QList<TEntry>& Entries)
{
    TWindowCheckArray draw, ident;
    for (const TEntry& e : Entries) {
        draw << TWindowCheckRec{e.Id, e.Draw};
        ident << TWindowCheckRec{e.Id, e.Ident};
    }
    Cfg.WriteString(Section, DrawKey, WindowChecksToStr(draw));
    Cfg.WriteString(Section, IdentKey, WindowChecksToStr(ident));
}

// Filling is switched off, yet its style, size, colours and opacities are set, so that switching
// FillingUse on gives a complete style at once.
TPileAttr makeLevelStyleDefault()
{
    TPileAttr a;
    a.LineStyle = dsSolid;
    a.LineWidth = {0.2, muPoint};
    a.LineColor = 8;
    a.LineOpacity = 255;
    a.FillingUse = false;
    a.FillingStyle = hsSolid;
    a.FillingSize = {6, muPoint};
    a.FillingAngle = 0;
    a.FillingFgColor = 8;
    a.FillingFgOpacity = 64;
    a.FillingBgColor = 8;
    a.FillingBgOpacity = 0;
    a.TextZoom = 1.0f;
    a.TextColor = 8;
    a.TextOpacity = 255;
    return a;
}

// The layer is drawn in the windows from the start but identified in none, while the flags of its
// element types start on for both. Vertex marks start off, and their scale range of 0 to 500 is
// narrower than the layer's 0 to 8000. Files, levels and level styles stay empty here, as they
// depend on data read at loading.
TDigCfgRec makeDefaults()
{
    TDigCfgRec r;
    r.ScaleRange = {0, 8000};
    r.Draw = layercfg::AllWindows;
    r.Ident = {false, false, false, false};
    r.Vertices.Draw = {false, false, false, false};
    r.Vertices.ScaleRange = {0, 500};
    r.Vertices.Symbol = ptFullCircle;
    r.Vertices.Size = ps3;
    r.Vertices.Color = 15;
    r.Vertices.Opacity = 255;
    r.RenderQuality = lrqCommon;
    for (TDigCfgType& t : r.Types)
        t = {layercfg::AllWindows, layercfg::AllWindows};
    return r;
}

} // namespace

const TDigCfgRec& TLayerDigCfg::Defaults()
{
    static const TDigCfgRec d = makeDefaults();
    return d;
}

const TPileAttr& TLayerDigCfg::LevelStyleDefault()
{
    static const TPileAttr d = makeLevelStyleDefault();
    return d;
}

const THighLightedCfgRec& TLayerDigCfg::MonoStyleDefault()
{
    static const THighLightedCfgRec d{false, dsSolid, TMapSize{0.2, muPoint}, 0x80808080u, 0x40808080u};
    return d;
}

TLayerDigCfg::TLayerDigCfg() : TRecordLayerCfg(ltDig, Defaults()) {}

// Loading and saving pass through this one object, which MonoStyle() also hands out, so a holder
// of that pointer sees the values of a later load.
void TLayerDigCfg::DoOnCreate()
{
    FMonoStyle = THighLightedCfg::Create(MonoStyleDefault());
}

std::shared_ptr<ILayerDIG> TLayerDigCfg::DigLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetDig() : nullptr;
}

// ---- per window ------------------------------------------------------------------

bool TLayerDigCfg::GetDraw(TWinID WinID)
{
    return validWindow(WinID) && FCfg.Draw[size_t(WinID)];
}

void TLayerDigCfg::SetDraw(TWinID WinID, bool Value)
{
    if (validWindow(WinID))
        FCfg.Draw[size_t(WinID)] = Value;
}

bool TLayerDigCfg::GetIdent(TWinID WinID)
{
    return validWindow(WinID) && FCfg.Ident[size_t(WinID)];
}

void TLayerDigCfg::SetIdent(TWinID WinID, bool Value)
{
    if (validWindow(WinID))
        FCfg.Ident[size_t(WinID)] = Value;
}

// The test against ptText comes first because Type is used directly as the index into Types.
bool TLayerDigCfg::GetTypeDraw(TPileType Type, TWinID WinID)
{
    return Type <= ptText && validWindow(WinID) && FCfg.Types[Type].Draw[size_t(WinID)];
}

bool TLayerDigCfg::GetTypeIdent(TPileType Type, TWinID WinID)
{
    return Type <= ptText && validWindow(WinID) && FCfg.Types[Type].Ident[size_t(WinID)];
}

// For example, in window 5 a level found in the code list gives false, while a level missing from
// it gives true. In windows 0 to 3 the level tree decides.
bool TLayerDigCfg::LevelFlag(int32_t Level, TWinID WinID, bool Ident) const
{
    // The map base's windows are the numbers 0 to 3 alone, for its levels as
    // for every other flag of it; a level it does not hold is still shown.
    if (!validWindow(WinID))
        return LevelIndex(Level) < 0;
    return FCfg.Levels.Flag(Level, WinID, Ident);
}

bool TLayerDigCfg::GetLevelDraw(int32_t Level, TWinID WinID)
{
    return LevelFlag(Level, WinID, false);
}

bool TLayerDigCfg::GetLevelIdent(int32_t Level, TWinID WinID)
{
    return LevelFlag(Level, WinID, true);
}

// Levels precede groups in the tree, so an index from LevelCount() on belongs to a group and has
// no style. The last test covers a style list shorter than the levels. In these cases the result
// is a plain TPileAttr, not LevelStyleDefault().
TPileAttr TLayerDigCfg::GetLevelStyle(uint16_t Level)
{
    const int i = LevelIndex(Level);
    if (i < 0 || i >= FCfg.Levels.LevelCount() || i >= FCfg.LevelStyle.size())
        return TPileAttr{};
    return FCfg.LevelStyle[i];
}

// The position is that in the layer's current list, while GetFileDraw and GetFileIdent use it in
// FCfg.Files, which was copied from that list at the last load. The two agree only while the list
// is unchanged since then, so a change of the attached files must be followed by Update. The
// result -1 is accepted by both getters and gives false.
int TLayerDigCfg::GetFileIndex(const QString& TableName)
{
    const ILayerDIGPtr layer = DigLayer();
    if (!layer)
        return -1;
    const int n = layer->InfoCount();
    for (int i = 0; i < n; ++i)
        if (SameText(layer->GetInfo(i).TableName, TableName))
            return i;
    return -1;
}

bool TLayerDigCfg::GetFileDraw(int Index, TWinID WinID)
{
    return Index >= 0 && Index < FCfg.Files.size() && validWindow(WinID) && FCfg.Files[Index].Draw[size_t(WinID)];
}

bool TLayerDigCfg::GetFileIdent(int Index, TWinID WinID)
{
    return Index >= 0 && Index < FCfg.Files.size() && validWindow(WinID) && FCfg.Files[Index].Ident[size_t(WinID)];
}

// ---- names and sequences -----------------------------------------------------------

QString TLayerDigCfg::LevelName(uint16_t Level, const QString& Default, const QString& Separator, bool LongName,
                                bool WithNumber)
{
    return FCfg.Levels.Name(Level, Default, Separator, WithNumber, LongName);
}

int TLayerDigCfg::GroupNumber(const QString& GroupName)
{
    return FCfg.Levels.GroupNumber(GroupName);
}

QList<uint16_t> TLayerDigCfg::LayerLevels()
{
    const ILayerDIGPtr layer = DigLayer();
    return layer ? layer->Levels() : QList<uint16_t>();
}

// Starts from the levels the layer's files hold, not from those of the code list, so a level
// without a code list entry can still take part. The callback leaves the choice per window to
// GetLevelDraw.
QList<uint16_t> TLayerDigCfg::GetLevelDrawSequence(TWinID WinID)
{
    return FCfg.Levels.Sequence(LayerLevels(), [this, WinID](uint16_t L) { return GetLevelDraw(L, WinID); }, false);
}

QList<uint16_t> TLayerDigCfg::GetLevelIdentSequence(TWinID WinID)
{
    return FCfg.Levels.Sequence(LayerLevels(), [this, WinID](uint16_t L) { return GetLevelIdent(L, WinID); }, true);
}

// The layer reports element kinds, whereas the flags are kept per type, hence a callback that
// takes a type. Without a layer the input is an empty list.
QList<uint8_t> TLayerDigCfg::GetKindDrawSequence(TWinID WinID)
{
    const ILayerDIGPtr layer = DigLayer();
    return PileKindSequence(layer ? layer->Kinds() : QList<uint8_t>(),
                            [this, WinID](TPileType T) { return GetTypeDraw(T, WinID); }, false);
}

QList<uint8_t> TLayerDigCfg::GetKindIdentSequence(TWinID WinID)
{
    const ILayerDIGPtr layer = DigLayer();
    return PileKindSequence(layer ? layer->Kinds() : QList<uint8_t>(),
                            [this, WinID](TPileType T) { return GetTypeIdent(T, WinID); }, true);
}

// ---- loading and saving ------------------------------------------------------------

void TLayerDigCfg::LoadLevels()
{
    FCfg.Levels.Clear();
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!asc)
        return;
    TIdaError error;
    const ICodeFilePtr codes = TCodeFile::Open(ftDigCodeFile, asc->GetDbProxy(ltDig), CodeTableName, false, error);
    if (!codes)
        return;
    FCfg.Levels.Read(*codes, LevelsCodeName, GroupsCodeName);
    codes->Close();
}

// A null storage leaves the present settings untouched. Otherwise a value missing from the storage
// falls back to Defaults(), not to the value held before.
void TLayerDigCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const IMapCfgStorage& c = *Cfg;
    const TDigCfgRec& d = Defaults();
    FCfg.ScaleRange = c.ReadMapScaleRange(Section, QStringLiteral("ScaleRange"), d.ScaleRange);
    FCfg.Draw = CfgKeyTable::Read(c, Section, DrawKey, d.Draw);
    FCfg.Ident = CfgKeyTable::Read(c, Section, IdentKey, d.Ident);
    const QString vertices = sub(Section, VerticesSub);
    FCfg.Vertices.Draw = CfgKeyTable::Read(c, vertices, DrawKey, d.Vertices.Draw);
    FCfg.Vertices.ScaleRange = c.ReadMapScaleRange(vertices, QStringLiteral("ScaleRange"), d.Vertices.ScaleRange);
    const uint8_t symbol = c.ReadByte(vertices, QStringLiteral("Symbol"), d.Vertices.Symbol);
    // The stored byte is checked before the cast, so an unknown number gives the default symbol
    // and not an invalid enum value. The size below is treated likewise.
    FCfg.Vertices.Symbol = symbol <= ptFullCircle ? TPointType(symbol) : d.Vertices.Symbol;
    const uint8_t size = c.ReadByte(vertices, QStringLiteral("Size"), d.Vertices.Size);
    FCfg.Vertices.Size = size <= ps19 ? TPointSize(size) : d.Vertices.Size;
    FCfg.Vertices.Color = TPaletteColor(c.ReadInteger(vertices, QStringLiteral("Color"), d.Vertices.Color));
    FCfg.Vertices.Opacity = c.ReadByte(vertices, QStringLiteral("Opacity"), d.Vertices.Opacity);
    if (FMonoStyle)
        FMonoStyle->LoadConfiguration(Cfg, sub(Section, MonostyleSub));
    FCfg.RenderQuality = layercfg::ReadRenderQuality(c, Section, d.RenderQuality);

    // The entries follow the order of the layer's list, which GetFileIndex relies on. A file with
    // no stored flags, such as one newly attached, is drawn and identified. Without a layer the
    // list stays empty.
    const TCheckLists files = readChecks(c, sub(Section, FilesSub));
    FCfg.Files.clear();
    if (const ILayerDIGPtr layer = DigLayer()) {
        const int n = layer->InfoCount();
        for (int i = 0; i < n; ++i) {
            const TDigInfo info = layer->GetInfo(i);
            FCfg.Files << TDigCfgFile{info.Id, info.TableName, FindWindowCheck(files.Draw, info.Id, true),
                                      FindWindowCheck(files.Ident, info.Id, true)};
        }
    }

    const TCheckLists types = readChecks(c, sub(Section, TypesSub));
    for (int t = 0; t < int(FCfg.Types.size()); ++t)
        FCfg.Types[size_t(t)] = {FindWindowCheck(types.Draw, t, true), FindWindowCheck(types.Ident, t, true)};

    // The tree must be filled before its flags and styles are read, because both are matched to
    // the levels it holds. LoadLevels clears the tree, so calling it later would lose them.
    LoadLevels();
    FCfg.Levels.ReadChecks(c, sub(Section, LevelsSub));

    const QString styles = sub(Section, LevelStyleSub);
    FCfg.LevelStyle = FCfg.Levels.ReadStyles(Cfg, styles, LevelStyleDefault());
}

void TLayerDigCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    IMapCfgStorage& c = *Cfg;
    c.WriteMapScaleRange(Section, QStringLiteral("ScaleRange"), FCfg.ScaleRange);
    CfgKeyTable::Write(c, Section, DrawKey, FCfg.Draw);
    CfgKeyTable::Write(c, Section, IdentKey, FCfg.Ident);
    const QString vertices = sub(Section, VerticesSub);
    CfgKeyTable::Write(c, vertices, DrawKey, FCfg.Vertices.Draw);
    c.WriteMapScaleRange(vertices, QStringLiteral("ScaleRange"), FCfg.Vertices.ScaleRange);
    c.WriteByte(vertices, QStringLiteral("Symbol"), uint8_t(FCfg.Vertices.Symbol));
    c.WriteByte(vertices, QStringLiteral("Size"), uint8_t(FCfg.Vertices.Size));
    c.WriteColor(vertices, QStringLiteral("Color"), FCfg.Vertices.Color);
    c.WriteByte(vertices, QStringLiteral("Opacity"), FCfg.Vertices.Opacity);
    if (FMonoStyle)
        FMonoStyle->SaveConfiguration(Cfg, sub(Section, MonostyleSub));
    c.WriteByte(Section, QStringLiteral("RenderQuality"), uint8_t(FCfg.RenderQuality));
    writeChecks(c, sub(Section, FilesSub), FCfg.Files);
    // The types have no identifier of their own, so their index 0 to 2 serves as one, as in
    // LoadConfiguration. TDigCfgLevel is borrowed because writeChecks needs an Id; the empty name
    // and the zero are not written.
    QList<TDigCfgLevel> types;
    for (int t = 0; t < int(FCfg.Types.size()); ++t)
        types << TDigCfgLevel{t, QString(), 0, FCfg.Types[size_t(t)].Draw, FCfg.Types[size_t(t)].Ident};
    writeChecks(c, sub(Section, TypesSub), types);
    FCfg.Levels.WriteChecks(c, sub(Section, LevelsSub));
    FCfg.Levels.WriteStyles(Cfg, sub(Section, LevelStyleSub), FCfg.LevelStyle);
}

// Saves into a temporary storage and loads it back, which rereads the attached files and the code
// lists while keeping the flags by identifier. Say files 4 and 7 are attached and 7 is hidden;
// then 4 is detached and 9 attached. After the reload 7 is still hidden although its position has
// moved from 1 to 0, and 9 gets the default and is shown.
void TLayerDigCfg::Update()
{
    const IMapCfgStoragePtr store = TMapCfgStorage::Create();
    const QString section = QStringLiteral("root");
    SaveConfiguration(store, section);
    LoadConfiguration(store, section);
}
