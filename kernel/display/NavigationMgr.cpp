/*
 * Draws the rose and the scale bar in a chosen corner of a map window and ties their settings to
 * the storage, the settings pages and the display items. FCfg holds the settings:
 * LoadConfiguration fills it, WDASaveValue switches its flags per window, and Draw reads it. The
 * corner is worked out in a frame fixed to the window and then turned into map coordinates, so
 * both marks keep their place when the view rotates. NavigationKeys serves loading and saving
 * alike, and the page builders use the same key names and the same default record.
 */
#include "kernel/display/NavigationMgr.h"

#include "kernel/base/Transformation.h"
#include "kernel/display/MapFurniture.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/CfgKeyTable.h"

// Listed by position number. The bound and the counts given to the combos end at npRightBottom, so
// a position added after it needs all of them changed, and a case in RoseCenter and ScaleAnchor
// too.
const QString NavigationPositionNames[npRightBottom + 1] = {
    QStringLiteral("vlevo nahoře"), QStringLiteral("vpravo nahoře"), QStringLiteral("vlevo dole"),
    QStringLiteral("vpravo dole")};
const QString RoseNorthNames[rnAstronomical + 1] = {QStringLiteral("Osa JTSK"), QStringLiteral("Astronomický sever")};

// The values are matched to the fields by place alone, so a field moved or inserted in
// TNavigationCfgRec needs the same change here.
const TNavigationCfgRec NavigationCfgDefault = {
    {true, true, true, true}, npRightTop,       rnJTSK,          {60, muPoint}, {1, muPoint}, 128,
    {true, true, true, true}, npRightBottom,    {120, muPoint},  {30, muPoint}, {1, muPoint}, {8, muPoint},
    128};

namespace {

// The sub-sections of the rose and the bar, also the tags of their display
// items.
const QString TagRose = QStringLiteral("Rose");
const QString TagScale = QStringLiteral("Scale");

// The rose and the bar share several of these names and are told apart by their sub-section. The
// strings must stay above NavigationKeys: objects of one file are initialised in the order of
// their definition, and the table is built from them. The settings pages name their controls by
// the same strings.
const QString KeyDraw = QStringLiteral("Draw");
const QString KeyPosition = QStringLiteral("Position");
const QString KeyNorth = QStringLiteral("North");
const QString KeySize = QStringLiteral("Size");
const QString KeyPenWidth = QStringLiteral("PenWidth");
const QString KeyShadeOpacity = QStringLiteral("ShadeOpacity");
const QString KeyWidth = QStringLiteral("Width");
const QString KeyHeight = QStringLiteral("Height");
const QString KeyFontSize = QStringLiteral("FontSize");

using R = TNavigationCfgRec;
// The stored settings, in the order they are written.
const TCfgKey<R> NavigationKeys[] = {
    {TagRose, KeyDraw, &R::RoseDraw},
    {TagRose, KeyPosition, &R::RosePosition},
    {TagRose, KeyNorth, &R::RoseNorth},
    {TagRose, KeySize, &R::RoseSize},
    {TagRose, KeyPenWidth, &R::RosePenWidth},
    {TagRose, KeyShadeOpacity, &R::RoseShadeOpacity},
    {TagScale, KeyDraw, &R::ScaleDraw},
    {TagScale, KeyPosition, &R::ScalePosition},
    {TagScale, KeyWidth, &R::ScaleWidth},
    {TagScale, KeyHeight, &R::ScaleHeight},
    {TagScale, KeyPenWidth, &R::ScalePenWidth},
    {TagScale, KeyFontSize, &R::ScaleFontSize},
    {TagScale, KeyShadeOpacity, &R::ScaleShadeOpacity},
};

// Local points measured from the view's centre along the window's own axes
// at double size: Y = W is the left edge, Y = -W the right one, X = -H the
// top edge and X = H the bottom one, whatever the view's rotation.
TTransformation LocalFrame(const IMapProjection& pr)
{
    const TMapCoordF c = pr.Center();
    TTransformation t;
    // The move comes first: it puts the local origin on the centre, and the rotation and zoom
    // about the centre then leave that point in place.
    t.Move(c);
    t.Rotation(c, -pr.Rotation());
    // Halving brings the local W to half the view's width, which is the edge. In local units a
    // length taken once therefore covers half of itself on the map, and the corner formulas below
    // count on this.
    t.Zoom(c, 0.5, 0.5);
    return t;
}

bool IsWindowSet(const TWindowCheck& Check, TWinID WinID)
{
    int w = 0;
    // A window without an index counts as switched off, so nothing is drawn in it.
    return WinIDIndex(WinID, w) && Check[w];
}

void SetWindow(TWindowCheck& Check, TWinID WinID, bool Value)
{
    int w = 0;
    // For a window without an index the change is dropped and Check stays as it was.
    if (WinIDIndex(WinID, w))
        Check[w] = Value;
}

} // namespace

bool TNavigationMgr::GetRoseDraw(TWinID Index) const
{
    return IsWindowSet(FCfg.RoseDraw, Index);
}

bool TNavigationMgr::GetScaleDraw(TWinID Index) const
{
    return IsWindowSet(FCfg.ScaleDraw, Index);
}

bool TNavigationMgr::RoseCenter(const IMapProjection& pr, uint8_t Position, const TMapSize& Size,
                                TMapCoordF& Center)
{
    // The centre lies 0.75 of the size from both edges, as 1.5 * s is halved by LocalFrame. With W
    // = 400, H = 300 and s = 60, npRightTop gives u = -310 and v = -210: 155 right of the view's
    // centre and 105 above it, so 45 from the edges at 200 and 150.
    const double W = pr.ViewWidth(), H = pr.ViewHeight(), s = pr.MapSize(Size);
    double u = 0, v = 0;
    switch (Position) {
    case npLeftTop:
        u = W - 1.5 * s, v = 1.5 * s - H;
        break;
    case npRightTop:
        u = 1.5 * s - W, v = 1.5 * s - H;
        break;
    case npLeftBottom:
        u = W - 1.5 * s, v = H - 1.5 * s;
        break;
    case npRightBottom:
        u = 1.5 * s - W, v = H - 1.5 * s;
        break;
    default:
        // Center keeps its old value for an unknown position, so the caller must test the answer
        // before using it.
        return false;
    }
    Center = LocalFrame(pr).T(u, v);
    return true;
}

bool TNavigationMgr::ScaleAnchor(const IMapProjection& pr, uint8_t Position, const TMapSize& Width,
                                 const TMapSize& Height, TMapCoordF& Anchor)
{
    // Sideways the anchor lies a quarter of Height in from the right edge, or that plus the whole
    // Width in from the left edge. With W = 400, hs = 30 and ws = 120, a left corner gives u = 400
    // - 15 - 240 = 145, which is 72.5 left of the centre and 127.5 from the edge.
    const double W = pr.ViewWidth(), H = pr.ViewHeight(), hs = pr.MapSize(Height), ws = pr.MapSize(Width);
    double u = 0, v = 0;
    switch (Position) {
    case npLeftTop:
        u = W - 0.5 * hs - 2 * ws, v = 0.5 * hs - H;
        break;
    case npRightTop:
        u = 0.5 * hs - W, v = 0.5 * hs - H;
        break;
    case npLeftBottom:
        // The bottom corners keep a whole Height between the anchor and the edge, where the top
        // ones keep a quarter of it.
        u = W - 0.5 * hs - 2 * ws, v = H - 2 * hs;
        break;
    case npRightBottom:
        u = 0.5 * hs - W, v = H - 2 * hs;
        break;
    default:
        return false;
    }
    Anchor = LocalFrame(pr).T(u, v);
    return true;
}

void TNavigationMgr::Draw(TWinID WinID, IMapCanvas& MC)
{
    const IMapProjection& pr = *MC.Projection();
    TMapCoordF at;
    // A stored number can lie outside the choices: the test of RoseNorth guards the cast to
    // TRoseNorth, and RoseCenter refuses an unknown position. In both cases the rose is left out
    // and the bar is still drawn.
    if (GetRoseDraw(WinID) && FCfg.RoseNorth <= rnAstronomical && RoseCenter(pr, FCfg.RosePosition, FCfg.RoseSize, at))
        DrawNorthArrow(MC, at, TRoseNorth(FCfg.RoseNorth), FCfg.RoseSize, FCfg.RosePenWidth, FCfg.RoseShadeOpacity);
    if (GetScaleDraw(WinID) && ScaleAnchor(pr, FCfg.ScalePosition, FCfg.ScaleWidth, FCfg.ScaleHeight, at))
        DrawScale(MC, muMeter, at, FCfg.ScaleWidth, FCfg.ScaleHeight, FCfg.ScalePenWidth, FCfg.ScaleFontSize,
                  FCfg.ScaleShadeOpacity);
}

void TNavigationMgr::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    LoadCfgKeys<R>(*Cfg, Section, NavigationKeys, NavigationCfgDefault, FCfg);
}

void TNavigationMgr::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    SaveCfgKeys<R>(*Cfg, Section, NavigationKeys, FCfg);
}

void TNavigationMgr::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                           const QString& Description)
{
    // Without a registry there are no settings pages; drawing and the stored settings do not
    // depend on them.
    if (!Cfg)
        return;
    // The captions also end the page's path, joined to Description by a backslash. The handlers
    // are static, so the registration does not keep this manager alive or refer to it.
    const QString rose = QStringLiteral("Mapová růžice"), scale = QStringLiteral("Měřítko");
    Cfg->RegisterFrame(CfgKeySection(Section, TagRose), Description + QStringLiteral("\\") + rose,
                       TOnActivateCfgUniFrame(&RoseConfigurationActivated), rose);
    Cfg->RegisterFrame(CfgKeySection(Section, TagScale), Description + QStringLiteral("\\") + scale,
                       TOnActivateCfgUniFrame(&ScaleConfigurationActivated), scale);
}

namespace {
// Count must not exceed the length of the array, since the pointers are taken as a plain range.
QStringList NamesOf(const QString* Names, int Count) { return QStringList(Names, Names + Count); }
} // namespace

void TNavigationMgr::RoseConfigurationActivated(ICfgUniFrame& UniFrame)
{
    // The page has no access to FCfg. It offers the defaults of the record that LoadConfiguration
    // passes on too, so both start from the same values.
    const TNavigationCfgRec& d = NavigationCfgDefault;
    UniFrame.WindowCheck(0, 0, KeyDraw, QStringLiteral("Kreslení"), QString(), true);
    UniFrame.Combo(1, 0, KeyPosition, QStringLiteral("Umístění"), QString(),
                   NamesOf(NavigationPositionNames, npRightBottom + 1), 140, d.RosePosition);
    UniFrame.Combo(2, 0, KeyNorth, QStringLiteral("Mapový sever"), QString(),
                   NamesOf(RoseNorthNames, rnAstronomical + 1), 140, d.RoseNorth);
    UniFrame.MapSize(3, 0, KeySize, QStringLiteral("Velikost"), QString(), msrPositive, d.RoseSize);
    UniFrame.MapSize(4, 0, KeyPenWidth, QStringLiteral("Šířka čáry"), QString(), msrPositive,
                     d.RosePenWidth);
    UniFrame.Opacity(5, 0, KeyShadeOpacity, QStringLiteral("Podbílení"), QString(), d.RoseShadeOpacity);
}

void TNavigationMgr::ScaleConfigurationActivated(ICfgUniFrame& UniFrame)
{
    const TNavigationCfgRec& d = NavigationCfgDefault;
    UniFrame.WindowCheck(0, 0, KeyDraw, QStringLiteral("Kreslení"), QString(), true);
    UniFrame.Combo(1, 0, KeyPosition, QStringLiteral("Umístění"), QString(),
                   NamesOf(NavigationPositionNames, npRightBottom + 1), 140, d.ScalePosition);
    UniFrame.MapSize(2, 0, KeyWidth, QStringLiteral("Šířka"), QString(), msrPositive, d.ScaleWidth);
    UniFrame.MapSize(3, 0, KeyHeight, QStringLiteral("Výška"), QString(), msrPositive, d.ScaleHeight);
    UniFrame.MapSize(4, 0, KeyPenWidth, QStringLiteral("Šířka čáry"), QString(), msrPositive,
                     d.ScalePenWidth);
    UniFrame.MapSize(5, 0, KeyFontSize, QStringLiteral("Velikost písma"), QString(), msrPositive,
                     d.ScaleFontSize);
    UniFrame.Opacity(6, 0, KeyShadeOpacity, QStringLiteral("Podbílení"), QString(),
                     d.ScaleShadeOpacity);
}

void TNavigationMgr::WDADefine(const IldItemPtr& RootItem)
{
    // The manager must already be held by a shared_ptr, otherwise shared_from_this throws; this
    // cannot run from the constructor. The tags given to the items are what WDALoadValue and
    // WDASaveValue recognise them by.
    const auto self = shared_from_this();
    AddOverlayItem(self, RootItem, TagRose, QStringLiteral("Směrová růžice"), QStringLiteral("paint\\rose"), false);
    AddOverlayItem(self, RootItem, TagScale, QStringLiteral("Měřítko"), QStringLiteral("paint\\scale"), false);
}

bool TNavigationMgr::WDALoadValue(TWdaActionType, const IldItemPtr& Item, TWinID WinID) const
{
    // A null item gives an invalid QVariant, which equals neither tag, so the answer is false.
    const QVariant tag = Item ? Item->Tag() : QVariant();
    if (tag == QVariant(TagRose))
        return GetRoseDraw(WinID);
    if (tag == QVariant(TagScale))
        return GetScaleDraw(WinID);
    return false;
}

void TNavigationMgr::WDASaveValue(TWdaActionType, const IldItemPtr& Item, TWinID WinID, bool Value)
{
    const QVariant tag = Item ? Item->Tag() : QVariant();
    if (tag == QVariant(TagRose))
        SetWindow(FCfg.RoseDraw, WinID, Value);
    else if (tag == QVariant(TagScale))
        SetWindow(FCfg.ScaleDraw, WinID, Value);
    // The flags take effect in Draw, so the overlays have to be drawn again for the change to
    // show. The setting itself is stored later, by SaveConfiguration.
    RedrawMapOverlays();
}
