// The display configuration of a graphic file: its stored form, the level,
// group and kind switches and orders bound to a level definition, the kinds
// the active level allows, and its pages in the configuration tree.
#include "kernel/grffiles/GrfFileCfg.h"

#include "GrfFixture.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "support/CfgRegRecorder.h"
#include "support/EmptyRegistry.h"
#include "support/LogCapture.h"
#include "support/StandInGrfCache.h"

#include <gtest/gtest.h>

#include <QHash>

namespace grffilecfgtest {

namespace {

// Decodes the literal as UTF-8, so the Czech captions and names written in plain literals compare
// equal to the strings the configuration and its pages give.
QString u(const char* s) { return QString::fromUtf8(s); }

// The section every test loads from, saves to and registers pages under. Subsections are appended
// with a backslash, so the key "Draw" of "Levels" lies in this text followed by \Levels.
const QString S = QStringLiteral("Layers\\GRF\\File-Mapa");

// Definitions by table and kind, as the graphic-file cache hands them out;
// a missing one is made empty only when the caller may create it. Every
// request is recorded.
class TDefCache : public TStandInGrfCache
{
public:
    // Keyed by table name and definition kind only. The database part of a full name plays no
    // role, so a definition stored under "Mapa" answers for that table in any database.
    QHash<QPair<QString, int>, std::shared_ptr<INVObject>> Defs;
    // One entry for each request in the order of the calls, written as table, kind, and "new" or
    // "old" for whether the caller allowed creation, as in "Mapa/128/new".
    QStringList Asked;

    std::shared_ptr<INVObject> CreateDefinition(TLayerType, const TIdaFullName& FullName, uint8_t Kind, int32_t,
                                                int32_t, bool CanCreate) override
    {
        // Recorded before the lookup, so a request answered from Defs is listed as well as one
        // that ends in null.
        Asked.append(QStringLiteral("%1/%2/%3").arg(FullName.TableName).arg(Kind).arg(CanCreate ? "new" : "old"));
        const auto key = qMakePair(FullName.TableName, int(Kind));
        // A definition put there by a test wins over creation. The shared object itself is handed
        // out, so levels added to it after the insert are seen by the next reader.
        if (Defs.contains(key))
            return Defs.value(key);
        if (!CanCreate)
            return nullptr;
        // The object made here is not put into Defs: each creating request gets a fresh empty
        // definition, and a later request with CanCreate false for the same table still gets null.
        if (Kind == TObjLevels::Kind)
            return NewMapObject<TObjLevels>();
        if (Kind == TObjPalette::Kind)
            return NewMapObject<TObjPalette>();
        // Kinds other than levels and palette are not made even on request, so a test that needs
        // style or label themes has to insert them itself.
        return nullptr;
    }
};

// The application's description of its levels.
class TLevelApp : public IGrfAppInterface
{
public:
    // The position in this list is the index that GetLevelIndex returns and GetLevelRec takes; it
    // is unrelated to the level number. Level 12 as the sole entry has index 0.
    QList<TGrfAppLevelRec> Levels;
    // Read when pages are registered, so a test sets it before RegisterConfiguration. For the
    // ltGrf layer it decides on the stationing page and on the stationing distance row of the
    // object drawing page.
    bool Stationing = false;
    int GetCodeBookCount() override { return 0; }
    bool GetCodeBook(int, TGrfAppCodeBookRec&) override { return false; }
    int GetCodeBookIndex(const QString&) override { return -1; }
    QString CodeBookDataText(const QString&, const IStreamPtr&) override { return QString(); }
    int GetLevelCount() override { return int(Levels.size()); }
    // Turns a level number into a list index by a linear search, giving the first match or -1.
    // With the default empty list every level is unknown.
    int GetLevelIndex(uint16_t Level) override
    {
        for (int i = 0; i < Levels.size(); ++i)
            if (Levels[i].Number == Level)
                return i;
        return -1;
    }
    bool GetLevelRec(int Index, TGrfAppLevelRec& Rec) override
    {
        // Rejects the -1 of a failed GetLevelIndex as well as an index past the end; Rec is then
        // left as the caller had it.
        if (Index < 0 || Index >= Levels.size())
            return false;
        Rec = Levels[Index];
        return true;
    }
    bool UseStationing() override { return Stationing; }
};

// Gives access to the application description. App exists from construction, so GetApp is not null
// unless a test clears the field.
class TAppGrf : public ILayerGRF
{
public:
    std::shared_ptr<TLevelApp> App = std::make_shared<TLevelApp>();
    IGrfAppInterfacePtr GetApp() override { return App; }
};

// Offers just the graphic layer; asking for a layer by type gives null.
class TAppLayers : public ILayerMgr
{
public:
    std::shared_ptr<TAppGrf> Grf = std::make_shared<TAppGrf>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return nullptr; }
    ILayerGRFPtr GetGrf() override { return Grf; }
};

// A running mode that carries nothing but its type, omEditGroup. It is built through
// TOperatingMode::Create and placed in the Mode field of TModeOmd.
class TEditGroupMode : public TOperatingMode
{
public:
    TEditGroupMode() : TOperatingMode(omEditGroup, dbaNone) {}
};

class TModeOmd : public IMapOMD
{
public:
    void RefreshCfg() override {}
    IOperatingModePtr GetRunningMode(TOperatingModeType ModeType) override
    {
        // A mode answers only to its own type: with Mode empty, or with a mode of another type
        // running, the caller gets null and takes it that the asked mode is not active.
        return Mode && Mode->GetModeType() == ModeType ? Mode : nullptr;
    }
    IOperatingModePtr Mode;
};

// Ties the definition cache, the application's levels and the running mode together. The fields
// keep the concrete types, so a test can change through them what the configuration later reads
// through the interfaces.
class TCfgRegistry : public TEmptyRegistry
{
public:
    std::shared_ptr<TDefCache> Cache = std::make_shared<TDefCache>();
    std::shared_ptr<TAppLayers> Layers = std::make_shared<TAppLayers>();
    std::shared_ptr<TModeOmd> Omd = std::make_shared<TModeOmd>();
    IGRFCachePtr GetGRFCache() const override { return Cache; }
    ILayerMgrPtr GetLayers() const override { return Layers; }
    IMapOMDPtr GetOMD() const override { return Omd; }
};

// Each test gets a registry of its own with no definitions, no application levels and no running
// mode, and fills in what it needs before the call that reads it.
class GrfFileCfg : public testing::Test
{
protected:
    void SetUp() override
    {
        // Registry and Map share one object: the tests prepare it through the first, the code
        // under test reaches it through the global second.
        Registry = std::make_shared<TCfgRegistry>();
        Map = Registry;
    }
    // Map outlives the fixture, so it is emptied here; otherwise the next test could start with
    // the definitions and levels of this one. It also drops a registry that a test put in by
    // itself.
    void TearDown() override { Map.reset(); }

    // Makes a configuration for table "Mapa" with styles in table "Styles", both in database
    // "Data". It holds the creation defaults only: nothing is loaded and no level definition is
    // bound until the test calls LoadConfiguration or Update.
    static std::shared_ptr<TGrfFileCfg> New(TLayerType LayerType = ltGrf)
    {
        return TGrfFileCfg::Create(LayerType, u("Data"), u("Mapa"), QString(), u("Data"), u("Styles"), QString());
    }

    // Groups "A" (1) and "A\B" (2); levels 3 "a\B\x" (in "A\B" by a name of
    // other case) and 7 "y".
    std::shared_ptr<TObjLevels> Definition()
    {
        // In the configuration a level keeps its number while a group is its number plus 100000,
        // so group 2 appears as 100002 and cannot be mixed up with level 2. The value 100000 alone
        // is the parent of what lies at the top.
        auto levels = NewMapObject<TObjLevels>();
        levels->AddGroup(1, u("A"));
        levels->AddGroup(2, u("A\\B"));
        levels->AddLevel(3, u("a\\B\\x"));
        levels->AddLevel(7, u("y"));
        // Stored by shared pointer, so a test may go on adding groups and levels to the returned
        // object until the configuration reads it.
        Registry->Cache->Defs.insert(qMakePair(u("Mapa"), int(TObjLevels::Kind)), levels);
        return levels;
    }

    std::shared_ptr<TCfgRegistry> Registry;
};

// One text per entry with identifier, name and parent. An entry loaded without a definition has an
// empty name and therefore two spaces in a row, as in "7  100000".
QStringList Entries(const TGrfFileCfgRec& Cfg)
{
    QStringList list;
    for (const TGrfLevelGroupeCfgRec& e : Cfg.Levels)
        list.append(QStringLiteral("%1 %2 %3").arg(e.Id).arg(e.Name).arg(e.Parent));
    return list;
}

// ---- stored form ------------------------------------------------------------------

enum TKeyType { ktScaleRange, ktWindowCheck, ktText, ktInteger, ktFloat, ktBoolean, ktMapSize, ktIntArray, ktByteArray };

// One stored key with the way to read and write it. Show, Changed and Write all work from this
// description, so a new key needs a row in the table and nothing else, unless its changed value
// must keep to a special form.
struct TKeyCase
{
    const char* Sub; // "" for the section itself
    const char* Key;
    // Picks the typed access to the storage. A window check goes as plain text, so the digits are
    // compared just as they are stored.
    TKeyType Type;
    const char* Default; // the value as Show gives it
};

// Found by GoogleTest through the namespace of the argument, so a failure names the key, such as
// "Levels/Draw", or "S/Ident" for a key of the section itself.
void PrintTo(const TKeyCase& c, std::ostream* os) { *os << (*c.Sub ? c.Sub : "S") << '/' << c.Key; }

QString Section(const TKeyCase& c) { return *c.Sub ? S + QLatin1Char('\\') + QString::fromUtf8(c.Sub) : S; }

// The stored value read by its type; "missing" when the key is not there.
QString Show(const IMapCfgStoragePtr& Cfg, const TKeyCase& c)
{
    const QString sec = Section(c);
    const QString key = QString::fromUtf8(c.Key);
    // Checked first because the typed reads take a fallback and would hand it back for a missing
    // key. An array stored empty thus shows as "[]" and differs from one that was not saved.
    if (!Cfg->KeyExists(sec, key))
        return QStringLiteral("missing");
    switch (c.Type) {
    case ktScaleRange: {
        // The fallbacks of the numeric, text, size and array reads are values no row of the table
        // expects, such as -1 or "?", so a read that fell back cannot pass for a correct default.
        const TMapScaleRange r = Cfg->ReadMapScaleRange(sec, key, {-1, -1});
        return QStringLiteral("%1..%2").arg(r.Min).arg(r.Max);
    }
    case ktWindowCheck:
    case ktText:
        return Cfg->ReadString(sec, key, QStringLiteral("?"));
    case ktInteger:
        return QString::number(Cfg->ReadInteger(sec, key, -1));
    case ktFloat:
        return QString::number(Cfg->ReadFloat(sec, key, -1));
    case ktBoolean:
        return Cfg->ReadBoolean(sec, key, false) ? QStringLiteral("true") : QStringLiteral("false");
    case ktMapSize:
        // The text carries the unit with the number, so 2 dn and 2 m count as different values.
        return TMapCfgStorage::MapSizeToStr(Cfg->ReadMapSize(sec, key, {-1, muMeter}));
    case ktIntArray: {
        QStringList parts;
        for (int32_t v : Cfg->ReadLongintArray(sec, key, {-1}))
            parts.append(QString::number(v));
        return QStringLiteral("[") + parts.join(',') + QStringLiteral("]");
    }
    case ktByteArray: {
        QStringList parts;
        for (uint8_t v : Cfg->ReadByteArray(sec, key, {255}))
            parts.append(QString::number(v));
        return QStringLiteral("[") + parts.join(',') + QStringLiteral("]");
    }
    }
    // Reached only by a type outside the enumeration, since each case above returns.
    return QString();
}

// Every key with its default after loading an empty section (window checks
// as their stored digits, lists as their stored text, sizes as stored).
const TKeyCase KeyCases[] = {
    {"", "ScaleRange", ktScaleRange, "0..0"},
    {"", "LabelScaleRange", ktScaleRange, "0..10000"},
    {"", "Draw", ktWindowCheck, "0123"},
    {"", "Ident", ktWindowCheck, "0123"},
    {"", "LabelDraw", ktWindowCheck, "0123"},
    {"Levels", "Draw", ktText, "0"},
    {"Levels", "Ident", ktText, "0"},
    {"Labels", "Draw", ktText, "0"},
    {"Levels", "Order0", ktIntArray, "[]"},
    {"Levels", "Order3", ktIntArray, "[]"},
    {"Kinds", "Draw", ktText,
     "0,000001=1234,000002=1234,000003=1234,000004=1234,000005=1234,000006=1234,000007=1234,000008=1234,"
     "000009=1234"},
    {"Kinds", "Ident", ktText,
     "0,000001=1234,000002=1234,000003=1234,000004=1234,000005=1234,000006=1234,000007=1234,000008=1234,"
     "000009=1234"},
    {"Kinds", "Order0", ktByteArray, "[]"},
    {"Kinds", "Order2", ktByteArray, "[]"},
    {"Style", "ActiveStyleTheme", ktInteger, "0"},
    {"Style", "ActiveLabelTheme", ktInteger, "0"},
    {"Style", "ActiveDrawMask", ktText, ""},
    {"Style", "DrawMasked", ktBoolean, "true"},
    {"Levels", "Active", ktInteger, "0"},
    {"Kinds", "Active", ktInteger, "1"},
    {"", "PointSpreadMeters", ktFloat, "5"},
    {"", "PointSpreadPoints", ktFloat, "5"},
    {"", "TextSpreadMeters", ktFloat, "50"},
    {"", "TextSpreadPoints", ktFloat, "50"},
    {"", "LineStyleSpreadMeters", ktFloat, "2.5"},
    {"", "LineStyleSpreadPoints", ktFloat, "5"},
    {"", "ReadingOrder", ktInteger, "0"},
    {"", "AcceptExpiried", ktBoolean, "false"},
    {"Monostyle", "Use", ktBoolean, "false"},
    {"Monostyle", "UseOutlineWidth", ktBoolean, "true"},
    {"Monostyle", "UseOutlineColor", ktBoolean, "true"},
    {"Monostyle", "UseOutlineOpacity", ktBoolean, "true"},
    {"Monostyle", "UseFillingColor", ktBoolean, "true"},
    {"Monostyle", "UseFillingOpacity", ktBoolean, "true"},
    {"Monostyle", "OutlineWidth", ktMapSize, "1 px"},
    {"Monostyle", "OutlineColorIndex", ktInteger, "8"},
    {"Monostyle", "FillingColorIndex", ktInteger, "8"},
    {"Monostyle", "OutlineOpacity", ktInteger, "128"},
    {"Monostyle", "FillingOpacity", ktInteger, "51"},
    {"Monostyle", "TextAdaptation", ktInteger, "1"},
    {"ObjectCfg", "PointZoom", ktFloat, "1"},
    {"ObjectCfg", "LineZoom", ktFloat, "1"},
    {"ObjectCfg", "HatchZoom", ktFloat, "1"},
    {"ObjectCfg", "SymbolRotation", ktInteger, "0"},
    {"ObjectCfg", "LabelMode", ktInteger, "0"},
    {"ObjectCfg", "LabelDisplayMode", ktInteger, "0"},
    {"ObjectCfg", "LineLabel", ktInteger, "0"},
    {"ObjectCfg", "LineLabelStep", ktFloat, "1000"},
    {"ObjectCfg", "LineDirectionArrowStep", ktFloat, "100"},
    {"ObjectCfg", "LineDirectionArrowSize", ktMapSize, "2 dn"},
    {"ObjectCfg", "LineStationingDist", ktFloat, "100"},
    {"ObjectCfg", "ShowUnknownPointDef", ktBoolean, "true"},
    {"Vertices", "Draw", ktWindowCheck, ""},
    {"Vertices", "ScaleRange", ktScaleRange, "0..500"},
    {"Vertices", "Symbol", ktInteger, "7"},
    {"Vertices", "Size", ktInteger, "1"},
    {"Vertices", "Color", ktInteger, "14"},
    {"Vertices", "Opacity", ktInteger, "255"},
    {"LabelStyle", "FontName", ktText, "Arial"},
    {"LabelStyle", "Height", ktMapSize, "2 dn"},
    {"LabelStyle", "FontStyles", ktText, ""},
    {"LabelStyle", "JustificationHorz", ktInteger, "1"},
    {"LabelStyle", "JustificationVert", ktInteger, "0"},
    {"LabelStyle", "Rotation", ktInteger, "1"},
    {"LabelStyle", "MoveY", ktFloat, "0"},
    {"LabelStyle", "Color", ktInteger, "0"},
    {"LabelStyle", "Opacity", ktInteger, "255"},
    {"Stat", "FontName", ktText, "Arial"},
    {"Stat", "Height", ktMapSize, "5 m"},
    {"Stat", "JustificationHorz", ktInteger, "0"},
    {"Stat", "JustificationVert", ktInteger, "1"},
    {"Stat", "Rotation", ktInteger, "0"},
    {"Stat", "MoveX", ktFloat, "0"},
    {"Stat", "Color", ktInteger, "9"},
    {"Stat", "Opacity", ktInteger, "255"},
};

// A value other than the default for every key of the table.
QString Changed(const TKeyCase& c)
{
    // The result has the form Show produces, because Write parses it back and the tests compare
    // the two texts.
    const QString key = QString::fromUtf8(c.Key);
    switch (c.Type) {
    case ktScaleRange:
        return QStringLiteral("100..25000");
    case ktWindowCheck:
        // Windows 1 and 3 on, 0 and 2 off. This differs from both defaults in the table, "0123"
        // for all windows and the empty text for none.
        return QStringLiteral("13");
    case ktText:
        if (key == QLatin1String("FontName"))
            return QStringLiteral("Tahoma");
        // Made by the configuration's own conversion, so the text has the spelling that saving
        // gives.
        if (key == QLatin1String("FontStyles"))
            return TObjTextCfg::FontStylesToStr(TMapFontStyles{fsBold, fsItalic});
        if (key == QLatin1String("ActiveDrawMask"))
            return QStringLiteral("vybrané");
        // Saving writes all nine kinds in rising order, so the text lists them all; a shorter list
        // would come back longer. Digit n stands for window n-1 and 0 for off: 1034 is off in
        // window 1 only, 0200 is on in window 1 only.
        if (QString::fromUtf8(c.Sub) == QLatin1String("Kinds"))
            return QStringLiteral("0,000001=0000,000002=1034,000003=1234,000004=1234,000005=1234,000006=1234,"
                                  "000007=1234,000008=1234,000009=0200");
        // The three lists Levels/Draw, Levels/Ident and Labels/Draw all get this text. Entries are
        // built from the draw list alone, so an identifier found only in one of the others would
        // be lost on saving and break the round trip.
        return QStringLiteral("0,000003=1200,100001=0034");
    case ktInteger:
        // Enumerations stay within their values: 0 and 1 swap.
        if (QString::fromUtf8(c.Default) == QLatin1String("0"))
            return QStringLiteral("1");
        // Defaults such as 7, 51 or 255 become 2, which is no integer default in the table and
        // stays inside the larger enumerations: the vertex symbol, for one, has eight choices.
        return QString::fromUtf8(c.Default) == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("2");
    case ktFloat:
        // Has an exact binary form, so it returns as the same text, and its decimal part would
        // show a value cut to an integer on the way.
        return QStringLiteral("7.5");
    case ktBoolean:
        return QString::fromUtf8(c.Default) == QLatin1String("true") ? QStringLiteral("false")
                                                                       : QStringLiteral("true");
    case ktMapSize:
        // Differs from the defaults 1 px, 2 dn and 5 m in number and unit alike.
        return QStringLiteral("3 pt");
    case ktIntArray:
        // Unsorted, and with a group identifier too large for 16 bits, so both the order and the
        // full width of the numbers have to survive.
        return QStringLiteral("[100001,3,7]");
    case ktByteArray:
        // The default order with kind 3 moved to the front. All nine kinds are there, so
        // completing the order could add nothing to it.
        return QStringLiteral("[3,8,7,5,2,9,6,4,1]");
    }
    return QString();
}

// The reverse of Show: parses the text by the type of the key and writes it with the matching
// typed call. Value must have the form of that type; a scale range without ".." would leave p[1]
// out of bounds.
void Write(const IMapCfgStoragePtr& Cfg, const TKeyCase& c, const QString& Value)
{
    const QString sec = Section(c);
    const QString key = QString::fromUtf8(c.Key);
    switch (c.Type) {
    case ktScaleRange: {
        const QStringList p = Value.split(QStringLiteral(".."));
        Cfg->WriteMapScaleRange(sec, key, {p[0].toDouble(), p[1].toDouble()});
        break;
    }
    case ktWindowCheck:
    case ktText:
        Cfg->WriteString(sec, key, Value);
        break;
    case ktInteger:
        Cfg->WriteInteger(sec, key, Value.toInt());
        break;
    case ktFloat:
        Cfg->WriteFloat(sec, key, Value.toDouble());
        break;
    case ktBoolean:
        Cfg->WriteBoolean(sec, key, Value == QLatin1String("true"));
        break;
    case ktMapSize:
        Cfg->WriteMapSize(sec, key, TMapCfgStorage::StrToMapSize(Value));
        break;
    case ktIntArray: {
        TIntegerDynArray a;
        // Cuts off the brackets and splits at the commas. At least one number is required, as "[]"
        // would split into a single empty part and be written as 0.
        for (const QString& p : Value.mid(1, Value.size() - 2).split(','))
            a.append(p.toInt());
        Cfg->WriteLongintArray(sec, key, a);
        break;
    }
    case ktByteArray: {
        TByteDynArray a;
        for (const QString& p : Value.mid(1, Value.size() - 2).split(','))
            a.append(uint8_t(p.toInt()));
        Cfg->WriteByteArray(sec, key, a);
        break;
    }
    }
}

// Runs its tests once for each row of KeyCases; the base class supplies the registry.
class GrfFileCfgKeys : public GrfFileCfg, public testing::WithParamInterface<TKeyCase>
{
};

// The load matters here although the section is empty. Creation and loading do not give the same
// state: the masked drawing switch is off after creation and on after loading an empty section,
// and the table holds the values after loading.
TEST_P(GrfFileCfgKeys, AnEmptySectionSavesTheDefault)
{
    const TKeyCase& c = GetParam();
    auto cfg = New();
    cfg->LoadConfiguration(TMapCfgStorage::Create(), S);
    // Saved into a second storage, so what Show reads can only have come from the configuration.
    const auto saved = TMapCfgStorage::Create();
    cfg->SaveConfiguration(saved, S);
    EXPECT_EQ(Show(saved, c), QString::fromUtf8(c.Default));
}

TEST_P(GrfFileCfgKeys, ASavedValueLoadsAndSavesBackUnchanged)
{
    const TKeyCase& c = GetParam();
    const auto stored = TMapCfgStorage::Create();
    // All keys are changed and not just the tested one, because some depend on others: the ident
    // and label lists count only for identifiers that the draw list names too.
    for (const TKeyCase& k : KeyCases)
        Write(stored, k, Changed(k));
    // Guards the test itself. If Changed gave the default, the comparison below would pass even
    // for a key that loading ignores.
    ASSERT_NE(Show(stored, c), QString::fromUtf8(c.Default)) << "the case must change the key";
    auto cfg = New();
    cfg->LoadConfiguration(stored, S);
    const auto saved = TMapCfgStorage::Create();
    cfg->SaveConfiguration(saved, S);
    EXPECT_EQ(Show(saved, c), Show(stored, c));
}

INSTANTIATE_TEST_SUITE_P(EveryKey, GrfFileCfgKeys, testing::ValuesIn(KeyCases));

TEST_F(GrfFileCfg, CreateSetsTheDefaultsAndTheTwoTextConfigurations)
{
    // Nothing is loaded in this test, so it fixes the state that creation alone gives.
    auto cfg = New();
    const TGrfFileCfgRec rec = cfg->GetCfg();
    EXPECT_EQ(rec.LabelScaleRange, (TMapScaleRange{0, 10000}));
    EXPECT_EQ(rec.ActiveKind, 1);
    // Off only until the first load; for this layer an empty section turns it on.
    EXPECT_FALSE(rec.DrawMasked);
    EXPECT_EQ(rec.Spread.LineStyle, (TSpread{2.5, 5}));
    for (TWinID w = 0; w < WinIDCount; ++w) {
        EXPECT_TRUE(cfg->GetDraw(w) && cfg->GetIdent(w) && cfg->GetLabelDraw(w));
        EXPECT_FALSE(cfg->GetVerticesDraw(w));
        // A kind order stays empty until SetKindOrder or Update completes it with the default
        // order.
        EXPECT_TRUE(cfg->GetKindOrder(w).isEmpty());
        for (uint8_t k = 1; k <= 9; ++k)
            EXPECT_TRUE(cfg->GetKindDraw(k, w) && cfg->GetKindIdent(k, w));
    }
    // The label attributes are reachable in two ways, inside the object settings and through the
    // label text configuration. Both have to start equal, as the next two tests rely on a change
    // of one reaching the other.
    EXPECT_EQ(cfg->GetObjectCfg().LabelCfg, TGrfFileCfg::DefaultLabelCfg());
    EXPECT_EQ(cfg->GetLabelTextCfg()->GetDisplay(), TGrfFileCfg::DefaultLabelCfg());
    EXPECT_EQ(cfg->GetStationingTextCfg()->GetDisplay().Color, 9);
    EXPECT_EQ(cfg->GetTable(), TIdaFullName::Make(u("Data"), u("Mapa"), QString()));
    EXPECT_EQ(cfg->GetStyleTableName(), u("Styles"));
}

TEST_F(GrfFileCfg, WritingTheObjectSettingsSetsTheLabelTexts)
{
    auto cfg = New();
    TGrfObjectCfg o = cfg->GetObjectCfg();
    o.LabelCfg.FontName = u("Tahoma");
    o.LabelCfg.Color = 5;
    // Setting the record must also pass its label part on to the text configuration. Saving shows
    // the new font in the LabelStyle section as well, so neither copy may be left behind.
    cfg->SetObjectCfg(o);
    EXPECT_EQ(cfg->GetLabelTextCfg()->GetDisplay(), o.LabelCfg);
    const auto saved = TMapCfgStorage::Create();
    cfg->SaveConfiguration(saved, S);
    EXPECT_EQ(saved->ReadString(S + u("\\LabelStyle"), u("FontName"), QString()), u("Tahoma"));
}

TEST_F(GrfFileCfg, LoadedTextsRefreshTheObjectSettings)
{
    const auto stored = TMapCfgStorage::Create();
    stored->WriteInteger(S + u("\\Stat"), u("Color"), 3);
    stored->WriteString(S + u("\\LabelStyle"), u("FontName"), u("Verdana"));
    auto cfg = New();
    cfg->LoadConfiguration(stored, S);
    // The opposite direction: sections Stat and LabelStyle are loaded as texts and have to appear
    // in the object settings, Stat as LineStationingDisplay and LabelStyle as LabelCfg.
    EXPECT_EQ(cfg->GetObjectCfg().LineStationingDisplay.Color, 3);
    EXPECT_EQ(cfg->GetObjectCfg().LabelCfg.FontName, u("Verdana"));
}

TEST_F(GrfFileCfg, DrawMaskKeysBelongToTheGraphicFileLayerOnly)
{
    const auto stored = TMapCfgStorage::Create();
    stored->WriteString(S + u("\\Style"), u("ActiveDrawMask"), u("maska"));
    stored->WriteBoolean(S + u("\\Style"), u("DrawMasked"), false);

    auto shared = New(ltSgf);
    shared->LoadConfiguration(stored, S);
    // The stored mask name "maska" is passed over, since a layer of type ltSgf does not read this
    // key.
    EXPECT_EQ(shared->GetActiveDrawMask(), QString());
    EXPECT_FALSE(shared->GetDrawMasked());
    // A mask is set by hand so that the configuration has something to save; the key missing below
    // is then due to the layer type and not to an empty value.
    shared->SetActiveDrawMask(u("jiná"));
    const auto saved = TMapCfgStorage::Create();
    shared->SaveConfiguration(saved, S);
    EXPECT_FALSE(saved->KeyExists(S + u("\\Style"), u("ActiveDrawMask")));
    EXPECT_FALSE(saved->KeyExists(S + u("\\Style"), u("DrawMasked")));
    // The Style section itself is written, so only the two mask keys are held back.
    EXPECT_TRUE(saved->KeyExists(S + u("\\Style"), u("ActiveStyleTheme")));

    auto grf = New();
    EXPECT_FALSE(grf->GetDrawMasked());
    // An empty section turns the switch on, and the second load of the same object turns it off
    // again from the stored value. Loading thus replaces the earlier state in both directions.
    grf->LoadConfiguration(TMapCfgStorage::Create(), S);
    EXPECT_TRUE(grf->GetDrawMasked());
    grf->LoadConfiguration(stored, S);
    EXPECT_EQ(grf->GetActiveDrawMask(), u("maska"));
    EXPECT_FALSE(grf->GetDrawMasked());
}

TEST_F(GrfFileCfg, LoadingBuildsTheEntriesFromTheLevelsDrawList)
{
    const auto stored = TMapCfgStorage::Create();
    // The identifiers are stored out of order on purpose: the entries come out sorted, 7 before
    // 100002. With no definition bound their names are empty and their parent is 100000, the top.
    stored->WriteString(S + u("\\Levels"), u("Draw"), u("0,100002=1030,000007=0204"));
    stored->WriteString(S + u("\\Levels"), u("Ident"), u("0,000007=1000,000009=0000"));
    stored->WriteString(S + u("\\Labels"), u("Draw"), u("0,100002=0000"));
    auto cfg = New();
    cfg->LoadConfiguration(stored, S);
    const TGrfFileCfgRec rec = cfg->GetCfg();
    EXPECT_EQ(Entries(rec), (QStringList{u("7  100000"), u("100002  100000")}));
    // The stored 0204 read by position: window 0 off, 1 on, 2 off, 3 on.
    EXPECT_EQ(rec.Levels[0].Cfg[lcDraw], (TWindowCheck{false, true, false, true}));
    EXPECT_EQ(rec.Levels[0].Cfg[lcIdent], (TWindowCheck{true, false, false, false}));
    // Identifier 7 has an entry through the draw list but is missing from the label list, and so
    // its labels are on in all four windows.
    EXPECT_EQ(rec.Levels[0].Cfg[lcLabelDraw], (TWindowCheck{true, true, true, true}));
    EXPECT_EQ(rec.Levels[1].Cfg[lcIdent], (TWindowCheck{true, true, true, true}));
    EXPECT_EQ(rec.Levels[1].Cfg[lcLabelDraw], (TWindowCheck{false, false, false, false}));
    // Level 9 is only in the ident list: no entry, so every switch answers on.
    EXPECT_TRUE(cfg->GetGroupeCfg(9, 1, lcIdent));
}

// The page of kinds writes its orders as integer arrays and its active item
// as an integer: loading takes them as kinds.
TEST_F(GrfFileCfg, KindOrdersAndTheActiveKindAsThePageWritesThem)
{
    const auto stored = TMapCfgStorage::Create();
    stored->WriteLongintArray(S + u("\\Kinds"), u("Order2"), {3, 1, 8});
    stored->WriteInteger(S + u("\\Kinds"), u("Active"), 5);
    auto cfg = New();
    cfg->LoadConfiguration(stored, S);
    // Loading keeps the order as stored, though it names three kinds of nine. Update then appends
    // the rest in default order: 8, 7, 3, 5, 2, 9, 6, 4, 1 without 3, 1 and 8 leaves 7, 5, 2, 9,
    // 6, 4.
    EXPECT_EQ(cfg->GetKindOrder(2), (TGrfKinds{3, 1, 8}));
    EXPECT_EQ(cfg->GetActiveKind(), 5);
    cfg->Update();
    EXPECT_EQ(cfg->GetKindOrder(2), (TGrfKinds{3, 1, 8, 7, 5, 2, 9, 6, 4}));
}

TEST_F(GrfFileCfg, AStoredNumberOutsideItsEnumerationReadsAsTheDefault)
{
    const auto stored = TMapCfgStorage::Create();
    // The three numbers lie outside on both sides: the reading order has the values 0 and 1, the
    // symbol 0 to 7, and -1 is below the first line label mode.
    stored->WriteInteger(S, u("ReadingOrder"), 7);
    stored->WriteInteger(S + u("\\Vertices"), u("Symbol"), 42);
    stored->WriteInteger(S + u("\\ObjectCfg"), u("LineLabel"), -1);
    auto cfg = New();
    cfg->LoadConfiguration(stored, S);
    EXPECT_EQ(cfg->GetReadingOrder(), roLevel);
    // The default of the symbol is 7, its last value, so 42 is not simply replaced by 0.
    EXPECT_EQ(cfg->GetVertices().Symbol, ptFullCircle);
    EXPECT_EQ(cfg->GetObjectCfg().LineLabel, llDefault);
}

TEST_F(GrfFileCfg, AnUnreadableSwitchListIsLoggedAndLoadingGoesOn)
{
    const auto stored = TMapCfgStorage::Create();
    // The X at the head makes the whole list unreadable, including the entry for kind 1 that would
    // be valid by itself.
    stored->WriteString(S + u("\\Kinds"), u("Draw"), u("X,000001=0000"));
    stored->WriteInteger(S + u("\\Kinds"), u("Active"), 4);
    karbo::test::LogCapture log;
    auto cfg = New();
    cfg->LoadConfiguration(stored, S);
    // Errors and warnings are joined, so the test asks for the message and leaves its severity
    // open.
    const QString logged = (log.Lines(mtErr) + log.Lines(mtWrn)).join('\n');
    EXPECT_TRUE(logged.startsWith(u("StrToWindowChecks: "))) << logged.toStdString();
    // Kind 1 is on although the text says 0000: nothing of an unreadable list is used. The active
    // kind checked next is stored in the same section and still loads.
    EXPECT_TRUE(cfg->GetKindDraw(1, 0));
    EXPECT_EQ(cfg->GetCfg().ActiveKind, 4);
}

// ---- binding to the level definition ------------------------------------------------

TEST_F(GrfFileCfg, UpdateListsLevelsThenGroupsWithTheirParents)
{
    Definition();
    auto cfg = New();
    cfg->Update();
    // Levels come first by number, then groups by number. Level 3 gets the parent 100002 although
    // its path is written "a\B" and the group "A\B", so paths are matched without regard to case.
    EXPECT_EQ(Entries(cfg->GetCfg()), (QStringList{u("3 a\\B\\x 100002"), u("7 y 100000"), u("100001 A 100000"),
                                                   u("100002 A\\B 100001")}));
    // No stored draw list: everything on.
    for (const TGrfLevelGroupeCfgRec& e : cfg->GetCfg().Levels)
        for (const TWindowCheck& c : e.Cfg)
            EXPECT_EQ(c, (TWindowCheck{true, true, true, true})) << e.Id;
    // The sequence lists levels only; the groups 100001 and 100002 shape the order but are left
    // out.
    EXPECT_EQ(cfg->GetLevelSequence(stDraw, 2), (TWordDynArray{3, 7}));
}

TEST_F(GrfFileCfg, UpdateKeepsTheSwitchesByIdentifier)
{
    const auto stored = TMapCfgStorage::Create();
    // Loaded before any definition exists, so the switches wait under bare identifiers until
    // Update matches them. Identifier 50 has no counterpart in the definition and shows what
    // happens to leftovers.
    stored->WriteString(S + u("\\Levels"), u("Draw"), u("0,000007=1004,100001=0000,000050=0000"));
    auto cfg = New();
    cfg->LoadConfiguration(stored, S);
    Definition();
    cfg->Update();
    EXPECT_EQ(cfg->GetCfg().Levels.size(), 4);
    EXPECT_TRUE(cfg->GetGroupeCfg(7, 0, lcDraw));
    EXPECT_FALSE(cfg->GetGroupeCfg(7, 1, lcDraw));
    EXPECT_FALSE(cfg->GetGroupeCfg(100001, 3, lcDraw));
    // Group 100002 was not in the stored list. An entry that Update adds starts with all windows
    // on, while group 100001 next to it keeps its stored off.
    EXPECT_TRUE(cfg->GetGroupeCfg(100002, 3, lcDraw));
    // Level 50 is gone from the file: its entry with it.
    EXPECT_EQ(cfg->GetCfg().Levels.last().Id, 100002);
    const auto saved = TMapCfgStorage::Create();
    cfg->SaveConfiguration(saved, S);
    // Saving writes the entries in rising order with six-digit identifiers. The new entries 3 and
    // 100002 appear as 1234, and the dropped 50 is gone from the text too.
    EXPECT_EQ(saved->ReadString(S + u("\\Levels"), u("Draw"), QString()),
              u("0,000003=1234,000007=1004,100001=0000,100002=1234"));
}

TEST_F(GrfFileCfg, WithoutALevelDefinitionUpdateWorksWithAnEmptyOneAndOrdersStayEmpty)
{
    auto cfg = New();
    cfg->SetLevelOrder(0, {3, 7});
    // Update asks with creation allowed and gets an empty definition. The cache does not keep it,
    // so a request without creation still finds none, and the order set above comes out empty
    // instead of holding levels nobody defined.
    cfg->Update();
    EXPECT_TRUE(cfg->GetCfg().Levels.isEmpty());
    EXPECT_TRUE(cfg->GetLevelOrder(0).isEmpty());
    EXPECT_TRUE(Registry->Cache->Asked.contains(u("Mapa/128/new")));
    EXPECT_TRUE(Registry->Cache->Asked.contains(u("Mapa/128/old")));
    // Kind orders are still completed.
    EXPECT_EQ(cfg->GetKindOrder(3), GrfDefaultKindOrder);
}

TEST_F(GrfFileCfg, AGroupOffHidesItsLevelsFromTheDrawSequence)
{
    Definition();
    auto cfg = New();
    cfg->Update();
    cfg->SetGroupeCfg(100001, 1, lcDraw, false);
    // GetGroupeCfg reads the entry's own switch and ignores the groups above it, so level 3 still
    // answers on here.
    EXPECT_TRUE(cfg->GetGroupeCfg(3, 1, lcDraw));
    // GetLevelCfg answers on only if the entry and all groups above it are on. From level 3 the
    // way up is 100002, then 100001, which is off in window 1.
    EXPECT_FALSE(cfg->GetLevelCfg(3, 1, lcDraw));
    EXPECT_FALSE(cfg->GetLevelCfg(100002, 1, lcDraw));
    EXPECT_TRUE(cfg->GetLevelCfg(3, 0, lcDraw));
    EXPECT_TRUE(cfg->GetLevelCfg(3, 1, lcIdent));
    // Level 7 lies at the top, outside the switched group, and is all that remains.
    EXPECT_EQ(cfg->GetLevelSequence(stDraw, 1), (TWordDynArray{7}));
    // Identification has its own switches, so level 3 stays in. The sequence is the draw order
    // reversed: what is drawn last is asked first.
    EXPECT_EQ(cfg->GetLevelSequence(stIdent, 1), (TWordDynArray{7, 3}));
}

TEST_F(GrfFileCfg, SwitchingALevelOnSwitchesItsGroupChainOnAndOffTheLevelAlone)
{
    Definition();
    auto cfg = New();
    cfg->Update();
    // The level and both groups above it are turned off one by one, because SetGroupeCfg changes
    // the single entry and does not touch its parents or children.
    cfg->SetGroupeCfg(100001, 2, lcLabelDraw, false);
    cfg->SetGroupeCfg(100002, 2, lcLabelDraw, false);
    cfg->SetGroupeCfg(3, 2, lcLabelDraw, false);

    // Switching on climbs through 100002 to 100001. If a group stayed off, GetLevelCfg would still
    // answer off and the call would have no visible effect.
    cfg->SetLevelCfg(3, 2, lcLabelDraw, true);
    EXPECT_TRUE(cfg->GetGroupeCfg(3, 2, lcLabelDraw));
    EXPECT_TRUE(cfg->GetGroupeCfg(100002, 2, lcLabelDraw));
    EXPECT_TRUE(cfg->GetGroupeCfg(100001, 2, lcLabelDraw));
    EXPECT_TRUE(cfg->GetLevelCfg(3, 2, lcLabelDraw));

    // Switching off stops at the level itself, since turning off the groups too would hide the
    // other levels in them.
    cfg->SetLevelCfg(3, 2, lcLabelDraw, false);
    EXPECT_FALSE(cfg->GetGroupeCfg(3, 2, lcLabelDraw));
    EXPECT_TRUE(cfg->GetGroupeCfg(100002, 2, lcLabelDraw));
    EXPECT_TRUE(cfg->GetGroupeCfg(100001, 2, lcLabelDraw));
    // Other windows and flag types untouched.
    EXPECT_TRUE(cfg->GetGroupeCfg(3, 1, lcLabelDraw));
    EXPECT_TRUE(cfg->GetGroupeCfg(3, 2, lcDraw));
}

TEST_F(GrfFileCfg, UnknownIdentifiersAnswerOnAndAreNotWritten)
{
    Definition();
    auto cfg = New();
    cfg->Update();
    // A copy of the whole record, so the comparison below also notices an entry added for an
    // unknown identifier and not just a changed switch.
    const TGrfFileCfgRec before = cfg->GetCfg();
    cfg->SetLevelCfg(4, 0, lcDraw, false);
    cfg->SetGroupeCfg(100009, 0, lcIdent, false);
    cfg->SetGroupeCfg(3, 7, lcIdent, false); // no such window
    EXPECT_EQ(cfg->GetCfg(), before);
    // Unknown identifiers answer on. The answer alone therefore does not tell whether a level
    // exists.
    EXPECT_TRUE(cfg->GetLevelCfg(4, 0, lcDraw));
    EXPECT_TRUE(cfg->GetGroupeCfg(100009, 0, lcIdent));
}

TEST_F(GrfFileCfg, WindowNumbersWithBit128NameTheSameWindow)
{
    auto cfg = New();
    // The number 130 is taken as window 2: bit 128 is masked off before the window is looked up,
    // in setters and getters alike.
    cfg->SetDraw(128 + 2, false);
    EXPECT_FALSE(cfg->GetDraw(2));
    cfg->SetKindIdent(5, 128 + 1, false);
    EXPECT_FALSE(cfg->GetKindIdent(5, 1));
    // A window number beyond the four answers off, unlike an unknown level, which answers on.
    EXPECT_FALSE(cfg->GetDraw(9));
    // Kinds run from 1 to 9. A write to kind 10 must not spill over into the switches of a real
    // kind, which the check of kind 1 looks at, and reading kind 10 answers off.
    cfg->SetKindDraw(10, 0, false);
    EXPECT_FALSE(cfg->GetKindDraw(10, 0));
    EXPECT_TRUE(cfg->GetKindDraw(1, 0));
}

// ---- orders --------------------------------------------------------------------------

TEST_F(GrfFileCfg, AKindOrderIsCompletedWithTheDefaultOrder)
{
    auto cfg = New();
    cfg->SetKindOrder(1, {3});
    // The given kinds come first and the default order follows without them: 8, 7, 3, 5, 2, 9, 6,
    // 4, 1 loses its 3, which now leads.
    EXPECT_EQ(cfg->GetKindOrder(1), (TGrfKinds{3, 8, 7, 5, 2, 9, 6, 4, 1}));
    cfg->SetKindOrder(0, {});
    EXPECT_EQ(cfg->GetKindOrder(0), GrfDefaultKindOrder);
}

TEST_F(GrfFileCfg, KindSequencesFollowTheOrderAndTheSwitches)
{
    auto cfg = New();
    // Completed to 1, 2, 3, 8, 7, 5, 9, 6, 4. Drawing takes this order without the undrawn kind 2;
    // identification takes it backwards without kind 3.
    cfg->SetKindOrder(2, {1, 2, 3});
    cfg->SetKindDraw(2, 2, false);
    cfg->SetKindIdent(3, 2, false);
    EXPECT_EQ(cfg->GetKindSequence(stDraw, 2), (TGrfKinds{1, 3, 8, 7, 5, 9, 6, 4}));
    EXPECT_EQ(cfg->GetKindSequence(stIdent, 2), (TGrfKinds{4, 6, 9, 5, 7, 8, 2, 1}));
}

TEST_F(GrfFileCfg, AnEmptyLevelOrderGivesTheDefinitionsHierarchy)
{
    auto levels = Definition();
    // The definition is already in the cache. These additions reach the configuration because
    // SetLevelOrder reads the shared object only below.
    levels->AddGroup(4, u("C"));
    levels->AddLevel(1, u("A\\p"));
    levels->AddLevel(9, u("C\\q"));
    auto cfg = New();
    cfg->SetLevelOrder(0, {});
    // Top: groups A, C, then level y; in A: group A\B, then level 1; in A\B
    // level 3.
    EXPECT_EQ(cfg->GetLevelOrder(0), (TIntegerDynArray{100001, 100002, 3, 1, 100004, 9, 7}));
    // The order above with its groups removed; the identification sequence is the same list from
    // the end.
    EXPECT_EQ(cfg->GetLevelSequence(stDraw, 0), (TWordDynArray{3, 1, 9, 7}));
    EXPECT_EQ(cfg->GetLevelSequence(stIdent, 0), (TWordDynArray{7, 9, 1, 3}));
}

TEST_F(GrfFileCfg, AGivenLevelOrderPutsItsMembersFirstAndDropsUnknownIdentifiers)
{
    auto levels = Definition();
    levels->AddGroup(4, u("C"));
    levels->AddLevel(1, u("A\\p"));
    levels->AddLevel(9, u("C\\q"));
    auto cfg = New();
    // The order applies among the members of one parent and does not move anything between groups.
    // At the top 7 and 100004 go ahead of 100001; inside 100001 level 1 goes ahead of group
    // 100002. Level 1 stands before 100004 in the given list but still follows its own group, and
    // 555 is dropped.
    cfg->SetLevelOrder(1, {7, 555, 1, 100004});
    EXPECT_EQ(cfg->GetLevelOrder(1), (TIntegerDynArray{7, 100004, 9, 100001, 1, 100002, 3}));
}

TEST_F(GrfFileCfg, LevelZeroAndGroupsAreNeverInASequence)
{
    auto levels = Definition();
    levels->AddLevel(0, u("nula"));
    auto cfg = New();
    cfg->Update();
    const TIntegerDynArray order = cfg->GetLevelOrder(3);
    // The order used for the tree keeps level 0 and the groups; only the sequences for drawing and
    // identification leave them out.
    EXPECT_TRUE(order.contains(0));
    EXPECT_TRUE(order.contains(100001));
    EXPECT_EQ(cfg->GetLevelSequence(stDraw, 3), (TWordDynArray{3, 7}));
}

// ---- enabled kinds ------------------------------------------------------------------

TEST_F(GrfFileCfg, TheActiveKindIsOneTheActiveLevelAllows)
{
    TGrfAppLevelRec level;
    level.Number = 12;
    level.Kinds = TDroKinds{2, 3};
    Registry->Layers->Grf->App->Levels.append(level);
    auto cfg = New();
    cfg->SetActiveLevel(12);
    EXPECT_EQ(cfg->GetEnableKinds(), (TDroKinds{2, 3}));
    // The stored kind is 1 by default and level 12 does not allow it, so the first allowed kind
    // takes its place. The next check shows that the record holds the replacement too and not just
    // the getter's answer.
    EXPECT_EQ(cfg->GetActiveKind(), 2);
    EXPECT_EQ(cfg->GetCfg().ActiveKind, 2);
    cfg->SetActiveKind(3);
    EXPECT_EQ(cfg->GetActiveKind(), 3);

    // Editing a group enables every kind.
    Registry->Omd->Mode = TOperatingMode::Create<TEditGroupMode>();
    // Kind 8 is not among those of level 12. It is accepted because the group editing mode is
    // already running, which lifts the limit of the level.
    cfg->SetActiveKind(8);
    EXPECT_EQ(cfg->GetEnableKinds().Count(), 9u);
    EXPECT_EQ(cfg->GetActiveKind(), 8);
}

TEST_F(GrfFileCfg, ALevelTheApplicationDoesNotKnowEnablesEveryKind)
{
    auto cfg = New();
    // The application lists no levels in this test, so number 5 gives index -1 and no restriction
    // applies.
    cfg->SetActiveLevel(5);
    const TDroKinds kinds = cfg->GetEnableKinds();
    EXPECT_EQ(kinds.Count(), 9u);
    EXPECT_FALSE(kinds.Contains(0));
    EXPECT_TRUE(kinds.Contains(9));
    // The configuration looks the application up through Map at each call, so exchanging the
    // registry under a living object takes effect at once. Without an application to ask, all nine
    // kinds stay enabled.
    Map = std::make_shared<TEmptyRegistry>();
    EXPECT_EQ(cfg->GetEnableKinds().Count(), 9u);
}

TEST_F(GrfFileCfg, ALevelAllowingNoKindLeavesTheStoredKind)
{
    TGrfAppLevelRec level;
    level.Number = 12;
    // The record is known but its set of kinds is empty. There is no allowed kind to change to, so
    // the stored one is kept as it is.
    Registry->Layers->Grf->App->Levels.append(level);
    auto cfg = New();
    cfg->SetActiveLevel(12);
    cfg->SetActiveKind(6);
    EXPECT_EQ(cfg->GetActiveKind(), 6);
}

// ---- pages ------------------------------------------------------------------------

// The page of items: the items and switches its handler set.
class TTreeRecorder : public ICfgDrawIdentTreeFrame
{
public:
    // The section, texts and storage calls do nothing: the tests look only at the items and
    // switches that a page's activation handler sets.
    QString GetSection() const override { return QString(); }
    void SetSection(const QString&) override {}
    QString GetDescription() const override { return QString(); }
    void SetDescription(const QString&) override {}
    QString GetCaption() const override { return QString(); }
    void SetCaption(const QString&) override {}
    void Activate() override {}
    void Deactivate() override {}
    void Load(const IMapCfgStoragePtr&) override {}
    void Default(const IMapCfgStoragePtr&) override {}
    void Select() override {}
    void Save(const IMapCfgStoragePtr&) override {}
    QStringList GetItems() const override { return Items; }
    void SetItems(const QStringList& Value) override { Items = Value; }
    bool GetDefaultDraw() const override { return DefaultDraw; }
    void SetDefaultDraw(bool Value) override { DefaultDraw = Value; }
    bool GetDefaultIdent() const override { return DefaultIdent; }
    void SetDefaultIdent(bool Value) override { DefaultIdent = Value; }
    TCfgDrawIdentTreeSortBy GetDefaultSortBy() const override { return sbNumber; }
    void SetDefaultSortBy(TCfgDrawIdentTreeSortBy) override {}
    bool GetLongName() const override { return LongName; }
    void SetLongName(bool Value) override { LongName = Value; }
    bool GetActiveEnabled() const override { return ActiveEnabled; }
    void SetActiveEnabled(bool Value) override { ActiveEnabled = Value; }
    bool GetDrawEnabled() const override { return true; }
    // Ignored, and the getter always answers true; this switch therefore has no letter in
    // Switches.
    void SetDrawEnabled(bool) override {}
    bool GetIdentEnabled() const override { return IdentEnabled; }
    void SetIdentEnabled(bool Value) override { IdentEnabled = Value; }
    bool GetOrderEnabled() const override { return OrderEnabled; }
    void SetOrderEnabled(bool Value) override { OrderEnabled = Value; }
    QStringList GetFilterDef() const override { return {}; }
    void SetFilterDef(const QStringList&) override {}
    QStringList GetFilter() const override { return {}; }
    void SetFilter(const QStringList&) override {}

    // The switches as letters: default draw, default ident, long name,
    // active, ident, order (a capital when on).
    QString Switches() const
    {
        QString s;
        // Appends the letter in upper case when the switch is on. The order of the calls below
        // fixes the places, so "DiLaeo" reads as default draw and long name on, the other four
        // off.
        const auto l = [&s](bool v, char c) { s += v ? QChar(c).toUpper() : QChar(c); };
        l(DefaultDraw, 'd'), l(DefaultIdent, 'i'), l(LongName, 'l'), l(ActiveEnabled, 'a'), l(IdentEnabled, 'e'),
            l(OrderEnabled, 'o');
        return s;
    }

    QStringList Items;
    bool DefaultDraw = false, DefaultIdent = false, LongName = false;
    // The state before the handler runs. Active and ident start on and order starts off, so a
    // small a or e, or a capital O, proves that the handler has set the switch.
    bool ActiveEnabled = true, IdentEnabled = true, OrderEnabled = false;
};

// Runs the activation handler of a frame against a fresh recorder and returns what it set. A frame
// without a handler gives the recorder's initial state.
TTreeRecorder RecordTree(const TRegisterFrame& Frame)
{
    TTreeRecorder page;
    if (Frame.OnActivate)
        Frame.OnActivate(page);
    return page;
}

// One line per frame in the order of registration, so comparing the list checks the order of the
// pages as well as their texts. The last number is the frame type, 2 for the pages with an item
// tree.
QStringList Registrations(const TCfgRegRecorder& Reg)
{
    QStringList list;
    for (const TRegisterFrame& f : Reg.GetRegFrames())
        list.append(QStringLiteral("%1 | %2 | %3 | %4").arg(f.Section, f.Description, f.Caption).arg(f.FrameType));
    return list;
}

// Formats through ScaleRangeToStr, so the expected rows do not depend on how a scale range is
// spelled.
QString Sr(double Min, double Max) { return ScaleRangeToStr({Min, Max}); }

TEST_F(GrfFileCfg, TheGraphicFileLayerRegistersEveryPageWithStationing)
{
    // Has to be on before the registration, which decides then whether the stationing page is
    // added.
    Registry->Layers->Grf->App->Stationing = true;
    auto reg = std::make_shared<TCfgRegRecorder>();
    New()->RegisterConfiguration(reg, S, u("Soubory\\Mapa"));
    const QString d = u("Soubory\\Mapa");
    EXPECT_EQ(Registrations(*reg),
              (QStringList{S + u(" | ") + d + u(" | Nastavení parametrů souboru Mapa | 0"),
                           S + u("\\Monostyle | ") + d + u("\\Jednotný styl | Atributy jednotného stylu souboru Mapa | 0"),
                           S + u("\\ObjectCfg | ") + d + u("\\Kreslení objektů | Způsob kreslení objektů souboru Mapa | 0"),
                           S + u("\\Vertices | ") + d + u("\\Vrcholy | Způsob zvýraznění vrchlů objektů Mapa | 0"),
                           S + u("\\Levels | ") + d + u("\\Vrstvy | Nastavení vrstev souboru Mapa | 2"),
                           S + u("\\Kinds | ") + d + u("\\Druhy | Nastavení druhů souboru Mapa | 2"),
                           S + u("\\Labels | ") + d + u("\\Popisky | Nastavení popisek souboru Mapa | 2"),
                           S + u("\\LabelStyle | ") + d + u("\\Atributy popisky | Atributy popisek objektů souboru Mapa | 0"),
                           S + u("\\Stat | ") + d + u("\\Atributy staničení | Atributy staničení Mapa | 0"),
                           S + u("\\Style | ") + d + u("\\Styl | Styly Mapa | 0")}));
}

// Stationing is what the application answers; the two Has fields are the pages expected from it
// together with the layer type.
struct TPagesCase
{
    TLayerType LayerType;
    bool Stationing;
    bool HasStat;
    bool HasStyle;
};

void PrintTo(const TPagesCase& c, std::ostream* os)
{
    *os << LayerTypeCodes[c.LayerType].toStdString() << (c.Stationing ? "+stationing" : "");
}

class GrfFileCfgPageSet : public GrfFileCfg, public testing::WithParamInterface<TPagesCase>
{
};

TEST_P(GrfFileCfgPageSet, StationingAndStylePagesByLayerType)
{
    const TPagesCase& c = GetParam();
    Registry->Layers->Grf->App->Stationing = c.Stationing;
    auto reg = std::make_shared<TCfgRegRecorder>();
    New(c.LayerType)->RegisterConfiguration(reg, S, u("Mapa"));
    EXPECT_EQ(reg->Find(S + u("\\Stat")) != nullptr, c.HasStat);
    EXPECT_EQ(reg->Find(S + u("\\Style")) != nullptr, c.HasStyle);
    // Eight pages are common to all layer types: parameters, single style, object drawing,
    // vertices, levels, kinds, labels and label attributes. With stationing and styles ltGrf
    // reaches ten, while ltRef stays at eight.
    EXPECT_EQ(reg->GetRegFrames().size(), 8 + int(c.HasStat) + int(c.HasStyle));
    const TRegisterFrame* object = reg->Find(S + u("\\ObjectCfg"));
    ASSERT_TRUE(object);
    // The stationing distance is a row of the object page and comes and goes with the stationing
    // page.
    EXPECT_EQ(RecordPage(*object).size(), c.HasStat ? 12 : 11);
}

// The application's answer alone is not enough: ltSgf and ltRef get no stationing page even when
// it is on. The style page is left out for ltRef only among these cases.
INSTANTIATE_TEST_SUITE_P(LayerTypes, GrfFileCfgPageSet,
                         testing::Values(TPagesCase{ltGrf, true, true, true}, TPagesCase{ltGrf, false, false, true},
                                         TPagesCase{ltSgf, true, false, true}, TPagesCase{ltSap, false, false, true},
                                         TPagesCase{ltRef, true, false, false}));

TEST_F(GrfFileCfg, TheParametersPage)
{
    auto reg = std::make_shared<TCfgRegRecorder>();
    New()->RegisterConfiguration(reg, S, u("Mapa"));
    // Each row gives the control and its grid place, the key, the texts, the limits and last the
    // default, which has to agree with the default of the same key in the table above.
    EXPECT_EQ(RecordPage(*reg->Find(S)),
              (QStringList{
                  u("WindowCheck 0,0 | Draw | Kreslení |  | true"),
                  u("WindowCheck 0,1 | Ident | Identifikace |  | true"),
                  u("WindowCheck 1,0 | LabelDraw | Kreslení popisek |  | true"),
                  u("ScaleRange 2,0 | ScaleRange | Zobrazovat v rozsahu |  | ") + Sr(0, 0),
                  u("ScaleRange 3,0 | LabelScaleRange | Zobrazovat popisky v rozsahu |  | ") + Sr(0, 10000),
                  u("Combo 4,0 | ReadingOrder | Vykreslovací priorita | Vykreslovat v pořadí podle vrstev a druhů nebo "
                    "podle druhů a vrstev | Vrstvy, druhy/Druhy, vrstvy | w110 | 0"),
                  u("Float 5,0 | PointSpreadMeters | Velikost bodů [m] | Maximální velikost bodových objektů v metrech "
                    "| 0..1000 | step 1 | 0 dec | w55 | [] | 5"),
                  u("Float 5,1 | PointSpreadPoints | Velikost bodů [pt] | Maximální velikost bodových objektů v bodech "
                    "| 0..100 | step 1 | 0 dec | w55 | [] | 5"),
                  u("Float 6,0 | TextSpreadMeters | Velikost textů [m] |  | 0..1000 | step 1 | 0 dec | w55 | [] | 50"),
                  u("Float 6,1 | TextSpreadPoints | Velikost textů [pt] |  | 0..100 | step 1 | 0 dec | w55 | [] | 50"),
                  u("Float 7,0 | LineStyleSpreadMeters | Velikost vzorku čáry [m] | Maximální velikost vrozku čáry v "
                    "metrech (pro linii, plochu ...) | 0..1000 | step 1 | 0 dec | w55 | [] | 2.5"),
                  u("Float 7,1 | LineStyleSpreadPoints | Velikost vzorku čáry [pt] | Maximální velikost vrozku čáry v "
                    "bodech (pro linii, plochu ...) | 0..100 | step 1 | 0 dec | w55 | [] | 5"),
                  u("Check 8,0 | AcceptExpiried | Akceptovat neplatné | Kreslit i objekty s vypršelou dobou platnosti | "
                    "false"),
              }));
}

TEST_F(GrfFileCfg, TheSingleStylePageUsesTheFilesPalette)
{
    auto palette = NewMapObject<TObjPalette>();
    palette->ColorAdd(0xFF0000FF, u("modrá"));
    palette->ColorAdd(0xFFFF0000, u("červená"));
    palette->ColorAdd(0xFF00FF00, u("zelená"));
    // Stored under the file's own table and not the style table. The colour rows show the 3
    // colours of this palette, while the default index 8 is kept although it lies past them.
    Registry->Cache->Defs.insert(qMakePair(u("Mapa"), int(TObjPalette::Kind)), palette);
    auto reg = std::make_shared<TCfgRegRecorder>();
    New()->RegisterConfiguration(reg, S, u("Mapa"));
    EXPECT_EQ(RecordPage(*reg->Find(S + u("\\Monostyle"))),
              (QStringList{
                  u("Check 0,0 | Use | Použít |  | false"),
                  u("Check 1,0 | UseOutlineWidth | Tloušťka obrysu |  | true"),
                  u("MapSize 1,1 | OutlineWidth |  |  | positive | 1 px"),
                  u("Check 2,0 | UseOutlineColor | Barva obrysu |  | true"),
                  u("PaletteColor 2,1 | OutlineColorIndex |  |  | 3 | 8"),
                  u("Check 3,0 | UseOutlineOpacity | Sytost obrysu |  | true"),
                  u("Opacity 3,1 | OutlineOpacity |  |  | 128"),
                  u("Check 4,0 | UseFillingColor | Barva výplně |  | true"),
                  u("PaletteColor 4,1 | FillingColorIndex |  |  | 3 | 8"),
                  u("Check 5,0 | UseFillingOpacity | Sytost výplně |  | true"),
                  u("Opacity 5,1 | FillingOpacity |  |  | 51"),
                  u("Combo 6,0 | TextAdaptation | Text |  | pouze výplň (barvou obrysu)/obrys a výplň | w250 | 1"),
              }));
}

TEST_F(GrfFileCfg, TheObjectDrawingPageWithStationing)
{
    // Adds the last row, LineStationingDist, to the eleven that the page has in any case.
    Registry->Layers->Grf->App->Stationing = true;
    auto reg = std::make_shared<TCfgRegRecorder>();
    New()->RegisterConfiguration(reg, S, u("Mapa"));
    EXPECT_EQ(RecordPage(*reg->Find(S + u("\\ObjectCfg"))),
              (QStringList{
                  u("Float 0,0 | PointZoom | Zvětšení bodů | Zvětšení bodových objektů | 0.01..100 | step 0.1 | 1 dec "
                    "| w80 | [x] | 1"),
                  u("Float 1,0 | LineZoom | Zvětšení tloušťky čar | Zvětšení tloušťky čar všech objektů | 0.01..100 | "
                    "step 0.1 | 1 dec | w80 | [x] | 1"),
                  u("Float 2,0 | HatchZoom | Zvětšení velikosti šraf | Zvětšení velikosti šraf všech objektů | "
                    "0.01..100 | step 0.1 | 1 dec | w80 | [x] | 1"),
                  u("Combo 3,0 | SymbolRotation | Natočení značek v pohledu | Způsob natočení bodových objektů a textů v "
                    "natočeném pohledu mapy | podle natočení objektu/natočené podle objektu / nenatočené "
                    "vodorovně/vodorovně podle výřezu | w285 | 0"),
                  u("Combo 4,0 | LabelMode | Text popisky | Mód zabrazení obsahu popisky | z objektu/názvy "
                    "objektů/identifikátory/zkr. identifikátory + z objektu | w200 | 0"),
                  u("Radio 5,0 | LabelDisplayMode | Atributy popisky | Způsob barvení popisky | z konfigurace/z objektu "
                    "a stylu | 0"),
                  u("Radio 6,0 | LineLabel | Popiska linie | Způsob kresby popisky u objektu linie | normálně/podle "
                    "čáry/podle čáry když je místo | 0"),
                  u("Float 7,0 | LineLabelStep | Rozestup popisek linie | Maximální rozestup popisky u objektu linie | "
                    "10..1e+06 | step 50 | 1 dec | w80 | [m] | 1000"),
                  u("Float 8,0 | LineDirectionArrowStep | Rozestup směrových šipek | Maximální rozestup šipek pro "
                    "směrovou orientaci linií | 10..1e+06 | step 50 | 1 dec | w80 | [m] | 100"),
                  u("MapSize 9,0 | LineDirectionArrowSize | Velikost šipek | Velikost šipek pro směrovou orientaci "
                    "linií | positive | 2 dn"),
                  u("Check 10,0 | ShowUnknownPointDef | Kreslit nenalezené definice | Krteslit nenalezené definice "
                    "pomocí symbolické značky (přeškrtlý čtvereček) | true"),
                  u("Float 11,0 | LineStationingDist | Vzdálenost staničení | Vzdálenost pro staničení linie | "
                    "1..100000 | step 50 | 0 dec | w60 | [m] | 100"),
              }));
}

TEST_F(GrfFileCfg, TheVerticesPage)
{
    auto reg = std::make_shared<TCfgRegRecorder>();
    New()->RegisterConfiguration(reg, S, u("Mapa"));
    // No palette is stored here, so the colour row counts 0 colours and still carries the default
    // index 14.
    EXPECT_EQ(RecordPage(*reg->Find(S + u("\\Vertices"))),
              (QStringList{
                  u("WindowCheck 0,0 | Draw | Zobrazovat vrcholy |  | false"),
                  u("ScaleRange 1,0 | ScaleRange | Rozsah |  | ") + Sr(0, 500),
                  u("Combo 2,0 | Symbol | Symbol |  | čtverec/kostka/křížek/hvězda/kosočtverec/diamant/kruh/kolečko | "
                    "w120 | 7"),
                  u("Combo 3,0 | Size | Velikost |  | 1/3/5/7/9/11/13/15/17/19 | w120 | 1"),
                  u("PaletteColor 4,0 | Color | Barva |  | 0 | 14"),
                  u("Opacity 4,1 | Opacity | Krytí |  | 255"),
              }));
}

TEST_F(GrfFileCfg, TheLevelLabelAndKindPagesListTheirItems)
{
    Definition();
    auto reg = std::make_shared<TCfgRegRecorder>();
    New(ltSgf)->RegisterConfiguration(reg, S, u("Mapa"));
    const TTreeRecorder levels = RecordTree(*reg->Find(S + u("\\Levels")));
    // The same identifiers and order as the entries after Update, written as number, equals sign
    // and name.
    EXPECT_EQ(levels.Items, (QStringList{u("3=a\\B\\x"), u("7=y"), u("100001=A"), u("100002=A\\B")}));
    EXPECT_EQ(levels.Switches(), u("DILaEO"));
    const TTreeRecorder labels = RecordTree(*reg->Find(S + u("\\Labels")));
    EXPECT_EQ(labels.Items, levels.Items);
    EXPECT_EQ(labels.Switches(), u("DiLaeo"));
    const TTreeRecorder kinds = RecordTree(*reg->Find(S + u("\\Kinds")));
    // The kinds are listed in their default order, from 8 down to 1 and not by number.
    EXPECT_EQ(kinds.Items, (QStringList{u("8=Skupina"), u("7=Obrázek"), u("3=Plocha"), u("5=Elipsa"), u("2=Linie"),
                                        u("9=Oblouk"), u("6=Kóta"), u("4=Text"), u("1=Bod")}));
    EXPECT_EQ(kinds.Switches(), u("DIlaEO"));

    auto grfReg = std::make_shared<TCfgRegRecorder>();
    New()->RegisterConfiguration(grfReg, S, u("Mapa"));
    // The ltGrf layer differs from ltSgf in one letter: its level and kind pages offer an active
    // item. The label page has none for either layer.
    EXPECT_EQ(RecordTree(*grfReg->Find(S + u("\\Levels"))).Switches(), u("DILAEO"));
    EXPECT_EQ(RecordTree(*grfReg->Find(S + u("\\Kinds"))).Switches(), u("DIlAEO"));
    EXPECT_EQ(RecordTree(*grfReg->Find(S + u("\\Labels"))).Switches(), u("DiLaeo"));
}

TEST_F(GrfFileCfg, APageOutlivesTheLayersReference)
{
    auto reg = std::make_shared<TCfgRegRecorder>();
    // The configuration made here is released by the test at the end of this statement. The
    // registered handlers have to hold what they use themselves, or running one below would reach
    // a destroyed object.
    New()->RegisterConfiguration(reg, S, u("Mapa"));
    EXPECT_EQ(RecordPage(*reg->Find(S + u("\\Vertices"))).size(), 6);
}

// The style page over a real store: the saved selections of the file are
// the tables of its database named "_SAVE_", the table name and "_".
class GrfFileCfgStore : public grftest::GrfFixture
{
protected:
    void SetUp() override
    {
        // The base has to run first: it provides the Map that receives the cache two lines below.
        grftest::GrfFixture::SetUp();
        Cache = std::make_shared<TDefCache>();
        Map->SetGRFCache(Cache);
    }
    std::shared_ptr<TDefCache> Cache;
};

TEST_F(GrfFileCfgStore, TheStylePageListsThemesAndTheFilesSavedSelections)
{
    // Only the second and third name belong to "Mapa", the third by ignoring case. "_SAVE_Mapa2_c"
    // belongs to another table, "_SAVE_Mapa" lacks the closing underscore, and the rest have no
    // prefix.
    for (const char* table : {"Mapa", "_SAVE_Mapa_a", "_save_MAPA_b", "_SAVE_Mapa2_c", "_SAVE_Mapa", "Jiná"})
        ASSERT_TRUE(OpenFile(u(table)));
    auto styles = NewMapObject<TObjStyleThemes>();
    // Added in falling order, while the page lists them by number after the entry 0 for no theme.
    styles->AddTheme(5, u("Zima"));
    styles->AddTheme(2, u("Léto"));
    Cache->Defs.insert(qMakePair(u("Styles"), int(TObjStyleThemes::Kind)), styles);
    auto labels = NewMapObject<TObjLabelThemes>();
    labels->AddTheme(3, u("Názvy"));
    Cache->Defs.insert(qMakePair(u("Styles"), int(TObjLabelThemes::Kind)), labels);

    auto cfg = TGrfFileCfg::Create(ltGrf, grftest::Db, u("Mapa"), QString(), grftest::Db, u("Styles"), QString());
    auto reg = std::make_shared<TCfgRegRecorder>();
    cfg->RegisterConfiguration(reg, S, u("Mapa"));
    QStringList page = RecordPage(*reg->Find(S + u("\\Style")));
    ASSERT_EQ(page.size(), 4);
    EXPECT_EQ(page[0], u("ComboList 0,0 | ActiveStyleTheme | Aktivní téma stylů |  | 0=bez tématu/2=Léto/5=Zima | "
                         "w120 | 0"));
    EXPECT_EQ(page[1], u("ComboList 1,0 | ActiveLabelTheme | Aktivní téma popisek |  | 0=bez tématu/3=Názvy | w120 | 0"));
    // The masks in the database's table order: compare them as a set.
    const QString masks = page[2].section(u(" | "), 4, 4);
    // The fifth field of the row holds the choices. The first one is empty and stands for no mask;
    // each of the others is the part of a table name after the prefix, so "_SAVE_Mapa_a" gives
    // "a=a".
    QStringList items = masks.split('/');
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.takeFirst(), QString());
    items.sort();
    EXPECT_EQ(items, (QStringList{u("a=a"), u("b=b")}));
    EXPECT_TRUE(page[2].startsWith(u("ComboList 2,0 | ActiveDrawMask | Aktivní maska kreslení |  | ")));
    EXPECT_TRUE(page[2].endsWith(u(" | w120 | ")));
    EXPECT_EQ(page[3], u("Check 3,0 | DrawMasked | Kreslit maskované | Kreslit zamaskované objekty jednotným stylem | "
                         "true"));

    auto shared = TGrfFileCfg::Create(ltSgf, grftest::Db, u("Mapa"), QString(), grftest::Db, u("Styles"), QString());
    auto sharedReg = std::make_shared<TCfgRegRecorder>();
    shared->RegisterConfiguration(sharedReg, S, u("Mapa"));
    // The mask choice and the masked drawing switch are missing for ltSgf, in line with the keys
    // that this layer neither loads nor saves; the two theme rows remain.
    EXPECT_EQ(RecordPage(*sharedReg->Find(S + u("\\Style"))).size(), 2);
}

} // namespace

} // namespace grffilecfgtest
