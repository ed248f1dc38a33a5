/*
 * Holds the tables of the web map service layer and finds texts in them by exact comparison, so
 * letter case counts.
 */
#include "kernel/layers/wms/WmsTypes.h"

// Indexed by TCRSCode, so the order must follow the enumeration.
const std::array<QString, CRSCodeCount> CRSCodeNames = {
    QStringLiteral("Unknown"),     QStringLiteral("EPSG:2065"),   QStringLiteral("EPSG:4156"),
    QStringLiteral("EPSG:4818"),   QStringLiteral("EPSG:102065"), QStringLiteral("EPSG:102066"),
    QStringLiteral("EPSG:102067")};

// In the same order as CRSCodeNames.
const std::array<QString, CRSCodeCount> CRSCodeCaptions = {
    QStringLiteral("neznámý"),
    QStringLiteral("S-JTSK (Ferro) / Krovak"),
    QStringLiteral("S-JTSK"),
    QStringLiteral("S-JTSK (Ferro)"),
    QStringLiteral("S-JTSK Krovak"),
    QStringLiteral("S-JTSK Ferro Krovak East North"),
    QStringLiteral("S-JTSK Krovak East North")};

// Indexed by TProxyConnectionType.
const std::array<QString, ProxyConnectionTypeCount> ProxyConnectionCaptions = {
    QStringLiteral("Bez proxy serveru"), QStringLiteral("Použít nastavení systému"),
    QStringLiteral("Vlastní konfigurace")};

const std::array<QString, 2> WmsVersions = {QStringLiteral("1.3.0"), QStringLiteral("1.1.1")};

int WmsVersionIndex(const QString& Version)
{
    for (size_t i = 0; i < WmsVersions.size(); ++i)
        if (WmsVersions[i] == Version)
            return int(i);
    // A text such as "1.1.0" is thus taken as 1.3.0.
    return 0;
}

bool IsSupportedCRS(const QString& Name)
{
    for (const QString& n : CRSCodeNames)
        if (n == Name)
            return true;
    return false;
}

TCRSCode CRSCodeOf(const QString& Name)
{
    // The index found is the code itself: "EPSG:4818" stands at 3, which is ct4818.
    for (size_t i = 0; i < CRSCodeNames.size(); ++i)
        if (CRSCodeNames[i] == Name)
            return TCRSCode(i);
    return ctUnknown;
}
