#pragma once
// The design-file export: all or the selected objects of a graphic file
// written by tDgnWriter into a new design file, each graphic level onto the
// design-file level the user chose, optionally in the draw order and
// visibility of the active map window, and optionally linked to dBase tables
// beside the file (the catalogue rows say which table each level's elements
// link to).
//
// A run never reports success when it did not complete: an interrupt by the
// user, or an object that cannot be written, keeps the whole elements
// written so far (the file is closed with its end-of-design word) and says
// so; answering No to the question whether to go on without the linkage,
// or a header that cannot be written, leaves no new file at all.
//
// Main thread only, like the graphic file it reads.
#include "kernel/exchange/ExportController.h"
#include "kernel/exchange/dgn/export/DgnWriter.h"
#include "kernel/grffiles/GrfFileCfgIntf.h"

#include <QList>

class IDbFile;

class IExportDGNController : public virtual IExportController
{
public:
    virtual bool GetDrawByWindow() const = 0;
    virtual void SetDrawByWindow(bool Value) = 0;
    virtual TLevelLinks GetLevelLinks() const = 0;
    virtual void SetLevelLinks(const TLevelLinks& Value) = 0;
    virtual TCoordKind GetCoordKind() const = 0;
    virtual void SetCoordKind(TCoordKind Value) = 0;
    virtual uint32_t GetBackgroundColor() const = 0;
    virtual void SetBackgroundColor(uint32_t Value) = 0;
    virtual QString GetSubDirDb() const = 0;
    virtual void SetSubDirDb(const QString& Value) = 0;
    virtual bool GetMakeIdxFile() const = 0;
    virtual void SetMakeIdxFile(bool Value) = 0;
    virtual TMSCatlog GetMSCatlog() const = 0;
    virtual void SetMSCatlog(const TMSCatlog& Value) = 0;
    virtual bool GetObjToCell() const = 0;
    virtual void SetObjToCell(bool Value) = 0;
    virtual bool GetPointToCell() const = 0;
    virtual void SetPointToCell(bool Value) = 0;
    virtual bool GetDashToCell() const = 0;
    virtual void SetDashToCell(bool Value) = 0;
    virtual bool GetHatchToCell() const = 0;
    virtual void SetHatchToCell(bool Value) = 0;
    virtual bool GetWireframe() const = 0;
    virtual void SetWireframe(bool Value) = 0;
    virtual double GetScale() const = 0;
    virtual void SetScale(double Value) = 0;
    virtual double GetHeightKoefTxt() const = 0;
    virtual void SetHeightKoeftxt(double Value) = 0;
    virtual double GetWidthKoefTxt() const = 0;
    virtual void SetWidthKoeftxt(double Value) = 0;
    virtual bool GetExportLabel() const = 0;
    virtual void SetExportLabel(bool Value) = 0;
    virtual double GetMoveYKoefTxt() const = 0;
    virtual void SetMoveYKoeftxt(double Value) = 0;
    virtual double GetMoveXKoefTxt() const = 0;
    virtual void SetMoveXKoeftxt(double Value) = 0;
    virtual tDgnFont GetFontTxt() const = 0;
    virtual void SetFontTxt(tDgnFont Value) = 0;
    virtual bool GetMakeDbLink() const = 0;
    virtual void SetMakeDbLink(bool Value) = 0;
    // The level links of the objects to export; false, with the warning
    // shown, when there is none.
    virtual bool LoadGrfLevels() = 0;
    // The catalogue rows of the level links.
    virtual bool LoadMsCatlog() = 0;
};
using IExportDGNControllerPtr = std::shared_ptr<IExportDGNController>;

class TExportDGNController : public TExportController, public virtual IExportDGNController
{
public:
    static const QString MsgNoObjects;     // "Nenalezeny žádné objekty pro export"
    static const QString MsgContinue;      // "Chcete pokračovat bez propojení na data ?"
    static const QString MsgHeader;        // "Hlavička DGN - "
    static const QString MsgPalette;       // "Paleta - "
    static const QString MsgLevels;        // "Vrstvy - "
    // The rectangle the window-ordered run reads (map Y, X).
    static const TMapRectF DrawByWindowRect;

    TExportDGNController(const QString& aDatabaseName, const QString& aTableName, const QString& aPassword);
    ~TExportDGNController() override;

    bool GetDrawByWindow() const override { return FDrawByWindow; }
    void SetDrawByWindow(bool Value) override { FDrawByWindow = Value; }
    TLevelLinks GetLevelLinks() const override { return FLevelLinks; }
    void SetLevelLinks(const TLevelLinks& Value) override { FLevelLinks = Value; }
    TCoordKind GetCoordKind() const override { return FCoordKind; }
    void SetCoordKind(TCoordKind Value) override { FCoordKind = Value; }
    uint32_t GetBackgroundColor() const override { return FBackgroundColor; }
    void SetBackgroundColor(uint32_t Value) override { FBackgroundColor = Value; }
    QString GetSubDirDb() const override { return FSubDirDb; }
    void SetSubDirDb(const QString& Value) override { FSubDirDb = Value; }
    bool GetMakeIdxFile() const override { return FMakeIdxFile; }
    void SetMakeIdxFile(bool Value) override { FMakeIdxFile = Value; }
    TMSCatlog GetMSCatlog() const override { return FMSCatlog; }
    void SetMSCatlog(const TMSCatlog& Value) override { FMSCatlog = Value; }
    bool GetObjToCell() const override { return FObjToCell; }
    void SetObjToCell(bool Value) override { FObjToCell = Value; }
    bool GetPointToCell() const override { return FPointToCell; }
    void SetPointToCell(bool Value) override { FPointToCell = Value; }
    bool GetDashToCell() const override { return FDashToCell; }
    void SetDashToCell(bool Value) override { FDashToCell = Value; }
    bool GetHatchToCell() const override { return FHatchToCell; }
    void SetHatchToCell(bool Value) override { FHatchToCell = Value; }
    bool GetWireframe() const override { return FWireframe; }
    void SetWireframe(bool Value) override { FWireframe = Value; }
    // The option as the dialog names it.
    bool Wirefarme() const { return FWireframe; }
    double GetScale() const override { return FScale; }
    void SetScale(double Value) override { FScale = Value; }
    double GetHeightKoefTxt() const override { return FHeightKoefTxt; }
    void SetHeightKoeftxt(double Value) override { FHeightKoefTxt = Value; }
    double GetWidthKoefTxt() const override { return FWidthKoefTxt; }
    void SetWidthKoeftxt(double Value) override { FWidthKoefTxt = Value; }
    bool GetExportLabel() const override { return FExportLabel; }
    void SetExportLabel(bool Value) override { FExportLabel = Value; }
    double GetMoveYKoefTxt() const override { return FMoveYKoefTxt; }
    void SetMoveYKoeftxt(double Value) override { FMoveYKoefTxt = Value; }
    double GetMoveXKoefTxt() const override { return FMoveXKoefTxt; }
    void SetMoveXKoeftxt(double Value) override { FMoveXKoefTxt = Value; }
    tDgnFont GetFontTxt() const override { return FFontTxt; }
    void SetFontTxt(tDgnFont Value) override { FFontTxt = Value; }
    bool GetMakeDbLink() const override { return FMakeDbLink; }
    void SetMakeDbLink(bool Value) override { FMakeDbLink = Value; }

    bool LoadGrfLevels() override;
    bool LoadMsCatlog() override;
    bool PerformProcessing() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    const TGrfDrawCfg& DrawCfg() const { return FDrawCfg; }
    // The writer of the running export; null between runs.
    tDgnWriter* Writer() const { return FDgnWriter.get(); }
    // Fills the added fields of a link record from the level's database.
    void FillLinkRecord(const IidaTablePtr& Tbl, const IGrfObjectPtr& GrfObj, void* Rec);

    // Makes the writer of a run; a test puts a writer of its own here.
    std::function<std::unique_ptr<tDgnWriter>(const QString& FileName)> MakeWriter;

protected:
    void SaveObjectCallBack(const IGrfObjectPtr& GrfObj) override;

private:
    std::shared_ptr<IDbFile> SourceDbFileFor(uint16_t Level);
    // The window-ordered read of the active map window.
    TReadResult ReadByWindow();

    struct TCacheDbFileRec
    {
        uint16_t Level = 0;
        std::shared_ptr<IDbFile> DbFile;
    };

    bool FDrawByWindow = false;
    TLevelLinks FLevelLinks;
    TCoordKind FCoordKind = ckPositive;
    uint32_t FBackgroundColor = 0xFFFFFFFF;
    QString FSubDirDb = QStringLiteral("Database");
    bool FMakeIdxFile = true;
    TMSCatlog FMSCatlog;
    bool FObjToCell = false;
    bool FPointToCell = false;
    bool FDashToCell = false;
    bool FHatchToCell = false;
    bool FWireframe = false;
    double FScale = 200;
    double FHeightKoefTxt = 0.75;
    double FWidthKoefTxt = 0.5;
    double FMoveYKoefTxt = 0.1;
    double FMoveXKoefTxt = 0.1;
    bool FExportLabel = false;
    tDgnFont FFontTxt = dfSTANDARD;
    bool FMakeDbLink = true;
    TGrfDrawCfg FDrawCfg;
    QList<TCacheDbFileRec> FSourceDbFiles;
    std::unique_ptr<tDgnWriter> FDgnWriter;
    // The window whose labels and levels the window-ordered run follows.
    TWinID FRunWinID = 0;
    IGrfFileCfgPtr FRunFileCfg;
};
