#pragma once
// TKarbolinexActions: the accident application's commands. The application
// interface runs its class creator when it activates; the creator makes one
// module in the GUI registry, whose activation hangs the commands into the
// kernel's main menu by the variants of the application variables ("zefu",
// "rzv", "export" = "slope"). While the program idles the module enables
// the data commands by the program's state, the active graphic file, the
// running modes and where the application server runs; the user's rights
// show or hide them. The rights themselves are registered, with their
// captions, by the application interface through RegisterRightsCls.
//
// The commands mostly open a dialog or browser of another library by class
// name (kernel/forms/ClassCreators.h), or call an operation of the
// application interface. A dialog that nobody registered does nothing but
// one information line in the log.
//
// The variants are read afresh in each operation, so a changed variable
// reaches enabling and rights at the next call and the menus at the next
// activation. Main thread only.
#include "accidents/data/ConnectionRec.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/FastReportIntf.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/OperatingModes.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class IDaradGrfAppInterface;
class IDbFile;
class IGrfFile;
class IDocumentLinkFile;
class IZakresFile;
class QMenu;

class TKarbolinexActions : public TMapActionModule
{
    Q_OBJECT

public:
    // The module as the GUI registry holds it; RegisterActionModule
    // registers its actions.
    explicit TKarbolinexActions(QObject* Owner = nullptr);
    ~TKarbolinexActions() override;

    // The same actions for a run without a user interface (the batch
    // export): nothing is registered with the GUI registry, and the module
    // is not among its modules. Owner frees it; without one, the caller.
    static TKarbolinexActions* CreateBatch(QObject* Owner);

    // In the order of the module's list.
    QAction* A_BrwQxuLap = nullptr;
    QAction* A_ImportIntenzit = nullptr;
    QAction* A_ImportNehodyPol = nullptr;
    QAction* A_ImportNehodyRzv = nullptr;
    QAction* A_BrwPopNeh = nullptr;
    QAction* A_ExportSlope = nullptr;
    QAction* A_MakeStnContourLine = nullptr;
    QAction* A_ImportZefu = nullptr;
    QAction* A_ExportMSTxt = nullptr;
    QAction* A_ExportProt = nullptr;
    QAction* A_SetDb = nullptr;
    QAction* A_SetProt = nullptr;
    QAction* A_ExportVIRud = nullptr;
    QAction* A_ExportToArchive = nullptr;
    QAction* A_ImportFromArchive = nullptr;
    QAction* A_BrwAnalUsek = nullptr;
    QAction* A_BrwAnalUzel = nullptr;
    QAction* A_BrwAnalNeh = nullptr;
    QAction* A_MergeAccident = nullptr;
    QAction* A_BrwAnalNehOut = nullptr;

    // The modes during which the data commands are disabled: the editing,
    // construction, connecting and printing modes. The view modes, the
    // contour following, the geodetic tasks, the video, the intersection
    // test, the street view, the parcel creation and the location setting
    // leave them alone.
    static const TOperatingModeTypes BlockingModes;

    // Hangs the commands into the main menu (once per activation). A menu
    // item that the kernel should have made and did not skips what belongs
    // under it, with one warning line in the log per missing item.
    void Activate() override;
    // Enables the data commands; the imports, the descriptions browser, the
    // slope export and the ZEFU import are left as the GUI registry set
    // them.
    void UpdateActions() override;
    // Shows each command by its right; commands without a right in the
    // active variants stay visible.
    void RefreshRights(const IRightsMgrPtr& Rights) override;
    // The module's rights with their captions, by the variants; a class
    // operation, as the application interface calls it without a module.
    static void RegisterRightsCls(const IRightsRegPtr& Rights);

    // The section under which the application's common settings are stored.
    static const QString CommonParamSection; // "Layers\GRF\App"
    // The registered name of the class, and the module's object name.
    static const QString ClassName;

    // The class creator of the module and the application interface's hook
    // for the rights; called once at start-up.
    static void Register();

    // The handlers, each reached through its action's trigger.
    void A_BrwQxuLapExecute();
    void A_ImportIntenzitExecute();
    void A_ImportNehodyPolExecute();
    void A_ImportNehodyRzvExecute();
    void A_BrwPopNehExecute();
    void A_ExportSlopeExecute();
    void A_MakeStnContourLineExecute();
    void A_ImportZefuExecute();
    void A_ExportMSTxtExecute();
    void A_ExportProtExecute();
    void A_SetDbExecute();
    void A_SetProtExecute();
    // The transfers of collision places: to the file "Archiv" of the
    // active database and back, and to "MistaStretu" of a central server.
    // Each moves the collision place chosen in a browser, or those of the
    // selection, with their sketches (KarbolinexTransfers.cpp).
    void A_ExportToArchiveExecute();
    void A_ImportFromArchiveExecute();
    void A_ExportVIRudExecute();
    void A_BrwAnalUsekExecute();
    void A_BrwAnalUzelExecute();
    void A_BrwAnalNehExecute();
    void A_MergeAccidentExecute();
    void A_BrwAnalNehOutExecute();

    // ---- collision-place transfers ----
    // Moves one collision place, whose row of LDB is in Rec (a buffer of
    // LDB's record size), from the source to the target of the file set:
    // its object (renumbered when the target has its identifier), its row,
    // its document links (re-keyed in LDoc) and its sketch objects with
    // their rows. What cannot be written to the target stays in the source;
    // every failure is logged to the running progress (or shown), beginning
    // with the identifier and ending with the table. True when the object
    // and its row are in the target.
    bool MoveObject(void* Rec);
    // Reads the connection file ("Connection": "address", "port" and the
    // in-process server's "data-path") into FAddress, FPort and FDataPath;
    // without an address, asks for one and writes the file. False when no
    // usable address was obtained or the file could not be written.
    bool ReadConnectionFile(const QString& FileName);
    // The batch export: every collision place of "MistaStretu" of this
    // installation's server moves to "MistaStretu" of the central server.
    // Installs its own registry and database manager on this thread, for
    // the run only. False when it stopped before the end or with an error.
    bool ExportViRudAll(const QString& AppName);
    // The batch entry: a batch module runs ExportViRudAll and is freed.
    static bool BatchExportViRud(const QString& AppName);

    // The file set of the running transfer; all empty outside one.
    std::shared_ptr<IDbFile> LDB, LADB;
    std::shared_ptr<IGrfFile> LF, LFZ, LAF;
    std::shared_ptr<IDocumentLinkFile> LDoc, LADoc;
    std::shared_ptr<IZakresFile> LZ, LAZ;
    // Closes and forgets the file set.
    void ClearFileSet();

    // The values last read by ReadConnectionFile.
    QString FAddress;
    uint16_t FPort = 0;
    QString FDataPath;

    // The steps of MoveObject that a test may make fail, one at a time,
    // as a store that refuses the write would.
    enum TMoveStep {
        msUniqueNumber, msObjectInsert, msObjectDelete, msRecordWrite, msRecordDelete, msDocuments,
        msSketchWrite, msSketchDelete, msSketchRecordWrite, msSketchRecordDelete
    };
    std::function<bool(TMoveStep Step)> MoveFault;
    // ---- the statistics of the Zefu variant (KarbolinexStatMenu.cpp)
    // The submenu "Statistika" under the browsers menu: the five kinds, each
    // a submenu of its report templates rebuilt at every opening, the three
    // localities as radio items, and the clearing of the remembered
    // results. The report runs through the registered report service over
    // the statistic's table restricted to the chosen locality; without the
    // service it is one information line in the log.
    static const std::array<QString, 5> StatKindCaptions;
    // The template groups of the kinds ("stat-zakladni" ... "stat-red").
    static const std::array<QString, 5> StatTemplateGroups;
    static const std::array<QString, 3> StatLokalitaCaptions;
    // The chosen locality (0..2) and each kind's template last chosen.
    uint8_t StatLokalita() const { return FStatLokalita; }
    const TTemplateCfg& StatTemplate(int Kind) const { return FStatTemplates[size_t(Kind)]; }
    // Made by the first activation in the Zefu variant; null before.
    std::array<QAction*, 5> A_StatKind{};
    std::array<QAction*, 3> A_StatLokalita{};
    QAction* A_StatClear = nullptr;

    // A kind's action is a submenu: running it does nothing.
    void StatKindExecute() {}
    // Fills the submenu of a kind's item as it opens: the factory, common
    // and private templates of the kind's group (each level closed by a
    // separator) when there is a template manager, the editing of the
    // stored template when it is a designed one, and a new report.
    void StatKindPopup(QMenu* Menu, int Kind);
    void StatLokalitaExecute(QAction* Sender);
    void StatTemplateExecute(QAction* Sender);
    void StatTemplateEdit(QAction* Sender);
    void StatTemplateNew(QAction* Sender);
    void StatClearExecute();
    // The locality ("StatLokalita") and the five templates ("StatTemplate"
    // + kind under Section).
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

private:
    // Hangs the statistics submenu under the browsers menu.
    void BuildStatMenu(const IMapMenuItemPtr& Browsers);
    // The kind's statistic, restricted to the chosen locality, and the report
    // variable of the locality; false without a statistic.
    bool StatReportArgs(int Kind, TfrReportArgs& Args);
    void StatDesign(int Kind);

    bool FActivated = false;
    // The batch run: no question is asked.
    bool FBatch = false;
    bool Fails(TMoveStep Step) const { return MoveFault && MoveFault(Step); }
    // The chosen record (Rec, of LDB's source) moved, or those of the
    // selection; then the selection is cleared.
    void MoveChosen(void* Rec, const QString& Caption);
    // The rows of the identifiers read from LDB and moved, in a progress
    // run; an interrupt stops after the current one. The number of the
    // places that moved with their rows.
    int MoveRows(const QList<TGrfIdt>& Idts, const QString& Caption, const QString& Question);
    // The browser over Source with the collision-place columns; false when
    // cancelled. Rec gets the chosen row.
    bool ChooseRecord(const std::shared_ptr<IDbFile>& Source, void* Rec);
    void ArchiveTransfer(bool ToArchive);
    uint8_t FStatLokalita = 0;
    std::array<TTemplateCfg, 5> FStatTemplates;
    // The actions of each kind's last opening, freed at the next one.
    std::array<QList<QAction*>, 5> FStatItems;
};

// The parameters through which the settings dialogs edit their values (in
// and out): the text output ("TxtOutput" bool, "TxtFileName" text), the
// accident-database connections ("DbConnects" TConnectionRecs,
// "ActiveCon" text) and the protocol database ("ProtocolCon"
// TConnectionRec). The export dialogs take "Database", "Table" and
// "Password" of the active graphic file.
namespace karbolinex_params {
extern const QString TxtOutput;
extern const QString TxtFileName;
extern const QString DbConnects;
extern const QString ActiveCon;
extern const QString ProtocolCon;
extern const QString Database;
extern const QString Table;
extern const QString Password;
} // namespace karbolinex_params

Q_DECLARE_METATYPE(TConnectionRec)
