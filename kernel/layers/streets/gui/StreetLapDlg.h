#pragma once
// The browsers of the street sections ("laps"). TStreetLapDlg browses the
// network's section table with check marks bound to the user's section
// selection, which the user gathers by hand, all, inverted, or by district,
// cadastre, streets or crossings; it opens a section's record dialog and its
// documents, and chooses one section. TStreetLapStreetDlg lists the sections
// of one street over a temporary in-memory copy that lives for one run.
//
// The tables and pickers come from the street-network layer of the
// registry; without the graphic-file and street-network layers nothing
// opens. Main thread only.
#include "kernel/layers/streets/StreetLapFile.h"
#include "kernel/layers/streets/gui/SelectionBrowserDlg.h"

#include <QString>
#include <cstdint>

class TStreetLapDlg : public TSelectionBrowserDlg
{
    Q_OBJECT

public:
    explicit TStreetLapDlg(QWidget* Owner = nullptr);
    ~TStreetLapDlg() override;

    // Browses the section table.
    static void Execute();
    // Chooses a section, starting at Rec's; true with the chosen section's
    // record in Rec when the user confirmed.
    static bool Select(TStreetLapRec& Rec);

    void SelectStreetMnuClick();
    void SelectCrossingMnuClick();

    QAction* SelectStreetMnu = nullptr;
    QAction* SelectCrossingMnu = nullptr;

protected:
    // Runs the form over Laps (whose data source Source shows) with the
    // user's selection Selection: browsing, or choosing into Rec when it is
    // given. True when a choice was confirmed.
    bool Run(const IStreetLapFilePtr& Laps, const IidaDataSourcePtr& Source, const IStreetLapFilePtr& Selection,
             const TWizardFields& Wizards, const QString& BrowserName, const QString& ConfigName,
             const QString& Caption, TStreetLapRec* Rec);
    void RecordDialog(const void* Rec, bool Edit) override;
    // Runs the form over the layer's section table and the user's section
    // selection under Caption: browsing without Rec, else choosing into Rec.
    bool RunLaps(TStreetLapRec* Rec, const QString& Caption);

private:
    // The statement that adds the sections of the join's condition that the
    // selection lacks; Join adds a fourth table after the selection's join.
    QString addStatement(const QString& Join, const QString& Condition) const;
};

class TStreetLapStreetDlg : public TStreetLapDlg
{
    Q_OBJECT

public:
    explicit TStreetLapStreetDlg(int32_t StrNum, QWidget* Owner = nullptr);
    ~TStreetLapStreetDlg() override;

    // Browses the sections of street StrNum.
    static void Execute(int32_t StrNum);
    // Chooses one of them; true with its record in Rec when confirmed.
    static bool Select(int32_t StrNum, TStreetLapRec& Rec);

    // The section fields and columns without "Select", and the description
    // of the temporary table.
    static TidaFields LapTableFields();
    static TWizardFields LapTableWizards();
    static TidaTableInfo LapTableInfo();

    // The temporary table's name while it exists.
    QString LapTableName() const;

protected:
    // Makes the temporary table of the street's sections in the database of
    // Laps and fills it; false when it cannot be opened or filled.
    bool CreateLapTable(const IStreetLapFilePtr& Laps);

private:
    bool RunStreet(TStreetLapRec* Rec);
    void releaseLapTable();

    int32_t FStrNum = 0;
    IidaTablePtr FLapTbl;
    IStreetLapFilePtr FLapFile;
    IidaDataSourcePtr FLapSource;
};
