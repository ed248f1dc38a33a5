#pragma once
// What the dialogs of a graphic file's definitions (levels, themes,
// styles) share: the warning of a finished text, the lock manager of the
// server client and the graphic-file layer's application. Main thread only.
#include <QString>
#include <memory>

class IGrfAppInterface;
class ILockMgr;

namespace attrdlg {

// Texts are the program's or the user's: never read as a format.
void Warning(const QString& Text);
// Null without one.
std::shared_ptr<ILockMgr> Locks();
std::shared_ptr<IGrfAppInterface> App();

} // namespace attrdlg
