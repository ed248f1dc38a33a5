#pragma once
// The cadastral-area layer (ltCad, level 40) and the city-district layer
// (ltDst, level 50): each draws its areas' boundaries and names from a pile
// table, identifies the area under a click, finds areas by number or name,
// answers lookups by number and name for the rest of the program and lets
// the user pick one area or several. They are one-level layers of the
// administrative layers' kind (TLayerAdmin) over their own data table; the
// districts add the ward code book "District_Wrd" that names their wards.
//
// A table that could not be attached counts as missing: lookups answer
// empty records, 0 or the default, nothing is drawn or identified from it.
//
// Main thread only.
#include "kernel/browsers/CodeFile.h"
#include "kernel/layers/admin/LayerAdmin.h"
#include "kernel/layers/cadaster/CadCfg.h"
#include "kernel/layers/cadaster/CadTables.h"

#include <functional>

class TcrEdit;
class TcrNumericEdit;
class QGridLayout;
class QLabel;

// What the two layers differ in besides their tables' classes.
struct TAreaLayerText
{
    QString BrowserName;   // "CAD": the browser and its settings
    QString Caption;       // "Katastry"
    QString SelectivePrefix; // "<Cadaster"
    // The warning when the selective file cannot be made; empty: the
    // table-open error of the unique table name instead.
    QString SelectiveWarning;
    // The session the unique table name is asked of; empty: the default one.
    QString SelectiveSession;
};

template <class TFileClass, class TIntf>
class TLayerAreaData : public TOneLevelLayer<TIntf, TLayerDataTable<TFileClass, TIntf>>
{
public:
    using TBase = TOneLevelLayer<TIntf, TLayerDataTable<TFileClass, TIntf>>;
    using TBase::Level;
    using typename TBase::TRec;
    using typename TBase::TFilePtr;
    using TBase::FDataFile;
    using TBase::DataThere;
    using TBase::Def;
    using TBase::Database;
    using TBase::GetObject;
    using TBase::FindTextMax;
    using TBase::FoundObjects;
    using TBase::BrowseArea;
    using TBase::SelectiveInsert;
    using TBase::FillSelective;

    TReadResult FindText(const QString& Text, IMapObjects& Objects) override;
    bool Browser(std::shared_ptr<IGrfObject>& GrfObj) override;
    using TBase::ObjectName;
    QString ObjectName(const QString& TableName, const TGrfIdt& aIdt) override;

    bool ExistsPileFile() override { return this->PileExists(); }
    bool ExistsObjFile() override { return this->ObjExists(); }
    bool ExistsDataFile() override { return DataThere(); }
    TRec GetData(int32_t Number) override;
    QString GetName(int32_t Number, const QString& Default) override;
    IXmlDocumentPtr GetList(const QString& Pattern, TMatchMode Mode) override;
    bool SearchNumber(const QString& aName, int32_t& aNumber) override;
    std::shared_ptr<IObjArea> GetObject(int32_t aNumber) override { return this->AreaObject(aNumber, Level()); }
    bool Select(int32_t& Number) override;
    bool MultiSelect(QList<uint32_t>& Numbers) override;

    // The statement that copies the preselected records into the selective
    // file; a test hears each one run.
    static QString SelectiveStatement(const QString& TempTable, const QString& Table, const QString& NumberField,
                                      const QList<uint32_t>& Numbers);
    static inline std::function<void(const QString& Statement)> StatementRun;
    // Makes the next selective files fail to open (tests).
    static inline bool FailSelectiveFile = false;

protected:
    TLayerAreaData(TAdminLayerDef Def, TAreaLayerText Text) : TBase(std::move(Def)), FText(std::move(Text)) {}
    // The data table opened for a browser; null, with the error shown, when
    // it cannot open.
    TFilePtr OpenForBrowser();
    // The selective file of the data table File; null, with the failure
    // shown, when it cannot be made.
    TFilePtr OpenSelective(const TFilePtr& File);

    const TAreaLayerText FText;
};

class TLayerCad : public TLayerAreaData<TCadFile, ILayerCad>
{
public:
    TLayerCad();
    static const TAdminLayerDef& Definition();

    ILayerConfigPtr CreateLayerConfig() override { return TLayerCadCfg::Create(); }
    std::shared_ptr<ILayerCadCfg> GetCfg() override { return std::dynamic_pointer_cast<ILayerCadCfg>(Cfg()); }
    void ObjectInfo(const std::shared_ptr<IGrfObject>& GrfObj, QStringList& Info) override;
    using TLayerAreaData::GetObject;

    bool ExistsCadaster(int32_t Number) override { return GetData(Number).Number != 0; }
    int32_t GetVillageNumber(int32_t Number) override { return GetData(Number).VillageNumber; }
    int32_t GetOldNumber(int32_t Number) override { return GetData(Number).OldNumber; }
    int32_t GetNumber(const QString& Name) override;
    TReadResult Read(TProgressMode Mode, const QString& Caption, const QString& Filter,
                     const TRecReadProc& RecProc) override;

protected:
    void RegisterIdentFrame() override;
};

class TLayerDst : public TLayerAreaData<TDstFile, ILayerDst>
{
public:
    TLayerDst();
    static const TAdminLayerDef& Definition();

    ILayerConfigPtr CreateLayerConfig() override { return TLayerDstCfg::Create(); }
    std::shared_ptr<ILayerDstCfg> GetCfg() override { return std::dynamic_pointer_cast<ILayerDstCfg>(Cfg()); }
    void ObjectInfo(const std::shared_ptr<IGrfObject>& GrfObj, QStringList& Info) override;
    using TLayerAreaData::GetObject;

    bool ExistsWardFile() override;
    bool ExistsDistrict(int32_t Number) override { return GetData(Number).Number != 0; }
    int16_t GetWard(int32_t Number) override { return GetData(Number).Ward; }
    QString GetWardName(int16_t WardNumber, const QString& Default) override;
    QString GetDistrictWardName(int32_t Number, const QString& Default) override;
    bool SelectWard(int16_t& Ward) override;
    bool MultiSelectWard(QList<int16_t>& Wards) override;

protected:
    void AttachData(const QString& Database) override;
    void DetachData() override;
    TFilePtr AttachDataFile(const QString& Database) override;
    void RegisterIdentFrame() override;

private:
    ICodeFilePtr FWardFile;
};

// ---------------------------------------------------------------- identification frames

// One identified area: its name, a second text, its number and its area in m².
class TAreaIdentFrame : public TIdentFrame
{
    Q_OBJECT
public:
    TAreaIdentFrame(QWidget* Owner, const QString& NameHint, const char* SecondName, const QString& SecondCaption,
                    const QString& SecondHint, const QString& NumberCaption, const QString& SizeHint);

    QLabel* lblName = nullptr;
    QLabel* lblSecond = nullptr;
    QLabel* lblNumber = nullptr;
    QLabel* lblSize = nullptr;
    QLabel* lblUnits1 = nullptr;
    QLabel* lblUnits2 = nullptr;
    TcrEdit* edtName = nullptr;
    TcrEdit* edtSecond = nullptr;
    TcrNumericEdit* edtNumber = nullptr;
    TcrNumericEdit* edtSize = nullptr;

protected:
    // The head and the texts of the area; all emptied for an object that is
    // no area.
    void ShowArea(const QString& Head, const std::shared_ptr<IMapObject>& MapObject,
                  const std::function<QString(int32_t Number)>& Name,
                  const std::function<QString(int32_t Number)>& Second);
};

class TCadIdentFrame : public TAreaIdentFrame
{
    Q_OBJECT
public:
    explicit TCadIdentFrame(QWidget* Owner = nullptr);
    void Update(const std::shared_ptr<IMapObject>& MapObject) override;
    // The former number, as the form names it.
    TcrEdit* edtOldNumber = nullptr;
};

class TDstIdentFrame : public TAreaIdentFrame
{
    Q_OBJECT
public:
    explicit TDstIdentFrame(QWidget* Owner = nullptr);
    void Update(const std::shared_ptr<IMapObject>& MapObject) override;
    TcrEdit* edtWard = nullptr;
};

// Makes the layer manager create the two layers for ltCad and ltDst.
void RegisterLayerCadClasses();
