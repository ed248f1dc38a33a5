/*
 * Shows the identified object of the reference layer and offers its external databases and
 * documents on the tool bar. The constructor builds the buttons once, disabled, and Update then
 * fits them to each new object. A click takes the object held by the base frame and hands it to
 * the reference layer, which does the work. The layer, the caches and the GUI are looked up
 * through Map when needed, and a missing one leaves a text empty or a command without effect. The
 * registration at the end makes the frame available to the identification window by class name.
 */
#include "kernel/layers/reference/RefIdentFrame.h"

#include "kernel/base/AppServerTypes.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/controls/PageControl.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/layers/reference/LayerRef.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// The kind under which LevelName asks the definition cache for the level table; the result must
// implement IObjLevels.
constexpr uint8_t LevelsKind = 128;
// The images of the tool bar's buttons.
constexpr int DbShowImage = 305;
constexpr int DocumentsImage = 137;

// Looked up for each click, so the frame does not keep the layer alive. Null when there is no map,
// no layer manager or no layer of the expected class.
std::shared_ptr<TLayerRef> RefLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? std::dynamic_pointer_cast<TLayerRef>(layers->GetLayer(ltRef)) : nullptr;
}

// The level's long name from the reference file's own level table; empty
// when the file has none or the level is not in it.
QString LevelName(const IGrfObject& Obj)
{
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    const auto levels = cache ? std::dynamic_pointer_cast<IObjLevels>(
                                    cache->CreateDefinition(ltRef, Obj.GetTable(), LevelsKind, 0, 0, false))
                              : nullptr;
    // A null cache and a definition of another class both end here as null and give the empty
    // name.
    return levels ? levels->GetLevelLongName(Obj.GetIdt().Level, QString(), false, QStringLiteral("\\")) : QString();
}

// Whether the file's document links hold any for the object; false when
// the link table cannot be opened.
bool HasDocuments(const IGrfObject& Obj)
{
    const TIdaFullName table = Obj.GetTable();
    TIdaError error;
    // The links are in a table beside the file's own, in the same database and with the same
    // password: for a file table Roads it is Roads_Doc.
    const IDocumentLinkFilePtr docs =
        TDocumentLinkFile::Open(QStringLiteral("applic"), table.DatabaseName, table.TableName + QStringLiteral("_Doc"),
                                table.Password, false, error);
    return docs && docs->AnyDoc(Obj.GetIdt());
}

} // namespace

TRefIdentFrame::TRefIdentFrame(QWidget* Owner) : TGrfIdentFrame(Owner)
{
    // Reference objects have no place in the work file's selection.
    Toolbar->removeAction(mniSelect);

    const QString dbHint = QStringLiteral("Prohlížení externí databáze");
    mniDbShow = new QAction(Actions);
    mniDbShow->setObjectName(QStringLiteral("mniDbShow"));
    mniDbShow->setToolTip(dbHint);
    mniDbShow->setStatusTip(dbHint);
    // The plain button is visible only when the file has exactly one link, so its index is 0.
    mniDbShow->setData(0);
    SetActionImage(mniDbShow, DbShowImage);
    connect(mniDbShow, &QAction::triggered, this, [this] { mniDbShowClick(mniDbShow->data().toInt()); });
    Toolbar->addAction(mniDbShow);

    DbShowMenu = new QMenu(this);
    DbShowMenu->setObjectName(QStringLiteral("DbShowMenu"));
    // The submenu's own action serves as the second button; it belongs to the menu, which belongs
    // to the frame.
    mniDbShow2 = DbShowMenu->menuAction();
    mniDbShow2->setObjectName(QStringLiteral("mniDbShow2"));
    mniDbShow2->setToolTip(dbHint);
    mniDbShow2->setStatusTip(dbHint);
    SetActionImage(mniDbShow2, DbShowImage);
    Toolbar->addAction(mniDbShow2);
    // The tool button exists only once the action is on the tool bar. With InstantPopup a click
    // opens the menu at once.
    if (auto* button = qobject_cast<QToolButton*>(Toolbar->widgetForAction(mniDbShow2)))
        button->setPopupMode(QToolButton::InstantPopup);

    mniDocumentsShow = new QAction(Actions);
    mniDocumentsShow->setObjectName(QStringLiteral("mniDocumentsShow"));
    mniDocumentsShow->setToolTip(QStringLiteral("Prohlížení dokumentace"));
    mniDocumentsShow->setStatusTip(mniDocumentsShow->toolTip());
    SetActionImage(mniDocumentsShow, DocumentsImage);
    connect(mniDocumentsShow, &QAction::triggered, this, [this] { mniDocumentsShowClick(); });
    Toolbar->addAction(mniDocumentsShow);

    for (QAction* a : {mniDbShow, mniDbShow2, mniDocumentsShow})
        a->setEnabled(false);
}

void TRefIdentFrame::Activate()
{
    PageControl->SetActivePage(MainSht);
}

// An object that is null or not graphic gives a null obj: the texts are empty and the buttons are
// disabled.
void TRefIdentFrame::Update(const std::shared_ptr<IMapObject>& MapObject)
{
    HeadPnl->setText(LayerElementNames[ltRef]);
    const auto obj = std::dynamic_pointer_cast<IGrfObject>(MapObject);
    ShowObject(obj, obj ? LevelName(*obj) : QString(), obj ? obj->GetLabelText(0) : QString());

    const int links = obj ? obj->GetTableExtDbCount() : 0;
    mniDbShow->setEnabled(links > 0);
    mniDbShow2->setEnabled(links > 0);
    // Just one of the two is visible. One link shows the plain button, three show the menu with
    // entries 0 to 2, and none shows the menu button disabled.
    mniDbShow->setVisible(links == 1);
    mniDbShow2->setVisible(links != 1);
    // Removes the previous object's entries, which would otherwise pile up with each update.
    DbShowMenu->clear();
    if (links != 1)
        for (int i = 0; i < links; ++i) {
            QAction* item = DbShowMenu->addAction(obj->GetTableExtDbLink(i));
            item->setData(i);
            connect(item, &QAction::triggered, this, [this, i] { mniDbShowClick(i); });
        }

    mniDocumentsShow->setVisible(true);
    mniDocumentsShow->setEnabled(obj && HasDocuments(*obj));

    // Tried on each update until the action is found, then added once. The action is the shared
    // one from the GUI's list, not one owned by this frame.
    if (!mniCopy) {
        const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
        IMapActions* actions = gui ? gui->GetActions() : nullptr;
        mniCopy = actions ? actions->Find(QStringLiteral("A_Copy")) : nullptr;
        if (mniCopy)
            Toolbar->addAction(mniCopy);
    }
}

void TRefIdentFrame::mniDbShowClick(int Index)
{
    const std::shared_ptr<IGrfObject>& obj = Object();
    const std::shared_ptr<TLayerRef> layer = RefLayer();
    if (!obj || !layer)
        return;
    // DbShow takes only the object, so the index of the chosen link has to be stored on it
    // beforehand.
    obj->SetAppData(QStringLiteral("ExtDbLinkIndex"), QString::number(Index));
    layer->DbShow(obj);
}

void TRefIdentFrame::mniDocumentsShowClick()
{
    const std::shared_ptr<IGrfObject>& obj = Object();
    if (const std::shared_ptr<TLayerRef> layer = RefLayer(); obj && layer)
        layer->DocumentsShow(obj);
}

// The creator makes no frame itself; it gives the class to an existing identification window. It
// returns false when there is no window or when another layer type is asked for; a missing type
// counts as ltRef.
void RegisterRefIdentFrameClass()
{
    RegisterClassCreator(QStringLiteral("TRefIdentFrame"), [](QVariantMap& Params) {
        TTWIdent* window = TTWIdent::Find();
        const auto layer = TLayerType(Params.value(QStringLiteral("LayerType"), int(ltRef)).toInt());
        if (!window || layer != ltRef)
            return false;
        window->SetLayerFrame(ltRef, IdentFrameClassOf<TRefIdentFrame>());
        return true;
    });
}
