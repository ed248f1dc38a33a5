#pragma once
// TCrossTestDlg: the cross test of the graphic-file layer's active file. The
// dialog lists the registered tests on three pages (the graphic file, its
// primary databases, its documentation links), says on which objects they
// run and what becomes of the failing ones, and runs the switched-on tests
// of the shown page with "Testovat" (CrossTestRun.cpp).
//
// The layer's cross-test command runs whatever is registered under the
// class name "TCrossTestDlg": RegisterCrossTestDlg puts this dialog there,
// and an application that derives its own replaces the entry while it is
// active. A derived dialog overrides FormCreate, calls the base first and
// then adds its own tests with AddTest, so they follow the standard ones on
// their page; its settings go under its own class name.
//
// Settings live in the logged-in user's configuration store under
// "Forms\" + the class name. Main thread only.
#include "kernel/base/IdaDefs.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/tools/CrossTestTypes.h"

#include <QVariant>

#include <array>
#include <cstdint>

class IDbFile;
class IDocumentLinkFile;
class IDocumentSiteFile;
class IGrfFile;
class IObjLabelThemes;
class IObjLevels;
class IObjLinkTable;
class IObjStyleThemes;
class IObjStyles;
class ISelectFile;
class TGrfObjectsAhead;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QVBoxLayout;
class TcrPage;
class TcrPageControl;
class TidaRecordBuffer;
struct TGrfFileRec;
struct TStreetLap;
struct TDocumentLinkRec;

class TCrossTestDlg : public TxForm
{
    Q_OBJECT

public:
    // The class name of the dialog's entry, which the layer's command runs.
    static const QString ClassName;

    // Makes the dialog and its tests (Init).
    explicit TCrossTestDlg(QWidget* Owner = nullptr);
    ~TCrossTestDlg() override;

    // Creates the dialog of class T, shows it modally and frees it.
    template <class T = TCrossTestDlg>
    static bool Execute()
    {
        return TxForm::ExecuteWith<T>([](T& Dialog) { Dialog.Init(); }, [](T&) {});
    }

    // Appends one test, switched off. Tests are added before the dialog is shown.
    void AddTest(TTestType TestType, const QString& Name, const QString& Description, const QString& Hint,
                 TTestActionType ActionType, const TOnTestShowPanel& OnShowPanel,
                 const TOnTestConfiguration& OnLoadConfiguration, const TOnTestConfiguration& OnSaveConfiguration,
                 const TOnTestObject& OnTestObject);
    // The value of the first parameter of that name (ignoring case); an
    // invalid variant for a name never set.
    void GetTestParam(const QString& Name, QVariant& Value) const;
    QVariant TestParam(const QString& Name) const;
    // Overwrites the first parameter of that name (ignoring case), or appends it.
    void SetTestParam(const QString& Name, const QVariant& Value);

    const TCrossTests& Tests() const { return FTest; }
    // The index of the test of that name; -1 when none.
    int TestIndex(const QString& Name) const;
    // Switches a test on or off as its check box does.
    void SetTestUse(int Index, bool Use);

    // The section of the dialog's settings: "Forms\" + the class name.
    virtual QString CfgSection() const;
    // The class name of the most derived dialog.
    virtual QString DialogClassName() const { return ClassName; }

    // Registers the tests and builds the controls; run once, before showing.
    void Init();

    // Runs the switched-on tests of the shown page.
    void OkBtnClick();

    // Shown through the program's modal seam, which tests answer.
    bool DoExecute() override;

    // The pages' scroll boxes and controls, by the names the form gives them.
    TcrPageControl* PageControl = nullptr;
    TcrPage* GraphicsSht = nullptr;
    TcrPage* DatadaseSht = nullptr;
    TcrPage* DocumentsSht = nullptr;
    TcrPage* LevelsSht = nullptr;
    QWidget* GrfScrollBox = nullptr;
    QWidget* DbScrollBox = nullptr;
    QWidget* DocScrollBox = nullptr;
    QMenu* GrfMenu = nullptr;
    QMenu* DbMenu = nullptr;
    QMenu* DocMenu = nullptr;
    QAction* GrfSelectAllMnu = nullptr;
    QAction* GrfDeselectAllMnu = nullptr;
    QAction* DbSelectAllMnu = nullptr;
    QAction* DbDeselectAllMnu = nullptr;
    QAction* DocSelectAllMnu = nullptr;
    QAction* DocDeselectAllMnu = nullptr;
    QRadioButton* SelectedObjectsRad = nullptr;
    QRadioButton* AllObjectsRad = nullptr;
    QRadioButton* NewRad = nullptr;
    QRadioButton* DisjunctionRad = nullptr;
    QRadioButton* ConjunctionRad = nullptr;
    QRadioButton* ListChk = nullptr;
    QRadioButton* SelectChk = nullptr;
    QRadioButton* RepairChk = nullptr;
    QCheckBox* chbUseArchive = nullptr;
    QLabel* CountLbl = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* OkBtn = nullptr;

    // Switch every test of a type on or off (the menus of the pages).
    void SelectAllOfType(TTestType Type, bool Use);
    // The handlers of the option radio buttons "Int1"/"Int0" + test name.
    void IntersectionSet(QObject* Sender);
    void IntersectionReset(QObject* Sender);

    // The standard tests of the graphic records and their bookkeeping.
    TTestResultType TestGrfKindlevel(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                     QString& ErrorText, QString& RepairText);
    TTestResultType TestGrfRect(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                QString& ErrorText, QString& RepairText);
    TTestResultType TestGrfBody(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                QString& ErrorText, QString& RepairText);
    TTestResultType TestGrfHistory(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                   QString& ErrorText, QString& RepairText);
    TTestResultType TestGrfPrimaryDatabase(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj,
                                           void* Rec, QString& ErrorText, QString& RepairText);

    // The tests of an object's geometry (CrossTestShapeTests.cpp).
    TTestResultType TestGrfDescription(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                       QString& ErrorText, QString& RepairText);
    TTestResultType TestGrfCrossingArea(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                        QString& ErrorText, QString& RepairText);
    TTestResultType TestGrfRemDuplPoints(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                         QString& ErrorText, QString& RepairText);
    TTestResultType TestGrfIntersection(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                        QString& ErrorText, QString& RepairText);
    TTestResultType TestGrfMultiElements(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                         QString& ErrorText, QString& RepairText);
    // The tests of a primary database's records (CrossTestDbTests.cpp).
    TTestResultType TestDbObject(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                 QString& ErrorText, QString& RepairText);
    TTestResultType TestDbCodeBook(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                   QString& ErrorText, QString& RepairText);
    TTestResultType TestDbCompany(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                  QString& ErrorText, QString& RepairText);
    TTestResultType TestDbHistory(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                  QString& ErrorText, QString& RepairText);
    // The area tests, one method for the six of them (CrossTestAreaTests.cpp):
    // the test's name says which layer and column.
    TTestResultType TestDbArea(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                               QString& ErrorText, QString& RepairText);
    // Their option: existence only, or the object lying in the area.
    void AreaShowPanel(const QString& TestName, QObject* Owner, QWidget* Panel);
    void AreaLoadConfiguration(const QString& TestName, const IMapCfgStoragePtr& Cfg, const QString& Section);
    void AreaSaveConfiguration(const QString& TestName, const IMapCfgStoragePtr& Cfg, const QString& Section);
    // The tests of a record's place in the street network (CrossTestStreetTests.cpp).
    TTestResultType TestDbStreetLap(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                    QString& ErrorText, QString& RepairText);
    TTestResultType TestDbLocationObject(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                         QString& ErrorText, QString& RepairText);
    TTestResultType TestDbStreetNumber(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                       QString& ErrorText, QString& RepairText);
    // The option of "DbStreetLap": existence only, or also the object's
    // distance to the section, with that distance.
    void StreetLapShowPanel(const QString& TestName, QObject* Owner, QWidget* Panel);
    void StreetLapLoadConfiguration(const QString& TestName, const IMapCfgStoragePtr& Cfg, const QString& Section);
    void StreetLapSaveConfiguration(const QString& TestName, const IMapCfgStoragePtr& Cfg, const QString& Section);
    // Stamps a repaired record with the server's time and the logged-in user
    // where it has those columns.
    void StampRecord(void* Rec);
    // The first column of the tested database of that wizard type; empty when none.
    QString WizardColumn(TWizardDataType Type) const;
    // The style and label tests (CrossTestStyleTests.cpp).
    TTestResultType TestGrfStyle(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                 QString& ErrorText, QString& RepairText);
    TTestResultType TestGrfLabel(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                 QString& ErrorText, QString& RepairText);
    // The test of the definitions the display refers to (CrossTestDefsTests.cpp).
    TTestResultType TestGrfDefs(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                QString& ErrorText, QString& RepairText);
    // The test of the display attributes (CrossTestDisplayTests.cpp).
    TTestResultType TestGrfDisplay(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                   QString& ErrorText, QString& RepairText);
    // The tests of documentation links (CrossTestDocTests.cpp).
    TTestResultType TestDocLinkRepair(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                      QString& ErrorText, QString& RepairText);
    TTestResultType TestDocLinkExists(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                      QString& ErrorText, QString& RepairText);
    TTestResultType TestDocObject(const QString& TestName, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                                  QString& ErrorText, QString& RepairText);
    // The option of "GrfCrossingArea": 0 crossings, 1 touches of one outline.
    void CrossingAreaShowPanel(const QString& TestName, QObject* Owner, QWidget* Panel);
    void CrossingAreaLoadConfiguration(const QString& TestName, const IMapCfgStoragePtr& Cfg, const QString& Section);
    void CrossingAreaSaveConfiguration(const QString& TestName, const IMapCfgStoragePtr& Cfg, const QString& Section);
    uint8_t TypeCrossMode() const { return FTypeCrossMode; }

    // Run after each item of a run (its page, the items so far); tests watch
    // a run's progress through it.
    std::function<void(int Page, int Count)> OnItemDone;

protected:
    // Registers the standard tests; a derived dialog calls it first and
    // then adds its own.
    virtual void FormCreate();
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void FormShow();
    void FormHide();
    void UseClick(QCheckBox* Box);
    void PageControlChange();
    void UpdateCountLbl();
    // The style checks of one object; a group's members with its level and specif.
    void CheckStyles(const std::shared_ptr<IGrfObject>& Obj, QString& Errors, QString& Repairs);
    // The record of the object in its level's primary database (FDbFile,
    // opened when the level changes): 1 with the record in Record, 0 when
    // the level has no database, -1 when its database cannot be opened.
    int LevelRecord(const std::shared_ptr<IGrfObject>& Obj, std::unique_ptr<TidaRecordBuffer>& Record);
    // The record's crossing columns; false when the database lacks one.
    bool RecordLocation(void* Rec, TStreetLap& Lap) const;
    // The street column: the street's, else the street number's; empty when none.
    QString StreetColumn() const;
    // Writes the place (both crossings, the street number and name where
    // the record has them) and stamps the record.
    void SetRecordLocation(void* Rec, const TStreetLap& Lap, int32_t StreetNumber);
    // Writes the street number and its name where the record has them.
    void SetRecordStreet(void* Rec, int32_t StreetNumber);
    // A second instance of the run's file for the tests' own reads, which
    // must not move the run's cursor over the file; opened once per run.
    // Null when it cannot be opened, with the open error's text in Error.
    std::shared_ptr<IGrfFile> SecondGrfFile(QString* Error = nullptr);
    // The mode of the run: repair or delete, select the faulty objects (else list).
    bool RepairMode() const;
    bool SelectMode() const;

    // The run's state (CrossTestRun.cpp).
    int FCount = 0;
    QList<int> FErrorTestCount;
    std::array<int, 4> FErrorResultsCount{};
    std::shared_ptr<ISelectFile> FSelected;
    std::shared_ptr<IObjLevels> FLevels;
    QList<std::shared_ptr<IObjStyles>> FStyles;
    std::shared_ptr<IObjStyleThemes> FStyleTheme;
    std::shared_ptr<IObjLabelThemes> FLabelTheme;
    QList<std::pair<QString, QVariant>> FParams;
    TWizardFields FWizard;
    uint8_t FTypeCrossMode = 0;
    TCrossTests FTest;
    std::shared_ptr<IGrfFile> FGrfFile;
    std::shared_ptr<IDocumentLinkFile> FDocLinkFile;
    std::shared_ptr<IDocumentSiteFile> FDocSiteFile;
    std::shared_ptr<IObjLinkTable> FDocLinks;
    std::shared_ptr<IDbFile> FDbFile;
    uint16_t FDbFileLevel = NoDbFileLevel;
    // The objects of the records of the database page's run, read ahead
    // while the records come in the order of their identifiers.
    std::shared_ptr<TGrfObjectsAhead> FObjectsAhead;
    // No level's database is open.
    static constexpr uint16_t NoDbFileLevel = 0xFFFF;

private:
    void BuildControls();
    void BuildPanel(int Index);
    // The run's pages and items.
    int ShownTestPage() const;
    void RunGrfPage();
    void RunDbPage();
    void RunDocPage();
    void GrfItem(TGrfFileRec& Rec);
    void DbItem(void* Rec);
    void DocItem(const TDocumentLinkRec& Link);
    // Calls the switched-on tests of the types on one item; the largest outcome.
    TTestResultType RunTests(QList<TTestType> Types, const std::shared_ptr<IGrfObject>& Obj, void* Rec,
                             const std::function<QString()>& Heading, bool& HeadingShown, bool SuffixAlways);
    void Summary();
    void ItemDone(int Page);

    std::shared_ptr<IGrfFile> FSecondGrf;
    std::weak_ptr<IGrfFile> FSecondGrfOf;

    bool FBuilt = false;
    bool FPanelsBuilt = false;
    bool FRunning = false;
    // The run ended by a failure that ends it (a column missing in a database).
    bool FStopped = false;
};

// The font a font that is not TrueType is repaired to: "Tahoma" where it is
// installed, else what this system draws for it, so that the repaired
// object passes the next run.
QString CrossTestRepairFont();

// Registers the dialog under TCrossTestDlg::ClassName.
void RegisterCrossTestDlg();
