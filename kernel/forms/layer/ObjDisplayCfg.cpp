/*
 * Loads, saves and offers for editing the display attributes of points, texts, lines and areas.
 * The four sets follow one path: loading fills FCfg from a section with FDef as the fallback,
 * saving writes FCfg back, and registering hands over a callback that declares the editors once
 * the page is opened. The key constants tie these steps together, so a key changed in just one of
 * them would detach it from the stored value. Loading and saving use the storage pointer without a
 * check, so it must not be null, while registering accepts a null registry.
 */
#include "kernel/forms/layer/ObjDisplayCfg.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/CfgOrdinal.h"

namespace {

// The keys are part of the stored format: after a rename, existing sections would read as
// defaults. Rotation, Height, Color and Opacity serve more than one set, so two sets need
// different sections or they overwrite each other's values.
const QString KeyRotation = QStringLiteral("Rotation");
const QString KeyHeight = QStringLiteral("Height");
const QString KeyColor = QStringLiteral("Color");
const QString KeyOpacity = QStringLiteral("Opacity");
const QString KeyFontName = QStringLiteral("FontName");
const QString KeyFontStyles = QStringLiteral("FontStyles");
const QString KeyJustificationHorz = QStringLiteral("JustificationHorz");
const QString KeyJustificationVert = QStringLiteral("JustificationVert");
const QString KeyMoveY = QStringLiteral("MoveY");
const QString KeyMoveX = QStringLiteral("MoveX");
const QString KeyDashStyle = QStringLiteral("DashStyle");
const QString KeyWidth = QStringLiteral("Width");
const QString KeyHatchStyle = QStringLiteral("HatchStyle");
const QString KeyHatchSize = QStringLiteral("HatchSize");
const QString KeyHatchAngle = QStringLiteral("HatchAngle");
const QString KeyFgColor = QStringLiteral("FgColor");
const QString KeyFgOpacity = QStringLiteral("FgOpacity");
const QString KeyBgColor = QStringLiteral("BgColor");
const QString KeyBgOpacity = QStringLiteral("BgOpacity");

const QString CaptionOpacity = QStringLiteral("Sytost");
const QString CaptionRotation = QStringLiteral("Natočení");

// Page widths of the rotation combo on the point and the text page.
constexpr int PointRotationWidth = 340;
constexpr int TextRotationWidth = 335;
// The move rows of the text page: a signed length in the size's units.
constexpr double MoveLimit = 99999;
constexpr int MoveWidth = 60;

// Images of the text page's buttons: the four font styles, then the three
// horizontal and the four vertical justifications.
const QList<int> FontStyleImages{99, 100, 101, 102};
const QList<int> HorzJustificationImages{142, 143, 144};
const QList<int> VertJustificationImages{619, 620, 621, 622};

// Callers pass the last enumerator plus one as Count, so a position in the list equals the
// enumeration value. The table behind First must hold at least Count strings.
QStringList Names(const QString* First, int Count)
{
    return QStringList(First, First + Count);
}

TPaletteColor ReadColor(const IMapCfgStoragePtr& Cfg, const QString& Section, const QString& Key,
                        TPaletteColor Default)
{
    // An integer default has no decimals to lose, so this needs no KeyExists test first, unlike
    // ReadFloat and ReadSize.
    return TPaletteColor(Cfg->ReadInteger(Section, Key, Default));
}

TOpacity ReadOpacity(const IMapCfgStoragePtr& Cfg, const QString& Section, const QString& Key, TOpacity Default)
{
    return TOpacity(Cfg->ReadInteger(Section, Key, Default));
}

// Floats and sizes are stored with three decimals; the store would round a
// default too, so a missing key gives the default exactly.
double ReadFloat(const IMapCfgStoragePtr& Cfg, const QString& Section, const QString& Key, double Default)
{
    // With a default of 0.12345 and no key the result is 0.12345; passed through the store it
    // would come back as 0.123.
    return Cfg->KeyExists(Section, Key) ? Cfg->ReadFloat(Section, Key, Default) : Default;
}

TMapSize ReadSize(const IMapCfgStoragePtr& Cfg, const QString& Section, const QString& Key, const TMapSize& Default)
{
    return Cfg->KeyExists(Section, Key) ? Cfg->ReadMapSize(Section, Key, Default) : Default;
}

// Registers a page whose editors the set declares when it is opened. The
// page holds the set, so it opens even when the layer let go of it.
template <class T>
void RegisterPage(T& Set, const std::shared_ptr<ICfgReg>& Cfg, const QString& Section, const QString& Description,
                  const QString& Caption)
{
    // With no registry there is nowhere to put the page, and the set stays usable without one.
    if (!Cfg)
        return;
    // shared_from_this gives a pointer to TObjDisplayCfgBase, where the enabling base sits, so it
    // is cast back to T. The set must already be owned by a shared_ptr, as Create arranges; on a
    // plain object shared_from_this throws.
    const std::shared_ptr<T> self = std::static_pointer_cast<T>(Set.shared_from_this());
    // The lambda copies self, so the set lives at least as long as the callback.
    // ConfigurationActivated is virtual, so a derived set's override declares the editors although
    // T is the class that registered the page.
    Cfg->RegisterFrame(Section, Description,
                       TOnActivateCfgUniFrame([self](ICfgUniFrame& UniFrame) { self->ConfigurationActivated(UniFrame); }),
                       Caption);
}

} // namespace

// Goes from the map to the layer manager to the layer, and a missing link at any step gives an
// empty palette instead of an error. Nothing is cached: each call sees the layers as they are at
// that moment.
TPalette TObjDisplayCfgBase::Palette() const
{
    if (!Map)
        return {};
    const ILayerMgrPtr layers = Map->GetLayers();
    if (!layers)
        return {};
    const std::shared_ptr<ILayerComm> layer = layers->GetLayer(FLayerType);
    return layer ? layer->DrawPalette(FTableName) : TPalette();
}

// ---- points ----

void TObjPointCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    // srNone + 1 is the number of valid ordinals: 0 to srNone are accepted and any other stored
    // number gives the default.
    FCfg.Rotation = ReadOrdinal(Cfg, Section, KeyRotation, srNone + 1, FDef.Rotation);
    FCfg.Height = ReadSize(Cfg, Section, KeyHeight, FDef.Height);
    FCfg.Color = ReadColor(Cfg, Section, KeyColor, FDef.Color);
    FCfg.Opacity = ReadOpacity(Cfg, Section, KeyOpacity, FDef.Opacity);
}

void TObjPointCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    // WriteByte takes one byte, so the enumeration is narrowed explicitly; its values have to stay
    // below 256.
    Cfg->WriteByte(Section, KeyRotation, uint8_t(FCfg.Rotation));
    Cfg->WriteMapSize(Section, KeyHeight, FCfg.Height);
    Cfg->WriteInteger(Section, KeyColor, FCfg.Color);
    // Written as a byte here and as an integer by the other sets; ReadOpacity reads both through
    // ReadInteger.
    Cfg->WriteByte(Section, KeyOpacity, FCfg.Opacity);
}

void TObjPointCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                         const QString& Description)
{
    RegisterPage(*this, Cfg, Section, Description, QStringLiteral("Atributy zobrazení bodů"));
}

void TObjPointCfg::ConfigurationActivated(ICfgUniFrame& UniFrame)
{
    // The palette is fetched when the page opens, not when it is registered, so the owning layer
    // need not exist at registration.
    const TPalette palette = Palette();
    UniFrame.Combo(0, 0, KeyRotation, CaptionRotation, QString(), Names(SymbolRotationNames, srNone + 1),
                   PointRotationWidth, FDef.Rotation);
    UniFrame.MapSize(1, 0, KeyHeight, QStringLiteral("Velikost značky"), QString(), msrPositive, FDef.Height);
    // The first two numbers are the row and the position in it: the colour and its opacity share
    // row 2 at positions 0 and 1.
    UniFrame.PaletteColor(2, 0, KeyColor, QStringLiteral("Barva značky"), QString(), palette, FDef.Color);
    UniFrame.Opacity(2, 1, KeyOpacity, CaptionOpacity, QString(), FDef.Opacity);
}

// ---- texts ----

QString TObjTextCfg::FontStylesToStr(const TMapFontStyles& Styles)
{
    QStringList letters;
    // Walking the enumeration rather than the set fixes the order of the letters: bold and
    // strike-out give "B, S" however they were added. An empty set gives an empty string.
    for (int style = fsBold; style <= fsStrikeOut; ++style)
        if (Styles.Contains(TMapFontStyle(style)))
            letters << FontStyleLetters[style];
    return letters.join(QStringLiteral(", "));
}

TMapFontStyles TObjTextCfg::StrToFontStyles(const QString& Text)
{
    TMapFontStyles result;
    // "B, S" splits into "B" and " S", hence the trimming. " i,B,x" gives bold and italic, a
    // repeated letter changes nothing, and an empty text yields no styles.
    for (const QString& part : Text.split(QLatin1Char(',')))
        for (int style = fsBold; style <= fsStrikeOut; ++style)
            if (part.trimmed().compare(FontStyleLetters[style], Qt::CaseInsensitive) == 0)
                result.Include(TMapFontStyle(style));
    return result;
}

void TObjTextCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    FCfg.FontName = Cfg->ReadString(Section, KeyFontName, FDef.FontName);
    FCfg.Height = ReadSize(Cfg, Section, KeyHeight, FDef.Height);
    // An empty text is a valid value meaning no styles, so the presence of the key decides, not
    // its content. With bold as the default, a present but empty key reads as plain text, while a
    // missing key reads as bold.
    FCfg.FontStyles = Cfg->KeyExists(Section, KeyFontStyles)
                          ? StrToFontStyles(Cfg->ReadString(Section, KeyFontStyles, QString()))
                          : FDef.FontStyles;
    FCfg.Justification.Horz =
        ReadOrdinal(Cfg, Section, KeyJustificationHorz, jhRight + 1, FDef.Justification.Horz);
    FCfg.Justification.Vert =
        ReadOrdinal(Cfg, Section, KeyJustificationVert, jvBottom + 1, FDef.Justification.Vert);
    FCfg.Rotation = ReadOrdinal(Cfg, Section, KeyRotation, srNone + 1, FDef.Rotation);
    // Both shifts go through ReadFloat, so a default with more than three decimals survives a
    // missing key.
    FCfg.MoveY = ReadFloat(Cfg, Section, KeyMoveY, FDef.MoveY);
    FCfg.MoveX = ReadFloat(Cfg, Section, KeyMoveX, FDef.MoveX);
    FCfg.Color = ReadColor(Cfg, Section, KeyColor, FDef.Color);
    FCfg.Opacity = ReadOpacity(Cfg, Section, KeyOpacity, FDef.Opacity);
}

void TObjTextCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    Cfg->WriteString(Section, KeyFontName, FCfg.FontName);
    Cfg->WriteMapSize(Section, KeyHeight, FCfg.Height);
    Cfg->WriteString(Section, KeyFontStyles, FontStylesToStr(FCfg.FontStyles));
    // Justifications are stored as ordinals, so the order of their enumerations belongs to the
    // stored format: a value inserted in the middle would change the meaning of existing sections.
    Cfg->WriteInteger(Section, KeyJustificationHorz, FCfg.Justification.Horz);
    Cfg->WriteInteger(Section, KeyJustificationVert, FCfg.Justification.Vert);
    Cfg->WriteByte(Section, KeyRotation, uint8_t(FCfg.Rotation));
    Cfg->WriteFloat(Section, KeyMoveY, FCfg.MoveY);
    Cfg->WriteFloat(Section, KeyMoveX, FCfg.MoveX);
    Cfg->WriteInteger(Section, KeyColor, FCfg.Color);
    Cfg->WriteInteger(Section, KeyOpacity, FCfg.Opacity);
}

void TObjTextCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                        const QString& Caption, const QString& Description)
{
    // RegisterPage takes the tree path before the caption, the reverse of this method's own
    // parameters. Both are strings, so the compiler would not notice a swap.
    RegisterPage(*this, Cfg, Section, Description, Caption);
}

void TObjTextCfg::ConfigurationActivated(ICfgUniFrame& UniFrame)
{
    const TPalette palette = Palette();
    UniFrame.FontName(0, 0, KeyFontName, QStringLiteral("Název písma"), QString(), FDef.FontName);
    UniFrame.MapSize(1, 0, KeyHeight, QStringLiteral("Velikost písma"), QString(), msrPositive, FDef.Height);
    // The default is passed as text such as "B, I" because this key holds the letters, not a
    // number; the justification buttons below take an ordinal.
    UniFrame.GroupButtons(2, 0, KeyFontStyles, QStringLiteral("Styl písma"), QString(), FontStyleImages,
                          Names(FontStyleLetters, fsStrikeOut + 1), Names(FontStyleNames, fsStrikeOut + 1),
                          FontStylesToStr(FDef.FontStyles));
    UniFrame.ComboButtons(3, 0, KeyJustificationHorz, QStringLiteral("Zarovnat"), QString(), HorzJustificationImages,
                          Names(HorzJustificationNames, jhRight + 1), FDef.Justification.Horz);
    UniFrame.ComboButtons(3, 1, KeyJustificationVert, QStringLiteral("Zarovnat"), QString(), VertJustificationImages,
                          Names(VertJustificationNames, jvBottom + 1), FDef.Justification.Vert);
    // Hiding removes just the editor. Loading and saving ignore FHidden, so a rotation or shift
    // that is stored or set in code still applies.
    if (!FHidden.Contains(thHideRotation))
        UniFrame.Combo(4, 0, KeyRotation, CaptionRotation, QString(), Names(SymbolRotationNames, srNone + 1),
                       TextRotationWidth, FDef.Rotation);
    // Row numbers are fixed, so the colour stays on row 6 even when rows 4 and 5 are left out.
    if (!FHidden.Contains(thHideMove)) {
        const QString hint = QStringLiteral("jednotky stejné jako u velikosti");
        // The captions give the direction of the axes: a positive MoveY shifts the text to the
        // left and a positive MoveX shifts it down. The two share a row and read as one phrase.
        UniFrame.Float(5, 0, KeyMoveY, QStringLiteral("Posun doleva"), hint, -MoveLimit, MoveLimit, 1, 1, MoveWidth,
                       QString(), FDef.MoveY);
        UniFrame.Float(5, 1, KeyMoveX, QStringLiteral("dolů"), hint, -MoveLimit, MoveLimit, 1, 1, MoveWidth,
                       QString(), FDef.MoveX);
    }
    UniFrame.PaletteColor(6, 0, KeyColor, QStringLiteral("Barva textu"), QString(), palette, FDef.Color);
    UniFrame.Opacity(6, 1, KeyOpacity, CaptionOpacity, QString(), FDef.Opacity);
}

// ---- lines ----

void TObjLineCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    // dsThinestDashDotDot is taken as the last dash style. A style added after it must move this
    // bound, or its stored number would read back as the default.
    FCfg.DashStyle = ReadOrdinal(Cfg, Section, KeyDashStyle, dsThinestDashDotDot + 1, FDef.DashStyle);
    FCfg.Width = ReadSize(Cfg, Section, KeyWidth, FDef.Width);
    FCfg.Color = ReadColor(Cfg, Section, KeyColor, FDef.Color);
    FCfg.Opacity = ReadOpacity(Cfg, Section, KeyOpacity, FDef.Opacity);
}

void TObjLineCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    // The dash style is stored by its ordinal, so reordering the enumeration would change lines
    // already configured.
    Cfg->WriteInteger(Section, KeyDashStyle, FCfg.DashStyle);
    Cfg->WriteMapSize(Section, KeyWidth, FCfg.Width);
    Cfg->WriteInteger(Section, KeyColor, FCfg.Color);
    Cfg->WriteInteger(Section, KeyOpacity, FCfg.Opacity);
}

void TObjLineCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                        const QString& Description)
{
    RegisterPage(*this, Cfg, Section, Description, QStringLiteral("Atributy zobrazení čar"));
}

void TObjLineCfg::ConfigurationActivated(ICfgUniFrame& UniFrame)
{
    // One copy of the palette serves the whole page; without the owning layer it is empty and the
    // page still opens.
    const TPalette palette = Palette();
    UniFrame.DashStyle(0, 0, KeyDashStyle, QStringLiteral("Styl čáry"), QString(), FDef.DashStyle);
    UniFrame.MapSize(1, 0, KeyWidth, QStringLiteral("Šířka čáry"), QString(), msrPositive, FDef.Width);
    UniFrame.PaletteColor(2, 0, KeyColor, QStringLiteral("Barva vzorku"), QString(), palette, FDef.Color);
    UniFrame.Opacity(2, 1, KeyOpacity, CaptionOpacity, QString(), FDef.Opacity);
}

// ---- areas ----

void TObjAreaCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    FCfg.HatchStyle = ReadOrdinal(Cfg, Section, KeyHatchStyle, hsBrick + 1, FDef.HatchStyle);
    FCfg.HatchSize = ReadSize(Cfg, Section, KeyHatchSize, FDef.HatchSize);
    // The angle is a float while the store works in doubles. Widening the default and narrowing it
    // back is exact, so a missing key returns precisely FDef.HatchAngle.
    FCfg.HatchAngle = float(ReadFloat(Cfg, Section, KeyHatchAngle, FDef.HatchAngle));
    // The foreground colour and opacity belong to the hatch pattern, the background pair to the
    // fill under it, and each pair is read independently.
    FCfg.FgColor = ReadColor(Cfg, Section, KeyFgColor, FDef.FgColor);
    FCfg.FgOpacity = ReadOpacity(Cfg, Section, KeyFgOpacity, FDef.FgOpacity);
    FCfg.BgColor = ReadColor(Cfg, Section, KeyBgColor, FDef.BgColor);
    FCfg.BgOpacity = ReadOpacity(Cfg, Section, KeyBgOpacity, FDef.BgOpacity);
}

void TObjAreaCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    Cfg->WriteInteger(Section, KeyHatchStyle, FCfg.HatchStyle);
    Cfg->WriteMapSize(Section, KeyHatchSize, FCfg.HatchSize);
    // Three decimals are kept, so an angle of 33.3333 is read back as 33.333.
    Cfg->WriteFloat(Section, KeyHatchAngle, FCfg.HatchAngle);
    Cfg->WriteInteger(Section, KeyFgColor, FCfg.FgColor);
    Cfg->WriteInteger(Section, KeyFgOpacity, FCfg.FgOpacity);
    Cfg->WriteInteger(Section, KeyBgColor, FCfg.BgColor);
    Cfg->WriteInteger(Section, KeyBgOpacity, FCfg.BgOpacity);
}

void TObjAreaCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                        const QString& Description)
{
    RegisterPage(*this, Cfg, Section, Description, QStringLiteral("Atributy zobrazení ploch"));
}

void TObjAreaCfg::ConfigurationActivated(ICfgUniFrame& UniFrame)
{
    const TPalette palette = Palette();
    UniFrame.HatchStyle(0, 0, KeyHatchStyle, QStringLiteral("Styl vzorku"), QString(), FDef.HatchStyle);
    UniFrame.MapSize(1, 0, KeyHatchSize, QStringLiteral("Šířka vzorku"), QString(), msrPositive, FDef.HatchSize);
    UniFrame.MapAngle(2, 0, KeyHatchAngle, QStringLiteral("Natočení vzorku"), QString(), FDef.HatchAngle);
    // The pattern takes row 3 and the fill row 4, each with its opacity beside it; both colours
    // are chosen from the same palette.
    UniFrame.PaletteColor(3, 0, KeyFgColor, QStringLiteral("Barva vzorku"), QString(), palette, FDef.FgColor);
    UniFrame.Opacity(3, 1, KeyFgOpacity, QStringLiteral("Krytí vzorku"), QString(), FDef.FgOpacity);
    UniFrame.PaletteColor(4, 0, KeyBgColor, QStringLiteral("Barva podbarvení"), QString(), palette, FDef.BgColor);
    UniFrame.Opacity(4, 1, KeyBgOpacity, QStringLiteral("Krytí podbarvení"), QString(), FDef.BgOpacity);
}
