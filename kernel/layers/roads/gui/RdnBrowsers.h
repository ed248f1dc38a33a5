#pragma once
// The browsers of the road network's tables: roads, road laps and
// junctions. Each lists its table, or lets the user pick one record, and
// carries four record actions (the record dialog to look at or to edit,
// the documents to look at or to maintain) that the road-network layer
// carries out; a browser never writes a table itself. The actions follow
// the rights "Tools\Rdn\…" of the logged-in user, and the edit actions are
// not offered while picking.
//
// Each run opens its own table wrapper on the network database and frees
// form and wrapper when it ends. Main thread only.
#include "kernel/base/GrfIdt.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/layers/networks/NetNames.h"
#include "kernel/layers/roads/RoadTypes.h"

#include <QString>
#include <cstdint>
#include <functional>

class QAction;
class ILayerRdn;
class TidaRecordBuffer;

// What the three browsers share; the subclasses name their table and key.
class TRdnBrowserDlg : public TBrowserDlg
{
    Q_OBJECT

public:
    explicit TRdnBrowserDlg(QWidget* Owner = nullptr);
    ~TRdnBrowserDlg() override;

    void UpdateControls() override;
    void FormShow() override;

    void IdaBrowserChange();
    void IdaBrowserDblClick();
    void ShowBtnClick();
    void EditBtnClick();
    void DocumentsShowBtnClick();
    void DocumentsEditBtnClick();

    QAction* ShowBtn = nullptr;
    QAction* EditBtn = nullptr;
    QAction* DocumentsShowBtn = nullptr;
    QAction* DocumentsEditBtn = nullptr;
    // The column "Documents"; -1 without one.
    int FDocumentsColumn = -1;

    // The road-network layer of the registry's layer manager.
    static std::shared_ptr<ILayerRdn> RdnLayer();
    // The image of the documents' mark.
    static constexpr int DocumentsImage = netnames::DocumentsShowImage;

protected:
    // The last words of the view and edit rights.
    virtual QString ShowRight() const = 0;
    virtual QString EditRight() const = 0;
    // The record dialog of the record, and the identifier its documents
    // hang on.
    virtual void RecordDialog(const void* Rec, bool Edit) = 0;
    virtual TGrfIdt RecordIdt(const void* Rec) = 0;
    // The selected record into Rec; false without one.
    bool Selected(TidaRecordBuffer& Rec);
    // The documents count of the record, 0 when it has none.
    int DocumentsOf(const void* Rec);

    // Opens Table of the network database through Open; on failure the
    // open error is shown and the answer is null.
    template <class TFile>
    static std::shared_ptr<TFile> OpenTable(const QString& TableName);
    // A TForm over the table TableName of TFile (through a cursor of its
    // own with OwnCursor) under Caption, its columns Wizards stored under
    // Name; the table closes when the form is done.
    template <class TForm, class TFile>
    static void Browse(const QString& TableName, bool OwnCursor, const TWizardFields& Wizards, const QString& Name,
                       const QString& Caption);
    // The same choosing a record: Start puts the record to start at into the
    // grid's record, Chosen reads the confirmed one. True on confirmation.
    template <class TForm, class TFile>
    static bool Choose(const QString& TableName, bool OwnCursor, const TWizardFields& Wizards, const QString& Name,
                       const QString& Caption, const std::function<void(TFile&, void*)>& Start,
                       const std::function<void(IidaDataSource&, const void*)>& Chosen);
};

class TRoadBrw : public TRdnBrowserDlg
{
    Q_OBJECT

public:
    explicit TRoadBrw(QWidget* Owner = nullptr);
    static void Execute();
    // From RoadNumber; the picked road's number on confirmation, else
    // RoadNumber is left as it was.
    static bool Select(QString& RoadNumber);

protected:
    QString ShowRight() const override { return QStringLiteral("ShowRoad"); }
    QString EditRight() const override { return QStringLiteral("EditRoad"); }
    void RecordDialog(const void* Rec, bool Edit) override;
    TGrfIdt RecordIdt(const void* Rec) override;
};

class TRoadLapBrw : public TRdnBrowserDlg
{
    Q_OBJECT

public:
    explicit TRoadLapBrw(QWidget* Owner = nullptr);
    // Nothing happens without a road-network layer.
    static void Execute();
    static bool Select(TRoadLap& Lap);

protected:
    QString ShowRight() const override { return QStringLiteral("ShowRoadLap"); }
    QString EditRight() const override { return QStringLiteral("EditRoadLap"); }
    void RecordDialog(const void* Rec, bool Edit) override;
    TGrfIdt RecordIdt(const void* Rec) override;
};

class TJunctionBrw : public TRdnBrowserDlg
{
    Q_OBJECT

public:
    explicit TJunctionBrw(QWidget* Owner = nullptr);
    static void Execute();
    // Junction is 0 until a row is confirmed.
    static bool Select(int32_t& Junction);

protected:
    QString ShowRight() const override { return QStringLiteral("ShowJunction"); }
    QString EditRight() const override { return QStringLiteral("EditJunction"); }
    void RecordDialog(const void* Rec, bool Edit) override;
    TGrfIdt RecordIdt(const void* Rec) override;
};

// Registers the three browsers under their class names (RdnDialogClasses.h).
void RegisterRdnBrowsers();
