#pragma once
// What the special configuration pages share.
class QObject;

// The two cache actions every special page's action list holds, offered
// without commands of their own: "Vyprázdnění vyrovnávací paměti" and
// "Uvolnění otevřených souborů ve vyrovnávací paměti".
void AddCacheActions(QObject* Actions);
