/*
 * Holds the event captions and reads the installation's register settings, opening the settings
 * anew for each value.
 */
#include "kernel/registers/PETypes.h"

#include "kernel/base/UserSettings.h"

// The position is the tPEType value, so a new type needs its caption at the same place:
// tpe_ZmenaCeny is 2 and finds the third text.
const std::array<QString, 5> PETypeNames{QStringLiteral("Příjem"), QStringLiteral("Výdej"),
                                         QStringLiteral("Změna ceny"), QStringLiteral("Technické zhodnocení"),
                                         QStringLiteral("Ostatní změny")};

QString PETypeText(uint8_t Type)
{
    return Type < PETypeNames.size() ? PETypeNames[Type] : QString::number(Type);
}

namespace {

QString Setting(const char* Name)
{
    const std::unique_ptr<QSettings> settings = OpenUserSettings();
    return settings->value(QStringLiteral("AssetRegister/") + QString::fromLatin1(Name)).toString();
}

} // namespace

TPEStandardParams PEStandardParams()
{
    return {Setting("IC"), Setting("Ucs"), Setting("Nks")};
}

TPEBatchPreset PEBatchPreset()
{
    const auto number = [](const char* Name) { return Setting(Name).toDouble(); };
    // An unset or non-numeric text converts to 0.
    return {number("BatchPrice"), number("BatchTransferEU"), number("BatchTransferOther"), Setting("BatchTitleDeed")};
}

QString PERequestPrefix()
{
    return Setting("RequestPrefix");
}
