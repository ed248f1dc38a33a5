/*
 * Walks a DGN file element by element and hands out the decoded objects. FDgnLocations holds the
 * offsets of the current and next element and fHdr the decoded current header; readHeader fills
 * them and NextElement moves them on. readBody and buildCurrent work on whatever element these
 * describe, so a header must have been read first. ReadElement builds the current element, steps
 * past it and gathers the components that follow; its overload jumps to a given offset using the
 * same state. Execute drives the whole walk for a callback and turns exceptions into a result code
 * and a log text.
 */
#include "kernel/exchange/dgn/DgnReader.h"

#include "kernel/base/Format.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/exchange/dgn/DgnCellElements.h"
#include "kernel/exchange/dgn/DgnLineElements.h"

#include <QFile>
#include <QScopeGuard>
#include <cstring>

const QString tDgnReader::MsgUnexpected = QStringLiteral("<B>Neočekávaná chyba v modulu %s!</B><BR>Zpráva : %s");
const QString tDgnReader::MsgOpenError = QStringLiteral("chyba otevření DGN souboru");
const QString tDgnReader::Msg3D = QStringLiteral("DGN soubor je 3D, tento formát není pro import podporován");
const QString tDgnReader::MsgDamaged =
    QStringLiteral("DGN soubor je poškozen: prvek na pozici %d přesahuje konec souboru");
const QString tDgnReader::MsgCut =
    QStringLiteral("DGN soubor je poškozen: chybí konec výkresu, soubor končí na pozici %d");
const QString tDgnReader::MsgDropped = QStringLiteral("Prvek %s na pozici %d nelze přečíst: %s");

namespace {

const QString readerClass = QStringLiteral("tDgnReader");

[[noreturn]] void refuse(const QString& Why)
{
    throw Exception(Format(tDgnReader::MsgUnexpected, {readerClass, Why}));
}

} // namespace

tDgnReader::tDgnReader(const QString& aFileName, tDgnOpenMode aMode, const tDgnReadHooks& Hooks)
    : tDGNFile(aFileName), FHooks(Hooks)
{
    FMode |= DgnMode(aMode);
    if (!OpenFile(FMode) || !ReadDevice())
        refuse(MsgOpenError);
    FDgnLocations.LastByte = ReadDevice()->size();
    fSettings = std::make_unique<tDgnSettings>();
    // A file that cannot hold one element header is no drawing, not an
    // empty one.
    if (FDgnLocations.LastByte < DgnElementHdrSize)
        refuse(MsgOpenError);
    char first = 0;
    if (!ReadDevice()->seek(0) || ReadDevice()->read(&first, 1) != 1)
        refuse(MsgOpenError);
    // The cast matters where char is signed: the byte 0xC8 would then be -56 and never equal 200.
    fSettings->Threedimensional = uint8_t(first) == 0xC8;
    if (fSettings->Threedimensional)
        refuse(Msg3D);
    SeekTopElement();
}

tDgnReader::~tDgnReader()
{
    fSettings.reset();
}

QString tDgnReader::DroppedText(const tDgnDroppedElement& Dropped)
{
    return Format(MsgDropped, {Dropped.Caption, int(Dropped.Offset), Dropped.Reason});
}

// Measured at the start of the current element. Current does not move on at the end of the file,
// so the value stays below 100 there: a last element at 9998 of 10000 bytes gives 99.98. The first
// test keeps an empty range from dividing by zero.
float tDgnReader::Progress() const
{
    if (FDgnLocations.LastByte <= 0)
        return 100.0f;
    return float(100.0 * double(FDgnLocations.Current) / double(FDgnLocations.LastByte));
}

// Decodes the header at Current and sets Next from its length word. Near the end of the file only
// the bytes left are read and the rest of the buffer stays zero. Throws EDgnDamaged for an element
// that overruns the file before the end-of-design word was met.
void tDgnReader::readHeader()
{
    const int64_t at = FDgnLocations.Current;
    const int64_t left = FDgnLocations.LastByte - at;
    char raw[DgnElementHdrSize] = {};
    QFile* f = ReadDevice();
    const int64_t want = std::min<int64_t>(left, DgnElementHdrSize);
    if (want > 0 && (!f->seek(at) || f->read(raw, want) != want))
        throw EInOutError(MsgOpenError);
    // Once set, the flag holds for the headers after it too, until SeekTopElement or a read by
    // position clears it, so buildCurrent makes no elements from padding behind the drawing.
    if (want >= 2 && uint8_t(raw[0]) == 0xFF && uint8_t(raw[1]) == 0xFF)
        FPastDesign = true;
    fHdr = DecodeElementHdr(raw);
    fHdr.FileOffset = int32_t(at);
    // Fewer than four bytes hold no length word: whatever they were meant to
    // be runs past the end.
    const int64_t size = want >= 4 ? 2 * (int64_t(fHdr.Words) + 2) : left + 1;
    FDgnLocations.Next = at + size;
    // Ending exactly at the last byte is allowed. With 60 words at offset 900 the size is 2 * (60
    // + 2) = 124 and Next is 1024, which a file of 1000 bytes does not hold.
    if (FDgnLocations.Next <= FDgnLocations.LastByte)
        return;
    // Behind the end-of-design word an overrun is a normal end: a file that closes with just those
    // two bytes has no length word, so its size becomes 3 and Next lies one past the end.
    if (FPastDesign) {
        FEof = true;
        return;
    }
    throw EDgnDamaged(Format(MsgDamaged, {int(at)}));
}

void tDgnReader::SeekTopElement()
{
    FEof = false;
    FPastDesign = false;
    FDgnLocations.Prev = 0;
    FDgnLocations.Current = 0;
    readHeader();
}

void tDgnReader::NextElement()
{
    // In cell-expanding mode the cell headers are stepped over, so their components come out as
    // elements in their own right. The first element of the file is not filtered, as
    // SeekTopElement calls readHeader directly.
    do {
        if (FEof)
            return;
        if (FDgnLocations.Next >= FDgnLocations.LastByte) {
            // Set before the throw, so another call after the error returns at once instead of
            // throwing again.
            FEof = true;
            // A drawing ends with its end-of-design word; one that stops at
            // an element's end without it was cut there (a broken copy or
            // download), and reading it as whole would import a part as all.
            if (!FPastDesign)
                throw EDgnDamaged(Format(MsgCut, {int(FDgnLocations.Next)}));
            return;
        }
        FDgnLocations.Prev = FDgnLocations.Current;
        FDgnLocations.Current = FDgnLocations.Next;
        readHeader();
    } while ((FMode & DgnMode(rmReadCellExpanding)) && fHdr.Kind == 2 && !FEof);
}

// Relies on Next lying within the file. That may not hold past the end of design, so callers test
// FPastDesign or FEof first. An element no longer than its header gives an empty body.
tDgnData tDgnReader::readBody()
{
    const int64_t length = FDgnLocations.Next - FDgnLocations.Current - DgnElementHdrSize;
    if (length <= 0)
        return tDgnData();
    QFile* f = ReadDevice();
    tDgnData body;
    if (!f->seek(FDgnLocations.Current + DgnElementHdrSize))
        throw EInOutError(MsgOpenError);
    body = f->read(length);
    if (body.size() != length)
        throw EInOutError(MsgOpenError);
    return body;
}

// Null means the element is skipped: deleted, past the design, without a class, without a body or
// not decodable. A Classes hook replaces the built-in choice entirely, with no fallback when it
// returns nothing.
tDgnElementPtr tDgnReader::buildCurrent(bool MakeComplex, int& ComponentCount)
{
    ComponentCount = 0;
    if (fHdr.Deleted || FPastDesign)
        return nullptr;
    const tDgnElementFactory make = FHooks.Classes ? FHooks.Classes(fHdr.Kind, fHdr.Level, fSettings->Threedimensional)
                                                   : DgnElementClass(fHdr.Kind, fHdr.Level, fSettings->Threedimensional);
    if (!make)
        return nullptr;
    const tDgnData body = readBody();
    if (body.isEmpty())
        return nullptr;
    if (MakeComplex && (fHdr.Kind == 12 || fHdr.Kind == 14)) {
        int pos = 8;
        const uint16_t w = ReadDgnWord(body, pos);
        // The count is taken only when the announced words reach beyond this element's own body.
        // With a body of 60 bytes, 100 words give 208 > 60 and the next word is read as the count;
        // 20 words give 48 and the count stays 0.
        if (int(uint16_t(2 * w)) + 8 > body.size())
            ComponentCount = ReadDgnWord(body, pos);
    }
    // A decoding failure costs only this element, which is reported to the Dropped hook. readBody
    // stands outside the try, so a failed file read still ends the walk.
    try {
        tDgnElementPtr e = make();
        e->Create(fHdr, body, fSettings.get());
        return e;
    } catch (const std::exception& ex) {
        ComponentCount = 0;
        if (FHooks.Dropped)
            FHooks.Dropped({fHdr.FileOffset, fHdr.Kind, DgnElementTypeName(fHdr.Kind), ExceptionText(ex)});
        return nullptr;
    }
}

tDgnElementPtr tDgnReader::ReadElement(bool MakeComplex)
{
    int components = 0;
    tDgnElementPtr element = buildCurrent(MakeComplex, components);
    // Moves on before the components are gathered: from here fHdr and Current describe the element
    // after the one just built, which is the first component if there are any.
    NextElement();
    if (!element)
        return nullptr;
    // Components carry the complex flag: where a count or length claims
    // more than follows, the next element without it is an element of its
    // own, not a part that its bytes would be read as.
    if (auto* chain = dynamic_cast<tDgnComplexChains2d*>(element.get())) {
        for (int i = 0; i < components && !FEof && !FPastDesign && fHdr.Complex; ++i) {
            chain->AddElmLine(fHdr, readBody());
            NextElement();
        }
        return element;
    }
    auto* cell = dynamic_cast<tDgnComplexElement*>(element.get());
    // Cells inside cells are read by recursion; a drawing that nests them
    // deeper than any real one does has the deeper ones read as elements of
    // their own, so that its bytes cannot exhaust the stack.
    if (cell && FDepth < MaxCellDepth) {
        ++FDepth;
        // Restores the depth also when a nested read throws.
        const auto leave = qScopeGuard([this] { --FDepth; });
        // The size counts from the first component, where Current stands now, not from the cell's
        // own header.
        const int64_t end = int64_t(cell->ComponentsSize()) + FDgnLocations.Current;
        while (FDgnLocations.Current < end && !FEof && fHdr.Complex) {
            tDgnElementPtr part = ReadElement(MakeComplex);
            if (!part)
                break;
            if (auto* display = dynamic_cast<tDgnDisplayElement*>(part.get())) {
                // Ownership passes on only after the cast succeeded; a part that is no display
                // element is destroyed with its pointer.
                part.release();
                cell->AddComponent(std::unique_ptr<tDgnDisplayElement>(display));
            }
        }
    }
    return element;
}

// Moves the walk itself, so a sequential read afterwards goes on from here. Components are
// gathered for cells only; a chain comes back without its own.
tDgnElementPtr tDgnReader::ReadElement(bool MakeComplex, int Position)
{
    if (Position < 0 || Position >= FDgnLocations.LastByte)
        return nullptr;
    const bool eof = FEof, past = FPastDesign;
    try {
        FEof = false;
        // A position is judged by its own bytes, not by where the walk stood.
        FPastDesign = false;
        FDgnLocations.Current = Position;
        readHeader();
        int components = 0;
        tDgnElementPtr element = buildCurrent(MakeComplex, components);
        auto* cell = dynamic_cast<tDgnCellHdr2d*>(element.get());
        if (cell && cell->Words() != 0) {
            // Here the end counts from the cell's start, two bytes per word. The parts are read
            // flat, without recursion, so those of a nested cell join this cell directly.
            const int64_t end = int64_t(Position) + 2 * int64_t(cell->Words());
            NextElement();
            while (FDgnLocations.Current < end && !FEof && fHdr.Complex) {
                int ignored = 0;
                tDgnElementPtr part = buildCurrent(MakeComplex, ignored);
                if (auto* display = dynamic_cast<tDgnDisplayElement*>(part.get())) {
                    part.release();
                    cell->AddComponent(std::unique_ptr<tDgnDisplayElement>(display));
                }
                NextElement();
            }
        }
        return element;
    } catch (const std::exception&) {
        FEof = eof;
        FPastDesign = past;
        return nullptr;
    }
}

// The reader is built inside the try, so a refused file also ends as lrError with its text.
// Elements read before an error have already reached the callback.
TReadResult tDgnReader::Execute(const QString& FileName, tDgnOpenMode Mode, const tDgnCallBack& CallBack,
                                QString& LogText, bool MakeComplex, const tDgnReadHooks& Hooks)
{
    LogText.clear();
    try {
        tDgnReader reader(FileName, Mode, Hooks);
        reader.SeekTopElement();
        bool abort = false;
        while (!reader.FEof && !abort) {
            tDgnElementPtr element = reader.ReadElement(MakeComplex);
            if (element && element->GetElementType() == 2)
                if (auto* cell = dynamic_cast<tDgnCellHdr2d*>(element.get()))
                    ComputeLevel(*cell);
            if (CallBack)
                CallBack(element.get(), reader.Progress(), abort, *reader.fSettings);
            element.reset();
            ProcessMessagesPeriodically(100);
        }
        return abort ? lrAbort : lrOK;
    } catch (const std::exception& e) {
        LogText = ExceptionText(e);
        return lrError;
    }
}
