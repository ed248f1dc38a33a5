// The attached raster files dialog. Each fill opens every file once to show
// whether it opens and, when it does, its resolution, size and extent; a
// file that does not open keeps its row with the error in red. Texts from
// the database or the user are escaped before they join a message (the
// messages are mark-up).
#include "kernel/layers/raster/RasFilesDlg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/ida/IdaIntf.h"

#include <QStatusBar>
#include <QTreeWidget>

// Static, so a chooser set once serves every later dialog until it is emptied again.
std::function<bool(QString&, QString&)> TRasFilesDlg::ChooseTable;

namespace {

// Positions in the shared button image list, fetched through Image.
constexpr int ImgPassword = 68;
constexpr int ImgOpened = 159;
constexpr int ImgFailed = 160;

QIcon Image(int Index)
{
    // Without the shared list the icon is empty and the row still shows its texts.
    const TBtnImageList* images = SharedButtonImages();
    return images ? images->GetIcon(Index) : QIcon();
}

// A row, sorted by table name without regard to case.
class TRasItem : public QTreeWidgetItem
{
public:
    // The record lives inside the row, so a pointer from Rec is valid no longer than the item
    // itself.
    TRasFilesDlg::TRasInfoRec R;
    bool operator<(const QTreeWidgetItem& Other) const override
    {
        // Rows compare by the record's name whatever the sort column is; an item of another type
        // falls back to Qt's own comparison.
        const auto* o = dynamic_cast<const TRasItem*>(&Other);
        return o ? CompareText(R.TableName, o->R.TableName) < 0 : QTreeWidgetItem::operator<(Other);
    }
};

} // namespace

QString RasFileSizeText(int64_t Size)
{
    // A negative size means unknown, as ReadNode sets before reading, and shows as an empty cell.
    // Zero is a real size and is formatted.
    return Size < 0 ? QString() : FileSizeText(Size);
}

// The captions and the widths run in step with the column numbers: three common columns, then
// colResolution, colSize and colExtent. A new column needs an entry in both lists and in the enum,
// at the same place.
TRasFilesDlg::TRasFilesDlg(const ILayerRASCfgPtr& Cfg, QWidget* Owner)
    : TAttachedFilesDlgOf(TLook{QStringLiteral("RasFilesDlg"),
                                QStringLiteral("Tabulka připojených souborů rastrových snímků"),
                                640,
                                320,
                                QStringLiteral("MainMnu"),
                                {QStringLiteral("Soubor"), QStringLiteral("Heslo sdílení"), QStringLiteral("Připojení"),
                                 QStringLiteral("Rozlišení"), QStringLiteral("Velikost"), QStringLiteral("Meze")},
                                {170, 30, 120, 60, 100, 400},
                                QStringLiteral("Rastrové snímky"),
                                QStringLiteral("RasFile"),
                                true},
                          Owner),
      FCfg(Cfg)
{
    // Matches the right alignment that ShowNode gives the cells below.
    Tree->headerItem()->setTextAlignment(colResolution, Qt::AlignRight | Qt::AlignVCenter);
    AddButtons({{A_Refresh, QStringLiteral("RefreshBtn")},
                {A_Report, QStringLiteral("ReportBtn")},
                {A_Insert, QStringLiteral("InsertBtn")},
                {A_Remove, QStringLiteral("DeleteBtn")},
                {A_Cfg, QStringLiteral("CfgBtn")}},
               QStringLiteral("CancelBtn"));
}

TRasFilesDlg::~TRasFilesDlg() = default;

void TRasFilesDlg::Execute()
{
    // Any of these services may be absent. A missing rights manager is treated as a missing right,
    // so the user gets the warning and no dialog.
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    if (!rights || !rights->HasRight(RightName)) {
        MessageWarningFmt(QStringLiteral("%s"), {NoRightWarning});
        return;
    }
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerComm> layer = layers ? layers->GetLayer(ltRas) : nullptr;
    // A missing raster layer, or a layer with another kind of configuration, ends the call without
    // a message.
    const ILayerRASCfgPtr cfg = layer ? std::dynamic_pointer_cast<ILayerRASCfg>(layer->Cfg()) : nullptr;
    if (!cfg)
        return;
    // The constructor is inside the block too, so an Exception raised while the dialog is being
    // built is shown in the same way as one raised while it runs.
    try {
        TRasFilesDlg dlg(cfg);
        dlg.DoExecute();
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TRasFilesDlg"));
    }
}

TRasFilesDlg::TRasInfoRec* TRasFilesDlg::Rec(QTreeWidgetItem* Item) const
{
    // A null item or one of another class gives null, so callers can pass the tree's current item
    // untested.
    auto* item = dynamic_cast<TRasItem*>(Item);
    return item ? &item->R : nullptr;
}

QTreeWidgetItem* TRasFilesDlg::NewNode() const
{
    // Created without a parent: whoever asks for the row owns it until it is put into the tree.
    return new TRasItem;
}

QString TRasFilesDlg::Database() const
{
    return TLayerRasCfg::LayerDatabase();
}

QString TRasFilesDlg::FileTableAt(int Index) const
{
    // Index must name an attached file, as the settings object is used straight away; the same
    // holds for the two password methods below.
    return FCfg->GetFileCfg(Index)->GetTable().TableName;
}

QString TRasFilesDlg::FilePasswordAt(int Index) const
{
    return FCfg->GetFileCfg(Index)->GetPassword();
}

void TRasFilesDlg::SetFilePassword(int Index, const QString& Password)
{
    FCfg->GetFileCfg(Index)->SetPassword(Password);
}

void TRasFilesDlg::ReadNode(TFileRec& Rec, const QString& Password, bool)
{
    // The downcast relies on the record coming from a row made by NewNode.
    auto& R = static_cast<TRasInfoRec&>(Rec);
    const QString database = Database();
    // Cleared before the open, so that a file which opened at an earlier refresh and now fails
    // does not keep its old figures.
    R.PixelSize = 0;
    R.Size = -1;
    R.Extent = TMapRectF{};
    // R.Error is filled here and is what ShowNode later judges the row by, so a row is read before
    // it is shown.
    const TRasFilePtr file =
        TRasFile::Open(Map ? Map->GetIda() : nullptr, TIdaFullName::Make(database, R.TableName, Password), false,
                       R.Error);
    if (!file)
        return;
    R.PixelSize = file->GetPixelSize();
    R.Extent = file->GetRect();
    // Without this service the size stays -1: its cell is empty while resolution and extent still
    // appear.
    if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr)
        R.Size = asc->GetTableSize(database, R.TableName);
    // The figures are already copied into the record, so the table need not stay open while the
    // dialog is up.
    file->Close();
}

void TRasFilesDlg::ShowNode(QTreeWidgetItem* Item)
{
    // Meant for rows from NewNode only, since Rec gives null for others.
    const TRasInfoRec& r = *Rec(Item);
    const bool opened = r.Error.Number == idaNone;
    Item->setText(colFile, r.TableName);
    Item->setForeground(colFile, r.New ? QBrush(Qt::blue) : QBrush());
    // The password mark comes from the configuration and not from the row's record, so after a
    // password change the row has to be shown again.
    Item->setIcon(colPassword, FCfg && !FCfg->FilePassword(r.TableName).isEmpty() ? Image(ImgPassword) : QIcon());
    Item->setText(colState, r.Error.ToString());
    Item->setIcon(colState, Image(opened ? ImgOpened : ImgFailed));
    Item->setForeground(colState, QBrush(opened ? QColor(Qt::darkGreen) : QColor(Qt::red)));
    Item->setText(colResolution, opened ? FloatToStrGrouped(3, false, r.PixelSize) + QStringLiteral(" m/px") : QString());
    Item->setTextAlignment(colResolution, Qt::AlignRight | Qt::AlignVCenter);
    Item->setText(colSize, opened ? RasFileSizeText(r.Size) : QString());
    // Coordinates follow the user's configured format; with no configuration manager cfJTSKmm is
    // used.
    const ICfgMgrPtr cfgMgr = Map ? Map->GetCfg() : nullptr;
    Item->setText(colExtent, opened ? FormatRect(r.Extent, cfgMgr ? cfgMgr->GetCoordFormat() : cfJTSKmm) : QString());
}

void TRasFilesDlg::UpdateControls()
{
    // Removing works on any number of rows, but the settings page edits one table, so it needs
    // exactly one. The count in the status bar covers all rows, selected or not.
    const QStringList selected = SelectedNames();
    for (QAction* a : {A_Refresh, A_Insert, A_Report, A_Close})
        a->setEnabled(true);
    A_Remove->setEnabled(!selected.isEmpty());
    A_Cfg->setEnabled(selected.size() == 1);
    StatusBar->showMessage(QStringLiteral(" ") + QString::number(Tree->topLevelItemCount()) +
                           QStringLiteral(" souborů"));
}

bool TRasFilesDlg::AcceptsTable(const QString& Table)
{
    // The default session decides which names are valid; with no session every name is refused.
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->GetSession(ida->GetDefaultSession()) : nullptr;
    return session && session->ValidTableName(Table);
}

void TRasFilesDlg::TestOpen(const QString& Table, TIdaError& Error)
{
    // Tried with an empty password, so a protected table reports its state through Error. A table
    // that does open is closed at once.
    if (const TRasFilePtr file = TRasFile::Open(Map ? Map->GetIda() : nullptr,
                                                TIdaFullName::Make(Database(), Table, QString()), false, Error))
        file->Close();
}

bool TRasFilesDlg::ChooseFile(QString& Table, QString& Password)
{
    // A chooser that has been set replaces the dialog entirely, its refusal included.
    if (ChooseTable)
        return ChooseTable(Table, Password);
    return ChooseTableOf(ftRas, Table, Password);
}

