#include "kernel/layers/sharedapps/SapIdentFrame.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/layers/sharedapps/LayerSap.h"
#include "kernel/objects/GrfObject.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The document sites: local, shared and the remote one.
constexpr uint32_t AllSiteTypes = 1 | 2 | 4;
const QString DocSuffix = QStringLiteral("_Doc");

ILayerSapPtr sapLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? std::dynamic_pointer_cast<ILayerSap>(layers->GetLayer(ltSap)) : nullptr;
}

} // namespace

TSapIdentFrame::TSapIdentFrame(QWidget* Owner) : TSgfIdentFrame(Owner)
{
    setObjectName(QStringLiteral("SapIdentFrame"));
    AppTitileEdi = new QLineEdit(TableNameEdi->parentWidget());
    AppTitileEdi->setObjectName(QStringLiteral("AppTitileEdi"));
    AppTitileEdi->setReadOnly(true);
    AppTitileEdi->setToolTip(QStringLiteral("Název aplikace, která vlastní databázi souboru"));
    if (auto* form = qobject_cast<QFormLayout*>(TableNameEdi->parentWidget()->layout()))
        form->insertRow(1, QStringLiteral("Aplikace"), AppTitileEdi);
}

void TSapIdentFrame::Update(const std::shared_ptr<IMapObject>& MapObject)
{
    FObject = std::dynamic_pointer_cast<IGrfObject>(MapObject);
    FAppEntry.clear();
    if (HeadPnl)
        HeadPnl->setText(LayerElementNames[ltSap]);
    ShowObject(ltSap);
    AppTitileEdi->clear();
    A_DbShow->setEnabled(false);
    A_DocumentsShow->setVisible(true);
    A_DocumentsShow->setEnabled(false);
    if (!FObject)
        return;
    const TIdaFullName table = FObject->GetTable();
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (asc)
        FAppEntry = asc->FindAppEntryByDatabase(table.DatabaseName);
    AppTitileEdi->setText(asc ? asc->AppEntryAppTitle(FAppEntry) : QString());
    QPalette palette = AppTitileEdi->palette();
    palette.setColor(QPalette::Text, FAppEntry.isEmpty() ? QColor(Qt::red) : QPalette().color(QPalette::Text));
    AppTitileEdi->setPalette(palette);
    A_DbShow->setEnabled(!FAppEntry.isEmpty());
    TIdaError error;
    const IDocumentLinkFilePtr docs = TDocumentLinkFile::Open(QStringLiteral("applic"), table.DatabaseName,
                                                              table.TableName + DocSuffix, table.Password, false, error);
    A_DocumentsShow->setEnabled(docs && error.Number == idaNone && docs->AnyDoc(FObject->GetIdt()));
}

void TSapIdentFrame::DbShow()
{
    const ILayerSapPtr layer = sapLayer();
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!FObject || !layer || !asc)
        return;
    const TIdaFullName table = FObject->GetTable();
    const QString entry = asc->FindAppEntryByDatabase(table.DatabaseName);
    if (entry.isEmpty())
        return;
    layer->DbShow(entry, table.TableName, table.Password, FObject->GetIdt());
}

void TSapIdentFrame::DocumentsShow()
{
    if (!FObject)
        return;
    const TIdaFullName table = FObject->GetTable();
    const TGrfIdt idt = FObject->GetIdt();
    QVariantMap params{{QStringLiteral("DatabaseName"), table.DatabaseName},
                       {QStringLiteral("TableName"), QString(table.TableName + DocSuffix)},
                       {QStringLiteral("Password"), table.Password},
                       {QStringLiteral("Editable"), false},
                       {QStringLiteral("Idt"), QVariantList{int(idt.Kind), int(idt.Level), idt.Specif, idt.Number}},
                       {QStringLiteral("LayerType"), int(ltSap)},
                       {QStringLiteral("DocTypes"), QVariant(uint32_t(AllDocumentTypes))},
                       {QStringLiteral("SiteTypes"), QVariant(AllSiteTypes)}};
    RunClassCreator(BrwDocumentLinkClass, params, QStringLiteral("TSapIdentFrame"));
}

void RegisterSapIdentFrameClass()
{
    RegisterClassCreator(QStringLiteral("TSapIdentFrame"), [](QVariantMap& Params) {
        TTWIdent* window = TTWIdent::Find();
        const auto layer = TLayerType(Params.value(QStringLiteral("LayerType"), int(ltSap)).toInt());
        if (!window || layer != ltSap)
            return false;
        window->SetLayerFrame(ltSap, IdentFrameClassOf<TSapIdentFrame>());
        return true;
    });
}
