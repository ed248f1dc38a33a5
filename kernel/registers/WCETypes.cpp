/*
 * Holds the single configuration of the register and answers questions about it by linear search
 * through its lists. SetWCEConfig replaces the whole configuration, and the lookups read it afresh
 * through WCEConfig() at each call. The remaining routines build texts and keys from the values
 * they are given and do not touch the configuration.
 */
#include "kernel/registers/WCETypes.h"

#include "kernel/base/CommonTypes.h"
#include "kernel/base/ElfHash.h"
#include "kernel/objects/GrfRoutines.h"

const std::array<QString, 2> WCETypeNames{QStringLiteral("Provozní"), QStringLiteral("Kapitálová")};
const std::array<QString, 4> WCEUnitMeasureNames{QStringLiteral("[m, m2, ks]"), QStringLiteral("[m]"),
                                                  QStringLiteral("[m2]"), QStringLiteral("[ks]")};

namespace {

TWCEConfig& Config()
{
    static TWCEConfig config;
    return config;
}

} // namespace

const TWCEConfig& WCEConfig()
{
    return Config();
}

// Normalises a copy and then assigns it as a whole. A reference obtained earlier from WCEConfig()
// stays bound to the same object and shows the new values.
void SetWCEConfig(const TWCEConfig& Value)
{
    TWCEConfig c = Value;
    for (tWCE_LinkageCodebookRec& rec : c.LinkageCodebooks)
        for (QString& name : rec.CodeBookNames)
            name = name.toUpper();
    Config() = c;
}

bool WCELevelInSet(const tWCE_LevelSet& Set, uint32_t Level)
{
    // The bound is tested first because bitset::test throws for a position outside the set, such
    // as 256.
    return Level < Set.size() && Set.test(Level);
}

// Any type other than capital gets the operating prefix: type 1 with level 12 gives "KAP_12", type
// 0 gives "PRO_12".
QString WCEOperationCodeBook(uint8_t WCEType, uint16_t Level)
{
    return (WCEType == WCETypeCapital ? QStringLiteral("KAP_") : QStringLiteral("PRO_")) + QString::number(Level);
}

// The slot in which the name is found selects the value to compare. With names "A", "B" and values
// 7, 3, the book "b" allows 3 and refuses 7. A book not bound to the level allows nothing.
bool LinkageValueAllowed(uint16_t Level, const QString& CodebookName, int32_t Value,
                         const tWCE_ValuesCodebook& Values)
{
    const QString name = CodebookName.toUpper();
    for (const tWCE_LinkageCodebookRec& rec : WCEConfig().LinkageCodebooks) {
        if (rec.Level != Level)
            continue;
        for (size_t j = 0; j < rec.CodeBookNames.size(); ++j)
            if (rec.CodeBookNames[j] == name)
                return Values[j] == Value;
    }
    return false;
}

bool IsLinkageCodebook(uint16_t Level, const QString& CodebookName)
{
    const QString name = CodebookName.toUpper();
    for (const tWCE_LinkageCodebookRec& rec : WCEConfig().LinkageCodebooks)
        if (rec.Level == Level)
            for (const QString& n : rec.CodeBookNames)
                if (n == name)
                    return true;
    return false;
}

void LinkageCodebooksHint(uint16_t Level, QString& Text)
{
    Text.clear();
    for (const tWCE_LinkageCodebookRec& rec : WCEConfig().LinkageCodebooks) {
        if (rec.Level != Level)
            continue;
        // The first name stands even when empty; the others only when set.
        Text = QStringLiteral("Přípustné číselníky: ") + rec.CodeBookNames[0];
        for (size_t j = 1; j < rec.CodeBookNames.size(); ++j)
            if (!rec.CodeBookNames[j].isEmpty())
                Text += QStringLiteral(", ") + rec.CodeBookNames[j];
        // Only the first entry of the level is described; a level without an entry leaves the text
        // empty.
        return;
    }
}

void WCELevelName(uint16_t Level, QString& Name)
{
    Name.clear();
    for (const tWCE_LevelRec& rec : WCEConfig().Levels)
        if (rec.Number == Level) {
            Name = rec.Name;
            return;
        }
}

// Firm 3, level 12, operation 5 of type 0, without linkage, code book or value, is hashed as
// "0\3\12\5\0\\0". The order of the parts, the separators and the spelling of the code book all
// enter the hash, so changing any of them changes the keys. Being 32 bits wide, the hash can be
// equal for different prices.
uint32_t WCEPriceKey(uint8_t WCEType, const TWCE_IdPriceRec& IdPrice)
{
    const QString text = QString::number(WCEType) + u'\\' + QString::number(IdPrice.Firm) + u'\\' +
                         QString::number(IdPrice.Level) + u'\\' + QString::number(IdPrice.Operation) + u'\\' +
                         (IdPrice.Linkage ? u'1' : u'0') + u'\\' + IdPrice.NameCodebook + u'\\' +
                         QString::number(IdPrice.Value);
    return ElfHash(StrToAnsiBytes(text));
}

void WCEHistoryRecText(uint8_t WCEType, const TGrfIdt& Idt, int32_t Order, QString& Text)
{
    Text = QString::number(WCEType) + u'/' + GrfIdtToStr(Idt) + u'/' + QString::number(Order);
}
