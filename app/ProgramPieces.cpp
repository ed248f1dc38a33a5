#include "app/ProgramPieces.h"
#include "app/DaradSplashForm.h"
#include "app/KarbolinexLogin.h"
#include "accidents/browsers/AnalBrowsers.h"
#include "accidents/browsers/BrGrf.h"
#include "accidents/dialogs/AnalFld.h"
#include "accidents/dialogs/DbNehodaPolDlg.h"
#include "accidents/dialogs/DbRedNetDlgs.h"
#include "accidents/dialogs/QxuLapBrw.h"
#include "accidents/app/KarbolinexActions.h"
#include "accidents/app/OmQxuLap.h"
#include "accidents/app/TwQxuLap.h"
#include "accidents/dialogs/MakeStnContourLineDlg.h"
#include "accidents/dialogs/MaskDlg.h"
#include "accidents/dialogs/MergeAccident.h"
#include "accidents/dialogs/CrossTest.h"
#include "accidents/dialogs/RzvDialogs.h"
#include "accidents/dialogs/VyberZnacekDlg.h"
#include "accidents/export/AccidentExports.h"
#include "accidents/import/ImportIntenzity.h"
#include "accidents/import/ImportNehodyPol.h"
#include "accidents/import/ImportNehodyRZVDlg.h"
#include "kernel/app/DisplayPieces.h"
#include "kernel/users/gui/SysAdminActions.h"
#include "kernel/registers/gui/PEActions.h"
#include "kernel/registers/gui/WCEActions.h"
#include "kernel/registers/gui/ReminderActions.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/tools/masks/MaskViewerDlg.h"
#include "kernel/tools/masks/MaskWizardDlg.h"
#include "kernel/tools/CrossTestDlg.h"
#include "kernel/tools/ObjLinkTable.h"
#include "kernel/tools/DbHistory.h"
#include "kernel/tools/LockBrw.h"
#include "kernel/tools/DbUpdateDlg.h"
#include "kernel/tools/FastDeleteDlg.h"
#include "kernel/tools/SyncTestDlg.h"
#include "kernel/tools/ObjFileAccessDlg.h"
#include "kernel/app/LoginPieces.h"
#include "kernel/app/MapGUI.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/MapInit.h"
#include "kernel/app/MapKernelActions.h"
#include "kernel/app/MapLogin.h"
#include "kernel/app/ProgramEntry.h"
#include "kernel/app/StartupPieces.h"
#include "kernel/app/TbDataInfo.h"
#include "kernel/attributes/GrfSelectActions.h"
#include "kernel/attributes/GrfAttrDefDlg.h"
#include "kernel/attributes/ObjLevelsDlg.h"
#include "kernel/attributes/ObjThemesDlg.h"
#include "kernel/attributes/ObjStylesDlg.h"
#include "kernel/attributes/TbActiveLevel.h"
#include "kernel/attributes/TbActiveKind.h"
#include "kernel/attributes/TbActiveTheme.h"
#include "kernel/attributes/TbPresetCreate.h"
#include "kernel/browsers/WizardDecoder.h"
#include "kernel/documents/metadata/ExifReader.h"
#include "kernel/browsers/gui/BrwCompanyFile.h"
#include "kernel/browsers/gui/BrowserSetupWizardDlg.h"
#include "kernel/browsers/gui/CodeBookBrw.h"
#include "kernel/browsers/gui/CrCodeBook.h"
#include "kernel/browsers/grf/GrfBrw.h"
#include "kernel/browsers/grf/GrfReportOutput.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/layers/video/ObjVideo.h"
#include "kernel/layers/video/LayerVID.h"
#include "kernel/layers/video/VideoMode.h"
#include "kernel/layers/video/viewer/VideoViewer.h"
#include "kernel/layers/video/VidIdentFrame.h"
#include "kernel/layers/video/BrLapVid.h"
#include "kernel/layers/video/BrVidMgr.h"
#include "kernel/layers/video/LayerVidActions.h"
#include "kernel/layers/video/ImportVid.h"
#include "kernel/controls/AniMessageDlg.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/attributes/toolbar/DefSelectDlg.h"
#include "kernel/attributes/toolbar/TbGrfAttributes.h"
#include "kernel/definitions/editor/ObjDefDlg.h"
#include "kernel/definitions/gui/DefsDlg.h"
#include "kernel/display/group/MapCanvasGroup.h"
#include "kernel/documents/DocumentLinkTable.h"
#include "kernel/documents/browsers/BrwDocumentLink.h"
#include "kernel/documents/browsers/TbMgrDoc.h"
#include "kernel/documents/browsers/BrwDocumentSite.h"
#include "kernel/documents/store/DocumentStoreLinks.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/print/PrintPreview.h"
#include "kernel/print/dbreport/FastReportDlg.h"
#include "kernel/layers/mapsheets/LayerMsh.h"
#include "kernel/layers/sharing/LayerSgf.h"
#include "kernel/layers/streetview/StreetViewPieces.h"
#include "kernel/server/Asc.h"
#include "kernel/layers/sharing/LayerSgfActions.h"
#include "kernel/layers/sharedapps/LayerSap.h"
#include "kernel/layers/sharedapps/LayerSapActions.h"
#include "kernel/layers/sharedapps/SapIdentFrame.h"
#include "kernel/layers/dsps/BrDsps.h"
#include "kernel/layers/dsps/DspIdentFrame.h"
#include "kernel/layers/dsps/ImportDspsDlg.h"
#include "kernel/layers/dsps/LayerDsp.h"
#include "kernel/layers/dsps/LayerDspActions.h"
#include "kernel/layers/sharing/SgfIdentFrame.h"
#include "kernel/layers/admin/LayerAdmin.h"
#include "kernel/layers/cadaster/LayerCad.h"
#include "kernel/layers/sectors/LayerSec.h"
#include "kernel/layers/parcels/layer/LayerPar.h"
#include "kernel/layers/parcels/layer/LayerPlotActions.h"
#include "kernel/layers/thematic/LayerWtr.h"
#include "kernel/exchange/import/ImportGrfToGrfDlg.h"
#include "kernel/exchange/import/ImportAppDlg.h"
#include "kernel/exchange/shp/ExportToShpDlg.h"
#include "kernel/exchange/grf/ExportToGrfDlg.h"
#include "kernel/exchange/shp/import/ImportShpToGrfDlg.h"
#include "kernel/exchange/dgn/export/ExportToDGNDlg.h"
#include "kernel/exchange/dgn/import/ImportDgnToGrfDlg.h"
#include "kernel/exchange/dgn/import/ImportFromDgnActions.h"
#include "kernel/exchange/dgn/import/ImportFromDgnDlg.h"
#include "kernel/exchange/txt/ImportGrfFromTxtDlg.h"
#include "kernel/forms/cfgdlg/CfgDlg.h"
#include "kernel/forms/PileAttrDlg.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"
#include "kernel/layers/IdentMode.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/TwIdent.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/layers/grf/actions/LayerGrfActions.h"
#include "kernel/layers/localisation/LocalizationMgr.h"
#include "kernel/layers/mapbase/DigIdentFrame.h"
#include "kernel/layers/mapbase/DigLevelsDlg.h"
#include "kernel/layers/mapbase/LayerDig.h"
#include "kernel/layers/mapbase/LayerDigActions.h"
#include "kernel/layers/mapbase/ObjPaletteDlg.h"
#include "kernel/layers/raster/LayerRas.h"
#include "kernel/layers/raster/LayerRasActions.h"
#include "kernel/layers/reference/LayerRef.h"
#include "kernel/layers/reference/RefFilesDlg.h"
#include "kernel/layers/streets/layer/LayerStn.h"
#include "kernel/layers/roads/layer/LayerRdn.h"
#include "kernel/layers/streets/layer/TbStnConnect.h"
#include "kernel/layers/streets/forms/LayerStnActions.h"
#include "kernel/layers/roads/forms/RdnForms.h"
#include "kernel/layers/roads/layer/TbRdnConnect.h"
#include "kernel/layers/streets/forms/StnIdentFrame.h"
#include "kernel/layers/address/AdrForms.h"
#include "kernel/layers/address/LayerAdr.h"
#include "kernel/layers/lighting/LayerLgt.h"
#include "kernel/layers/wms/LayerWms.h"
#include "kernel/modes/EditModeClasses.h"
#include "kernel/print/area/OmPrint.h"
#include "kernel/print/area/TbPrint.h"
#include "kernel/modes/OmGrfSelect.h"
#include "kernel/modes/OmMyDropper.h"
#include "kernel/modes/OmMyGrfSelect.h"
#include "kernel/modes/TbObjectTool.h"
#include "kernel/layers/grf/GrfIdentFrame.h"
#include "kernel/users/gui/Restructure2_7.h"
#include "kernel/users/gui/UsersBrowser.h"
#include "kernel/users/gui/GroupsAdminFrame.h"
#include "kernel/users/gui/RightsAdminFrame.h"
#include "kernel/users/gui/UsersAdminFrame.h"
#include "kernel/users/gui/UsersInfoAdminFrame.h"
#include "kernel/controls/CommonDialogs.h"
#include "platform/appserver/AppServerLibrary.h"
#include "platform/appserver/PgAppServer.h"
#include "kernel/server/gui/ArchiveBrowsers.h"
#include "kernel/server/gui/TwSync.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// The administrator's first password, drawn at random, goes to the person at
// the terminal and, with a window system, to a dialog; never to the log.
void AnnounceAdminPassword(const QString& LoginName, const QString& Password, bool Dialog)
{
    const QString text = AdminPasswordNotice(LoginName, Password);
    std::fprintf(stderr, "karbolinex: %s\n", text.toLocal8Bit().constData());
    if (Dialog && !Password.isEmpty()) {
        // A drawn password is typed nowhere else: the user copies it.
        ShowSecretNotice(QStringLiteral("Karbolinex"), text, Password);
    } else if (Dialog) {
        bool checked = false;
        PresentMessage(dtINF, maLeft, QStringLiteral("Karbolinex"), text, 0, false, false, checked);
    }
}

} // namespace

void RegisterProgramPieces()
{
    // The server inside the program, for the address "<dll>".
    StartupHooks.InstallServer = [](bool Dialog) {
        AppServerConfigure(AppServerDataPath(AppServerConnectionFile()),
                           [Dialog](const QString& Login, const QString& Pwd) {
                               AnnounceAdminPassword(Login, Pwd, Dialog);
                           });
        InstallAppServerLibrary();
        // A connection file that names a database server: its handler.
        PgAppServerInstall(AppServerConnectionFile());
    };
    StartupHooks.Setup = [](const QStringList& Arguments, QString& Error) {
        AppServerConfigure(AppServerDataPath(AppServerConnectionFile()),
                           [](const QString& Login, const QString& Pwd) { AnnounceAdminPassword(Login, Pwd, false); });
        if (TPgConnectInfo server; PgAppServerNamedIn(AppServerConnectionFile(), server))
            return PgAppServerSetupFromFile(AppServerConnectionFile(), Arguments,
                                            [](const QString& Login, const QString& Pwd) {
                                                AnnounceAdminPassword(Login, Pwd, false);
                                            },
                                            Error);
        return AppServerSetup(Arguments, Error);
    };
    // "/ExportVIRud": the collision places go to the central server.
    StartupHooks.BatchExport = [] { return TKarbolinexActions::BatchExportViRud(QStringLiteral("Karbolinex")); };
    RegisterKernelStartupPieces();
    RegisterDisplayStartupPieces();
    // A resized photo keeps its metadata with its new size.
    RegisterPhotoMetadataWriter();
    // The data provider's terms lie with the data, in the server's folder.
    TtbDataInfo::TermsFile = []() -> QString {
        return AppServerDataPath(AppServerConnectionFile()) + QLatin1Char('/') + TtbDataInfo::TermsFileName;
    };
    RegisterGrfObjectClasses();
    RegisterObjVideoClasses();
    RegisterMapCanvasGroup();
    RegisterDefinitionClasses();
    RegisterServiceCreator(QStringLiteral("TLayerMgr"),
                           [](IMapInterface& Registry) { Registry.SetLayers(std::make_shared<TLayerMgr>()); });
    RegisterLayerGrfClass();
    RegisterLayerGrfActions();
    RegisterLayerStnClass();
    RegisterLayerRdnClass();
    RegisterRdnForms();
    RegisterLayerStnActions();
    RegisterStnIdentFrame();
    RegisterLayerAdrClass();
    RegisterAdrForms();
    RegisterLayerRefClass();
    RegisterLayerRefForms();
    // The public-lighting layer with its frame, connection mode and tool bar.
    RegisterLayerLgtClass();
    // The video passport layer of the active video manager.
    RegisterLayerVidClass();
    RegisterVideoModeClass();
    RegisterVideoViewerClass();
    RegisterVidIdentFrameClass();
    RegisterBrLapVidClass();
    // The video managers and the video passport's commands.
    RegisterBrVidMgrClass();
    RegisterLayerVidActions();
    RegisterImportVidClasses();
    RegisterLayerDigClass();
    RegisterLayerDigActions();
    RegisterDigIdentFrameClass();
    RegisterDigLevelsDlg();
    RegisterObjPaletteDlg();
    RegisterLayerRasClass();
    RegisterLayerRasActions();
    RegisterLayerMshClass();
    RegisterLayerSgfClass();
    RegisterLayerSgfActions();
    RegisterSgfIdentFrameClass();
    RegisterLayerSapClass();
    RegisterLayerSapActions();
    RegisterSapIdentFrameClass();
    // The DSPS layer, and the commands and frame it runs by name.
    RegisterLayerDspClass();
    RegisterLayerDspActions();
    RegisterDspIdentFrameClass();
    TfrmBrDsps::Register();
    TfrmImportDSPS::Register();
    TLayerSap::SearchPathSource = [] { return ShareDllPath; };
    RegisterLayerWmsClass();
    // Street View: the access log for the kernel's statistics, the key
    // dialog, the mode and its window.
    RegisterStreetViewPieces();
    // The web-map key store reads and writes through the server client.
    InstallAscApiKeyProvider();
    // The region, district and municipality layers.
    RegisterLayerAdminClasses();
    RegisterLayerThematicClasses();
    // The cadastral-area and city-district layers.
    RegisterLayerCadClasses();
    // The layer of areas of influence with its frame and commands.
    RegisterLayerSecClasses();
    // The parcel layer.
    RegisterLayerParClass();
    // The parcel layer's commands and tool bar.
    RegisterLayerPlotActions();
    // The street connect tool bar, which the street-network layer's
    // activation asks for beside a graphic-file layer.
    RegisterLoginGuiPiece(QStringLiteral("TTbStnConnect"), [] {
        if (TMapGUI* gui = MapGUI())
            gui->RegisterToolBar<TTbStnConnect>();
    });
    // The road connect tool bar, asked for in the same way by the road-network layer.
    RegisterLoginGuiPiece(QStringLiteral("TTbRdnConnect"), [] {
        if (TMapGUI* gui = MapGUI())
            gui->RegisterToolBar<TTbRdnConnect>();
    });
    RegisterServiceCreator(QStringLiteral("TLocalizationMgr"), [](IMapInterface& Registry) {
        Registry.SetLocalization(std::make_shared<TLocalizationMgr>());
    });
    // The selection dialogs and the graphic selection mode's actions.
    RegisterAttributesClasses();
    RegisterArchiveBrowsers();
    // dBase tables (export of browsers, attribute tables of shapefiles).
    TidaDBFSession::RegisterDriver();
    // The engine's sessions, the remote server's among them: whatever the
    // program starts as (the start-up, "/setup", a batch export) opens them.
    TidaNexusSession::RegisterDriver();
    // Identification: its mode, and its tool window in the GUI registry.
    RegisterIdentModeClass();
    // The edit modes, made by the dispatcher when the graphic-file layer runs them.
    RegisterEditModeClasses();
    // The graphic-attributes tool bar and the definition selection dialog,
    // which the layer, the definition editor and the definitions dialog run
    // by their class names.
    RegisterGrfAttributesToolBarClass();
    RegisterDefSelectDlgClass();
    // The print-area mode and its tool bar, which the login registers by
    // their class names.
    RegisterPrintModeClass();
    RegisterLoginGuiPiece(QStringLiteral("TtbPrint"), [] {
        if (TMapGUI* gui = MapGUI())
            gui->RegisterToolBar<TtbPrint>();
    });
    // The graphic selection mode with the object tool bar, and the frame of
    // graphic objects in the identification tool window.
    RegisterGrfSelectModeClass();
    // The definition editor's own selection and dropper modes.
    RegisterMyGrfSelectModeClass();
    RegisterMyDropperModeClass();
    RegisterObjectToolClass();
    RegisterGrfIdentFrameClass();
    RegisterLoginGuiPiece(QStringLiteral("TTWIdent"), [] {
        if (TMapGUI* gui = MapGUI())
            gui->RegisterToolWindow<TTWIdent>();
    });
    // The synchronisation project's window.
    RegisterLoginGuiPiece(QStringLiteral("TTwSync"), [] {
        if (TMapGUI* gui = MapGUI())
            gui->RegisterToolWindow<TTwSync>();
    });
    InstallCfgDialog();
    // The kernel's own commands in the main menu.
    RegisterKernelActions();
    // The uniform displays of pile elements: their stored form and their dialog.
    InstallPileAttrServices();
    // The value-entry dialog's code-book rows.
    RegisterCodeBookPicker();
    // Display values of code books, companies, users and layers in every
    // table; the company browser as the deletion confirmation's selection.
    InstallWizardDecoder();
    InstallCompanyBrowser();
    InstallRestructure2_7Dialog();
    InstallUsersBrowser();
    // The administration's pages in their order: users, groups, users' information.
    RegisterAdminFrame<TUsersAdminFrame>();
    RegisterAdminFrame<TGroupsAdminFrame>();
    RegisterAdminFrame<TRightsAdminFrame>();
    RegisterAdminFrame<TUsersInfoAdminFrame>();
    // The System menu's administration, password change and users log; a
    // failed password change logs the user in again through the login.
    RegisterSysAdminActions();
    SysAdminLoginAgain = [] { LoginAgainLater(QStringLiteral("TSysAdminActions")); };
    // The asset register's menus, rights and the history of the work object.
    RegisterPEActions();
    // The event register's module by class name and its object actions.
    RegisterWCEActions();
    // The reminders: their menu, rights, tool bar and the object links of the graphic files.
    RegisterReminders();
    // The definitions manager and import, run by class name.
    TDefsDlg::Register();
    // The definition editor that the definitions manager opens by class name.
    TObjDefDlg::Register();
    // The levels manager and the active-level tool bar of the graphic-file layer.
    TObjLevelsDlg::Register();
    TTbActiveLevel::Register();
    // The preset creation, active kind and theme tool bars of the graphic-file layer.
    TTbPresetCreate::Register();
    TTbActiveKind::Register();
    TTbActiveStyleTheme::Register();
    TTbActiveLabelTheme::Register();
    // The style and label theme managers.
    TObjThemesDlg::Register();
    // The object styles editor.
    TfrmObjStyles::Register();
    // The attributes of many definitions, which the definitions manager runs.
    TfrmGrfAttrDef::Register();
    // Every file attaches the link table of its documents, with the stores
    // behind it.
    TDocumentStoreLinks::Install();
    // The PDF entries of the map window's and the print preview's save
    // filters are the document type's.
    const auto pdfEntry = [] { return GetPictureFileFilter(DocumentTypeBit(dtPdf), false, false); };
    TMapKernelActions::PdfFilterEntry = pdfEntry;
    TfrmPrintPreview::PdfFilterEntry = pdfEntry;
    // The shapefile export that the graphic-file layer opens by class name.
    TfrmExportToShp::Register();
    // The design-file export that the graphic-file layer opens by class name.
    TfrmExportToDGN::Register();
    // The import from another graphic file into the active file.
    TfrmImportGrfToGrf::Register();
    TfrmImportApp::Register();
    // The shapefile import into the active file.
    TfrmImportShpToGrf::Register();
    // The import of surveyed points from a text file into the active file.
    TImportGrfFromTxtDlg::Register();
    TfrmExportToGrf::Register();
    TBrwDocumentSite::Register();
    TBrwDocumentLink::Register();
    TTbMgrDoc::Register();
    RegisterLoginGuiPiece(QStringLiteral("TTbMgrDoc"), &TTbMgrDoc::RegisterOnGui);
    // The design-file import into the active file.
    TfrmImportDgnToGrf::Register();
    // The design-file import with database linkage into a chosen graphic
    // file, and its command, which the graphic-file layer brings in.
    TfrmImportFromDGN::Register();
    TImportFromDgnActions::Register();
    // The browser of graphic objects that the graphic-file layer opens by class name.
    TGrfBrw::Register();
    InstallGrfReportOutput();
    RegisterGrfAnalysis();
    TfrmFastReport::Register();
    TBrowserSetupWizardDlg::Install();
    // The code-book browser that the graphic-file layer's command opens by class name.
    TCodeBookBrw::Register();
    // The accident application's browser, which it puts in the kernel browser's place.
    TfrmBrGrf::Register();
    // The analysis browsers that the accident commands open by class name.
    RegisterAnalBrowsers();
    // The accident application's start-up and login classes.
    RegisterKarbolinexApp();
    // The police accident import, which the application runs by class name.
    RegisterImportNehodyPol();
    // The traffic-intensity import, which the application runs by class name.
    RegisterImportIntenzity();
    // The RZV import's wizard, which the application opens by class name.
    RegisterImportNehodyRZV();
    // The street connection reads the carried lap through the record dialogs.
    InstallMaskCarry();
    // The database administration runs the record and sketch dialogs.
    InstallRecordDialogRuns();
    // A new sketch object of the sign levels picks its sign in the sign dialog.
    InstallSketchSign();
    // The record dialog of the police accidents (level 10).
    TDbNehodaPolDlg::Register();
    // The record dialogs of the reduced network's nodes, sections and areas (levels 1-4).
    RegisterRedNetDlgs();
    // The browser of the street laps linked to the reduced sections.
    TQxuLapBrw::Register();
    // The mode that links street laps to a reduced section, started by the application.
    RegisterQxuLapModeClass();
    // Its tool window, which the GUI registry creates when the application asks for it.
    RegisterQxuLapToolWindowClass();
    // The collision places from police protocols and the outside databases.
    RegisterRzvDialogs();
    // The value dialog that the special selection opens for the analysis columns.
    TfrmAnalFld::Register();
    // The slope export, the text output's settings and the shapefile export
    // by levels that the accident commands open by class name.
    RegisterAccidentExports();
    // The sections' height profiles from the contour lines, run by class name.
    TMakeStnContourLineDlg::Register();
    // The merge of other files' accidents into the active one.
    TfrmMergeAcc::Register();
    // The record of an object shown through its database mask, which the
    // graphic-file, reference and sharing layers open by class name.
    TfrmMaskViewer::Register();
    TfrmMaskWizard::Register();
    // The cross test of the active graphic file.
    RegisterCrossTestDlg();
    // The link tables of a graphic file, an object's record history and the
    // object locks, which the graphic-file layer opens by class name.
    TfrmObjLinkTable::Register();
    TDbHistoryDlg::Register();
    TLockBrw::Register();
    // The bulk update of the internal databases of the active graphic file.
    RegisterDbUpdateDlg();
    // The fast delete of objects by kinds and levels of a graphic file.
    RegisterFastDeleteDlg();
    RegisterSyncTestDlg();
    // The users' and groups' access rights to a graphic file.
    RegisterObjFileAccessDlg();
    // The accident application's cross test, which its activation makes the layer's.
    TfrmCrossTest::Register();
    MapAppName = QStringLiteral("Karbolinex");
    SplashFormClass = [] { return new TDaradSplashForm; };
}
