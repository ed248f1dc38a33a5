// The cross test's test of the definitions an object's display refers to:
// for each style theme, the object's display with its style of that theme
// applied names point, line and hatch definitions, which must exist in the
// styles file (a styled object) or the object's own file, or, through a
// link, in the attached file the link table names.
#include "kernel/tools/CrossTestDlg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/AreaDisplay.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/LineDisplay.h"
#include "kernel/objects/ObjPoint.h"

namespace {

constexpr uint8_t cLinkTableKind = 133;
constexpr uint8_t cPointDefKind = 134;
constexpr uint8_t cLineDefKind = 135;
constexpr uint8_t cHatchDefKind = 136;

// A definition the display refers to: its link (empty for the source file
// itself), its number and its kind.
struct TDefRef
{
    QString Link;
    int32_t Number = 0;
    uint8_t Kind = 0;
};

// The file definitions are looked up in.
struct TDefSource
{
    QString Database;
    QString Table;
    QString Password;
};

// The definitions the display of the object refers to with the style of
// the theme applied (from the theme's style table, when there is one). A
// definition number 0 refers to none, as the drawing reads it.
QList<TDefRef> DisplayDefs(const IGrfObjectPtr& Obj, int32_t Theme, const IObjStylesPtr& Styles)
{
    const uint8_t kind = Obj->GetIdt().Kind;
    const QString style = Obj->GetStyle(Theme);
    const auto apply = [&](auto& Disp) {
        if (Styles && !style.isEmpty())
            Styles->StyleApplyDisp(style, kind, TObjDisplayRef(Disp));
    };
    QList<TDefRef> defs;
    const auto add = [&defs](const QString& Link, int32_t Number, uint8_t Kind) {
        if (Number != 0)
            defs << TDefRef{Link, Number, Kind};
    };
    if (kind == 1) {
        if (const auto point = std::dynamic_pointer_cast<IObjPoint>(Obj)) {
            tPointDisplay d = point->GetDisplay();
            apply(d);
            add(d.DefLink, d.DefNumber, cPointDefKind);
        }
    } else if (kind == 2 || kind == 9) {
        if (const auto line = std::dynamic_pointer_cast<IObjLineDisplay>(Obj)) {
            TLineDisplay d = line->GetDisplay();
            apply(d);
            if (d.LineMode == dmCustom)
                add(d.CustomDefLink, d.CustomDefNumber, cLineDefKind);
        }
    } else if (kind == 3 || kind == 5) {
        if (const auto area = std::dynamic_pointer_cast<IObjAreaDisplay>(Obj)) {
            TAreaDisplay d = area->GetDisplay();
            apply(d);
            if (d.OutlineMode == dmCustom)
                add(d.CustomOutlineDefLink, d.CustomOutlineDefNumber, cLineDefKind);
            if (d.FillingMode == dmCustom)
                add(d.CustomFillingDefLink, d.CustomFillingDefNumber, cHatchDefKind);
        }
    }
    return defs;
}

} // namespace

TTestResultType TCrossTestDlg::TestGrfDefs(const QString&, const IGrfObjectPtr& Obj, void*, QString& ErrorText,
                                           QString&)
{
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    if (!Obj || !cache || !FGrfFile)
        return trOk;
    const IAscPtr asc = Map->GetAsc();
    QString stylesDb = asc ? asc->GetDbProxy(ltGrf) : QString();
    if (stylesDb.isEmpty())
        stylesDb = FGrfFile->GetDatabaseName();
    QStringList errors;
    // A styles file without its list of themes has the default theme alone,
    // as every list of themes has it: the object's own display is checked.
    QList<int32_t> themes{0};
    if (FStyleTheme) {
        themes.clear();
        for (int i = 0; i < FStyleTheme->ThemeCount(); ++i)
            themes << FStyleTheme->GetThemeRec(i).Number;
    }
    for (const int32_t theme : themes) {
        const QString prefix = QStringLiteral("téma ") + QString::number(theme) + QStringLiteral(": ");
        IObjStylesPtr styles;
        for (const IObjStylesPtr& s : FStyles)
            if (s && s->GetTheme() == theme)
                styles = s;
        const TDefSource own = Obj->StyleExists(theme)
                                   ? TDefSource{stylesDb, QStringLiteral("Styles"), QString()}
                                   : TDefSource{FGrfFile->GetDatabaseName(), FGrfFile->GetTableName(),
                                                FGrfFile->GetPassword()};
        const auto fileText = [](const TDefSource& S) -> QString {
            return S.Database + QStringLiteral("/") + S.Table;
        };
        const auto lookUp = [&](const TDefRef& Def, const TDefSource& Source) {
            if (!cache->CreateDefinition(ltGrf, Source.Database, Source.Table, Source.Password, Def.Kind, 0,
                                         Def.Number, false))
                errors << prefix + QStringLiteral("neexistuje ") + GrfKindNames[Def.Kind] + QStringLiteral(" č. ") +
                              QString::number(Def.Number) + QStringLiteral(" v souboru ") + fileText(Source);
        };
        // Each definition is looked up on its own: without a link in the
        // file the display belongs to (the styles file or the object's
        // own), with one in the file that file's link table names. Carried
        // over from one definition to the next, a linked file would make a
        // second link, or an unlinked definition, of the same object be
        // reported missing.
        for (const TDefRef& def : DisplayDefs(Obj, theme, styles)) {
            if (def.Link.isEmpty()) {
                lookUp(def, own);
                continue;
            }
            const auto links = std::dynamic_pointer_cast<IObjLinkTable>(
                cache->CreateDefinition(ltGrf, own.Database, own.Table, own.Password, cLinkTableKind, 0, 0, false));
            if (!links) {
                errors << prefix + QStringLiteral("neexistuje tabulka připojených souborů v souboru ") + fileText(own);
                continue;
            }
            if (!links->LinkExists(def.Link)) {
                errors << prefix + QStringLiteral("neexistuje připojení ") + def.Link;
                continue;
            }
            QString database = links->LinkDatabaseName(def.Link);
            if (database.isEmpty())
                database = own.Database;
            lookUp(def, TDefSource{database, links->LinkTableName(def.Link), links->LinkPassword(def.Link)});
        }
    }
    ErrorText = errors.join(QStringLiteral(", "));
    return ErrorText.isEmpty() ? trOk : trList;
}
