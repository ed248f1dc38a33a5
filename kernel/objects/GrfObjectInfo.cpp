// The information text of graphic objects: the head (kind, identifier,
// version, extent, history, expiry, application values, size) and one block
// per stored section.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/DisplayTexts.h"
#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"

namespace {

// Gives the number with three decimals: 2.5 comes out with the digits 2, 500. The label shifts,
// the label display shifts and SizeText share it, so a change of precision here shows in all of
// them.
QString Decimals3(double Value) { return Format(QStringLiteral("%.3f"), {Value}); }
// Joins the number and its unit sign with one space. Units is itself the index into MapUnitSigns,
// so the order of that table must follow the unit values.
QString SizeText(const TMapSize& Size) { return Decimals3(Size.Size) + QLatin1Char(' ') + MapUnitSigns[Size.Units]; }

} // namespace

// Appends lines to the caller's list without clearing it, so the text can follow other text. The
// head comes first, when asked for, then one block for each section that EntityExist reports, in
// the order of the section tags. Empty strings in the list are the blank lines between blocks.
// Nothing derived from std::exception leaves the method while the text is built; it is logged
// instead.
void TGrfObject::Info(QStringList& Info, bool HeadInfo)
{
    try {
        // A style definition has neither head nor sections here: its whole text is what
        // InfoDisplay gives, whatever HeadInfo says.
        if (FDefinition == gdStyle) {
            InfoDisplay(Info);
            return;
        }
        // Works without a map or without its configuration too. Coordinates then use cfJTSKmm and
        // angles afDeg, so the text can still be built for an object outside a map.
        const ICfgMgrPtr Cfg = Map ? Map->GetCfg() : nullptr;
        const TCoordFormat CoordFormat = Cfg ? Cfg->GetCoordFormat() : cfJTSKmm;
        const TMapAngleFormat AngleFormat = Cfg ? Cfg->GetAngleFormat() : afDeg;
        if (HeadInfo) {
            // Fetched once and used for both user lines. When it is null, the lambda below falls
            // back to the user's number.
            const ISysAdminMgrPtr SysAdmin = Map ? Map->GetSysAdmin() : nullptr;
            // A QString, not the concatenation itself: that would refer to the
            // user's name, a temporary gone when the lambda returns.
            const auto User = [&](const QString& Named, const QString& Numbered, uint32_t Number) -> QString {
                // The caption changes together with the value: one caption introduces a name, the
                // other a number. Both must be passed, since which one applies is known only here.
                return SysAdmin ? Named + SysAdmin->GetUserName(Number) : Numbered + QString::number(Number);
            };
            // The variable part is written to memory just to measure it; its bytes are dropped at
            // the end of the head. Since this comes before the first head line is added, an
            // exception while saving leaves the list without any part of the head.
            TMemoryIStream Dyn;
            SaveToDataDyn(Dyn);
            // The order of this chain is the order of the lines shown. The "+" binds tighter than
            // "<<", so each caption and its value make one line. The lone QString() after the
            // number separates the identifier from the version and history.
            Info << QStringLiteral("Druh: ") + GrfKindNames[GetKind()]
                 << QStringLiteral("Vrstva: ") + QString::number(GetLevel())
                 << QStringLiteral("Specif: ") + QString::number(GetSpecif())
                 << QStringLiteral("Číslo: ") + QString::number(GetNumber()) << QString()
                 << QStringLiteral("Verze: ") + Format(QStringLiteral("%d.%d"), {int(FVersion.Major), int(FVersion.Minor)})
                 << QStringLiteral("Meze: ") + FormatRect(Rect(0), CoordFormat)
                 << QStringLiteral("Datum založení: ") + DateTimeToStr(FHistory.CreationTime)
                 << User(QStringLiteral("Založil: "), QStringLiteral("Založil uživatel č.: "), FHistory.CreationUser)
                 << QStringLiteral("Datum aktualizace: ") + DateTimeToStr(FHistory.UpdateTime)
                 << User(QStringLiteral("Aktualizoval: "), QStringLiteral("Aktualizoval uživatel č.: "),
                         FHistory.UpdateUser);
            // An object whose expiry equals NeverExpireTime gets no expiry line. Only an earlier
            // time is shown, and as a date without the time of day.
            if (FExpireTime < NeverExpireTime)
                Info << QStringLiteral("Vypršení platnosti: ") + DateToStr(FExpireTime);
            // Zero counts as "not set" for both application values and is left out of the text,
            // whereas the XML form writes them even when zero.
            if (FStore1 != 0)
                Info << QStringLiteral("Rezerva 1: ") + QString::number(FStore1);
            if (FStore2 != 0)
                Info << QStringLiteral("Rezerva 2: ") + QString::number(FStore2);
            // The size is that of the saved variable part alone, in bytes, not of the whole
            // object. The empty line closes the head before the first section.
            Info << QStringLiteral("Velikost proměnné části: ") + QString::number(Dyn.Data().size())
                        + QStringLiteral(" B")
                 << QString();
        }
        // Tag values, not the order of the cases, decide the order of the blocks. The counter is
        // an int, so it can be stepped, and is cast back for EntityExist. A new section needs both
        // a tag within this range and a case below.
        for (int Tag = dynStyles; Tag <= dynEnd; ++Tag) {
            if (!EntityExist(uint8_t(Tag)))
                continue;
            switch (Tag) {
            case dynStyles:
                Info << QStringLiteral("<b>Styly</b>");
                for (const TGrfStyle& S : FStyles)
                    Info << QString::number(S.Theme) + QStringLiteral(": ") + S.Style;
                break;
            case dynDisplay:
                Info << QStringLiteral("<b>Zobrazovací atributy</b>");
                InfoDisplay(Info);
                break;
            case dynDescription:
                Info << QStringLiteral("<b>Atributy tvaru</b>");
                InfoDescription(Info);
                break;
            // Links are numbered from 1 for the reader, while GetTableExtDbLink counts from 0: the
            // line "1. " shows the link with index 0.
            case dynTableExtDb:
                Info << QStringLiteral("<b>Tabulka připojených databází</b>")
                     << QStringLiteral("Počet: ") + QString::number(FTableExtDb.size());
                for (int i = 0; i < FTableExtDb.size(); ++i)
                    Info << QString::number(i + 1) + QStringLiteral(". ") + FTableExtDb[i];
                break;
            case dynLabels:
                Info << QStringLiteral("<b>Popisky</b>");
                // The theme and text open each label, and the indented lines after it belong to
                // the same label. The rotation follows the user's angle format, unlike the shifts,
                // which are given in metres.
                for (const TGrfLabel& L : FLabels)
                    Info << QString::number(L.Theme) + QStringLiteral(": Text: ") + L.Text
                         << QStringLiteral("  Posun Y: ") + Decimals3(L.Move.Y) + QStringLiteral(" m")
                         << QStringLiteral("  Posun X: ") + Decimals3(L.Move.X) + QStringLiteral(" m")
                         << QStringLiteral("  Rotace: ") + FormatAngle(AngleFormat, 2, true, L.Rotation)
                         << QStringLiteral("  Zobrazovat: ") + BoolNamesCz[L.Show ? 1 : 0];
                break;
            case dynAppData:
                Info << QStringLiteral("<b>Aplikační data</b>");
                // Items are shown as they are stored, with name and value still joined by "=".
                for (int i = 0; i < FAppData.size(); ++i)
                    Info << QString::number(i + 1) + QStringLiteral(". ") + FAppData[i];
                break;
            case dynGid:
                Info << QStringLiteral("<b>Grafický identifikátor</b>") << QString::number(FGid);
                break;
            case dynLabelDisplay:
                Info << QStringLiteral("<b>Zobrazovací atributy popisky</b>")
                     << QStringLiteral("Font: ") + FLabelDisplay.FontName
                     << QStringLiteral("Výška písma: ") + SizeText(FLabelDisplay.Height)
                     << QStringLiteral("Styl: ") + FontStylesToStr(FLabelDisplay.FontStyles)
                     << QStringLiteral("Zarovnání středu k: ") + JustificationToStr(FLabelDisplay.Justification)
                     << QStringLiteral("Natočení: ") + SymbolRotationNames[FLabelDisplay.Rotation]
                     << QStringLiteral("Posun doleva: ") + Decimals3(FLabelDisplay.MoveY)
                     << QStringLiteral("Posun dolů: ") + Decimals3(FLabelDisplay.MoveX)
                     << QStringLiteral("Barva: ") + QString::number(FLabelDisplay.Color)
                     << QStringLiteral("Krytí: ") + OpacityToStr(FLabelDisplay.Opacity);
                break;
            // The braces give Idts a scope of its own. Without them the jump to a later case label
            // would pass its initialization, which C++ does not allow.
            case dynIdtHistory: {
                QStringList Idts;
                for (const TGrfIdt& Idt : FIdtHistory)
                    Idts << GrfIdtToStr(Idt);
                Info << QStringLiteral("<b>Historie identifikátoru</b>") << Idts.join(QStringLiteral(", "));
                break;
            }
            case dynCrossOut:
                // The kind is compared with ckDoubleCross before it indexes CrossKindNames. A
                // larger value gives an empty name, and the width, colour and opacity lines still
                // follow.
                Info << QStringLiteral("<b>Přeškrtnutí</b>")
                     << QStringLiteral("  Druh: ") + (FCrossOut.Kind <= ckDoubleCross ? CrossKindNames[FCrossOut.Kind]
                                                                                      : QString())
                     << QStringLiteral("  Tloušťka čáry: ") + SizeText(FCrossOut.LineWidth)
                     << QStringLiteral("  Barva čáry: ") + QString::number(FCrossOut.LineColor)
                     << QStringLiteral("  Krytí: ") + OpacityToStr(FCrossOut.LineOpacity);
                break;
            // This continue acts on the for loop, so a tag without a block adds no blank line
            // either. A break here would leave only the switch and reach the separator below.
            default:
                continue;
            }
            Info << QString();
        }
    } catch (const std::exception& E) {
        // Lines added before the exception stay in the list, so the caller may get a text that
        // ends in the middle.
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in Info (text: %s)"), {ClassName(), QString::fromUtf8(E.what())});
    }
}
