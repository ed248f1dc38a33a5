#pragma once
// The shapefile export: every point, group, line and area of a graphic file
// (or of the layer's selection) written into up to three shapefiles, one per
// kind of geometry, or one set of three per level, each with its attribute
// table (".dbf") holding the object's identity and whatever the application
// adds for the object's level.
//
// A shapefile and its table must stay record for record in step, or readers
// drop or shift attribute records without a word. So an object is written
// only when both files are at hand and its attribute record is filled: the
// application fills the record first, then the geometry is appended, then
// the record written. A record write that fails after its geometry is in
// ends the run with that error, since going on would leave the pair apart.
//
// A write that does not reach its file (a full disk, a folder that takes no
// writes), or a new file that cannot be made, ends the run as a failure:
// every file the run made goes, and files it appended to get their old
// bytes back, so that no cut export is left (TExportController).
//
// Files are opened at the first object that needs them and kept for the run;
// with "empty the destination" each file is emptied (a table deleted and
// made anew) at that first use, so files that receive nothing keep their
// contents. They are closed, and their headers written, when the run ends.
//
// Main thread only, like the graphic file and the tables it holds.
#include "kernel/exchange/ExportController.h"
#include "kernel/exchange/ShpElement.h"
#include "kernel/exchange/shp/ShpDbFile.h"
#include "kernel/exchange/shp/ShpFile.h"

#include <QList>
#include <array>

class IDbFile;

class IExportShpController : public virtual IExportController
{
public:
    virtual bool GetExportByLevels() const = 0;
    virtual void SetExportByLevels(bool Value) = 0;
    virtual TCoordType GetCoordType() const = 0;
    virtual void SetCoordType(TCoordType Value) = 0;
    // Areas whose contours cross are written too.
    virtual bool GetIgnoreCrossingArea() const = 0;
    virtual void SetIgnoreCrossingArea(bool Value) = 0;
    virtual tCodePageShp GetCodePage() const = 0;
    virtual void SetCodePage(tCodePageShp Value) = 0;
};
using IExportShpControllerPtr = std::shared_ptr<IExportShpController>;

class TExportShpController : public TExportController, public virtual IExportShpController
{
public:
    // The session through which the tables are written when the database
    // manager has no dBase session yet.
    static const QString DefaultBDESessionName; // "BDESession"
    // The database manager's dBase session, opened; one named
    // DefaultBDESessionName, started automatically, added when there is
    // none. Raises EMsg ("BDE session open error!" / "... create error!")
    // when it cannot be had.
    static QString OpenBDESession();

    // Opens the source file and finds (or adds) the dBase session; raises
    // EMsg when the source cannot be opened or the session cannot be had.
    TExportShpController(const QString& aDatabaseName, const QString& aTableName, const QString& aPassword);
    ~TExportShpController() override;

    bool GetExportByLevels() const override { return FExportByLevels; }
    void SetExportByLevels(bool Value) override { FExportByLevels = Value; }
    TCoordType GetCoordType() const override { return FCoordType; }
    void SetCoordType(TCoordType Value) override { FCoordType = Value; }
    bool GetIgnoreCrossingArea() const override { return FIgnoreCrossingArea; }
    void SetIgnoreCrossingArea(bool Value) override { FIgnoreCrossingArea = Value; }
    tCodePageShp GetCodePage() const override { return FCodePage; }
    void SetCodePage(tCodePageShp Value) override { FCodePage = Value; }
    QString BDESessionName() const { return FBDESessionName; }

    // The run; its files are closed (headers written) before it answers.
    bool PerformProcessing() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    // The ".shp" (or, with Dbf, the ".dbf") of a kind and level: the
    // destination without its extension, the kind's suffix, "_" and the level
    // when exporting by levels and the level is not 0.
    virtual void DestFileNameFor(TShpFileType FileType, uint16_t Level, QString& FileName, bool Dbf) const;
    // Whether the object may be written as Element into ShpFile; false with
    // the reason in Msg. The object's kind decides: points and groups go to
    // point files, lines to polyline files, areas to polygon files, any other
    // kind is refused; lines need parts of two vertices, areas contours of
    // three that do not cross (unless crossings are ignored).
    virtual bool CheckObject(const IGrfObjectPtr& GrfObj, const IShpElementPtr& Element, QString& Msg,
                             const IShpFilePtr& ShpFile);

    // Releases every file of the run, which closes it.
    void CloseFiles();

protected:
    void SaveObjectCallBack(const IGrfObjectPtr& GrfObj) override;
    void CloseOutput() override { CloseFiles(); }
    void GetProcessingError(QString& Text) override { Text = FProcessingError; }

private:
    // One file of a level in a cache; File nil for a file that failed.
    template <class T>
    struct TLevelFile
    {
        uint16_t Level = 0;
        T File;
    };
    using TCacheShpFileRec = TLevelFile<IShpFilePtr>;
    using TCacheShpDbFileRec = TLevelFile<IShpDbFilePtr>;
    using TCacheDbFileRec = TLevelFile<std::shared_ptr<IDbFile>>;

    // The entry of the level; null when the level has none yet.
    template <class T>
    static const TLevelFile<T>* Cached(const QList<TLevelFile<T>>& Cache, uint16_t Level)
    {
        for (const TLevelFile<T>& r : Cache)
            if (r.Level == Level)
                return &r;
        return nullptr;
    }

    // The level under which the files of an object are kept.
    uint16_t FileLevel(uint16_t ObjectLevel) const { return FExportByLevels ? ObjectLevel : 0; }
    // The cached file of the kind and level, opened at its first use; nil
    // with the reason in Msg at that first use, nil alone afterwards.
    IShpFilePtr ShpFileFor(TShpFileType FileType, uint16_t ObjectLevel, QString& Msg);
    IShpDbFilePtr ShpDbFileFor(TShpFileType FileType, TShpKind ShpKind, uint16_t ObjectLevel, QString& Msg);
    // The application's table of the level; nil when it has none.
    std::shared_ptr<IDbFile> SourceDbFileFor(uint16_t Level);
    // Writes one object whose element is loaded.
    void ExportObject(const IGrfObjectPtr& GrfObj, const IShpElementPtr& Element);

    std::array<QList<TCacheShpFileRec>, 3> FDestFiles;
    std::array<QList<TCacheShpDbFileRec>, 3> FDestdBFiles;
    QList<TCacheDbFileRec> FSourceDbFiles;
    std::shared_ptr<IDbFile> FSourceDbFile;
    uint16_t FSourceLevel = 0;
    bool FSourceLevelKnown = false;
    QString FBDESessionName;
    bool FExportByLevels = false;
    TCoordType FCoordType = ctJTSK;
    bool FIgnoreCrossingArea = false;
    tCodePageShp FCodePage = tCodePageShp::cpLatin2;
    QString FProcessingError;
};
