#pragma once
// What the users pages of the administration dialog share: the record
// browser with the application's images and a cell-image hook, the page's
// actions on a tool bar and its popup, short-cuts that live only while the
// page is shown, and the browser's view state in the user's configuration.
//
// Main thread only.
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/ida/IdaIntf.h"

#include <QKeySequence>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QToolBar;
class QWidget;
class TidaBrowser;

namespace usersadmin {

// A new action of Owner with its object name, caption and hint, running Run.
QAction* MakeAction(QWidget* Owner, const QString& Name, const QString& Caption, const QString& Hint,
                    const std::function<void()>& Run);

// The browser with the application's images; Image gives the state image of
// a cell by the column's number and field name (-1: none of its own).
TidaBrowser* MakeBrowser(QWidget* Owner, const QString& Name,
                         std::function<int(const IidaDataSourcePtr& Source, const void* Rec, int Column,
                                           const QString& Field)> Image);

// Installs or removes the short-cuts of the page.
void SetShortcuts(const QList<QPair<QAction*, QKeySequence>>& Shortcuts, bool On);

// The browser's layout, its active index and the focused record's key under
// Section. Key lists the fields of the record's key: only they are stored.
void LoadBrowserState(TidaBrowser* Browser, const IMapCfgStoragePtr& Cfg, const QString& Section,
                      const QString& DefaultIndex);
void SaveBrowserState(TidaBrowser* Browser, const IMapCfgStoragePtr& Cfg, const QString& Section,
                      const QStringList& Key);

// Rereads the browser positioned on the record whose Key fields hold Values.
void RereadAt(TidaBrowser* Browser, const QStringList& Key, const QVariantList& Values);

// Name as a file name inside the folder it is put in: characters that a
// file name cannot hold become "_", and so do "." and ".." whole.
QString SafeFileName(const QString& Name);

// An account of the operating-system login has no password of the program,
// and the program has no such login: the account cannot log in. The hint of
// its row in the users' list, and the import's word on the Count accounts it
// brought from the directory.
QString SystemLoginHint();
QString ImportedLoginNotice(int Count);

} // namespace usersadmin
