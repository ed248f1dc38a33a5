#pragma once
// The reader of two-dimensional design files: walks the file from its first
// element to its last byte and hands every element the program has a class
// for to a callback, with the progress of the read. The file is only ever
// read. Three-dimensional files, files that cannot be opened and files too
// short to hold one element header are refused when the reader is made.
//
// A drawing is trusted no further than its bytes: an element whose declared
// length runs past the end of the file, before the end-of-design word, means
// the drawing was cut or damaged, and the read ends in an error naming the
// element's position rather than as a silently shortened success; so does a
// drawing that stops at an element's end before its end-of-design word. Behind the
// end-of-design word whatever follows (padding) is passed over quietly.
// An element that its class cannot decode is left out, but never unseen:
// the reader names it (position, type, reason) to the caller. A cell or a
// complex chain or shape takes as its parts only the elements that follow
// it flagged as components, however many its count or length claims.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/Exceptions.h"
#include "kernel/exchange/dgn/DgnElement.h"
#include "kernel/exchange/dgn/DgnSettings.h"

#include <functional>

// A drawing whose element runs past the end of the file.
KARBO_DECLARE_EXCEPTION(EDgnDamaged, Exception)

// The element (null where the position gave none), the progress in percent,
// the stop request and the reader's settings, which the caller may adjust
// before the element is converted.
using tDgnCallBack = std::function<void(tDgnElement* Element, float Progress, bool& aAbort, tDgnSettings& aSet)>;

// An element left out because its class could not decode it.
struct tDgnDroppedElement
{
    int64_t Offset = 0;
    uint8_t Kind = 0;
    QString Caption;
    QString Reason;
};
using tDgnDropCallBack = std::function<void(const tDgnDroppedElement& Dropped)>;
// The class that decodes an element of a type on a level (DgnElementClass
// unless a caller chooses otherwise).
using tDgnClassChooser = std::function<tDgnElementFactory(int Type, int Level, bool ThreeD)>;

struct tDgnReadHooks
{
    tDgnDropCallBack Dropped;
    tDgnClassChooser Classes;
};

class tDgnReader : public tDGNFile
{
public:
    // "<B>Neočekávaná chyba v modulu %s!</B><BR>Zpráva : %s"
    static const QString MsgUnexpected;
    static const QString MsgOpenError;    // "chyba otevření DGN souboru"
    static const QString Msg3D;           // "DGN soubor je 3D, tento formát není pro import podporován"
    static const QString MsgDamaged;      // "DGN soubor je poškozen: prvek na pozici %d přesahuje konec souboru"
    static const QString MsgCut;          // "DGN soubor je poškozen: chybí konec výkresu, soubor končí na pozici %d"
    static const QString MsgDropped;      // "Prvek %s na pozici %d nelze přečíst: %s"

    // Opens the file and stands on its first element; raises Exception with
    // the unexpected-error text for a file that cannot be opened, is shorter
    // than an element header or is 3D, and EDgnDamaged when the first
    // element runs past the end.
    tDgnReader(const QString& aFileName, tDgnOpenMode aMode, const tDgnReadHooks& Hooks = {});
    ~tDgnReader() override;

    // The whole read; every element is freed after its callback. lrAbort
    // when the callback asked to stop, lrError with the reason in LogText
    // when opening, the file or the callback raised.
    static TReadResult Execute(const QString& FileName, tDgnOpenMode Mode, const tDgnCallBack& CallBack,
                               QString& LogText, bool MakeComplex, const tDgnReadHooks& Hooks = {});

    void SeekTopElement();
    void NextElement();
    // There is no way back.
    void PreviousElement() {}
    // The element at the current position, which is then passed (with its
    // components); null where the position gives no element.
    tDgnElementPtr ReadElement(bool MakeComplex);
    // The element beginning at byte Position (a cell with its components);
    // the position is not passed. Null where none begins there.
    tDgnElementPtr ReadElement(bool MakeComplex, int Position);

    // How deep cells inside cells are collected.
    static constexpr int MaxCellDepth = 32;

    tDgnSettings& Properties() { return *fSettings; }
    float Progress() const;
    bool Eof() const { return FEof; }
    const tElementHdr& CurrentHdr() const { return fHdr; }
    const tDgnLocations& Locations() const { return FDgnLocations; }

    // The warning of an element left out.
    static QString DroppedText(const tDgnDroppedElement& Dropped);

private:
    // Reads the header at Current; sets Next. Past the end of the design a
    // header running past the last byte ends the file; before it, raises
    // EDgnDamaged.
    void readHeader();
    tDgnData readBody();
    // The element of the current header built from its body; null (and
    // reported when its class raised) otherwise.
    tDgnElementPtr buildCurrent(bool MakeComplex, int& ComponentCount);

    tElementHdr fHdr;
    std::unique_ptr<tDgnSettings> fSettings;
    tDgnReadHooks FHooks;
    // The end-of-design word has been met.
    bool FPastDesign = false;
    // Cells being collected.
    int FDepth = 0;
};
