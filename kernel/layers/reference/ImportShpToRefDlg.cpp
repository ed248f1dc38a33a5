/*
 * Builds a wizard whose pages edit the settings of the controller that runs the import.
 * LoadOptions copies the settings into a page's controls and SaveOptions copies them back, so the
 * controller stays the one holder of the settings. The parameters page also opens the source to
 * learn its geometry and opens a preview table, on which the attributes frame then works.
 * FFramePrepared links the two directions: it is set at the end of a complete preparation, and
 * only then are the frame's values written back.
 */
#include "kernel/layers/reference/ImportShpToRefDlg.h"

#include "kernel/attributes/frame/GrfAttributesFrame.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/exchange/import/ImportDlg.h"
#include "kernel/exchange/shp/import/ImportShpToGrfController.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/gui/OpenTableDlg.h"
#include "kernel/layers/reference/RefImportDest.h"
#include "kernel/objects/ObjectFactory.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>


TfrmImportShpToRef::TfrmImportShpToRef(QWidget* Owner)
    : TRefImportWizard(Owner)
{
    setObjectName(QString::fromLatin1(ClassName));
    setWindowTitle(QStringLiteral("Import ze souboru formátu Shapefile"));
    {
        QWidget* page = crPage1->widget();
        // The name field and the file dialog go in as members that are still null. The button
        // handler and the page code dereference them later, so this call must precede both.
        QVBoxLayout* layout = RefImportSourcePage(
            this, page, cbeSourceFileName, odlSourceFile,
            QStringLiteral("AutoCAD shapefile (*.shp)|*.shp|All files (*.*)|*.*"),
            [this] { cbeSourceFileNameButtonClick(); });
        sbtObjLinkTable = new QPushButton(QStringLiteral("Definiční soubory ..."), page);
        sbtObjLinkTable->setObjectName(QStringLiteral("sbtObjLinkTable"));
        connect(sbtObjLinkTable, &QPushButton::clicked, this, [this] { sbtObjLinkTableClick(); });
        layout->addWidget(sbtObjLinkTable);
        layout->addStretch(1);
    }
    {
        crPage2 = AddPage(QStringLiteral("crPage2"));
        QWidget* page = crPage2->widget();
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(PageTitle(QStringLiteral("sttParameters"), QStringLiteral("Parametry importu"), page));
        auto* level = new QHBoxLayout;
        level->addWidget(new QLabel(QStringLiteral("Cílová vrstva"), page));
        edtGrfNumber = new QSpinBox(page);
        edtGrfNumber->setObjectName(QStringLiteral("edtGrfNumber"));
        // The range is that of uint16_t, to which SaveOptions casts the value, so 65535 is kept
        // and nothing larger can be entered to wrap round.
        edtGrfNumber->setRange(0, 65535);
        level->addWidget(edtGrfNumber);
        edtGrfName = new QLineEdit(page);
        edtGrfName->setObjectName(QStringLiteral("edtGrfName"));
        level->addWidget(edtGrfName, 1);
        layout->addLayout(level);
        chbCopyObjDef = new TcrCheckBox(QStringLiteral("Kopírovat definice objektů do cílového souboru"), page);
        chbCopyObjDef->setObjectName(QStringLiteral("chbCopyObjDef"));
        layout->addWidget(chbCopyObjDef);
        cmbCoord = new TcrComboBox(page);
        cmbCoord->setObjectName(QStringLiteral("cmbCoord"));
        // Item positions double as TCoordType values: the index is set from GetCoordType and
        // compared with ctWGS. Reordering the items would make the combo show the wrong system.
        cmbCoord->addItems({QStringLiteral("JTSK"), QStringLiteral("WGS84")});
        layout->addWidget(cmbCoord);
        lbUoM = new QLabel(QStringLiteral("Jednotky : "), page);
        lbUoM->setObjectName(QStringLiteral("lbUoM"));
        layout->addWidget(lbUoM);
        cmbUoM = new TcrComboBox(page);
        cmbUoM->setObjectName(QStringLiteral("cmbUoM"));
        // As with the coordinates, the position is the value: SaveOptions casts the index to
        // TUnitOfMeasureType, so a new unit needs the same place here as in that enumeration.
        cmbUoM->addItems({QStringLiteral("metr"), QStringLiteral("centimetr"), QStringLiteral("milimetr")});
        layout->addWidget(cmbUoM);
        chbImportDb = new TcrCheckBox(QStringLiteral("Importovat připojené databáze"), page);
        chbImportDb->setObjectName(QStringLiteral("chbImportDb"));
        layout->addWidget(chbImportDb);
        GrfAttributesFrame = new TGrfAttributesFrame(page);
        GrfAttributesFrame->setObjectName(QStringLiteral("GrfAttributesFrame"));
        layout->addWidget(GrfAttributesFrame, 1);
        // Connected after both combos are filled, because adding items to an empty combo already
        // changes its index, and the handler needs lbUoM and cmbUoM to exist.
        connect(cmbCoord, &QComboBox::currentIndexChanged, this, [this](int) { cmbCoordChange(); });
    }
    // Added last so that it gets index 2, the one LoadOptions and SaveOptions use for the
    // destination.
    AddRefDestinationPage();
}

TfrmImportShpToRef::~TfrmImportShpToRef() = default;

QString TfrmImportShpToRef::PreviewTableName()
{
    // Without a map or an administration service the number falls back to 0. User 7 gets
    // "<ImportShpToRef_7>", so two users of one database have different preview tables.
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    return QStringLiteral("<ImportShpToRef_") + QString::number(admin ? admin->ActiveUser() : 0) + QStringLiteral(">");
}

void TfrmImportShpToRef::cmbCoordChange()
{
    // WGS84 goes with metres only, so the unit is forced and locked. Switching back to JTSK
    // unlocks it but leaves metres selected; the earlier unit is not restored.
    const bool wgs = cmbCoord->currentIndex() == ctWGS;
    if (wgs)
        cmbUoM->setCurrentIndex(uomtMetre);
    cmbUoM->setEnabled(!wgs);
    lbUoM->setEnabled(!wgs);
}

void TfrmImportShpToRef::cbeSourceFileNameButtonClick()
{
    ChooseSourceFile(*odlSourceFile, *cbeSourceFileName);
}

void TfrmImportShpToRef::sbtObjLinkTableClick()
{
    // The map carries data both ways: the dialog gets the current table under LinkTable, and its
    // answer is read from the same key.
    QVariantMap params{{QStringLiteral("LinkType"), QStringLiteral("linDef")},
                       {QStringLiteral("DatabaseName"), FController->DestDatabaseName()},
                       {QStringLiteral("LinkTable"), QVariant::fromValue(FController->GetObjLinkTable())},
                       {QStringLiteral("Right"), QStringLiteral("Tools\\Ref\\Import\\Shp")}};
    // The controller's table is replaced only when the run returns true and also left a table in
    // the map; otherwise the old one stays.
    if (RunClassCreator(QStringLiteral("TfrmObjLinkTable"), params, QString::fromLatin1(ClassName)))
        if (const auto table = params.value(QStringLiteral("LinkTable")).value<IObjLinkTablePtr>())
            FController->SetObjLinkTable(table);
}

// ---- the pages -----------------------------------------------------------------------------------

bool TfrmImportShpToRef::LoadOptions(int PageIndex, bool& SkipPage)
{
    (void)SkipPage;
    switch (PageIndex) {
    case 0:
        cbeSourceFileName->setText(FController->GetSourceFileName());
        return true;
    case 1:
        // The only page whose loading can fail here; it does so when the preview table cannot be
        // opened.
        return LoadParametersPage();
    case 2:
        LoadDestination();
        return true;
    default:
        return true;
    }
}

bool TfrmImportShpToRef::OpenPreview()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const QString database = FController->DestDatabaseName();
    const QString name = PreviewTableName();
    TIdaError error;
    // The table is opened in the destination's own session and database, and the options let it be
    // created in memory as a temporary one.
    FPreviewFile = TGrfFile::FreeOpen(ltRef, FController->DestSessionName(), database, name, QString(),
                                      asc ? asc->GetAppOwner() : 0, asc ? asc->GetAppName() : QString(),
                                      TidaTableOpenOptions{ooInMemory, ooCanCreate, ooTemporary}, error);
    if (!FPreviewFile) {
        MessageOpenTableError(database, name, error);
        return false;
    }
    if (const IObjLinkTablePtr links = FController->GetObjLinkTable()) {
        links->SetLayerType(ltGrf);
        FPreviewFile->ObjectWrite(links, false);
    }
    // Unlike the link table, which is written only if one is set, a palette goes in on every
    // successful opening.
    auto palette = NewMapObject<TObjPalette>();
    palette->LoadDefault();
    palette->SetLayerType(ltRef);
    FPreviewFile->ObjectWrite(palette, false);
    // The frame reads the preview's palette and definition files fresh.
    if (const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr)
        cache->Clear();
    return true;
}

bool TfrmImportShpToRef::LoadParametersPage()
{
    // Cleared first, so that after any early return below SaveOptions leaves the frame unread.
    FFramePrepared = false;
    const tGrfLevelRec level = FController->GetGrfLevel();
    edtGrfNumber->setValue(level.Number);
    edtGrfName->setText(level.Name);
    chbCopyObjDef->setChecked(FController->GetCopyObjDef());
    chbImportDb->setChecked(FController->GetImportDb());
    {
        // Silenced because the handler would run before the unit is loaded. It is called
        // explicitly below instead, which also covers an index that did not change and so would
        // send no signal.
        const QSignalBlocker block(cmbCoord);
        cmbCoord->setCurrentIndex(FController->GetCoordType());
    }
    cmbUoM->setCurrentIndex(FController->GetCoordType() == ctJTSK ? FController->GetUoM() : uomtMetre);
    cmbCoordChange();

    // The source is opened just for the geometry kind in its header and closed at once. If it
    // cannot be opened, the page still loads, without a prepared frame.
    const IShpFilePtr source = TImportShpToGrfController::OpenShpSource(FController->GetSourceFileName(),
                                                                         FController->GetCoordType(),
                                                                         FController->GetUoM());
    if (!source)
        return true;
    const TShpKind kind = source->GetFileHdr().ShpKind;
    source->Close();
    const int geometry = ShpTypeToGeometry(kind);
    // A kind with no matching geometry brings a warning but not a refusal: the page still opens.
    if (geometry == sgNone) {
        MessageWarning(MsgUnsupported + ShpTypeName(kind));
        return true;
    }
    // Must come before the frame is set up, since its database and table names are taken from
    // FPreviewFile.
    if (!OpenPreview())
        return false;
    GrfAttributesFrame->SetLayerType(ltRef);
    GrfAttributesFrame->SetDatabaseName(FPreviewFile->GetDatabaseName());
    GrfAttributesFrame->SetTableName(FPreviewFile->GetTableName());
    GrfAttributesFrame->SetPassword(QString());
    GrfAttributesFrame->SetStyleDefinition(false);
    GrfAttributesFrame->BeginUpdate();
    // The frame is limited to the one geometry found in the source. The three attribute objects
    // loaded next are the same three, by index, that SaveOptions writes back.
    GrfAttributesFrame->SetEditKinds(TDroKinds{uint8_t(geometry)});
    for (int i = 0; i < 3; ++i)
        GrfAttributesFrame->LoadAttrFromObject(FController->GetGrfAttrObjects(i));
    GrfAttributesFrame->EndUpdate();
    FFramePrepared = true;
    return true;
}

bool TfrmImportShpToRef::SaveOptions(int PageIndex, bool GoForward)
{
    switch (PageIndex) {
    case 0:
        // Stored before the check, so stepping back keeps even a name that leads to no file; only
        // going forward demands an existing one.
        FController->SetSourceFileName(cbeSourceFileName->text());
        if (GoForward && !QFileInfo(cbeSourceFileName->text()).isFile()) {
            MessageWarning(TfrmImport::MsgNoSource);
            return false;
        }
        return true;
    case 1: {
        // Either way: a level without a name is no destination.
        if (edtGrfName->text().trimmed().isEmpty()) {
            MessageWarning(MsgNoLevelName);
            return false;
        }
        FController->SetGrfLevel({uint16_t(edtGrfNumber->value()), edtGrfName->text()});
        FController->SetCopyObjDef(chbCopyObjDef->isChecked());
        FController->SetImportDb(chbImportDb->isChecked());
        // Every index other than ctWGS counts as JTSK, including -1 for no selection. For the unit
        // below, std::max likewise turns -1 into 0, the first item.
        const TCoordType coord = cmbCoord->currentIndex() == ctWGS ? ctWGS : ctJTSK;
        FController->SetCoordType(coord);
        FController->SetUoM(coord == ctWGS ? uomtMetre : TUnitOfMeasureType(std::max(0, cmbUoM->currentIndex())));
        // Skipped for an unprepared frame, which was not loaded from these objects; the
        // controller's attribute objects then stay as they were.
        if (FFramePrepared)
            for (int i = 0; i < 3; ++i) {
                bool changed = false;
                GrfAttributesFrame->SaveAttrToObject(FController->GetGrfAttrObjects(i), changed);
            }
        return true;
    }
    case 2:
        return SaveDestination(GoForward);
    default:
        return true;
    }
}

void TfrmImportShpToRef::Register()
{
    // TLayerRef::ImportFromShp asks for the dialog by this same name, so the two strings must stay
    // equal.
    RegisterWizard<TfrmImportShpToRef>(ClassName, "Shp");
}
