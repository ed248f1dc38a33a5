#include "kernel/layers/parcels/gui/BrIsknOpsub.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/parcels/IsknOwners.h"
#include "kernel/layers/parcels/SelectPlotFile.h"
#include "kernel/layers/parcels/gui/IsknFrame.h"
#include "kernel/layers/parcels/ParRegistry.h"

#include <QAction>
#include <QToolBar>

TfrmBrIsknOpsub::TfrmBrIsknOpsub(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("frmBrIsknOpsub"));
    Toolbar->addSeparator();
    tbxParSub = new QAction(QStringLiteral("Parcely oprávněného subjektu"), this);
    tbxParSub->setObjectName(QStringLiteral("tbxParSub"));
    tbxParSub->setToolTip(tbxParSub->text());
    Toolbar->addAction(tbxParSub);
    connect(tbxParSub, &QAction::triggered, this, [this] { tbxParSubClick(); });
}

TfrmBrIsknOpsub::~TfrmBrIsknOpsub() = default;

bool TfrmBrIsknOpsub::InternalSelect(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                                     const QString& BrowserName, const QString& ConfigName,
                                     const QString& BrowserCaption, void* Rec)
{
    FOpSubId = DataSource && Rec ? DataSource->GetTrueValue(Rec, QStringLiteral("ID")).toString() : QString();
    return TBrowserDlg::InternalSelect(DataSource, Wizards, BrowserName, ConfigName, BrowserCaption, Rec);
}

void TfrmBrIsknOpsub::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TBrowserDlg::LoadConfiguration(Cfg, Section);
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!SelectMode() || FOpSubId.isEmpty() || !source || !FRec)
        return;
    if (source->GetActiveIndex().compare(source->GetPrimaryIndexName(), Qt::CaseInsensitive) != 0)
        IdaBrowser->ChangeIndex(source->GetPrimaryIndexName());
    IdaBrowser->RereadFromRecord(FRec);
}

void TfrmBrIsknOpsub::UpdateControls()
{
    TBrowserDlg::UpdateControls();
    if (tbxParSub)
        tbxParSub->setEnabled(IdaBrowser->IsSelected());
}

QString TfrmBrIsknOpsub::SubjectName(const QString& Nazev, const QString& Jmeno, const QString& Prijmeni)
{
    if (!Trim(Nazev).isEmpty())
        return Trim(Nazev);
    return Trim(Jmeno) + (Jmeno.isEmpty() ? QString() : QStringLiteral(" ")) + Trim(Prijmeni);
}

void TfrmBrIsknOpsub::tbxParSubClick()
{
    void* rec = nullptr;
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (source && IdaBrowser->GetSelectedPointer(rec) && rec) {
        const auto value = [&](const char* Field) {
            return source->GetTrueValue(rec, QString::fromLatin1(Field)).toString();
        };
        tLongIDs ids;
        {
            const TScreenCursorScope hourglass(crHourGlass);
            GetOpSubParIds(value("ID"), ids);
        }
        if (ids.isEmpty()) {
            MessageInfo(QStringLiteral("K subjektu nebyly nalezeny parcely."));
        } else {
            const QString name = SubjectName(value("NAZEV"), value("JMENO"), value("PRIJMENI"));
            BrowseParcelList(ids, QStringLiteral("Parcely oprávněného subjektu:  ") + name, [] {
                const std::shared_ptr<ILayerPar> layer = parregistry::ParLayer();
                if (const ISelectPlotFilePtr selection = layer ? layer->SelectPlotFile() : nullptr)
                    selection->Clear();
            });
        }
    }
    IdaBrowser->setFocus();
}
