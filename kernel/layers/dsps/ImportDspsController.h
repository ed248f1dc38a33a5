#pragma once
// One new DSPS survey action made from DGN drawings of one folder: every
// chosen drawing read in turn, its elements written into the pile "DSPS"
// stamped with the action's number, their levels moved by a shift, point
// symbols renumbered after the action and the file they come from, and the
// action's record written at the end through the DSPS layer.
//
// The action number is claimed before the first element is written: under
// the lock of the action table a record of that number is inserted and
// committed (a number another workstation took meanwhile is skipped), so
// that two imports running at once never stamp their elements with one
// number. The claim is named as an unfinished import and has no registry
// number until the action's own record replaces it.
//
// Everything after the claim (the pile's tiles, its index and symbols, the
// record) is one transaction: an action that imported something commits,
// interrupted by the user or not; one whose writes or record failed, whose
// server went away or that imported nothing rolls back and removes its
// claim, so that the store is as it was before the run, and the user reads
// why. A drawing the reader cannot read whole is listed in the progress
// list by its name and taken back alone, by a save point of the run: the
// other drawings are still read and make up the action. A claim that
// cannot be removed then (a full disk, the server away) is removed by the
// program's next run. A program killed in the middle leaves at most the
// claim, which the action list shows by its name and deletes as any action.
// Only elements the pile accepted are counted and make up the action's
// rectangle; refused ones are listed in the progress list. Main thread only.
#include "kernel/base/services/LayerComm.h"
#include "kernel/exchange/dgn/import/ImportFromDgnController.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/dsps/DspsDatFile.h"

#include <QStringList>
#include <optional>

class IImportDSPSController : public virtual IImportDGNController
{
public:
    virtual QString GetEc() const = 0;
    virtual void SetEc(const QString& Value) = 0;
    virtual QString GetNazev() const = 0;
    virtual void SetNazev(const QString& Value) = 0;
    virtual uint16_t GetRok() const = 0;
    virtual void SetRok(uint16_t Value) = 0;
    virtual QStringList GetImportFiles() const = 0;
    virtual void SetImportFiles(const QStringList& Value) = 0;
    virtual uint16_t GetShiftLev() const = 0;
    virtual void SetShiftLev(uint16_t Value) = 0;
    // The action of the last run; 0 before one.
    virtual int32_t GetActionId() const = 0;
};

class TImportDSPSController : public TImportDGNController, public virtual IImportDSPSController
{
public:
    static inline const QString MsgPileCaption = QStringLiteral("Akce DSPS - kresba");
    static inline const QString ImportCaption = QStringLiteral("Import akce DSPS");
    static inline const QString ReadCaption = QStringLiteral("Čtení entit:  ");
    static inline const QString MsgOutOfExtreme = QStringLiteral(" objektů mimo extrémní výřez");
    static inline const QString MsgOutOfWork = QStringLiteral(" objektů mimo pracovní výřez");
    static inline const QString MsgNothingImported =
        QStringLiteral("Soubory neobsahují žádný grafický objekt - akce nebyla importována");
    static inline const QString MsgRecordWriteFailed = QStringLiteral("Chyba při zápisu akce DSPS");
    // The element, its file and the pile's error.
    static inline const QString MsgElementNotWritten =
        QStringLiteral("Element %s souboru %s se nepodařilo zapsat: %s");
    // The action table refused a new number.
    static inline const QString MsgClaimFailed =
        QStringLiteral("Tabulka akcí DSPS nepřidělila číslo nové akce: %s");
    // A run that failed and was rolled back; the reason.
    static inline const QString MsgNotImported =
        QStringLiteral("<B>Akce DSPS nebyla importována, nic z ní nezůstalo uloženo!</B><BR>Popis chyby: <I>%s</I>");
    // A drawing whose reader ended with an error, and the reader's message.
    static inline const QString MsgFileNotImported = QStringLiteral("Výkres %s nebyl importován: %s");
    // The name of a claimed number before its action is stored, followed by
    // the action's name.
    static inline const QString UnfinishedPrefix = QStringLiteral("Nedokončený import: ");
    static constexpr int NazevLength = 50;
    // Added to the reason when the claim could not be removed either.
    static inline const QString MsgClaimKept =
        QStringLiteral("<BR>V seznamu akcí DSPS zatím zůstal její záznam „Nedokončený import“: odstraní jej "
                       "příští import, nebo jej smažte.");
    // The national grid's extreme window in metres.
    static const TMapRectF ExtremeRect;

    TImportDSPSController();
    explicit TImportDSPSController(TLayerType aLayerType) : TImportDSPSController() { (void)aLayerType; }

    QString GetEc() const override { return FRec.Ec; }
    void SetEc(const QString& Value) override { FRec.Ec = Value; }
    QString GetNazev() const override { return FRec.Nazev; }
    void SetNazev(const QString& Value) override { FRec.Nazev = Value; }
    uint16_t GetRok() const override { return FRec.Rok; }
    void SetRok(uint16_t Value) override { FRec.Rok = Value; }
    QStringList GetImportFiles() const override { return FImportFiles; }
    void SetImportFiles(const QStringList& Value) override { FImportFiles = Value; }
    uint16_t GetShiftLev() const override { return FShiftLev; }
    void SetShiftLev(uint16_t Value) override { FShiftLev = Value; }
    int32_t GetActionId() const override { return FActionId; }

    // The levels of the first chosen file of the folder SourceFileName.
    bool ReadLevels() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    // What the last run did.
    const TDspsDatRec& Rec() const { return FRec; }
    int OutOfWorkCount() const { return FOutOfWorkCount; }
    int OutOfExtremeCount() const { return FOutOfExtremeCount; }
    const TPilePointDefs& PilePointDefs() const { return FPilePointDefs; }

    // The symbol number of a definition OldNumber of File in action Action:
    // the ELF hash of "Action\File\OldNumber" in the 8-bit code page.
    static int32_t SymbolNumber(int32_t Action, const QString& File, int32_t OldNumber);
    // The record that claims number Id for the action Rec while it imports.
    static TDspsDatRec ClaimRecord(const TDspsDatRec& Rec, int32_t Id);
    // Whether Rec is such a claim, not (yet) an action.
    static bool IsClaim(const TDspsDatRec& Rec);

protected:
    void PerformProcessing_Internal() override;
    // Adds one element to the pile; false when the pile refused it.
    virtual bool WriteElement(const IPileElementPtr& Element);
    // Writes the finished record; false when it could not be written.
    virtual bool WriteRecord(const TDspsDatRec& Rec);
    // The pile while the run writes to it.
    const IPileFilePtr& Pile() const { return FFile; }

private:
    bool claimNumber();
    // False when the claimed record could not be removed: the next run
    // removes it.
    bool releaseClaim();
    // Removes the claims that failed runs of this program left in Dat.
    void removeLeftClaims(IDspsDatFile& Dat);
    // Rolls the run back, forgets the pile's writes, removes the claim and,
    // with Why, tells the user.
    void failRun(std::optional<TWriteTransaction>& Run, const QString& Why);
    // Imports FileName under a save point of the run, which takes back
    // what it gave when the reader fails on it. False, with Why, when the
    // run cannot go on (the pile or the store refused).
    bool importFileAlone(const QString& FileName, const IidaDatabasePtr& Db, QString& Why);
    TReadResult importFile(const QString& FileName);
    void importElement(tDgnElement* Element, float Progress, bool& Abort, tDgnSettings& Settings);
    void importPileElement(const IPileElementPtr& Element);
    void addDefinition(const IPilePointDefPtr& Def);

    TDspsDatRec FRec;
    QStringList FImportFiles;
    IPileFilePtr FFile;
    uint16_t FShiftLev = 0;
    int FOutOfWorkCount = 0;
    int FOutOfExtremeCount = 0;
    // The elements of the run that failed to be written.
    TImportFailures FFailures;
    TPilePointDefs FPilePointDefs;
    QString LImportFileName;
    int32_t FActionId = 0;
    int FLastPercent = -1;
    bool FRectSet = false;
    bool FClaimed = false;
    TMapRectF FWorkingRect;
    bool FHaveWorkingRect = false;
};
using TImportDSPSControllerPtr = std::shared_ptr<TImportDSPSController>;
