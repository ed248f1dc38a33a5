#pragma once
// The two-page dialog of the section slope export: which sections (the
// selected ones or all line objects of level 2, each choice with its
// count), then the destination, a dBase (".dbf") or CSV (".csv") file; the
// extension chosen picks the output. "Další" stays disabled while there is
// nothing to export.
//
// Registered by class name "TfrmExportSlope", which the accident commands
// open over the active graphic file. Main thread only.
#include "kernel/exchange/ExportDlg.h"

class TfrmExportSlope : public TfrmExport
{
    Q_OBJECT

public:
    static const QString Caption;        // "Export sítě QXU s daty sklonu"
    static const QString MsgBadExtension; // "Výstupní soubor nemá očekávanou příponu (*.DBF, *.CSV) !"

    explicit TfrmExportSlope(QWidget* Owner = nullptr);

    static void Register();
    static void Unregister();

    // The sections to offer: the line objects of level 2 of the source, and
    // the selected objects when the source is the active file (else 0).
    int SectionCount() const { return FSectionCount; }
    int SelectedSectionCount() const { return FSelectedSectionCount; }

    // The save dialog; a chosen name gets the extension of the filter chosen.
    void cbeDestFileNameButtonClick();

protected:
    IExportControllerPtr CreateController(const QString& aDatabaseName, const QString& aTableName,
                                          const QString& aPassword) override;
    void InitOptions() override;
    void UpdateButtons() override;
    bool SaveOptions(int PageIndex, bool GoForward) override;

private:
    int FSectionCount = 0;
    int FSelectedSectionCount = 0;
};
