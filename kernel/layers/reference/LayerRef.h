#pragma once
// TLayerRef: the map layer of the reference files (kind ltRef). It draws the
// shown files of each map window in the window's file order, answers
// identification and snapping, browses a file's objects and its external
// tables, shows an object's external record and documents, builds the
// reference entries of the localisation menu, keeps one selection set per
// browsed file, reports a file's statistics and deletes a file with the
// tables attached to it. Its configuration is TLayerRefCfg; its drawing
// executive TRefExecutive. Main thread only.
#include "kernel/base/services/LayerRef.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/layers/LayerComm.h"
#include "kernel/layers/grf/LayerGrfExecutive.h"
#include "kernel/layers/reference/LayerRefCfg.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QObject;

// One reusable object per kind 1 to 9 and the display configuration of the
// file being read (what the graphic-file layer's executive holds, without a
// draw mask), and the label rule of that file in the window being read.
class TRefExecutive : public TGrfExecutive
{
public:
    // A new file: FileLabels says whether its labels show in the window at
    // the canvas's scale at all.
    void ResetLabels(bool FileLabels)
    {
        FFileLabels = FileLabels;
        FLabelLevel = -1;
    }
    // Whether the objects of Level get their labels. A file is read level
    // by level, so the level's answer is asked once per run of its records.
    bool LevelLabels(uint16_t Level, TWinID WinID)
    {
        if (!FFileLabels || !Cfg())
            return false;
        if (FLabelLevel != int(Level)) {
            FLabelLevel = Level;
            FLevelLabels = Cfg()->GetLevelCfg(Level, WinID, lcLabelDraw);
        }
        return FLevelLabels;
    }

    // Its records are reported under the drawing's table.
    QString FileTableName() const override { return DrawCfg().Table.TableName; }

private:
    bool FFileLabels = false;
    int FLabelLevel = -1;
    bool FLevelLabels = false;
};

// What the reference objects browser is run with; the answer is the user's
// confirmation, the chosen record then in the data source's buffer (Record).
struct TRefBrowseArgs
{
    IidaDataSourcePtr DataSource;
    TWizardFields Columns;
    // A buffer of the source's record size; the browser writes the chosen
    // record into it.
    void* Record = nullptr;
    QString GrfPassword;
    QString GrfTableName;
    QString Caption;
    QString BrowserName;
};

class TLayerRef : public TLayerComm, public ILayerRef
{
public:
    TLayerRef();
    ~TLayerRef() override;

    // ---- the layer ---------------------------------------------------------------------------
    ILayerConfigPtr CreateLayerConfig() override;
    void Activate() override;
    void Deactivate() override;
    TReadResult Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas) override;
    TReadResult Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects) override;
    bool IsIdent(TWinID WinID, const TSnapInfo& Info) override;
    bool Browser(std::shared_ptr<IGrfObject>& GrfObj) override;

    // ---- ILayerRef ----------------------------------------------------------------------------
    std::shared_ptr<ILayerRefCfg> GetCfg();
    IGrfFilePtr GetBrwGrfFile() const { return FBrwGrfFile; }
    bool ImportFromDGN();
    bool ImportFromGrf();
    bool ImportFromShp();
    void FileAdd(bool Use, const QString& TableName, const QString& Password) override;
    void FileDelete(const QString& TableName);
    bool FileExists(const QString& TableName) override;
    void FileUpdate(const QString& TableName) override;
    void FileInfo(const QString& TableName);
    void DbShow(const IGrfObjectPtr& GrfObj);
    bool DbExists(const IGrfObjectPtr& GrfObj) const { return (void)GrfObj, false; }
    void DocumentsShow(const IGrfObjectPtr& GrfObj);
    void UpdateLocalizationActions();
    ISelectFilePtr GetSeleRefFile(const QString& TableName, const QString& Password, bool Create);

    // The handlers of the localisation items (their tags: the file index;
    // the file index x 1000 + the link index).
    void LocalizeFileExecute(QAction* Action);
    void LocalizeDbExecute(QAction* Action);

    // The tables attached to a reference table: those of its database whose
    // names begin with the name and "_" (exact case), in listing order, that
    // are neither graphic files nor attached reference files themselves.
    // Password: the reference file's, tried on names that may be graphic files.
    QStringList AttachedTables(const QString& TableName, const QString& Password = QString());
    // The selection sets kept, in order of creation.
    const QList<ISelectFilePtr>& SeleRefFiles() const { return FSeleRefFiles; }

    // The reference objects browser; tests answer it here.
    static std::function<bool(const TRefBrowseArgs& Args)> SelectBrowser;
    // The import dialogs by their class name; the answer is their OK.
    static std::function<bool(const QString& ClassName, const QString& Caption)> RunImportDialog;

private:
    // The label switch of an object read for window WinID.
    void LoadRecord(TRefExecutive& Executive, TTargetID TargetId, const TGrfFileRec& Data, IGrfObjectPtr& Obj);
    // Reads one file of the window; lrOK when it was skipped.
    TReadResult ReadFile(TRefExecutive& Executive, ILayerRefCfg& Cfg, int Index, TWinID WinID, double Scale,
                         bool Identify, const TMapRectF& Rect);
    bool Import(const char* Right, const char* ClassName, const QString& Caption, const QString& Refusal);
    void PruneSeleRefFiles();
    // The objects of the table's selection set as one group; null when the
    // set holds none.
    IGrfObjectPtr SelectedGroup(const QString& TableName, const QString& Password);
    void ShowOpenError(const QString& What, const QString& Database, const QString& Table, const TIdaError& Error);
    void localize(const IGrfObjectPtr& Obj, const QString& Caption);

    IGrfFilePtr FBrwGrfFile;
    QList<ISelectFilePtr> FSeleRefFiles;
    // The owner of the localisation menu's actions.
    std::unique_ptr<QObject> FActions;
};
using TLayerRefPtr = std::shared_ptr<TLayerRef>;

// Registers the creator of the reference layer with the layer manager.
void RegisterLayerRefClass();
