/*
 * Defines the shared table of plugin outcome texts.
 */
#include "kernel/base/SyncTypes.h"

// Indexed by TPluginMessageResult, so the order must match the enum: mrConnFailed is 3 and picks
// the fourth text.
const std::array<QString, PluginMessageResultCount> PluginMessageResultTexts = {
    QStringLiteral("OK"),
    QStringLiteral("Chyba v pluginu při obsluze požadavku"),
    QStringLiteral("Spojení se serverem nenavázáno"),
    QStringLiteral("Chyba spojení se serverem"),
    QStringLiteral("Plugin není aktivní"),
    QStringLiteral("Obslužná rutina pluginu nebyla nalezena"),
    QStringLiteral("Výjimka při obsluze požadavku"),
    QStringLiteral("Neočekávaná chyba"),
    QStringLiteral("Plugin nenalezen"),
};
