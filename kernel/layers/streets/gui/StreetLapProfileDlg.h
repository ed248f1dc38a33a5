#pragma once
// The window of a section's height profile: the profile from the table
// "StnContourLine" drawn over the section's length, its figures, and two
// buttons that show the section's end nodes on the map through the caller's
// callback. Execute checks its input and reports a missing table, row or a
// failed read itself.
//
// Main thread only.
#include "kernel/forms/BaseForm.h"
#include "kernel/layers/streets/StnContourLineFile.h"

#include <functional>

class QLabel;
class QToolButton;
class TcrNumericEdit;
class TProfileChart;

// Shows the node of the given number on the map.
using TLocalizationCrossingForProfile = std::function<void(int32_t NumCrossing)>;

class TfrmStreetLapProfile : public TxForm
{
    Q_OBJECT

public:
    static inline const QString MsgOpenFailed =
        QStringLiteral("Chyba otevření souboru popisu profilu úseku dle vrstevnic !");
    static inline const QString MsgNoData = QStringLiteral("Data profilu úseku nebyla nalezena. ");
    static inline const QString MsgReadFailed = QStringLiteral("Chyba při čtení dat profilu úseku !");

    explicit TfrmStreetLapProfile(QWidget* Owner = nullptr);

    // Shows the profile of Lap from the table of Database (empty: the
    // street-network database), the section being Length metres long in
    // the plane. Nothing at all for a lap of equal crossings, a first
    // crossing 0 or a length not above 0.
    static void Execute(const TStreetLap& Lap, const QString& Database,
                        const TLocalizationCrossingForProfile& LocalizationCrossing, double Length);

    // Opens the profile table of a database for Execute; tests replace it.
    static std::function<IStnContourLineFilePtr(const QString& Database, TIdaError& Error)> OpenTable;

    // Fills the window from the data handed to it (caption, axes, series,
    // fields); runs when it is first shown.
    void FormShow();

    // The data the window shows.
    double FDelkaUseku = 0;
    tStnContourLineRec FRec;
    tPointContourLine FProfil;
    TLocalizationCrossingForProfile FLocalizationCrossingForProfile;

    TProfileChart* chrUsek = nullptr;
    QToolButton* sbtKr1 = nullptr;
    QToolButton* sbtKr2 = nullptr;
    QToolButton* sbtKonec = nullptr;
    QToolButton* sbtZoom = nullptr;
    QToolButton* sbtUnZoom = nullptr;
    QToolButton* sbtReset = nullptr;
    TcrNumericEdit* edtMaxV = nullptr;
    TcrNumericEdit* edtMinV = nullptr;
    TcrNumericEdit* edtStoup = nullptr;
    TcrNumericEdit* edtKles = nullptr;
    TcrNumericEdit* edtSklon15 = nullptr;
    TcrNumericEdit* edtSklon = nullptr;
    TcrNumericEdit* edtRozdil = nullptr;
    TcrNumericEdit* edtDelka = nullptr;
    TcrNumericEdit* edtDelka3D = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool FShown = false;
};
