#pragma once
// The region, district and municipality layers: the administrative areas of
// the country as a map background. Each level keeps three tables of the
// database the application server names for the layer's kind: the register
// of the areas, the object table with each area's boundary as an area
// object under the area's number, and the pile table with the pre-tiled
// drawing (fills, boundaries, labels) that drawing and identification read.
//
// TLayerAdmin is what the three share: drawing by level and kind from the
// pile with the pen and font set once per level, the overview drawing, the
// identification of the area under a click from the pile's fills with the
// object read from the object table, and location. The three layers differ
// in their levels, looks and registers (a code list for regions, the
// tables of AdminTables.h for the others).
//
// Main thread only.
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/LayerComm.h"
#include "kernel/layers/TwIdent.h"
#include "kernel/layers/admin/AdminTables.h"
#include "kernel/layers/admin/LayerAdminCfg.h"

#include <QList>
#include <functional>

class ICodeFile;
class TcrEdit;
class TcrNumericEdit;
class QGridLayout;
class QLabel;

// What one kind of administrative layer is.
struct TAdminLayerDef
{
    TLayerType Layer;
    QString PileTable;
    QString ObjTable;
    QString DataTable;
    // The pile levels of its areas.
    QList<uint16_t> Levels;
    // Drawing: the two kinds always read, each block by its level's checks
    // (otherwise only the kinds the checks want); a brush set before.
    bool FixedKinds;
    bool DrawBrush;
    // The overview: its levels, pen and brush.
    QList<uint16_t> PreviewLevels;
    double PreviewWidth; // points
    TPaletteColor PreviewColor;
    TOpacity PreviewOpacity;
    uint32_t PreviewBrush;
    // Whether the window's object brackets name the object table; the
    // cadastral and district layers leave it empty.
    bool BracketWithTable = true;
};

class TLayerAdmin : public TLayerComm
{
public:
    // The look and the switches of one level in a window.
    struct TLevelStyle
    {
        uint16_t Level = 0;
        IObjLineCfgPtr Line;
        IObjTextCfgPtr Text;
        bool Border = false;
        bool Label = false;
    };

    const TAdminLayerDef& Def() const { return FDef; }

    void Activate() override;
    void Deactivate() override;

    TReadResult Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas) override;
    TReadResult Preview(IMapCanvas& MapCanvas) override;
    TReadResult Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects) override;
    std::shared_ptr<IGrfObject> GetObject(const TGrfIdt& Idt) override;
    TPalette DrawPalette(const QString& TableName) override;

    // The area object of the number at Level; null when there is none.
    std::shared_ptr<IObjArea> AreaObject(int32_t Number, uint16_t Level);
    // Whether the pile and object tables exist; a table made after the
    // activation (the first import into a running program) is attached
    // then, so that the layer shows it without a new login.
    bool PileExists();
    bool ObjExists();
    // The database the application server names for the layer's kind.
    QString Database() const;

    const IPileFilePtr& PileFile() const { return FPileFile; }
    const IGrfFilePtr& ObjFile() const { return FObjFile; }

protected:
    explicit TLayerAdmin(TAdminLayerDef Def);

    // The levels with their looks for drawing and identification in the
    // window; those of a layer of one level (its first line and text look,
    // its border and label checks) by default.
    virtual QList<TLevelStyle> DrawLevels(TWinID WinID);
    virtual QList<uint16_t> IdentLevels(TWinID WinID);
    // The range of the layer's settings.
    TMapScaleRange ScaleRange();
    // The choice of one area by Select, as its area object at Level.
    bool BrowseArea(const std::function<bool(int32_t&)>& Select, uint16_t Level,
                    std::shared_ptr<IGrfObject>& GrfObj);
    // Attaches the register and registers the frame.
    virtual void AttachData(const QString& Database) = 0;
    virtual void DetachData() = 0;
    // Puts the layer's frame into the identification window.
    virtual void RegisterIdentFrame() = 0;

    // Location over the objects or the pile of a level.
    int32_t LocateAt(uint16_t Level, const std::shared_ptr<IGrfObject>& Obj, double Sum);
    int32_t LocateAt(uint16_t Level, const TMapCoordF& Coord);
    TIntersections IntersectAt(uint16_t Level, const TLines& Lines);
    // Hands each found register record's area (at Level) to Objects.
    TRecReadProc FoundObjects(const IidaFilePtr& Data, uint16_t Level, IMapObjects& Objects,
                              const QString& NumberField = QStringLiteral("Number"));
    // The most found texts of the location service.
    static int FindTextMax();
    // Copies the preselected records by Statement (heard first by Heard)
    // into the selective table Temp of a multiple choice; a failure is
    // logged as "<sign>: the selective <What> was not filled", the browser
    // then shows none of them.
    // The statement that copies the records of Table whose NumberField is
    // one of Numbers into the selective table TempTable.
    static QString SelectiveInsert(const QString& TempTable, const QString& Table, const QString& NumberField,
                                   const QList<uint32_t>& Numbers);
    static void FillSelective(const IidaFilePtr& Temp, const QString& Statement, TLayerType Layer,
                              const QString& What, const std::function<void(const QString&)>& Heard);
    // What a multiple choice of register records by number is made of.
    struct TNumberChoice
    {
        TLayerType Layer = ltNone;
        // The selective table in the log's message of a failed preselection.
        QString What;
        QString NumberField;
        // The index whose order the chosen numbers come in; empty: the
        // selective table's own.
        QString OrderIndex;
        TWizardFields Wizards;
        QString BrowserName;
        QString Caption;
        std::function<void(const QString&)> Heard;
    };
    // The records of File whose number is one of Numbers preselected in the
    // selective table Temp, the user's choice made in the multiple browser
    // over both, and the numbers Temp then holds in Numbers; false, with
    // Numbers as they came, when the choice was cancelled.
    static bool ChooseNumbers(const IidaFilePtr& File, const IidaFilePtr& Temp, const TNumberChoice& Choice,
                              QList<uint32_t>& Numbers);
    // The label text of a graphic object; empty for another map object.
    static QString LabelText(const IMapObject& MapObject);
    // Puts TFrame into the identification window as the layer's frame.
    template <class TFrame>
    static void RegisterFrame(TLayerType Layer)
    {
        if (TTWIdent* window = TTWIdent::Find())
            window->SetLayerFrame(Layer, IdentFrameClassOf<TFrame>());
    }

private:
    class TDrawPass;
    void ReportReadError();
    IPileFilePtr AttachPile() const;
    QString BracketTable() const;
    IGrfFilePtr AttachObj() const;

    TAdminLayerDef FDef;
    IPileFilePtr FPileFile;
    IGrfFilePtr FObjFile;
    TMissingTable FPileMissing;
    TMissingTable FObjMissing;
};

// A layer of one level, the first of its definition: the region,
// area-of-influence, cadastral-area and city-district layers locate at it
// and name a drawn object by its label. TBase is TLayerAdmin or a base
// made on it.
template <class TIntf, class TBase = TLayerAdmin>
class TOneLevelLayer : public TBase, public virtual TIntf
{
public:
    QString ObjectName(const IMapObject& MapObject) override { return this->LabelText(MapObject); }
    using TLayerComm::ObjectName;
    int32_t Locate(const std::shared_ptr<IGrfObject>& Obj, double Share) override
    {
        return this->LocateAt(Level(), Obj, Share);
    }
    int32_t Locate(const TMapCoordF& Coord) override { return this->LocateAt(Level(), Coord); }
    TIntersections LineIntersection(const TLines& Lines) override { return this->IntersectAt(Level(), Lines); }

protected:
    explicit TOneLevelLayer(TAdminLayerDef Def) : TBase(std::move(Def)) {}
    uint16_t Level() const { return this->Def().Levels.first(); }
};

// A layer over a data table of its database beside the pile and the
// objects (the municipalities', the districts', the cadastral areas'): the
// table attached with the layer and attached again when it was made after
// the activation (the first import into a running program), its names and
// its "Info".
template <class TFileClass, class TIntf>
class TLayerDataTable : public TLayerAdmin, public virtual TIntf
{
public:
    using TRec = typename TFileClass::TRec;
    using TFilePtr = std::shared_ptr<typename TFileClass::Intf>;

    bool HasData() override { return DataThere(); }
    std::shared_ptr<IGrfObject> GetObject(const TGrfIdt& Idt) override { return TLayerAdmin::GetObject(Idt); }
    void GetNames(QStringList& Names, bool WithGrfNumbers) override
    {
        Names.clear();
        if (DataThere())
            FDataFile->GetNames(Names, WithGrfNumbers);
    }
    QString DataFileInfo() override { return DataThere() ? FDataFile->GetAppData(QStringLiteral("Info")) : QString(); }
    bool DataThere()
    {
        const QString database = Database();
        return TableThere(FDataFile, [this, &database] { return AttachDataFile(database); });
    }
    const TFilePtr& DataFile() const { return FDataFile; }

protected:
    using TLayerAdmin::TLayerAdmin;
    void AttachData(const QString& Database) override { FDataFile = AttachDataFile(Database); }
    void DetachData() override { CloseAndNil(FDataFile); }
    // The data table of the database; null when it cannot be attached.
    virtual TFilePtr AttachDataFile(const QString& Database) { return TFileClass::Attach(Database, Def().DataTable); }
    // The data table opened in Session with the table's Options, for a
    // browser; null, with the error shown, when it cannot open.
    template <class TOptions>
    TFilePtr OpenData(const QString& Session, const TOptions& Options)
    {
        const QString database = Database();
        TIdaError error;
        TFilePtr file = TFileClass::Open(Session, database, Def().DataTable, Options, error);
        if (!file)
            MessageOpenTableError(database, Def().DataTable, error);
        return file;
    }

    TFilePtr FDataFile;
};

// ---------------------------------------------------------------- regions

class TLayerReg : public TOneLevelLayer<ILayerReg>
{
public:
    TLayerReg();
    static const TAdminLayerDef& Definition();

    ILayerConfigPtr CreateLayerConfig() override { return TLayerRegCfg::Create(); }
    std::shared_ptr<ILayerRegCfg> GetCfg() override { return std::dynamic_pointer_cast<ILayerRegCfg>(Cfg()); }

    TReadResult FindText(const QString& Text, IMapObjects& Objects) override;
    bool Browser(std::shared_ptr<IGrfObject>& GrfObj) override;
    QString ObjectName(const QString& TableName, const TGrfIdt& aIdt) override;
    using TOneLevelLayer::ObjectName;
    std::shared_ptr<IGrfObject> GetObject(const TGrfIdt& Idt) override { return TLayerAdmin::GetObject(Idt); }
    QString DataFileInfo() override;

    bool PileFileExists() override { return PileExists(); }
    bool DataFileExists() override;
    bool HasData() override { return DataFileExists(); }
    bool ObjFileExists() override { return ObjExists(); }
    bool ExistsRegion(int32_t Number) override;
    int32_t GetNumber(const QString& Name) override;
    QString GetName(int32_t Number, const QString& Default) override;
    void GetNames(QStringList& Names, bool WithGrfNumbers) override;
    std::shared_ptr<IObjArea> GetObject(int32_t aNumber) override;
    bool Select(int32_t& Number) override;
    bool MultiSelect(QList<uint32_t>& Numbers) override;

protected:
    void AttachData(const QString& Database) override;
    void DetachData() override;
    void RegisterIdentFrame() override;

private:
    std::shared_ptr<ICodeFile> FDataFile;
};

// ---------------------------------------------------------------- districts and municipalities

// The register-based part of the district and municipality layers.
template <class TFileClass, class TIntf>
class TLayerAdminTable : public TLayerDataTable<TFileClass, TIntf>
{
public:
    using TRec = typename TFileClass::TRec;
    using TLayerDataTable<TFileClass, TIntf>::FDataFile;
    using TLayerDataTable<TFileClass, TIntf>::DataThere;
    using TLayerDataTable<TFileClass, TIntf>::Def;
    using TLayerDataTable<TFileClass, TIntf>::Database;
    using TLayerDataTable<TFileClass, TIntf>::FindTextMax;
    using TLayerDataTable<TFileClass, TIntf>::FoundObjects;
    using TLayerDataTable<TFileClass, TIntf>::SelectiveInsert;
    using TLayerDataTable<TFileClass, TIntf>::FillSelective;

    TReadResult FindText(const QString& Text, IMapObjects& Objects) override;

    bool PileFileExists() override { return this->PileExists(); }
    bool ObjFileExists() override { return this->ObjExists(); }
    TRec GetData(int32_t Number) override;
    int32_t GetNumber(const QString& Name) override;
    QString GetName(int32_t Number, const QString& Default) override;
    bool Select(int32_t& Number) override;
    bool MultiSelect(QList<uint32_t>& Numbers) override;

    // Hears the statement that fills a selective list with the preselected
    // numbers (tests).
    static inline std::function<void(const QString& Statement)> StatementRun;

protected:
    TLayerAdminTable(TAdminLayerDef Def, QString BrowserName, QString Caption, QString TempFailure)
        : TLayerDataTable<TFileClass, TIntf>(std::move(Def)), FBrowserName(std::move(BrowserName)),
          FCaption(std::move(Caption)), FTempFailure(std::move(TempFailure))
    {
    }
    // The register opened for a browser; null, with the error shown, when
    // it cannot open.
    std::shared_ptr<typename TFileClass::Intf> OpenForBrowser()
    {
        return this->OpenData(admintables::AdminSession, false);
    }
    // The single choice over the register's source; the municipalities run
    // it in the multi-selection browser.
    virtual bool RunSelect(const IidaDataSourcePtr& Source, void* Rec);

    const QString FBrowserName;
    const QString FCaption;
    const QString FTempFailure;
};

class TLayerTws : public TLayerAdminTable<TTwsFile, ILayerTws>
{
public:
    TLayerTws();
    static const TAdminLayerDef& Definition();

    ILayerConfigPtr CreateLayerConfig() override { return TLayerTwsCfg::Create(); }
    std::shared_ptr<ILayerTwsCfg> GetCfg() override { return std::dynamic_pointer_cast<ILayerTwsCfg>(Cfg()); }

    bool Browser(std::shared_ptr<IGrfObject>& GrfObj) override;
    QString ObjectName(const IMapObject& MapObject) override;
    QString ObjectName(const QString& TableName, const TGrfIdt& aIdt) override;
    using TLayerComm::ObjectName;
    using TLayerAdminTable::GetObject;

    bool DataFileExists() override { return DataThere(); }
    bool ExistsTownship(int32_t Number) override;
    std::shared_ptr<IObjArea> GetObject(int32_t aNumber) override;
    int32_t Locate(const std::shared_ptr<IGrfObject>& Obj, double Share) override;
    int32_t Locate(const TMapCoordF& Coord) override;
    TIntersections LineIntersection(const TLines& Lines) override;

protected:
    void RegisterIdentFrame() override;
};

class TLayerVlg : public TLayerAdminTable<TVlgFile, ILayerVlg>
{
public:
    TLayerVlg();
    static const TAdminLayerDef& Definition();
    static inline const QString EcSuffix = QStringLiteral(" s RP");

    ILayerConfigPtr CreateLayerConfig() override { return TLayerVlgCfg::Create(); }
    std::shared_ptr<ILayerVlgCfg> GetCfg() override { return std::dynamic_pointer_cast<ILayerVlgCfg>(Cfg()); }

    bool Browser(std::shared_ptr<IGrfObject>& GrfObj) override;
    QString ObjectName(const IMapObject& MapObject) override;
    QString ObjectName(const QString& TableName, const TGrfIdt& aIdt) override;
    using TLayerComm::ObjectName;
    using TLayerAdminTable::GetObject;

    bool ExistsDataFile() override { return DataThere(); }
    bool ExistsVillage(int32_t Number) override;
    IXmlDocumentPtr GetList(const QString& Filter) override;
    std::shared_ptr<IObjArea> GetObject(int32_t aNumber, bool aEC) override;
    int32_t Locate(const std::shared_ptr<IGrfObject>& Obj, double Share) override { return Locate(Obj, false, Share); }
    TIntersections LineIntersection(const TLines& Lines) override { return LineIntersection(Lines, false); }
    int32_t Locate(const std::shared_ptr<IGrfObject>& Obj, bool aEC, double Sum) override;
    int32_t Locate(const TMapCoordF& Coord, bool aEC) override;
    TIntersections LineIntersection(const TLines& Lines, bool aEC) override;

protected:
    QList<TLevelStyle> DrawLevels(TWinID WinID) override;
    QList<uint16_t> IdentLevels(TWinID WinID) override;
    void RegisterIdentFrame() override;
    bool RunSelect(const IidaDataSourcePtr& Source, void* Rec) override;
};

// ---------------------------------------------------------------- identification frames

// One identified area: its name, number and area in km².
class TAdminIdentFrame : public TIdentFrame
{
    Q_OBJECT
public:
    TAdminIdentFrame(QWidget* Owner, const QString& NameHint, const QString& NumberHint, const QString& SizeHint);

    QLabel* lblName = nullptr;
    QLabel* lblNumber = nullptr;
    QLabel* lblSize = nullptr;
    QLabel* lblUnits1 = nullptr;
    QLabel* lblUnits2 = nullptr;
    TcrEdit* edtName = nullptr;
    TcrNumericEdit* edtNumber = nullptr;
    TcrNumericEdit* edtSize = nullptr;

protected:
    // The head, the name, the number and the area of the object; the
    // fields emptied for an object that is no area.
    void ShowArea(const QString& Head, const QString& Name, const std::shared_ptr<IMapObject>& MapObject);
    QGridLayout* FGrid = nullptr;
};

class TRegIdentFrame : public TAdminIdentFrame
{
    Q_OBJECT
public:
    explicit TRegIdentFrame(QWidget* Owner = nullptr);
    void Update(const std::shared_ptr<IMapObject>& MapObject) override;
};

class TTwsIdentFrame : public TAdminIdentFrame
{
    Q_OBJECT
public:
    explicit TTwsIdentFrame(QWidget* Owner = nullptr);
    void Update(const std::shared_ptr<IMapObject>& MapObject) override;
};

class TVlgIdentFrame : public TAdminIdentFrame
{
    Q_OBJECT
public:
    explicit TVlgIdentFrame(QWidget* Owner = nullptr);
    void Update(const std::shared_ptr<IMapObject>& MapObject) override;

    QLabel* lblStatute = nullptr;
    TcrEdit* edtStatute = nullptr;
    QLabel* lblEMO = nullptr;
};

// Makes the layer manager create the three layers for ltReg, ltTws, ltVlg.
void RegisterLayerAdminClasses();
