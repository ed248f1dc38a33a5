/*
 * Backs the wizards' settings files and their geometry page with free functions that keep no state
 * between calls. The path chosen in the file dialog goes on to the saving or the loading function,
 * and both turn a failure, whether returned or thrown, into a message and a plain false or null.
 * The extent read-out maps a rectangle by the typed shift and zoom and takes the coordinate format
 * and the working rectangle from the global Map.
 */
#include "kernel/exchange/dgn/import/DgnLevelSettings.h"

#include "kernel/base/CoordText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/Transformation.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QPlainTextEdit>

#include <algorithm>

namespace {

const QString filter = QStringLiteral("Soubor nastaveni vrstev (*.ini)|*.ini");
const QString keyVersion = QStringLiteral("Version");

} // namespace

QString AskDgnLevelSettingsFile(QWidget* Parent, bool Save, const std::function<QString(const QString&)>& Seam)
{
    const QString title = Save ? QStringLiteral("Uložit") : QStringLiteral("Načíst");
    // The seam is given the title alone, so the filter, the default extension and the must-exist
    // check below do not apply to its answer.
    if (Seam)
        return Seam(title);
    TFileDialog dialog(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen,
                       Save ? TOpenOptions{} : TOpenOptions{ofFileMustExist});
    dialog.setParent(Parent, dialog.windowFlags());
    dialog.setWindowTitle(title);
    dialog.SetFilter(filter);
    dialog.SetDefaultExt(QStringLiteral("ini"));
    return dialog.Execute() ? dialog.FileName() : QString();
}

bool SaveDgnLevelSettings(const IMapCfgStoragePtr& Cfg, const QString& FileName)
{
    try {
        if (Cfg && Cfg->SaveToFile(FileName))
            return true;
    } catch (const std::exception&) {
    }
    MessageError(QStringLiteral("Nepodařilo se uložit nastavení vrstev do souboru:\r") + FileName);
    return false;
}

IMapCfgStoragePtr LoadDgnLevelSettings(const QString& FileName, const QString& Section)
{
    auto cfg = std::make_shared<TMapCfgStorage>();
    bool read = false;
    try {
        read = cfg->LoadFromFile(FileName);
    } catch (const std::exception&) {
        read = false;
    }
    if (!read) {
        MessageError(QStringLiteral("Nepodařilo se načíst nastavení vrstev ze souboru:\r") + FileName);
        return nullptr;
    }
    // A file may read well and still hold another operation's settings, so the version is looked
    // for under the caller's Section; a missing key counts as a mismatch.
    if (!cfg->KeyExists(Section, keyVersion) || cfg->ReadInteger(Section, keyVersion, 0) != 1) {
        MessageWarning(QStringLiteral("Soubor (") + FileName + QStringLiteral(") ") + QStringLiteral("\r") +
                       QStringLiteral("neobsahuje vyhovující nastavení vrstev pro tuto operaci!"));
        return nullptr;
    }
    return cfg;
}

void AddDgnTreeColumns(TcrTreeView& Tree, const QStringList& Captions)
{
    // A level's number and name, a kind's name: a caption's width is too
    // narrow for them.
    constexpr int MinWidth = 140;
    for (const QString& c : Captions) {
        TVirtualTreeColumn* column = Tree.Header().Columns().Add();
        column->SetText(c);
        // A caption 100 pixels wide gets the minimum of 140, one 150 pixels wide gets 174.
        column->SetWidth(std::max(MinWidth, Tree.fontMetrics().horizontalAdvance(c) + 24));
    }
}

double DgnWizardNumber(const QString& Text, double Default)
{
    bool ok = false;
    // The replacement works on a copy of Text. "1,5" gives 1.5, while an empty text or "1,234.5",
    // which becomes "1.234.5", fails to convert and gives Default.
    const double v = QString(Text).replace(u',', u'.').trimmed().toDouble(&ok);
    return ok ? v : Default;
}

bool ShowDgnImportExtent(QPlainTextEdit& Memo, const TMapRectF& Rect, double MoveY, double MoveX, double Zoom,
                         bool Negative)
{
    const double zoom = Zoom * (Negative ? -1.0 : 1.0);
    TTransformation t;
    t.Make(TMapCoordF(MoveY, MoveX), zoom, zoom, 0, 0);
    const TMapCoordF a = t.T(Rect.P1), b = t.T(Rect.P2);
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    const TCoordFormat format = cfg ? cfg->GetCoordFormat() : cfJTSKmm;
    Memo.setPlainText(FormatCoord(a, format, QStringLiteral("[%s, %s]")) + u'\n' +
                      FormatCoord(b, format, QStringLiteral("[%s, %s]")));
    // A negative zoom swaps the order of the corners, so the lower and upper ones are sorted out
    // again before the inside test.
    TMapRectF mapped;
    mapped.P1 = TMapCoordF(std::min(a.Y, b.Y), std::min(a.X, b.X));
    mapped.P2 = TMapCoordF(std::max(a.Y, b.Y), std::max(a.X, b.X));
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    // Without a Map or its Asc service the extent counts as outside and is shown in red.
    const bool inside = asc && RectInRect(mapped, asc->GetWorkingRect());
    QPalette p = Memo.palette();
    p.setColor(QPalette::Text, inside ? Qt::black : Qt::red);
    Memo.setPalette(p);
    return inside;
}
