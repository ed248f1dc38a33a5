/*
 * Keeps the DSPS layer's settings in one record, answers questions about them per map window and
 * moves them to and from a configuration storage. Loading first reads the plain values, then fits
 * the saved action flags to the layer's present actions, rebuilds the level tree from the code
 * table and finally reads the checks and styles that belong to that tree. The sequences combine
 * the record with the lists of the live layer, which is looked up again on each call. Saving
 * writes the record under the same keys, and Update sends it through both directions to adapt it
 * to changed actions and levels.
 */
#include "kernel/layers/dsps/LayerDspCfg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/PileAttrIntf.h"
#include "kernel/base/WindowChecks.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/CfgKeyTable.h"
#include "kernel/layers/LayerCfgBase.h"
#include "kernel/layers/dsps/DspsDatFile.h"
#include "kernel/layers/dsps/LayerDspActions.h"
#include "kernel/layers/mapbase/LayerDigCfg.h"
#include "kernel/objects/PileTypes.h"

#include <QtEndian>
#include <algorithm>

namespace {

using namespace layercfg;

const TWindowCheck NoWindows = {false, false, false, false};


// Sets the plain values only. The action lists, the level tree and the level styles stay empty,
// since they depend on the layer and the code table and are filled by LoadConfiguration.
TDspCfgRec makeDefaults()
{
    TDspCfgRec r;
    r.ScaleRange = {0, 8000};
    r.Draw = AllWindows;
    r.Ident = NoWindows;
    r.RenderQuality = lrqCommon;
    r.AutoEC = false;
    r.Vertices.Draw = NoWindows;
    r.Vertices.ScaleRange = {0, 500};
    r.Vertices.Symbol = ptFullCircle;
    r.Vertices.Size = ps3;
    r.Vertices.Color = 15;
    r.Vertices.Opacity = 255;
    for (TDspCfgType& t : r.Types)
        t = {AllWindows, AllWindows};
    return r;
}

// The stored action numbers and flags, read field by field; a value shorter
// than Count says counts as absent.
QList<int32_t> readNumbers(const IMapCfgStorage& Cfg, const QString& Section, int32_t Count)
{
    QList<int32_t> numbers;
    const QString key = QStringLiteral("ActionsId");
    // The product is formed in 64 bits, so a large stored count cannot overflow before the
    // comparison. With Count 3 the value must hold at least 12 bytes; 10 bytes give an empty list.
    if (Count <= 0 || Cfg.GetDataSize(Section, key) < int64_t(Count) * 4)
        return numbers;
    QByteArray bytes(qsizetype(Count) * 4, '\0');
    Cfg.ReadData(Section, key, bytes.data(), int(bytes.size()));
    numbers.reserve(Count);
    for (int32_t i = 0; i < Count; ++i)
        numbers << qFromLittleEndian<int32_t>(bytes.constData() + qsizetype(i) * 4);
    return numbers;
}

// One byte per action, any nonzero byte meaning true. As in readNumbers, the result holds either
// exactly Count entries or none, which is what LoadActions relies on when it compares the two
// sizes.
QList<bool> readFlags(const IMapCfgStorage& Cfg, const QString& Section, int32_t Count)
{
    QList<bool> flags;
    const QString key = QStringLiteral("ActionsDraw");
    if (Count <= 0 || Cfg.GetDataSize(Section, key) < Count)
        return flags;
    QByteArray bytes(Count, '\0');
    Cfg.ReadData(Section, key, bytes.data(), int(bytes.size()));
    for (char b : bytes)
        flags << (b != 0);
    return flags;
}

} // namespace

const TDspCfgRec& TLayerDspCfg::Defaults()
{
    // Built at the first call and kept until the program ends, so callers may hold the reference.
    static const TDspCfgRec d = makeDefaults();
    return d;
}

// The level style and the uniform style start as the map base's do.
const TPileAttr& TLayerDspCfg::LevelStyleDefault()
{
    return TLayerDigCfg::LevelStyleDefault();
}

const THighLightedCfgRec& TLayerDspCfg::MonoStyleDefault()
{
    return TLayerDigCfg::MonoStyleDefault();
}

// The record starts as a copy of the defaults, so queries have an answer before the first load;
// until then the action and level lists are empty.
TLayerDspCfg::TLayerDspCfg() : TSwitchedLayerCfg(ltDsp), FCfg(Defaults()) {}

void TLayerDspCfg::DoOnCreate()
{
    TLayerConfig::DoOnCreate();
    // The uniform style exists only from here on, which is why loading, saving and registration
    // test FMonoStyle first.
    FMonoStyle = THighLightedCfg::Create(MonoStyleDefault());
}

// The layer is asked for at each use and not stored, so the configuration neither prolongs its
// life nor holds an outdated one. Callers must expect null.
std::shared_ptr<ILayerDsps> TLayerDspCfg::DspLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetDsp() : nullptr;
}

// ---- per window ----------------------------------------------------------------------

void TLayerDspCfg::GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg)
{
    TLayerConfig::GetDrawCfg(SharingName, Table, Cfg);
}

bool TLayerDspCfg::GetTypeDraw(TPileType ElmType, TWinID WinId)
{
    // The comparison with ptText comes first because ElmType indexes Types directly; a kind beyond
    // it answers false.
    return ElmType <= ptText && WindowChecked(FCfg.Types[ElmType].Draw, int(WinId));
}

bool TLayerDspCfg::GetTypeIdent(TPileType ElmType, TWinID WinId)
{
    return ElmType <= ptText && WindowChecked(FCfg.Types[ElmType].Ident, int(WinId));
}

bool TLayerDspCfg::GetLevelDraw(int32_t Level, TWinID WinId)
{
    // The last argument chooses the switch: false for drawing, true for identification.
    return FCfg.Levels.Flag(Level, WinId, false);
}

bool TLayerDspCfg::GetLevelIdent(int32_t Level, TWinID WinId)
{
    return FCfg.Levels.Flag(Level, WinId, true);
}

TPileAttr TLayerDspCfg::GetLevelStyle(uint16_t Level)
{
    const int i = FCfg.Levels.Index(Level);
    // Groups follow the levels in the tree and have no style, hence the test against LevelCount.
    // The test against the size of LevelStyle covers a style list shorter than the tree.
    if (i < 0 || i >= FCfg.Levels.LevelCount() || i >= FCfg.LevelStyle.size())
        return LevelStyleDefault();
    return FCfg.LevelStyle[i];
}

// ---- actions -------------------------------------------------------------------------------

int TLayerDspCfg::ActionIndex(int32_t ActionId) const
{
    // The binary search needs ActionsId in ascending order, and the position found is also valid
    // in ActionsDraw. With the numbers 3, 7, 9 the action 7 gives 1, while 8 stops at 9 and gives
    // -1.
    const auto it = std::lower_bound(FCfg.ActionsId.cbegin(), FCfg.ActionsId.cend(), ActionId);
    return it != FCfg.ActionsId.cend() && *it == ActionId ? int(it - FCfg.ActionsId.cbegin()) : -1;
}

// An action missing from the record counts as not drawn. One that joins the layer after the last
// load therefore answers false until the next load, which adds it with the flag true.
bool TLayerDspCfg::GetActionDraw(int32_t ActionId)
{
    const int i = ActionIndex(ActionId);
    return i >= 0 && i < FCfg.ActionsDraw.size() && FCfg.ActionsDraw[i];
}

void TLayerDspCfg::SetActionDraw(int32_t ActionId, bool Value)
{
    const int i = ActionIndex(ActionId);
    // An unknown number is ignored and adds no entry, so the two lists keep the same length. The
    // change stays in the record until SaveConfiguration writes it.
    if (i >= 0 && i < FCfg.ActionsDraw.size())
        FCfg.ActionsDraw[i] = Value;
}

int32_t TLayerDspCfg::ActionDrawCount()
{
    return int32_t(std::count(FCfg.ActionsDraw.cbegin(), FCfg.ActionsDraw.cend(), true));
}

// ---- names and sequences ---------------------------------------------------------------------

QString TLayerDspCfg::LevelName(uint16_t Level, const QString& Default, const QString& Separator, bool WithNumber,
                                bool LongName)
{
    return FCfg.Levels.Name(Level, Default, Separator, WithNumber, LongName);
}

int32_t TLayerDspCfg::GroupNumber(const QString& GroupName)
{
    return FCfg.Levels.GroupNumber(GroupName);
}

QList<uint16_t> TLayerDspCfg::GetLevelDrawSequence(TWinID WinId)
{
    // The levels come from the live layer and not from the tree; without a layer the tree gets an
    // empty list. The predicate goes through GetLevelDraw, so the sequence follows the same
    // switches as the single query.
    const std::shared_ptr<ILayerDsps> layer = DspLayer();
    return FCfg.Levels.Sequence(layer ? layer->Levels() : QList<uint16_t>(),
                                [this, WinId](uint16_t L) { return GetLevelDraw(L, WinId); }, false);
}

QList<uint16_t> TLayerDspCfg::GetLevelIdentSequence(TWinID WinId)
{
    const std::shared_ptr<ILayerDsps> layer = DspLayer();
    return FCfg.Levels.Sequence(layer ? layer->Levels() : QList<uint16_t>(),
                                [this, WinId](uint16_t L) { return GetLevelIdent(L, WinId); }, true);
}

QList<uint8_t> TLayerDspCfg::GetKindDrawSequence(TWinID WinId)
{
    const std::shared_ptr<ILayerDsps> layer = DspLayer();
    return PileKindSequence(layer ? layer->Kinds() : QList<uint8_t>(),
                            [this, WinId](TPileType T) { return GetTypeDraw(T, WinId); }, false);
}

QList<uint8_t> TLayerDspCfg::GetKindIdentSequence(TWinID WinId)
{
    const std::shared_ptr<ILayerDsps> layer = DspLayer();
    return PileKindSequence(layer ? layer->Kinds() : QList<uint8_t>(),
                            [this, WinId](TPileType T) { return GetTypeIdent(T, WinId); }, true);
}

// ---- loading and saving ---------------------------------------------------------------------

void TLayerDspCfg::LoadActions(const IMapCfgStorage& Cfg, const QString& Section)
{
    const int32_t count = Cfg.ReadInteger(Section, QStringLiteral("ActionsCount"), 0);
    QList<int32_t> savedId = readNumbers(Cfg, Section, count);
    QList<bool> savedDraw = readFlags(Cfg, Section, count);
    // Each reader returns count entries or none, so unequal sizes mean that one value is missing
    // or too short. Numbers and flags can't be paired then; both are dropped and every action of
    // the layer starts as drawn.
    if (savedId.size() != savedDraw.size()) {
        savedId.clear();
        savedDraw.clear();
    }
    const std::shared_ptr<ILayerDsps> layer = DspLayer();
    // The layer's present list decides which actions are kept; the saved numbers serve only to
    // find the old flags. Without a layer both lists end up empty.
    FCfg.ActionsId = layer ? layer->Actions() : QList<int32_t>();
    FCfg.ActionsDraw.clear();
    FCfg.ActionsDraw.reserve(FCfg.ActionsId.size());
    for (int32_t id : FCfg.ActionsId) {
        // The saved numbers are ascending because they were written in the order of ActionsId.
        // Saved actions 3 and 7 with flags false and true, met by a layer holding 3, 5 and 7, give
        // false, true, true: 5 is new and starts as drawn.
        const auto it = std::lower_bound(savedId.cbegin(), savedId.cend(), id);
        const bool found = it != savedId.cend() && *it == id;
        FCfg.ActionsDraw << (found ? savedDraw[it - savedId.cbegin()] : true);
    }
}

void TLayerDspCfg::LoadLevels()
{
    // Cleared before the table is opened, so a failed opening leaves an empty tree and not the
    // levels of an earlier load. Loading still goes on after the message.
    FCfg.Levels.Clear();
    const QString database = DspsDatabase();
    TIdaError error;
    const ICodeFilePtr codes = TCodeFile::Open(ftDspCodeFile, database, dspstables::CodeTable, true, error);
    if (!codes) {
        MessageOpenTableError(database, dspstables::CodeTable, error);
        return;
    }
    FCfg.Levels.Read(*codes, LevelsCodeName, GroupsCodeName);
    codes->Close();
}

void TLayerDspCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    // Without a storage the present settings stay as they are.
    if (!Cfg)
        return;
    const IMapCfgStorage& c = *Cfg;
    const TDspCfgRec& d = Defaults();
    FCfg.ScaleRange = c.ReadMapScaleRange(Section, ScaleRangeKey, d.ScaleRange);
    FCfg.Draw = CfgKeyTable::Read(c, Section, DrawKey, d.Draw);
    FCfg.Ident = CfgKeyTable::Read(c, Section, IdentKey, d.Ident);
    FCfg.RenderQuality = layercfg::ReadRenderQuality(c, Section, d.RenderQuality);
    FCfg.AutoEC = c.ReadBoolean(Section, QStringLiteral("AutoEC"), d.AutoEC);

    const QString vertices = sub(Section, QStringLiteral("Vertices"));
    FCfg.Vertices.Draw = CfgKeyTable::Read(c, vertices, DrawKey, d.Vertices.Draw);
    FCfg.Vertices.ScaleRange = c.ReadMapScaleRange(vertices, ScaleRangeKey, d.Vertices.ScaleRange);
    const uint8_t symbol = c.ReadByte(vertices, QStringLiteral("Symbol"), d.Vertices.Symbol);
    // The stored byte is checked before it becomes an enumeration value; a symbol beyond
    // ptFullCircle falls back to the default. The size below is treated the same way, with ps19 as
    // its limit.
    FCfg.Vertices.Symbol = symbol <= ptFullCircle ? TPointType(symbol) : d.Vertices.Symbol;
    const uint8_t size = c.ReadByte(vertices, QStringLiteral("Size"), d.Vertices.Size);
    FCfg.Vertices.Size = size <= ps19 ? TPointSize(size) : d.Vertices.Size;
    FCfg.Vertices.Color = TPaletteColor(c.ReadColor(vertices, QStringLiteral("Color"), d.Vertices.Color));
    FCfg.Vertices.Opacity = c.ReadByte(vertices, QStringLiteral("Opacity"), d.Vertices.Opacity);

    if (FMonoStyle)
        FMonoStyle->LoadConfiguration(Cfg, sub(Section, QStringLiteral("Monostyle")));

    LoadActions(c, Section);

    TWindowCheckArray typeDraw, typeIdent;
    const QString types = sub(Section, QStringLiteral("Types"));
    StrToWindowChecks(c.ReadString(types, DrawKey, QString()), true, typeDraw);
    StrToWindowChecks(c.ReadString(types, IdentKey, QString()), true, typeIdent);
    // Entries are looked up by the kind's index, the number SaveConfiguration stores with each of
    // them; the fallback is true, as in the defaults.
    for (int t = 0; t < int(FCfg.Types.size()); ++t)
        FCfg.Types[size_t(t)] = {FindWindowCheck(typeDraw, t, true), FindWindowCheck(typeIdent, t, true)};

    // The tree must be rebuilt before its checks and styles are read, because both are assigned to
    // the levels it holds and LevelStyle runs parallel to them.
    LoadLevels();
    FCfg.Levels.ReadChecks(c, sub(Section, QStringLiteral("Levels")));

    const QString styles = sub(Section, QStringLiteral("LevelStyle"));
    FCfg.LevelStyle = FCfg.Levels.ReadStyles(Cfg, styles, LevelStyleDefault());
}

void TLayerDspCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    IMapCfgStorage& c = *Cfg;
    c.WriteMapScaleRange(Section, ScaleRangeKey, FCfg.ScaleRange);
    CfgKeyTable::Write(c, Section, DrawKey, FCfg.Draw);
    CfgKeyTable::Write(c, Section, IdentKey, FCfg.Ident);
    c.WriteByte(Section, QStringLiteral("RenderQuality"), uint8_t(FCfg.RenderQuality));
    c.WriteBoolean(Section, QStringLiteral("AutoEC"), FCfg.AutoEC);

    const QString vertices = sub(Section, QStringLiteral("Vertices"));
    CfgKeyTable::Write(c, vertices, DrawKey, FCfg.Vertices.Draw);
    c.WriteMapScaleRange(vertices, ScaleRangeKey, FCfg.Vertices.ScaleRange);
    c.WriteByte(vertices, QStringLiteral("Symbol"), uint8_t(FCfg.Vertices.Symbol));
    c.WriteByte(vertices, QStringLiteral("Size"), uint8_t(FCfg.Vertices.Size));
    c.WriteColor(vertices, QStringLiteral("Color"), FCfg.Vertices.Color);
    c.WriteByte(vertices, QStringLiteral("Opacity"), FCfg.Vertices.Opacity);

    if (FMonoStyle)
        FMonoStyle->SaveConfiguration(Cfg, sub(Section, QStringLiteral("Monostyle")));

    // Field by field, little-endian, whatever the machine.
    const qsizetype n = FCfg.ActionsId.size();
    QByteArray ids(n * 4, '\0');
    QByteArray draws(n, '\0');
    for (qsizetype i = 0; i < n; ++i) {
        qToLittleEndian<int32_t>(FCfg.ActionsId[i], ids.data() + i * 4);
        // A flag missing from the list is written as 0, so both values always have the length that
        // ActionsCount promises. Three actions give 12 bytes of numbers and 3 bytes of flags, just
        // what the readers demand.
        draws[i] = i < FCfg.ActionsDraw.size() && FCfg.ActionsDraw[i] ? 1 : 0;
    }
    c.WriteInteger(Section, QStringLiteral("ActionsCount"), int32_t(n));
    c.WriteData(Section, QStringLiteral("ActionsId"), ids.constData(), int(ids.size()));
    c.WriteData(Section, QStringLiteral("ActionsDraw"), draws.constData(), int(draws.size()));

    TWindowCheckArray typeDraw, typeIdent;
    for (int t = 0; t < int(FCfg.Types.size()); ++t) {
        typeDraw << TWindowCheckRec{t, FCfg.Types[size_t(t)].Draw};
        typeIdent << TWindowCheckRec{t, FCfg.Types[size_t(t)].Ident};
    }
    const QString types = sub(Section, QStringLiteral("Types"));
    c.WriteString(types, DrawKey, WindowChecksToStr(typeDraw));
    c.WriteString(types, IdentKey, WindowChecksToStr(typeIdent));

    FCfg.Levels.WriteChecks(c, sub(Section, QStringLiteral("Levels")));

    FCfg.Levels.WriteStyles(Cfg, sub(Section, QStringLiteral("LevelStyle")), FCfg.LevelStyle);
}

// Passes the record through a temporary storage: loading it back fetches the actions and levels
// anew, while the current settings, including changes not yet saved elsewhere, return from the
// storage. An action that has left the layer loses its flag. The section name matters only within
// this method.
void TLayerDspCfg::Update()
{
    const IMapCfgStoragePtr store = TMapCfgStorage::Create();
    const QString section = QStringLiteral("root");
    SaveConfiguration(store, section);
    LoadConfiguration(store, section);
}
