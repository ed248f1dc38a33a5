// The cross test's test of an object's display attributes: each value of the
// display family checked by its type and, when out of its range, set to the
// type's repair value in memory (the run stores the object).
#include "kernel/tools/CrossTestDlg.h"

#include "kernel/base/CoordText.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/gui/PictureCodec.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjectFactory.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include <optional>

namespace {

// Upper limit of a valid map angle in radians, itself included: a stored full turn passes
// unchanged, while a larger value goes through NormalizeAngle.
constexpr double cTwoPi = 6.283185307179586;

// Gives the name put into the error of an attribute type that has no value check. A type without a
// caption of its own comes out as its number, so that a newly added type can still be told from
// the message.
QString TypeCaption(TGrfAttrType Type)
{
    switch (Type) {
    case atNone:
        return QStringLiteral("nedefinovaný");
    case atOwnPenSize:
        return QStringLiteral("vlastní rozměr");
    case atOwnColor:
        return QStringLiteral("vlastní barva");
    case atOwnOpacity:
        return QStringLiteral("vlastní krytí");
    case atTextAdaptation:
        return QStringLiteral("přizpůsobení textu");
    case atPictureSrcFileName:
        return QStringLiteral("zdrojový soubor");
    case atSymbolRotation:
        return QStringLiteral("způsob natočení");
    default:
        return QString::number(int(Type));
    }
}

// Both limits belong to the range: with 0 and 255, the values 0 and 255 pass while -1 and 256 do
// not.
bool Within(qint64 Value, qint64 Low, qint64 High)
{
    return Value >= Low && Value <= High;
}

// Asks the shared cache first and, when there is no cache or it yields no palette, reads the
// object from the file itself. Both ways ask for kind 130 with number 0. The result is null
// without a file or when neither way succeeds, so the caller has to check it.
std::shared_ptr<IObjPalette> PaletteOf(const IGrfFilePtr& File)
{
    if (!File)
        return nullptr;
    if (const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr)
        if (auto palette = std::dynamic_pointer_cast<IObjPalette>(
                cache->CreateDefinition(ltGrf, File->GetDatabaseName(), File->GetTableName(), File->GetPassword(),
                                        130, 0, 0, false)))
            return palette;
    return std::dynamic_pointer_cast<IObjPalette>(File->ObjectRead(TGrfIdt::Make(130, 0, 0, 0)));
}

} // namespace

// Tries its candidates with the same IsTrueTypeFont check that the display test applies, so a name
// accepted here is accepted there too. When no candidate passes, Tahoma is returned all the same,
// so that the repair never writes an empty font name.
QString CrossTestRepairFont()
{
    const QString tahoma = QStringLiteral("Tahoma");
    if (IsTrueTypeFont(tahoma))
        return tahoma;
    // What the system draws for Tahoma here, so that the repaired object
    // passes the next run; else the system's own sans.
    const QString fallback = QFontInfo(QFont(tahoma)).family();
    if (IsTrueTypeFont(fallback))
        return fallback;
    const QString general = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return IsTrueTypeFont(general) ? general : tahoma;
}

TTestResultType TCrossTestDlg::TestGrfDisplay(const QString&, const IGrfObjectPtr& Obj, void*, QString& ErrorText,
                                              QString& RepairText)
{
    if (!Obj)
        return trOk;
    RepairText = QStringLiteral("opraveno");
    QStringList errors;
    std::shared_ptr<IObjPalette> palette;
    // Tells a palette not yet looked for from one looked for and not found. The palette is read at
    // the first colour attribute, and a missing one is not searched for again at the next colour.
    bool paletteRead = false;
    const QString fileName =
        FGrfFile ? IdaFullNameToStr(TIdaFullName::Make(FGrfFile->GetDatabaseName(), FGrfFile->GetTableName(),
                                                       QString()))
                 : QString();
    const bool line = Obj->GetIdt().Kind == 2;
    // Every line, area, text and group lists its own pens, colours and text
    // adaptation among its display attributes, most of them unused. The
    // test cannot check their values; it names those the object uses (a
    // value other than an empty object's of its kind) and passes the
    // unused ones, else it would flag every object of a file at every run.
    const IGrfObjectPtr empty = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(Obj->GetIdt().Kind));
    // When no empty object of the kind can be created there is nothing to compare with; the
    // attribute then counts as used and is reported rather than passed over.
    const auto used = [&empty](const TGrfAttr& Attr) {
        return !empty || empty->GetAttributeByKind(Attr.Kind) != Attr.Value;
    };

    for (const TGrfAttr& attr : Obj->GetAttrValues()) {
        const TGrfAttrDef& def = GrfAttrDef(attr.Kind);
        if (def.AttrFamily != afDisplay)
            continue;
        // Guards one attribute at a time: an exception from a check or from writing the repair
        // becomes an error text, and the loop goes on with the next attribute.
        try {
            // A value that does not convert to an integer, such as a font name, reads as 0 here.
            // The cases for angles and fonts therefore take attr.Value again in their own type.
            const qint64 value = attr.Value.toLongLong();
            const QString number = QString::number(value);
            QString error;
            std::optional<QVariant> repair;
            // Serves the types with one unbroken range. It just notes the text and the repair
            // value; the object is changed after the switch. An opacity of 300, for example,
            // yields the text ending in 300 and the repair value 0.
            const auto range = [&](qint64 Low, qint64 High, const char* Text, const QVariant& Repair) {
                if (!Within(value, Low, High)) {
                    error = QString::fromUtf8(Text) + number;
                    repair = Repair;
                }
            };
            switch (def.AttrType) {
            case atColor:
                if (!paletteRead) {
                    palette = PaletteOf(FGrfFile);
                    paletteRead = true;
                }
                // Without a palette no index can be checked, so each colour of the object is
                // reported and set to index 0. With a palette of 16 colours, the indexes 0 to 15
                // pass and 16 is reported.
                if (!palette) {
                    error = QStringLiteral("paleta nenalezena v souboru ") + fileName;
                    repair = QVariant(0);
                } else if (!(value >= 0 && value < palette->GetColorCount())) {
                    error = QStringLiteral("překročen rozsah indexu ") + number + QStringLiteral(" v paletě ") +
                            fileName;
                    repair = QVariant(0);
                }
                break;
            case atOpacity:
                range(0, 255, "chybný rozsah opacity ", 0);
                break;
            case atMapAngle: {
                const double angle = attr.Value.toDouble();
                // Written as a negated range so that a NaN, for which both comparisons are false,
                // is reported as well.
                if (!(angle >= 0 && angle <= cTwoPi)) {
                    const std::shared_ptr<ICfgMgr> cfg = Map ? Map->GetCfg() : nullptr;
                    error = QStringLiteral("chybný rozsah úhlu ") +
                            FormatAngle(cfg ? cfg->GetAngleFormat() : afDeg, 1, true, angle);
                    repair = NormalizeAngle(angle);
                }
                break;
            }
            case atDimensionUnits:
                range(0, 5, "chybná jednotka kóty ", 3);
                break;
            case atDimensionArrowStyle:
                range(0, 1, "chybný rozsah šipky ", 0);
                break;
            case atFontName: {
                const QString font = attr.Value.toString();
                if (!IsTrueTypeFont(font)) {
                    error = QStringLiteral("font není truetype ") + font;
                    repair = CrossTestRepairFont();
                }
                break;
            }
            case atFontHorzJustification:
                // The horizontal justification is the low byte of the value and the vertical one
                // the byte above it, so each case masks out its own part: 0x0103 fails here with
                // 3, but passes the vertical check with 1.
                if ((value & 0xFF) > 2) {
                    error = QStringLiteral("chybný rozsah vodorovného zarovnání ") + number;
                    repair = 2;
                }
                break;
            case atFontVertJustification:
                if (((value >> 8) & 0xFF) > 3) {
                    error = QStringLiteral("chybný rozsah svislého zarovnání ") + number;
                    repair = 0;
                }
                break;
            case atDisplayMode:
                // Mode 0 is valid for other kinds but not for an object of kind 2, whose modes are
                // 1 and 2. The repair value 1 is valid for both.
                if (!Within(value, 0, 2) || (line && value == 0)) {
                    error = QStringLiteral("chybný rozsah módu zobrazení ") + number;
                    repair = 1;
                }
                break;
            case atDashStyle:
                range(0, 16, "chybný rozsah vzoru čáry ", 0);
                break;
            case atLineCapStyle:
                range(0, 18, "chybný rozsah stylu zakončení čáry ", 0);
                break;
            case atLineCapZoom:
                // Two zooms share the value, one in each of the low bytes, and each may be 0 to 2.
                // One bad byte resets both: 0x0300 fails on its upper byte and becomes 0x0101.
                if ((value & 0xFF) > 2 || ((value >> 8) & 0xFF) > 2) {
                    error = QStringLiteral("chybný rozsah zvětšení zakončení čáry ") + number;
                    repair = 0x0101;
                }
                break;
            case atLineCapShift:
                range(0, 2, "chybný rozsah posunutí zakončení čáry ", 1);
                break;
            case atDashCapStyle:
                range(0, 2, "chybný rozsah tvaru pera ", 0);
                break;
            case atLineLayout:
                range(0, 2, "chybný rozsah papování běžného úseku na čáru ", 0);
                break;
            case atHatchStyle:
                range(0, 23, "chybný rozsah stylu výplně ", 0);
                break;
            case atCross:
                range(0, 6, "chybný rozsah atributu přeškrtnutí ", 0);
                break;
            case atOwnPenSize:
            case atOwnColor:
            case atOwnOpacity:
            case atTextAdaptation:
                if (used(attr))
                    error = QStringLiteral("neznámý typ atributu - ") + TypeCaption(def.AttrType);
                break;
            case atNone:
            case atPictureSrcFileName:
            case atSymbolRotation:
                error = QStringLiteral("neznámý typ atributu - ") + TypeCaption(def.AttrType);
                break;
            // These types pass with no check of their value. A type added to the enumeration has
            // to be listed here or given a case of its own, else the default branch reports it as
            // unknown.
            case atFloat:
            case atBoolean:
            case atMapSize:
            case atMapUnit:
            case atPercent:
            case atPercentAsSize:
            case atStyle:
            case atDefLink:
            case atDefNumber:
            case atParams:
            case atTextDescription:
            case atDecimalPlaces:
            case atFontStyles:
                break;
            default:
                error = QStringLiteral("neznámý typ atributu - ") + TypeCaption(def.AttrType);
                break;
            }
            if (!error.isEmpty()) {
                errors << error;
                // An error without a repair value, such as an unknown type, is reported and leaves
                // the attribute as it is.
                if (repair)
                    Obj->SetAttributeByKind(attr.Kind, *repair);
            }
        } catch (...) {
            errors << QStringLiteral("neznámá chyba při testování atributu ") + def.Caption;
        }
    }
    ErrorText = errors.join(QStringLiteral("; "));
    return ErrorText.isEmpty() ? trOk : trRepair;
}
