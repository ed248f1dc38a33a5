#pragma once
// The browser of sections with video (TfrmBrLapVid): the video records of
// one video manager, added, edited, shown and deleted with their tracks,
// located on the map, their calibrations exported and their sections
// checked against the networks; and the browser of the records whose
// section has gone (TbrwDelVid). Both browse a video-section table with the
// same columns. The video layer runs the section browser by its class name
// "TfrmBrLapVid". Main thread only.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/layers/video/BrLapVidOps.h"

#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QPushButton;

// The 28 columns of a video-section table in field order.
const TWizardFields& VidLapWizards();

class TfrmBrLapVid : public TBrowserDlg
{
    Q_OBJECT

public:
    explicit TfrmBrLapVid(QWidget* Owner = nullptr);
    ~TfrmBrLapVid() override;

    static inline const QString ClassName = QStringLiteral("TfrmBrLapVid");

    // Browses Table of Database; the identifier of the record whose track
    // the user chose to locate (AllowView enables it), else empty. Nothing
    // is shown without a street or a road network.
    static TGrfIdt Execute(const QString& Database, const QString& Table, bool AllowView, const QString& Caption,
                           const QString& BrowserName);
    // The same in selection mode: true with the chosen record's identifier,
    // or with "Vše" those of every record shown in the browser's order.
    static bool Select(const QString& Database, const QString& Table, const QString& Caption,
                       const QString& BrowserName, QStringList& Idts);

    // The video section dialog, in new or edit mode and read-only, for a
    // record of manager Table of Database; tests put their own.
    static std::function<bool(tVidFileRec& Rec, TModifyMode Mode, const QString& Database, const QString& Table)>
        EditRecord;
    static std::function<void(const tVidFileRec& Rec, const QString& Database, const QString& Table)> ShowRecord;
    // The calibration export of manager Table of Database over a filter.
    static std::function<void(const TidaFilter& Filter, const QString& Database, const QString& Table)>
        ExportCalibration;
    // The missing-sections browser over the check's table; true for "Smazat úseky".
    static std::function<bool(const std::shared_ptr<TVidFile>& Missing, const QString& Database, const QString& Table)>
        SelectMissing;

    QAction* sbtShow = nullptr;
    QAction* sbtAdd = nullptr;
    QAction* sbtEdit = nullptr;
    QAction* sbtDel = nullptr;
    QAction* sbtExportCal = nullptr;
    QAction* tbxCheck = nullptr;
    QAction* TBXView = nullptr;
    QPushButton* sbtAll = nullptr;

    void sbtShowClick();
    void sbtAddClick();
    void sbtEditClick();
    void sbtDelClick();
    void sbtExportCalClick();
    void tbxCheckClick();
    void TBXViewClick();
    void sbtAllClick();

    void UpdateControls() override;

    bool AllWanted() const { return FAll; }
    const QStringList& AllIdts() const { return FAllIdts; }
    TGrfIdt Located() const { return FLocated; }

protected:
    void FormShow() override;

private:
    // Whether either network layer is there.
    static bool NetworksExist();
    // The selected record read from the grid; false without one.
    bool selectedRec(tVidFileRec& Rec);
    // The grid at the record of ID (the nearest when gone), the tool bar and
    // the count brought up to date.
    void moveTo(uint32_t ID);
    void gridDoubleClick();
    bool hasRight(const QString& Name) const;

    std::unique_ptr<TVidLapOps> FOps;
    bool FAllowView = false;
    bool FAll = false;
    QStringList FAllIdts;
    TGrfIdt FLocated;
};

// Registers "TfrmBrLapVid" in the class-name registry: params "Mode"
// ("Execute" or "Select"), "Caption", "BrowserName", "AllowView",
// "Database" and "Table"; answers "Idt" (Execute) or "Idts" (Select) as
// GrfIdtToStr texts.
void RegisterBrLapVidClass();
