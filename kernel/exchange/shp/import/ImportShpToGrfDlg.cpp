/*
 * Runs the wizard that imports a shapefile into the active graphic file. Open creates the
 * controller and the list of levels the application lets the import write to. From then on
 * LoadOptions fills a page's controls from the controller and SaveOptions writes them back. The
 * second page opens the source to learn its geometry, and that geometry decides which of the
 * permitted levels are offered and which attributes can be edited. PerformProcessing hands the
 * collected options to the controller's Import.
 */
#include "kernel/exchange/shp/import/ImportShpToGrfDlg.h"

#include "kernel/attributes/frame/GrfAttributesFrame.h"
#include "kernel/base/DbActions.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/PageControl.h"
#include "kernel/exchange/ExchangeDialogs.h"
#include "kernel/exchange/import/NewIdtMethodBox.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

const QString TfrmImportShpToGrf::MsgUnsupported = QStringLiteral("Soubor obsahuje nepodporovaný typ entity: ");

namespace {

// Null when there is no map or no layer manager, so callers test the result before asking for the
// application or the levels.
std::shared_ptr<ILayerGRF> grfLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetGrf() : nullptr;
}

// The number at the start of a level item's text, up to the first blank; 0
// when it is none.
uint16_t levelOfText(const QString& Text)
{
    bool ok = false;
    // The range test stops a large number from wrapping in the cast: 65537 would otherwise become
    // level 1. An empty text fails toUInt and gives 0 as well.
    const uint number = Text.section(u' ', 0, 0).toUInt(&ok);
    return ok && number <= 0xFFFF ? uint16_t(number) : 0;
}

} // namespace

TfrmImportShpToGrf::TfrmImportShpToGrf(QWidget* Owner) : TfrmImportIntoActiveFile(Owner)
{
    setObjectName(QString::fromLatin1(ClassName));
    setWindowTitle(QStringLiteral("Import ze Shapefile do aktivního souboru"));
    MakeSourcePage();
    BrowseSourceFiles(QStringLiteral("AutoCAD shapefile (*.shp)|*.shp|All files (*.*)|*.*"));
    {
        crPage2 = AddPage(QStringLiteral("crPage2"));
        QWidget* page = crPage2->widget();
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(PageTitle(QStringLiteral("sttParameters"), QStringLiteral("Parametry importu"), page));
        // Label is filled only for the unit combo, whose caption has to be disabled together with
        // it; the other captions are not kept.
        const auto combo = [&](const char* LabelName, const QString& Caption, const char* Name, QLabel** Label) {
            auto* l = new QLabel(Caption, page);
            l->setObjectName(QString::fromLatin1(LabelName));
            layout->addWidget(l);
            auto* c = new TcrComboBox(page);
            c->setObjectName(QString::fromLatin1(Name));
            layout->addWidget(c);
            if (Label)
                *Label = l;
            return c;
        };
        cmbGrfLevel = combo("sttGrfLevel", QStringLiteral("Cílová vrstva"), "cmbGrfLevel", nullptr);
        cmbCoordType = combo("sttCoordType", QStringLiteral("Formát vstupních souřadnic : "), "cmbCoordType", nullptr);
        // The item order is part of the logic: currentIndex is compared with ctWGS, and the
        // controller's coordinate type is set as an index.
        cmbCoordType->addItems({QStringLiteral("JTSK"), QStringLiteral("WGS84")});
        cmbUoM = combo("sttUoM", QStringLiteral("Jednotky : "), "cmbUoM", &sttUoM);
        // These positions are cast to TUnitOfMeasureType in SaveOptions, so their order has to
        // follow that enumeration.
        cmbUoM->addItems({QStringLiteral("metr"), QStringLiteral("centimetr"), QStringLiteral("milimetr")});
        cmbUoM->setToolTip(QStringLiteral("Vstupní jednotky souřadnice"));
        frmGrfAttributes = new TGrfAttributesFrame(page);
        frmGrfAttributes->setObjectName(QStringLiteral("frmGrfAttributes"));
        layout->addWidget(frmGrfAttributes, 1);
        connect(cmbCoordType, &QComboBox::currentIndexChanged, this, [this](int) { CoordTypeChanged(); });
        connect(cmbGrfLevel, &QComboBox::currentIndexChanged, this, [this](int) { CoordTypeChanged(); });
    }
    {
        crPage3 = AddPage(QStringLiteral("crPage3"));
        QWidget* page = crPage3->widget();
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(PageTitle(QStringLiteral("sttCollisions"), QStringLiteral("Řešení kolizí"), page));
        NewIdtMethod = std::make_unique<TNewIdtMethodBox>(page, QStringLiteral("Nový identifikátor"));
        layout->addWidget(NewIdtMethod->Box());
        layout->addWidget(new QLabel(QStringLiteral("Importované objekty budou přidány jako nové"), page));
        layout->addWidget(new QLabel(QStringLiteral("Stávající definice nejsou změněny"), page));
        layout->addStretch(1);
    }
}

// Defined here and not in the header, because the unique_ptr to TNewIdtMethodBox needs the
// complete type to destroy it and the header only declares the class.
TfrmImportShpToGrf::~TfrmImportShpToGrf() = default;

void TfrmImportShpToGrf::Open(const QString& Database, const QString& Table, const QString& Password)
{
    // Until this controller exists LoadOptions returns false and SaveOptions stores nothing.
    FController = std::make_shared<TImportShpToGrfController>();
    OpenActive(ClassName, FController, Database, Table, Password);
    FPermittedLevels.clear();
    const auto layer = grfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    const std::shared_ptr<IObjLevels> levels = layer ? layer->ActiveLevelObj() : nullptr;
    // With no active levels the list stays empty, and LoadParametersPage later answers with its
    // warning that no level permits the kind.
    if (!levels)
        return;
    for (int i = 0; i < levels->LevelCount(); ++i) {
        const uint16_t number = levels->GetLevelRec(i).Number;
        QString logText;
        // A level must pass both questions: whether the application permits the import on it, and
        // whether it permits it for this file. Without an application no level is filtered out.
        // The text in logText is not shown; a refused level is simply absent.
        if (app && (!app->GetActionLevelPermited(dbaShpImport, number) ||
                    !app->FileAccessAction(Table, number, dbaShpImport, logText)))
            continue;
        QString name = levels->GetLevelShortName(number, QString(), false);
        if (name.isEmpty())
            name = QStringLiteral("???");
        // levelOfText reads the number back from this text, so it must start with the number and a
        // blank: "12 Name" gives 12.
        FPermittedLevels << TLevelItem{number, QString::number(number) + u' ' + name};
    }
}

void TfrmImportShpToGrf::cbeSourceFileNameButtonClick()
{
    BrowseSourceFile();
}

void TfrmImportShpToGrf::CoordTypeChanged()
{
    const bool wgs = cmbCoordType->currentIndex() == ctWGS;
    // The unit is set before the combo is disabled, so the greyed control shows the same unit
    // SaveOptions stores for WGS84.
    if (wgs)
        cmbUoM->setCurrentIndex(uomtMetre);
    cmbUoM->setEnabled(!wgs);
    sttUoM->setEnabled(!wgs);
}

bool TfrmImportShpToGrf::LoadOptions(int PageIndex, bool& SkipPage)
{
    (void)SkipPage;
    if (!FController)
        return false;
    switch (PageIndex) {
    case 0:
        cbeSourceFileName->setText(FController->GetSourceFileName());
        return true;
    case 1:
        return LoadParametersPage();
    case 2:
        NewIdtMethod->Load(FController->GetNewIdtMethod());
        return true;
    default:
        return true;
    }
}

bool TfrmImportShpToGrf::LoadParametersPage()
{
    // Only the header is needed to learn the geometry, so the source is closed again before any
    // message or control is touched.
    const IShpFilePtr source = FController->OpenSource();
    if (!source)
        return false;
    const TShpKind shpKind = source->GetFileHdr().ShpKind;
    source->Close();
    const int geometry = ShpTypeToGeometry(shpKind);
    if (geometry == sgNone) {
        MessageWarning(MsgUnsupported + ShpTypeName(shpKind));
        return false;
    }
    FGeometryKind = uint8_t(geometry);

    const auto layer = grfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    {
        // Clearing and refilling would fire currentIndexChanged several times on a half-built
        // list.
        const QSignalBlocker block(cmbGrfLevel);
        cmbGrfLevel->clear();
        int selected = -1;
        for (const TLevelItem& level : FPermittedLevels) {
            if (app && !app->GetLevel(level.Number).Kinds.Contains(FGeometryKind))
                continue;
            // The position is counted in the filtered combo, not in FPermittedLevels. With levels
            // 1, 2 and 5 permitted and 2 dropped for its kinds, stored level 5 is selected at
            // index 1.
            if (level.Number == FController->GetGrfLevel())
                selected = cmbGrfLevel->count();
            cmbGrfLevel->addItem(level.Text);
        }
        // When the stored level is not offered the first one is taken; an empty list gets -1 and
        // is refused just below.
        cmbGrfLevel->setCurrentIndex(selected >= 0 ? selected : cmbGrfLevel->count() > 0 ? 0 : -1);
    }
    if (cmbGrfLevel->count() == 0) {
        MessageWarning(QStringLiteral("Druh ") + GrfKindNames[FGeometryKind] + QStringLiteral(" není povolen v žádné vrstvě"));
        return false;
    }
    {
        const QSignalBlocker block(cmbCoordType);
        cmbCoordType->setCurrentIndex(FController->GetCoordType());
        cmbUoM->setCurrentIndex(FController->GetCoordType() == ctWGS ? uomtMetre : FController->GetUoM());
    }
    // The signal was blocked above, so the handler has not run; this call brings the enabled state
    // of the unit in line with the restored format.
    CoordTypeChanged();

    frmGrfAttributes->SetLayerType(ltGrf);
    frmGrfAttributes->SetDatabaseName(FActiveDatabase);
    frmGrfAttributes->SetTableName(FActiveTable);
    frmGrfAttributes->SetPassword(FActivePassword);
    frmGrfAttributes->BeginUpdate();
    // Editing is limited to the kind of this source, although the templates of all three
    // geometries are loaded into the frame and saved from it.
    frmGrfAttributes->SetEditKinds(TDroKinds{FGeometryKind});
    for (TShpFileType t : {sftPoint, sftPolyline, sftPolygon})
        frmGrfAttributes->LoadAttrFromObject(FController->GetGrfAttrObjects(t));
    frmGrfAttributes->EndUpdate();
    return true;
}

bool TfrmImportShpToGrf::SaveOptions(int PageIndex, bool GoForward)
{
    if (!FController)
        return true;
    switch (PageIndex) {
    case 0:
        // The name is kept even when the user goes back; only going forward requires that the file
        // exists.
        FController->SetSourceFileName(cbeSourceFileName->text());
        if (GoForward && !QFileInfo(cbeSourceFileName->text()).isFile()) {
            MessageWarning(MsgNoSource);
            return false;
        }
        return true;
    case 1: {
        // An empty selection has no leading number and is stored as level 0.
        FController->SetGrfLevel(levelOfText(cmbGrfLevel->currentText()));
        const TCoordType coord = cmbCoordType->currentIndex() == ctWGS ? ctWGS : ctJTSK;
        FController->SetCoordType(coord);
        // WGS84 stores metres whatever the combo holds. Otherwise the clamp keeps the cast in
        // range: index -1, nothing selected, becomes 0.
        FController->SetUoM(coord == ctWGS ? uomtMetre
                                           : TUnitOfMeasureType(std::clamp(cmbUoM->currentIndex(), 0, int(uomtMillimetre))));
        for (TShpFileType t : {sftPoint, sftPolyline, sftPolygon}) {
            bool changed = false;
            frmGrfAttributes->SaveAttrToObject(FController->GetGrfAttrObjects(t), changed);
        }
        return true;
    }
    case 2:
        FController->SetNewIdtMethod(NewIdtMethod->Checked());
        return true;
    default:
        return true;
    }
}

bool TfrmImportShpToGrf::PerformProcessing()
{
    return RunShowingErrors([this] {
        // The outcome is read from the controller after Import returns; a result other than lrOK
        // makes the processing count as unsuccessful.
        FController->Import();
        return FController->LastResult() == lrOK;
    });
}
