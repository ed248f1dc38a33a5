/*
 * Shows the list of areas, the identification frame and the tools menu commands, and passes their
 * work on to the layer, which is looked up through Map at each click and addressed by area number.
 * The list opens the code file, runs over its data source and closes it; after a rename or delete
 * it rereads its rows, because the layer makes the change, not the browser. The frame keeps the
 * identified object from Update until a button is clicked. Rights decide which menu commands are
 * visible, and visibility in turn limits what UpdateActions enables.
 */
#include "kernel/layers/sectors/SecBrw.h"
#include "kernel/layers/LayerMenus.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/TwIdent.h"
#include "kernel/layers/sectors/LayerSec.h"
#include "kernel/objects/ObjArea.h"

#include <QAction>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QToolBar>

#include <cmath>

using namespace sectortables;

namespace {

// Null while the registry, the layer manager or the layer is absent. Callers test the result each
// time and do not keep it, so a click after the layer has gone does nothing.
std::shared_ptr<ILayerSec> secLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetSec() : nullptr;
}

IRightsMgrPtr rightsMgr()
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    return admin ? admin->Rights() : nullptr;
}

// An empty name stands for a missing registry or Asc service; openList passes it on, and a failed
// open is then reported like any other.
QString secDatabase()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltSec) : QString();
}

// The code list opened for a list; null, with the error shown, when it cannot open.
ICodeFilePtr openList()
{
    // The database name is kept in a local so that the open and the error message name the same
    // database.
    const QString database = secDatabase();
    TIdaError error;
    const ICodeFilePtr file = TSecFile::Open(database, DataTable, error);
    if (!file)
        MessageOpenTableError(database, DataTable, error);
    return file;
}

} // namespace

// ---------------------------------------------------------------- the list

TSecBrw::TSecBrw(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("SecBrw"));
    setWindowTitle(QStringLiteral("Uživatelské sektory"));
    // Builds one toolbar command: a separator first, then the action, with the hint used for both
    // the tooltip and the status line. The toolbar becomes the parent of the action, so the form
    // keeps plain pointers and deletes nothing.
    const auto add = [this](const char* Name, const QString& Hint, const QString& Text) {
        Toolbar->addSeparator();
        QAction* a = Toolbar->addAction(Text);
        a->setObjectName(QString::fromLatin1(Name));
        a->setToolTip(Hint);
        a->setStatusTip(Hint);
        return a;
    };
    EditBtn = add("EditBtn", QStringLiteral("Editace grafiky"), QStringLiteral("Editace"));
    RenameBtn = add("RenameBtn", QStringLiteral("Přesun/přejmenování sektoru"), QStringLiteral("Přejmenovat"));
    DeleteBtn = add("DeleteBtn", QStringLiteral("Smazání sektoru"), QStringLiteral("Smazat"));
    connect(EditBtn, &QAction::triggered, this, &TSecBrw::EditBtnClick);
    connect(RenameBtn, &QAction::triggered, this, &TSecBrw::RenameBtnClick);
    connect(DeleteBtn, &QAction::triggered, this, &TSecBrw::DeleteBtnClick);
}

// Runs the list for browsing. When the file cannot open, openList has already shown the error, so
// the method just returns.
void TSecBrw::Execute(bool Edit)
{
    const ICodeFilePtr file = openList();
    if (!file)
        return;
    TSecBrw form;
    // FEdit has to be set before the list runs, because UpdateControls reads it to decide whether
    // the three commands are enabled.
    form.FEdit = Edit;
    form.InternalExecute(file->GetDataSource(), TSecFile::Wizards(), BrowserName, QString(), CodeCaption);
    file->Close();
}

// Rec is both input and output: its number presets the row, and its four fields are overwritten
// only after a confirmed choice. On a cancelled list or a failed open Rec keeps what the caller
// put in.
bool TSecBrw::Select(TCodeFileRec& Rec)
{
    const ICodeFilePtr file = openList();
    if (!file)
        return false;
    const IidaDataSourcePtr source = file->GetDataSource();
    // The block below ends the life of the form and the record buffer before the file is closed,
    // as both work on its data source. The result is declared outside so that it outlives them.
    bool chosen = false;
    {
        TidaRecordBuffer record(source);
        // The search record gets the code name and the number, the two values that pick out one
        // area. With Rec.Number 7 the list is asked to start at area 7 of the code list "Sector".
        source->SetValue(record.Data(), 0, CodeName);
        source->SetValue(record.Data(), 2, Rec.Number);
        TSecBrw form;
        chosen = form.InternalSelect(source, TSecFile::Wizards(), BrowserName, QString(), CodeCaption, record.Data());
        if (chosen) {
            Rec.CodeName = CodeName;
            Rec.CodeCaption = CodeCaption;
            // The same buffer that carried the preset now holds the chosen row, so number and name
            // are read back from it by field name.
            Rec.Number = source->GetTrueValue(record.Data(), QStringLiteral("Number")).toInt();
            Rec.Name = source->GetTrueValue(record.Data(), QStringLiteral("Name")).toString();
        }
    }
    file->Close();
    return chosen;
}

// The base class goes first, then the three commands get their own state. Select leaves FEdit at
// false, so in a list opened for choosing they are disabled as well as hidden.
void TSecBrw::UpdateControls()
{
    TBrowserDlg::UpdateControls();
    const bool enabled = FEdit && IdaBrowser->IsSelected();
    for (QAction* a : {EditBtn, RenameBtn, DeleteBtn}) {
        a->setVisible(!FSelectMode);
        a->setEnabled(enabled);
    }
}

// Reads the row under the cursor straight from the browser's data source. The outputs are
// untouched when it returns false, so callers must test the result before using them.
bool TSecBrw::Selected(int32_t& Number, QString& Name)
{
    void* rec = nullptr;
    if (!IdaBrowser->GetSelectedPointer(rec) || !rec)
        return false;
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    Number = source->GetTrueValue(rec, QStringLiteral("Number")).toInt();
    Name = source->GetTrueValue(rec, QStringLiteral("Name")).toString();
    return true;
}

void TSecBrw::Reread()
{
    // Focus goes back to the rows, since the click on the toolbar or a dialog may have taken it
    // and the keyboard should go on working in the list.
    IdaBrowser->RereadRecords();
    IdaBrowser->setFocus();
}

// Asks first, then starts the outline editing for the selected number and closes the list. A
// refused question leaves the list open with nothing changed.
void TSecBrw::EditBtnClick()
{
    int32_t number = 0;
    QString name;
    if (!Selected(number, name))
        return;
    if (!MessageQuestion(QStringLiteral("Editovat oblast č. ") + QString::number(number) + QStringLiteral(" - ") +
                         name + QLatin1Char('?')))
        return;
    if (const auto layer = secLayer())
        layer->Editation(number);
    // The list ends here with a rejected result; the editing takes place in the map, which the
    // user could not reach while the list was still running.
    reject();
}

// No question is asked here, unlike editing and deleting. The rows are reread whatever came of the
// rename, so the list shows the name that is stored.
void TSecBrw::RenameBtnClick()
{
    int32_t number = 0;
    QString name;
    if (!Selected(number, name))
        return;
    if (const auto layer = secLayer())
        layer->Rename(number);
    Reread();
}

void TSecBrw::DeleteBtnClick()
{
    int32_t number = 0;
    QString name;
    if (!Selected(number, name))
        return;
    if (!MessageQuestion(QStringLiteral("Vymazat oblast č. ") + QString::number(number) + QStringLiteral(" - ") +
                         name + QLatin1Char('?')))
        return;
    if (const auto layer = secLayer())
        layer->Delete(number);
    Reread();
    // The number of rows may have changed, so the counter is restarted after the reread and not
    // before it, when the deleted row would still be there.
    RestartRecordCounter();
}

// ---------------------------------------------------------------- the identification frame

TSecIdentFrame::TSecIdentFrame(QWidget* Owner)
    : TAdminIdentFrame(Owner, QStringLiteral("Název oblasti"), QStringLiteral("Číslo obalsti"),
                       QStringLiteral("Plošná výměra oblasti"))
{
    setObjectName(QStringLiteral("SecIdentFrame"));
    lblUnits1->setText(QStringLiteral("[m  ]"));
    edtSize->SetDecimal(0);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    mniRename = ToolBar->addAction(QStringLiteral("Přejmenovat"));
    mniRename->setObjectName(QStringLiteral("mniRename"));
    mniRename->setToolTip(QStringLiteral("Přejmenovat oblast"));
    mniEdit = ToolBar->addAction(QStringLiteral("Editovat"));
    mniEdit->setObjectName(QStringLiteral("mniEdit"));
    mniEdit->setToolTip(QStringLiteral("Editovat oblast"));
    // The toolbar takes row 3 of the inherited grid and spans its four columns, below the fields
    // the base frame lays out.
    FGrid->addWidget(ToolBar, 3, 0, 1, 4);
    connect(mniRename, &QAction::triggered, this, &TSecIdentFrame::mniRenameClick);
    connect(mniEdit, &QAction::triggered, this, &TSecIdentFrame::mniEditClick);
}

// Takes over a newly identified object. One that is not an area leaves Obj null, which skips the
// size and hides both commands, so nothing from the previous object can be edited by mistake.
void TSecIdentFrame::Update(const std::shared_ptr<IMapObject>& MapObject)
{
    Obj = std::dynamic_pointer_cast<IObjArea>(MapObject);
    const auto grf = std::dynamic_pointer_cast<IGrfObject>(MapObject);
    ShowArea(LayerElementNames[ltSec], grf ? grf->GetLabelText(0) : QString(), MapObject);
    // The size is shown in whole units: 1250.4 becomes 1250. Halves go to the even neighbour in
    // the default rounding mode, as in the list's area column.
    if (Obj)
        edtSize->SetValue(std::nearbyint(Obj->AreaSize()));
    const IRightsMgrPtr rights = rightsMgr();
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    // The commands need an area, the editing right and identification as the first operating mode.
    // A missing service counts as a refusal.
    const bool visible =
        Obj && rights && rights->HasRight(secrights::Edit, FRight) && omd && omd->GetIsFirst(omIdent);
    mniRename->setVisible(visible);
    mniEdit->setVisible(visible);
}

// Works on the object kept by the last Update. The area number comes from its graphic interface,
// so an object without one ends the click.
void TSecIdentFrame::mniEditClick()
{
    const auto grf = std::dynamic_pointer_cast<IGrfObject>(Obj);
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    if (!grf || !omd)
        return;
    // These are the modes that may be ended in favour of editing, identification itself among
    // them. If ModesDeactivate cannot clear the way, the editing is not started and the click has
    // no further effect.
    const TOperatingModeTypes giveWay = {omGrfSelect,       omZoom,          omMoveView,      omRotateView,
                                         omScaleView,       omSkewView,      omMeasureDistance, omIdent,
                                         omEquidistantLine, omFollowContour, omGeodetic,      omGrfTran,
                                         omGrfAlign,        omVideo,         omStreetView};
    if (!omd->ModesDeactivate(giveWay))
        return;
    if (const auto layer = secLayer())
        layer->Editation(grf->GetNumber());
}

void TSecIdentFrame::mniRenameClick()
{
    const auto grf = std::dynamic_pointer_cast<IGrfObject>(Obj);
    const auto layer = secLayer();
    if (!grf || !layer)
        return;
    // The layer stores the new name, then the name is asked back from it and not taken from the
    // dialog. The object's data and the edit field therefore agree with the layer even after a
    // cancelled rename.
    layer->Rename(grf->GetNumber());
    const QString name = layer->Name(grf->GetNumber(), QString());
    grf->SetAppData(QStringLiteral("Name"), name);
    edtName->setText(name);
}

// ---------------------------------------------------------------- the commands

TLayerSecActions::TLayerSecActions(QObject* Owner) : TMapActionModule(Owner)
{
    setObjectName(ModuleName);
    A_RegBrw = AddAction(QStringLiteral("A_RegBrw"), QStringLiteral("Nástroje"), QStringLiteral("Seznam oblastí..."),
                         QStringLiteral("Seznam oblastí vlivu"), -1, 0);
    A_RegAdd = AddAction(QStringLiteral("A_RegAdd"), QStringLiteral("Nástroje"), QStringLiteral("Nová oblast"),
                         QStringLiteral("Přidat novou oblast vlivu"), -1, 0);
    // The layer is looked up inside the lambda, at the click, and not captured here, so the module
    // can be built before the layer exists.
    connect(A_RegBrw, &QAction::triggered, this, [] {
        if (const auto layer = secLayer())
            layer->Brw();
    });
    connect(A_RegAdd, &QAction::triggered, this, [] {
        if (const auto layer = secLayer())
            layer->Creation();
    });
    // The list needs areas; the first one is made by "Nová oblast".
    RequireData(A_RegBrw, [] {
        // A missing layer counts as fulfilled, so the data requirement speaks only when there is a
        // layer and it is empty.
        const auto layer = secLayer();
        return !layer || layer->HasData();
    }, QStringLiteral("Vrstva ") + LayerTypeCaptions[ltSec]);
}

// Can run repeatedly: the submenu is added only when the tools menu lacks it, and PlaceOnce keeps
// the two actions from appearing twice.
void TLayerSecActions::Activate()
{
    IMapMainMenu* menu = MapMainMenu();
    const IMapMenuItemPtr tools = menu ? menu->GetItem(QStringLiteral("ToolsMnu")) : nullptr;
    if (!tools)
        return;
    IMapMenuItemPtr sub = tools->GetItem(MenuName);
    if (!sub) {
        sub = tools->Add(mikItem, MenuName, LayerMenuPositions[ltSec]);
        sub->SetCaption(LayerTypeCaptions[ltSec]);
    }
    for (QAction* action : {A_RegBrw, A_RegAdd})
        layermenus::PlaceOnce(*sub, action);
}

void TLayerSecActions::UpdateActions()
{
    const bool free = !IsAppState(asProcess);
    // Visibility is set by RefreshRights, so a command withheld for lack of a right also stays
    // disabled here, even when no process is running.
    for (QAction* a : {A_RegBrw, A_RegAdd})
        a->setEnabled(free && a->isVisible());
}

// Without a rights manager both commands are hidden. Browsing and editing are separate rights, so
// a user may see the list command without the one for a new area.
void TLayerSecActions::RefreshRights(const IRightsMgrPtr& Rights)
{
    A_RegBrw->setVisible(Rights && Rights->HasRight(secrights::Browse));
    A_RegAdd->setVisible(Rights && Rights->HasRight(secrights::Edit));
}

// The base class registers its own rights before the null test, so it is called in either case.
// The backslashes in the texts separate the levels under which the right is listed.
void TLayerSecActions::RegisterRights(const IRightsRegPtr& Rights)
{
    TMapActionModule::RegisterRights(Rights);
    if (!Rights)
        return;
    Rights->RegisterRight(secrights::Browse, QStringLiteral("Nástroje\\Oblasti vlivu\\Seznam"), sgAdministrators);
    Rights->RegisterRight(secrights::Edit, QStringLiteral("Nástroje\\Oblasti vlivu\\Editace"), sgAdministrators);
}

void RegisterSecGuiClasses()
{
    RegisterClassCreator(TLayerSec::IdentFrameClass, [](QVariantMap&) {
        // A missing identification window is no failure: the creator still returns true and simply
        // has no frame to set.
        if (TTWIdent* window = TTWIdent::Find())
            window->SetLayerFrame(ltSec, IdentFrameClassOf<TSecIdentFrame>());
        return true;
    });
    RegisterClassCreator(TLayerSec::ActionsClass, [](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        if (!gui)
            return false;
        // The module name is checked first, so running the creator again does not register a
        // second module. Without the map GUI it returns false.
        if (!gui->FindActionModule(TLayerSecActions::ModuleName))
            gui->RegisterActionModule<TLayerSecActions>();
        return true;
    });
}
