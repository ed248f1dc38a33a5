// The table of shared application files. Every fill opens each file once
// through the graphic-file cache to show whether it opens; a file that does
// not open keeps its row with the error. Texts from the server, the store or
// the user are escaped before they join a message or the report (both are
// mark-up).
#include "kernel/layers/sharedapps/SapFilesDlg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfgdlg/CfgDlg.h"
#include "kernel/forms/cfgdlg/CfgReg.h"
#include "kernel/grffiles/GrfSystemInfo.h"
#include "kernel/ida/gui/OpenTableDlg.h"
#include "kernel/layers/grf/GrfAttachedFilesDlg.h"
#include "kernel/layers/sharedapps/LayerSapActions.h"
#include "kernel/objects/GrfRoutines.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The three image numbers index the shared button images and are passed to Image(): one marks a
// password, the other two a file that opened or failed to open.
constexpr int ImgPassword = 68;
constexpr int ImgOpened = 159;
constexpr int ImgFailed = 160;
constexpr int RecRole = Qt::UserRole + 1;
// The section of the temporary storage in A_CfgExecute. Saving, registering and loading must all
// name the same one, or the edited settings would not be found again.
const QString FileSection = QStringLiteral("SapFile");

// Used for names and texts that go into a message, which is mark-up. A table named A<B becomes
// A&lt;B and is shown as typed.
QString Html(const QString& Text) { return Text.toHtmlEscaped(); }

// Without the shared image list the result is an empty icon, so the rows still show, only without
// pictures.
QIcon Image(int Index)
{
    const TBtnImageList* images = SharedButtonImages();
    return images ? images->GetIcon(Index) : QIcon();
}

// Null when there is no map, no layer manager, or when the layer found under ltSap does not offer
// ILayerSap. The caller has to test for it.
ILayerSapPtr sapLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? std::dynamic_pointer_cast<ILayerSap>(layers->GetLayer(ltSap)) : nullptr;
}

// Rows compare by database, then table, letter case aside, whatever column
// the grid is sorted by.
class TSapRow : public QTreeWidgetItem
{
public:
    TSapFilesDlg::TSapFileRec R;
    bool operator<(const QTreeWidgetItem& Other) const override
    {
        // The cast holds because FillTree puts only TSapRow items into the tree. The table name
        // decides only when the databases compare equal: DB1\Z comes before db2\A, and DB1\a
        // before db1\B.
        const auto& o = static_cast<const TSapRow&>(Other).R;
        const int db = AnsiCompareText(R.DatabaseName, o.DatabaseName);
        return db != 0 ? db < 0 : AnsiCompareText(R.TableName, o.TableName) < 0;
    }
};

} // namespace

QString SapSizeText(int64_t Size)
{
    return FileSizeText(Size);
}

TSapFilesDlg::TSapFilesDlg(const ILayerSapPtr& Layer, QWidget* Owner) : TFilesTableForm(Owner), FLayer(Layer)
{
    setObjectName(QStringLiteral("SapFilesDlg"));
    setWindowTitle(QStringLiteral("Tabulka připojených sdílených aplikací"));
    setMinimumSize(400, 250);
    resize(900, 380);

    AddFileActions(QStringLiteral("Konfigurovat soubor"));
    // A_TestDll is null until this assignment, and AddButtons below takes its value, so the action
    // has to be made first.
    A_TestDll = AddTableAction("A_TestDll", QStringLiteral("Testovat"),
                               QStringLiteral("Testovat dynamickou knihovnu pro sdílení dat aplikace"),
                               [this] { A_TestDllExecute(); });
    // The captions and the widths are both in the order of TColumn, nine of each. A new column
    // needs an entry in the enum and in both lists at the same position.
    BuildTable({QStringLiteral("MainMenu"),
                QString(),
                {A_Insert, A_Remove, A_Report, A_Cfg},
                {QStringLiteral("Aplikace"), QStringLiteral("Soubor"), QString(), QStringLiteral("Připojení"),
                 QStringLiteral("Objektů"), QStringLiteral("Druhy"), QStringLiteral("Vrstvy"),
                 QStringLiteral("Velikost"), QStringLiteral("Verze objektů")},
                {150, 170, 30, 120, 60, 100, 150, 100, 80}});
    // The password column has an empty caption and shows an icon. Its name lives in the tooltip,
    // from which A_ReportExecute takes the heading for the report.
    Tree->headerItem()->setToolTip(colPassword, QStringLiteral("Heslo sdílení"));
    Tree->headerItem()->setIcon(colPassword, Image(ImgPassword));
    Tree->headerItem()->setTextAlignment(colObjects, Qt::AlignRight | Qt::AlignVCenter);
    AddButtons({{A_Insert, QStringLiteral("InsertBtn")},
                {A_Remove, QStringLiteral("DeleteBtn")},
                {A_Report, QStringLiteral("ReportBtn")},
                {A_Cfg, QStringLiteral("CfgBtn")},
                {A_TestDll, QStringLiteral("TestPluginBtn")}},
               QStringLiteral("CancelBtn"));
}

TSapFilesDlg::~TSapFilesDlg() = default;

void TSapFilesDlg::Execute()
{
    // A missing map, administration or rights manager counts as a missing right, so the dialog
    // stays closed and the user gets the warning. A missing layer, tested afterwards, ends the
    // call silently.
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    if (!rights || !rights->HasRight(TLayerSapActions::TableRight)) {
        MessageWarning(QStringLiteral("Nemáte oprávnění editovat tabulku sdílených aplikačních souborů!"));
        return;
    }
    const ILayerSapPtr layer = sapLayer();
    if (!layer)
        return;
    // The dialog lives on the stack for one run. An Exception thrown while it is built or used is
    // shown here and does not reach the caller.
    try {
        TSapFilesDlg dlg(layer);
        dlg.DoExecute();
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TSapFilesDlg"));
    }
}

TSapFilesDlg::TSapFileRec* TSapFilesDlg::Rec(QTreeWidgetItem* Item) const
{
    // The static cast relies on every row being a TSapRow. An item of another class added to this
    // tree would be read as a record it does not hold.
    return Item ? &static_cast<TSapRow*>(Item)->R : nullptr;
}

QTreeWidgetItem* TSapFilesDlg::FindNode(const QString& Database, const QString& Table) const
{
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        const TSapFileRec* r = Rec(Tree->topLevelItem(i));
        if (r->DatabaseName == Database && r->TableName == Table)
            return Tree->topLevelItem(i);
    }
    return nullptr;
}

QList<QTreeWidgetItem*> TSapFilesDlg::Selected() const
{
    // A separate list of pointers in row order, so A_RemoveExecute can delete rows while walking
    // it. The pointers go stale once FillTree clears the tree.
    QList<QTreeWidgetItem*> out;
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        if (Tree->topLevelItem(i)->isSelected())
            out << Tree->topLevelItem(i);
    return out;
}

int TSapFilesDlg::FileIndexOf(const TSapFileRec& R) const
{
    // The grid is sorted and the configuration keeps its own order, so a row number is no file
    // index. The file is looked up by name each time; -1 means no layer, no configuration or no
    // such file.
    const ILayerSapCfgPtr cfg = FLayer ? FLayer->GetCfg() : nullptr;
    return cfg ? cfg->GetFileIndex(R.DatabaseName, R.TableName) : -1;
}

void TSapFilesDlg::ReadRow(TSapFileRec& R, const IGrfFileCfg& File)
{
    R.DatabaseName = File.GetDatabaseName();
    R.TableName = File.GetTableName();
    R.HasPassword = !File.GetPassword().isEmpty();
    // The title goes from the database to the server's application entry and from there to the
    // entry's title. If either step gives nothing the title stays empty, which ShowRow turns into
    // a red database name.
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const QString entry = asc ? asc->FindAppEntryByDatabase(R.DatabaseName) : QString();
    R.AppTitle = asc && !entry.isEmpty() ? asc->AppEntryAppTitle(entry) : QString();
    TGrfInfoDlg::TGrfInfoRec info;
    info.TableName = R.TableName;
    // Opens the file with its stored password and collects the statistics. The size comes from the
    // callback, which holds its own reference to asc and answers 0 without it.
    TGrfInfoDlg::ReadInfo(info, ltSap, R.DatabaseName, File.GetPassword(), true,
                          [asc](const QString& Database, const QString& Table) {
                              return asc ? asc->GetTableSize(Database, Table) : int64_t(0);
                          });
    // The error is kept in the record, not thrown. ShowRow reads it for the state column, and
    // FocusChanged to decide whether to ask for a password.
    R.Error = info.Error;
    R.Count = info.Count;
    R.Levels = info.Levels;
    R.Kinds = info.Kinds;
    // A negative size is stored as 0: -1 becomes 0, while 2048 stays 2048.
    R.Size = std::max<int64_t>(0, info.Size);
    R.LowVersion = info.LowVersion;
    R.HighVersion = info.HighVersion;
}

void TSapFilesDlg::ShowRow(QTreeWidgetItem* Item)
{
    const TSapFileRec& r = *Rec(Item);
    // Only a file without an error gets its statistics shown. For the others the cells stay blank,
    // so the zeros of an unread record do not look like an empty file.
    const bool opened = r.Error.Number == idaNone;
    Item->setText(colApp, r.AppTitle.isEmpty() ? r.DatabaseName : r.AppTitle);
    // The default brush is set explicitly in the good case, so showing a row again also removes an
    // earlier red.
    Item->setForeground(colApp, r.AppTitle.isEmpty() ? QBrush(Qt::red) : QBrush());
    Item->setText(colFile, r.TableName);
    Item->setIcon(colPassword, r.HasPassword ? Image(ImgPassword) : QIcon());
    Item->setText(colState, IdaErrorMessage(r.Error.Number));
    Item->setIcon(colState, Image(opened ? ImgOpened : ImgFailed));
    Item->setForeground(colState, QBrush(opened ? QColor(Qt::darkGreen) : QColor(Qt::red)));
    Item->setText(colObjects, opened ? FloatToStrGrouped(0, false, r.Count) : QString());
    Item->setTextAlignment(colObjects, Qt::AlignRight | Qt::AlignVCenter);
    Item->setText(colKinds, opened ? KindsToLetters(r.Kinds) : QString());
    Item->setText(colLevels, opened ? LevelsToStr(r.Levels) : QString());
    Item->setText(colSize, opened ? SapSizeText(r.Size) : QString());
    Item->setTextAlignment(colSize, Qt::AlignRight | Qt::AlignVCenter);
    Item->setText(colVersions, opened ? GrfInfoVersionText(r.Count, r.LowVersion, r.HighVersion) : QString());
    // Red marks an opened file whose highest object version GrfInfoVersionTooNew reports as too
    // new. The lowest version has no say in the colour.
    Item->setForeground(colVersions, opened && GrfInfoVersionTooNew(r.HighVersion) ? QBrush(Qt::red) : QBrush());
}

void TSapFilesDlg::FillTree()
{
    // The result is held until the function ends, so it covers the clearing, the sorting and the
    // reselection below. Dropping the variable would end it at once.
    const auto done = BeginFilling();
    // Deletes every row. Pointers to items or their records taken before a refill must not be used
    // after it.
    Tree->clear();
    const ILayerSapCfgPtr cfg = FLayer ? FLayer->GetCfg() : nullptr;
    QTreeWidgetItem* focused = nullptr;
    for (int i = 0; cfg && i < cfg->GetFilesCount(); ++i) {
        const IGrfFileCfgPtr file = cfg->GetFileCfg(i);
        if (!file)
            continue;
        auto* item = new TSapRow;
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The record must be read before ShowRow, which takes all its texts from it. The item
        // joins the tree only when complete, so filling its cells raises no change signals of the
        // tree.
        ReadRow(item->R, *file);
        item->setCheckState(colApp, cfg->GetFileUse(i) ? Qt::Checked : Qt::Unchecked);
        ShowRow(item);
        Tree->addTopLevelItem(item);
        // Matches the remembered file exactly, letter case included. If it is no longer attached,
        // focused stays null and no row is selected here.
        if (item->R.DatabaseName == FFocusedDatabase && item->R.TableName == FFocusedTable)
            focused = item;
    }
    // The column given here only places the sort mark, since TSapRow orders by database and table
    // regardless. Sorting moves the items without recreating them, so focused stays valid.
    Tree->sortItems(colApp, Qt::AscendingOrder);
    if (focused) {
        Tree->setCurrentItem(focused);
        focused->setSelected(true);
    }
    Tree->setFocus();
}

void TSapFilesDlg::UpdateControls()
{
    const qsizetype selected = Selected().size();
    A_Insert->setEnabled(true);
    A_Report->setEnabled(true);
    A_Close->setEnabled(true);
    // Removing works on several rows at once. Configuring and testing need exactly one, because
    // their handlers deal with a single file of the selection.
    A_Remove->setEnabled(selected > 0);
    A_Cfg->setEnabled(selected == 1);
    A_TestDll->setEnabled(selected == 1);
    StatusBar->showMessage(QStringLiteral(" %1 souborů").arg(Tree->topLevelItemCount()));
}

void TSapFilesDlg::FocusChanged(QTreeWidgetItem* Item)
{
    // Code that changes the rows itself sets FFilling. Without this test, the focus moving while
    // A_RemoveExecute deletes rows could bring up the password prompt.
    if (FFilling)
        return;
    if (TSapFileRec* r = Rec(Item)) {
        FFocusedDatabase = r->DatabaseName;
        FFocusedTable = r->TableName;
        // Focusing a file refused for its password asks for one. On cancel the row keeps its
        // error, and focusing it again asks again.
        if (r->Error.Number == idaTblInvalidPassword) {
            const QString table = r->TableName;
            // The index is taken by name before the prompt. With -1 the prompt still appears, but
            // the entered password is not stored.
            const int index = FileIndexOf(*r);
            QString password;
            TInputEditDlg dlg;
            dlg.AddString(QStringLiteral("Heslo"), 100, password, 0, ipRequired, QLatin1Char('*'));
            if (dlg.Execute(QStringLiteral("Zadejte heslo k souboru ") + table) && index >= 0) {
                // An index of 0 or more implies that the layer and its configuration exist, since
                // FileIndexOf gives -1 without them.
                FLayer->GetCfg()->GetFileCfg(index)->SetPassword(password);
                // Opens all files again, now with the new password. The names remembered above
                // bring the focus back to this row; r and Item are dangling from here on.
                FillTree();
            }
        }
    }
    UpdateControls();
}

void TSapFilesDlg::CheckChanged(QTreeWidgetItem* Item)
{
    const TSapFileRec* r = Rec(Item);
    // Check marks set by the program are ignored here. VisibilityOfSelected has already written
    // the flag before it sets the mark.
    if (FFilling || !r)
        return;
    const int index = FileIndexOf(*r);
    if (index < 0)
        return;
    FLayer->GetCfg()->SetFileUse(index, Item->checkState(colApp) == Qt::Checked);
}

void TSapFilesDlg::VisibilityOfSelected(int How)
{
    const ILayerSapCfgPtr cfg = FLayer ? FLayer->GetCfg() : nullptr;
    if (!cfg)
        return;
    FFilling = true;
    // Clears the flag however the loop ends. Left set, it would make CheckChanged and FocusChanged
    // ignore the user from then on.
    const auto done = qScopeGuard([this] { FFilling = false; });
    for (QTreeWidgetItem* item : Selected()) {
        const int index = FileIndexOf(*Rec(item));
        if (index < 0)
            continue;
        // Below zero flips each file by itself, zero switches off, above zero switches on. With
        // one file on and one off, -1 gives off and on, 0 gives both off and 1 both on.
        const bool use = How < 0 ? !cfg->GetFileUse(index) : How > 0;
        cfg->SetFileUse(index, use);
        item->setCheckState(colApp, use ? Qt::Checked : Qt::Unchecked);
    }
}

void TSapFilesDlg::A_InsertExecute()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const ILayerSapCfgPtr cfg = FLayer ? FLayer->GetCfg() : nullptr;
    if (!asc || !cfg)
        return;
    const QString own = asc->GetAppName();
    QStringList names, titles;
    // The server's entries come as one comma-separated text. With own name A, the text "a, B,,C"
    // leaves B and C: the own application is dropped whatever its case, and empty parts are
    // skipped.
    for (const QString& part : asc->AppEntryList(QString()).split(QLatin1Char(','))) {
        const QString name = part.trimmed();
        if (name.isEmpty() || AnsiSameText(name, own))
            continue;
        names << name;
        titles << asc->AppEntryAppTitle(name);
    }
    QString entry;
    // A set PickApplication gets the lists even when they are empty; the warning about no
    // application belongs to the picker alone.
    if (PickApplication) {
        if (!PickApplication(names, titles, entry))
            return;
    } else {
        if (names.isEmpty()) {
            MessageWarning(QStringLiteral("Na serveru není k dispozici žádná aplikace!"));
            return;
        }
        QStringList items;
        for (int i = 0; i < names.size(); ++i)
            items << names[i] + QStringLiteral(" - ") + titles[i];
        int32_t chosen = 0;
        TInputEditDlg dlg;
        dlg.AddCombo(QStringLiteral("Aplikace"), 300, chosen, items, 0);
        // The picker answers with a position in items, which runs parallel to names. It is checked
        // against the range before it is used as an index.
        if (!dlg.Execute(QStringLiteral("Aplikace serveru")) || chosen < 0 || chosen >= names.size())
            return;
        entry = names[chosen];
    }
    if (entry.isEmpty())
        return;
    // A starting value only: database is passed on by reference, so the choice of the table may
    // change it. The duplicate test and FileAdd use the final one.
    QString database = asc->AppEntryDbProxy(entry, ltGrf);
    QString table, password;
    bool chosen = false;
    if (ChooseTable) {
        chosen = ChooseTable(database, table, password);
    } else {
        const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
        TidaFileTypes types;
        types.Include(ftGrf);
        chosen = ida && TOpenTableDlg::Execute(ida->GetDefaultSession(), database, table, password, true, types, true,
                                               false);
    }
    if (!chosen || table.isEmpty())
        return;
    // Letter case is ignored here as in every lookup by name. A second entry for the same file
    // could not be reached, because GetFileIndex returns the first match.
    if (cfg->GetFileIndex(database, table) >= 0) {
        const QString text = QStringLiteral("Soubor ") + Html(database) + QStringLiteral("\\") + Html(table) +
                             QStringLiteral(" je již připojen!");
        // The text goes in as the argument of %s and not as the format, so a percent sign in a
        // name is not taken for a placeholder.
        MessageWarningFmt(QStringLiteral("%s"), {text});
        return;
    }
    cfg->FileAdd(true, database, table, password);
    // Remembering the new file before the refill lets FillTree select its row, wherever the
    // sorting puts it.
    FFocusedDatabase = database;
    FFocusedTable = table;
    FillTree();
    UpdateControls();
}

void TSapFilesDlg::A_RemoveExecute()
{
    const ILayerSapCfgPtr cfg = FLayer ? FLayer->GetCfg() : nullptr;
    if (!cfg)
        return;
    FFilling = true;
    for (QTreeWidgetItem* item : Selected()) {
        // Looked up afresh for each row, because a deletion shifts the files behind it. With files
        // 0, 1 and 2, deleting 0 makes the last one number 1.
        const int index = FileIndexOf(*Rec(item));
        if (index >= 0)
            cfg->FileDelete(index);
        // The row goes even when the configuration no longer knows the file, so a stale row can be
        // cleared away too.
        delete item;
    }
    FFilling = false;
    UpdateControls();
}

void TSapFilesDlg::A_ReportExecute()
{
    ReportTree(
        *Tree, QStringLiteral("Sdílené aplikační soubory"),
        [this](int Column) {
            return Column == colPassword ? Tree->headerItem()->toolTip(Column) : Tree->headerItem()->text(Column);
        },
        [this](QTreeWidgetItem* Item, int Column) {
            // This cell has an icon and no text, so the report gets an asterisk in its place. The
            // password itself is not printed.
            if (Column == colPassword)
                return Rec(Item)->HasPassword ? QStringLiteral("*") : QString();
            return Item->text(Column);
        },
        ReportShown);
}

void TSapFilesDlg::A_CfgExecute()
{
    const ILayerSapCfgPtr cfg = FLayer ? FLayer->GetCfg() : nullptr;
    if (!cfg)
        return;
    for (QTreeWidgetItem* item : Selected()) {
        const int index = FileIndexOf(*Rec(item));
        const IGrfFileCfgPtr file = index >= 0 ? cfg->GetFileCfg(index) : nullptr;
        if (!file)
            continue;
        // The settings are edited in a temporary copy. The file writes its state there, the pages
        // change the copy, and only a confirmed dialog loads it back, so cancelling leaves the
        // file as it was.
        const std::shared_ptr<TMapCfgStorage> storage = TMapCfgStorage::Create();
        file->SaveConfiguration(storage, FileSection);
        const ICfgRegPtr reg = TCfgReg::Create(storage);
        file->RegisterConfiguration(reg, FileSection, QStringLiteral("Soubor ") + file->GetTableName());
        const bool confirmed = EditSettings ? EditSettings(reg->GetRegFrames(), storage)
                                            : TUniCfgDlg::Execute(QStringLiteral("Nastavení souboru"),
                                                                  reg->GetRegFrames(), storage);
        if (confirmed) {
            file->LoadConfiguration(storage, FileSection);
            FillTree();
        }
        // Needed for more than taking one file: after FillTree the remaining pointers in the
        // selection belong to deleted rows. Rows without a configuration were passed over before
        // this point.
        break;
    }
    UpdateControls();
}

void TSapFilesDlg::A_TestDllExecute()
{
    const QList<QTreeWidgetItem*> selected = Selected();
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (selected.isEmpty() || !asc || !FLayer)
        return;
    const TSapFileRec& r = *Rec(selected.first());
    const QString entry = asc->FindAppEntryByDatabase(r.DatabaseName);
    // Comes before the version query, so the query starts with the layer's cache emptied. An empty
    // version brings up no message here.
    FLayer->ClearCache();
    const QString version = FLayer->AppVersion(entry);
    if (!version.isEmpty())
        MessageInfoFmt(QStringLiteral("%s"), {Html(version)});
}
