#pragma once
// TImportIntenzity: the traffic counts of the sections of the reduced
// network read from a file into the sections table of the active graphic
// file (optionally with each section's street, start, end and length), and
// the intensities of the nodes recomputed from them: each node gets the
// traffic that enters it, forward through the sections ending in it and
// backward through those starting in it.
//
// Two forms: a ".csv" file (case ignored) of one section direction per line,
// fields separated by ";" in the system's 8-bit code page; any other file of
// fixed-width lines with both directions, its texts in code page 852.
//
// A run is all or nothing. The file is read whole before anything changes
// ("Chyba při otevření souboru ..." and nothing changed when it cannot be
// read); then the clearing statements, every line and both node passes run
// in one transaction of the database that holds the section and node
// tables. The user's interruption or a failure of the store rolls all of it
// back, so the stored intensities stay as they were. A line whose section is
// missing or whose values cannot be converted is logged and passed over.
// Main thread only, inside the modal dialog (TImportIntenzityDlg).
#include "accidents/data/DaradDbFile.h"
#include "kernel/exchange/import/ImportController.h"

class IImportIntenzity : public virtual IImportController
{
public:
    virtual bool GetEmpty() const = 0;
    virtual void SetEmpty(bool Value) = 0;
    virtual bool GetUlice() const = 0;
    virtual void SetUlice(bool Value) = 0;
    virtual bool GetZacatek() const = 0;
    virtual void SetZacatek(bool Value) = 0;
    virtual bool GetKonec() const = 0;
    virtual void SetKonec(bool Value) = 0;
    virtual bool GetDelka() const = 0;
    virtual void SetDelka(bool Value) = 0;
    virtual uint8_t GetVozTam() const = 0;
    virtual void SetVozTam(uint8_t Value) = 0;
    virtual uint8_t GetVozZpet() const = 0;
    virtual void SetVozZpet(uint8_t Value) = 0;
};

// What a run did, for its report and its caller.
struct TIntenzityCounts
{
    int Written = 0;
    int NotFound = 0;
    int NotConverted = 0;
    bool operator==(const TIntenzityCounts&) const = default;
};

class TImportIntenzity : public TImportController, public virtual IImportIntenzity
{
public:
    static const QString ClassName;          // "TImportIntenzity"
    static const QString ProgressCaption;    // "Import dopravních intenzit"
    static const QString MsgOpenFile;        // "Chyba při otevření souboru "
    static const QString MsgClearSections;   // "Chyba při vykonávání vyprazdňovacího dotazu uzlů"
    static const QString MsgClearNodes;      // "Chyba při vykonávání vyprazdňovacího dotazu křižovatek"
    static const QString MsgConversion;      // "Chyba při konverzi úseku "
    static const QString MsgShortLine;       // a delimited line without both nodes
    static const QString MsgStoreFailed;     // a failure of the store: everything rolled back
    static const QString RepNotFound;        // "Nenalezené úseky: "
    static const QString RepWritten;         // "Zapsané úseky: "
    static const QString NodePass;           // "Zpracování intenzit uzlů, směr: "

    explicit TImportIntenzity(TLayerType aLayerType = ltGrf);

    bool GetEmpty() const override { return FEmpty; }
    void SetEmpty(bool Value) override { FEmpty = Value; }
    bool GetUlice() const override { return FUlice; }
    void SetUlice(bool Value) override { FUlice = Value; }
    bool GetZacatek() const override { return FZacatek; }
    void SetZacatek(bool Value) override { FZacatek = Value; }
    bool GetKonec() const override { return FKonec; }
    void SetKonec(bool Value) override { FKonec = Value; }
    bool GetDelka() const override { return FDelka; }
    void SetDelka(bool Value) override { FDelka = Value; }
    uint8_t GetVozTam() const override { return FVozTam; }
    void SetVozTam(uint8_t Value) override { FVozTam = Value; }
    uint8_t GetVozZpet() const override { return FVozZpet; }
    void SetVozZpet(uint8_t Value) override { FVozZpet = Value; }

    const TIntenzityCounts& Counts() const { return FCounts; }

    // The clearing statements: the sections' counts (and the texts chosen)
    // and the nodes' counts, stamped with Time and User. The table names are
    // quoted as identifiers, the time written as the layer's timestamp.
    static QString ClearSectionsSql(const QString& Table, bool Ulice, bool Zacatek, bool Konec, TDateTime Time,
                                    uint32_t User);
    static QString ClearNodesSql(const QString& Table, TDateTime Time, uint32_t User);
    // The statement that adds to each node the counts of one direction of
    // the sections entering it (forward: ending in it), each sum held to
    // the node's 32-bit field.
    static QString SumNodesSql(const QString& NodeTable, const QString& SectionTable, bool Forward);

protected:
    void PerformProcessing_Internal() override;
    // One line of the file into its section; a hook for tests, which may
    // interrupt or fail the store after it.
    virtual void ImportLine(int Line, const QByteArray& Bytes);
    // The nodes' sums of one direction; a hook likewise.
    virtual void SumNodes(bool Forward);

    IDaradDbFilePtr FUsek;
    IDaradDbFilePtr FUzel;

private:
    // Writes a record; false when the table refuses it, raises when the
    // store fails.
    bool WriteRecord(const IDaradDbFilePtr& Table, const TidaFields& Fields, const void* Rec);
    void ImportDelimited(const QList<QByteArray>& Fields, TUsekRec& Rec, bool Forward);
    void ImportFixed(QByteArray Line, TUsekRec& Rec, bool Forward);

    bool FEmpty = false;
    bool FUlice = false;
    bool FZacatek = false;
    bool FKonec = false;
    bool FDelka = false;
    uint8_t FVozTam = 0;
    uint8_t FVozZpet = 0;

    bool FDelimited = false;
    TDateTime FServerTime = 0;
    uint32_t FUser = 0;
    TIntenzityCounts FCounts;
    // The lines of found sections that failed to be written.
    TImportFailures FFailures;
};

// Registers the wizard (TImportIntenzityDlg) under its class name.
void RegisterImportIntenzity();
