// The style lookup over the user's private styles, the common styles of a
// theme and the styles the application registers for it, and the automatic
// update of the themes tables of the styles file after the application
// activated.
#include "kernel/layers/grf/GrfAppInterface.h"

#include "kernel/base/MapInterface.h"
#include "kernel/definitions/ObjStyles.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/grf/GrfAppInterfaceStore.h"

#include <functional>

namespace {

const QString PrivateStylesTable = QStringLiteral("PrivateStyles");
const QString StylesTable = QStringLiteral("Styles");

// The database behind the graphic layer type, or an empty name while there is no map or no
// database mapping.
QString GrfDatabaseName()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltGrf) : QString();
}

IObjStylesPtr StylesOf(const QString& DatabaseName, const QString& TableName, int32_t Theme, int32_t Number)
{
    // Gives null when there is no such definition or it is of another type. The object comes from
    // the cache, so treat it as read-only and change a copy, as UpdateThemesTable does.
    return std::dynamic_pointer_cast<IObjStyles>(
        GrfAppCachedDefinition(DatabaseName, TableName, QString(), TObjStyles::Kind, Theme, Number));
}

// The common styles of the theme in the styles file.
IObjStylesPtr CommonStyles(int32_t Theme)
{
    // Common styles are stored under number 0, while private ones use the number of the user.
    return StylesOf(GrfDatabaseName(), StylesTable, Theme, 0);
}

// The logged-in user's own styles of the theme.
IObjStylesPtr PrivateStyles(int32_t Theme)
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    if (!asc || !admin)
        return nullptr;
    // Private styles live in the configuration database, not in the styles file, with the active
    // user's number as part of the key.
    return StylesOf(asc->GetCfgDbName(), PrivateStylesTable, Theme, int32_t(admin->ActiveUser()));
}

// A missing style table counts as one without the style, so callers need no null test of their
// own.
bool Has(const IObjStylesPtr& Styles, const QString& StyleName, uint8_t Kind)
{
    return Styles && Styles->StyleExists(StyleName, Kind);
}

uint8_t StyleKind(const TStyleRec& Style)
{
    // A style without a style object reports kind 0.
    return Style.StyleObj ? Style.StyleObj->GetKind() : 0;
}

// What the update of one themes table needs to know of its registry.
struct TThemesTable
{
    uint8_t Kind;
    QString Caption;
    std::function<void()> RefreshToolBar;
};

// Brings the themes table of the styles file in line with Registered; see
// UpdateFileStyleThemes.
void UpdateThemesTable(const TGrfThemeRecs& Registered, const TThemesTable& Table)
{
    const QString database = GrfDatabaseName();
    // Checked first, so that a table that cannot be written costs neither a lookup nor a copy.
    if (!GrfAppTableWritable(database, StylesTable))
        return;
    const auto cached = std::dynamic_pointer_cast<IObjStyleThemes>(
        GrfAppCachedDefinition(database, StylesTable, QString(), Table.Kind, 0, 0));
    if (!cached)
        return;
    // The changes go into a copy. If nothing changes or the write fails, the cached table still
    // matches the file.
    const auto themes = std::dynamic_pointer_cast<IObjStyleThemes>(cached->Duplicate());
    bool changed = false;
    // Only adds and renames: themes in the file that the application did not register are kept.
    // AddTheme has to stand before the "||", or it would no longer be called once something had
    // changed.
    for (const TGrfThemeRec& r : Registered) {
        if (!themes->ThemeExists(r.Number)) {
            // Refused without a word when another number has the name; a
            // refusal changes nothing, so it writes nothing (else every
            // activation would store the same table as a new change).
            changed = themes->AddTheme(r.Number, r.Name) || changed;
        } else if (themes->GetThemeName(r.Number) != r.Name) {
            themes->SetThemeName(r.Number, r.Name);
            changed = true;
        }
    }
    if (!changed)
        return;
    const ILayerGRFPtr layer = GrfLayer();
    // The styles file is requested only now that there is something to write.
    const IGrfFilePtr file = layer ? layer->StylesFile(true) : nullptr;
    if (!file)
        return;
    themes->SetLayerType(ltGrf);
    // The copy is stored under the same key the cached table was read with: the kind of the themes
    // table and zeros.
    themes->SetIdt(TGrfIdt::Make(Table.Kind, 0, 0, 0));
    {
        // The change object lives just for this block, so it is closed after the write, or on the
        // early return, and before the display is refreshed.
        const TGrfAppArchiveChange change(Table.Caption, file->GetDatabaseName());
        if (!GrfAppWriteDefinition(*file, themes))
            return;
    }
    // Reached only after a successful write, so the display and the toolbar are not refreshed for
    // a table that was not stored.
    TTwLayerDisplay::Redefine();
    if (Table.RefreshToolBar)
        Table.RefreshToolBar();
}

} // namespace

// ---------------------------------------------------------------- lookup

void TGrfAppInterface::StyleList(int32_t Theme, QStringList& List, uint8_t Kind)
{
    // Fills the list with "Name=Description" lines from the registered, then the common, then the
    // private styles. A name and kind found in an earlier source is skipped in the later ones, so
    // the description shown is that of the first source.
    List.clear();
    const auto line = [](const QString& Name, const QString& Description) -> QString {
        return Name + QLatin1Char('=') + Description;
    };
    for (int i = 0; i < GetRegStyleCount(Theme); ++i) {
        const TGrfAppStyleRec style = GetRegStyleRec(Theme, i);
        if (style.Kind == Kind)
            List << line(style.Name, style.Description);
    }
    const IObjStylesPtr common = CommonStyles(Theme);
    if (common)
        for (int i = 0; i < common->GetStyleCount(); ++i) {
            const TStyleRec style = common->GetStyleRec(i);
            if (StyleKind(style) == Kind && !RegStyleExists(Theme, style.Name, Kind))
                List << line(style.Name, style.Description);
        }
    if (const IObjStylesPtr own = PrivateStyles(Theme))
        for (int i = 0; i < own->GetStyleCount(); ++i) {
            const TStyleRec style = own->GetStyleRec(i);
            if (StyleKind(style) == Kind && !RegStyleExists(Theme, style.Name, Kind) &&
                !Has(common, style.Name, Kind))
                List << line(style.Name, style.Description);
        }
}

void TGrfAppInterface::StyleApply(int32_t Theme, const QString& StyleName, const std::shared_ptr<IMapObject>& Obj)
{
    if (!Obj)
        return;
    // The user's own style wins, and the common one is tried only if the private table is missing
    // or did not apply the name. Registered styles take no part, as they hold a name, a
    // description and a kind but nothing to apply.
    const IObjStylesPtr own = PrivateStyles(Theme);
    if (own && own->StyleApply(StyleName, *Obj))
        return;
    if (const IObjStylesPtr common = CommonStyles(Theme))
        common->StyleApply(StyleName, *Obj);
}

bool TGrfAppInterface::StyleFind(int32_t Theme, const QString& StyleName, uint8_t Kind, TStyleRec* Style)
{
    TStyleRec found;
    bool exists = false;
    const IObjStylesPtr own = PrivateStyles(Theme);
    if (Has(own, StyleName, Kind)) {
        found = own->StyleFind(StyleName, Kind);
        exists = true;
    } else {
        const IObjStylesPtr common = CommonStyles(Theme);
        // A style that is only registered also counts as found, though it has no definition. A
        // true result therefore does not promise that Style carries a style object.
        if (Has(common, StyleName, Kind) || RegStyleExists(Theme, StyleName, Kind)) {
            if (common)
                found = common->StyleFind(StyleName, Kind);
            exists = true;
        }
    }
    // Written even when nothing was found, so the caller's old value is replaced by a blank
    // record.
    if (Style)
        *Style = found;
    return exists;
}

// Also true for a style that is merely registered. StyleDefined is the stricter question: whether
// a private or common table really holds it.
bool TGrfAppInterface::StyleExists(int32_t Theme, const QString& StyleName, uint8_t Kind)
{
    return StyleDefined(Theme, StyleName, Kind) || RegStyleExists(Theme, StyleName, Kind);
}

bool TGrfAppInterface::StyleDefined(int32_t Theme, const QString& StyleName, uint8_t Kind)
{
    return Has(PrivateStyles(Theme), StyleName, Kind) || Has(CommonStyles(Theme), StyleName, Kind);
}

// ---------------------------------------------------------------- the styles file

void TGrfAppInterface::UpdateFileStyleThemes()
{
    // Reduces the style themes to numbers and names, the form in which the label themes are
    // already kept, so that both can share UpdateThemesTable.
    TGrfThemeRecs registered;
    for (const TStyleTheme& t : FStyleThemes)
        registered.append(TGrfThemeRec{t.Number, t.Name});
    UpdateThemesTable(registered, {TObjStyleThemes::Kind, QStringLiteral("Automatiká aktualizace témat stylů"),
                                   LayerGrfToolBarHooks().ActiveStyleThemeUpdateData});
}

void TGrfAppInterface::UpdateFileLabelThemes()
{
    UpdateThemesTable(FLabelThemes, {TObjLabelThemes::Kind, QStringLiteral("Automatiká aktualizace témat popisek"),
                                     LayerGrfToolBarHooks().ActiveLabelThemeUpdateData});
}

void TGrfAppInterface::AfterActivateApp()
{
    // The themes in the file are brought up to date before the configuration updates its active
    // theme, so it can meet the new numbers and names. The label themes follow in the same order,
    // and without a layer configuration only the tables are updated.
    UpdateFileStyleThemes();
    if (const auto cfg = GrfAppLayerCfg())
        cfg->UpdateActiveStyleTheme();
    UpdateFileLabelThemes();
    if (const auto cfg = GrfAppLayerCfg())
        cfg->UpdateActiveLabelTheme();
}
