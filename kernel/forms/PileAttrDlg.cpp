/*
 * Carries a set of line, fill and text attributes between three forms: the TPileAttr structure, a
 * byte record with a leading form number kept as a stream in a configuration, and the rows of a
 * dialog. The dialog works through a storage of its own: Prepare writes the fields that are set,
 * the page loads and later saves them, and Collect reads back the values and which keys exist. One
 * index runs through the field names, the FieldIO table and the TXPileAttr flags, so these three
 * must keep the same order. InstallPileAttrServices offers the functions to other code through
 * PileAttrServices.
 */
#include "kernel/forms/PileAttrDlg.h"

#include "kernel/base/Log.h"
#include "kernel/forms/CfgUniFrm.h"

#include <QFrame>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <algorithm>
#include <cstring>
#include <memory>

// Empty until someone sets it. Being static, it is called for every dialog shown from then on,
// until it is cleared.
std::function<void(TPileAttrDlg&)> TPileAttrDlg::OnShownForTest;

// These strings are the keys in the dialog's storage and also the names BuildItems gives to its
// rows. A name changed in one place only would make Collect miss the key and report the field as
// not set.
const std::array<QString, PileAttrFieldCount> PileAttrFieldNames = {
    QStringLiteral("LineStyle"),        QStringLiteral("LineWidth"),        QStringLiteral("LineColor"),
    QStringLiteral("LineOpacity"),      QStringLiteral("FillingUse"),       QStringLiteral("FillingStyle"),
    QStringLiteral("FillingSize"),      QStringLiteral("FillingAngle"),     QStringLiteral("FillingFgColor"),
    QStringLiteral("FillingFgOpacity"), QStringLiteral("FillingBgColor"),   QStringLiteral("FillingBgOpacity"),
    QStringLiteral("TextZoom"),         QStringLiteral("TextColor"),        QStringLiteral("TextOpacity"),
};

namespace {

// The counts are taken from the last value of each enum. A value added behind it must be used here
// instead, or decoding would replace the new value with the fallback.
constexpr int DashStyleCount = dsThinestDashDotDot + 1;
constexpr int HatchStyleCount = hsBrick + 1;
constexpr int MapUnitCount = muDynamic + 1;
// The buttons take 33 of the FixedHeight of 65, which leaves 32 for the heading above the rows.
constexpr int ButtonsHeight = 33;
constexpr int RowHeight = 24;
// The frame's heading and the buttons' panel.
constexpr int FixedHeight = 65;

// Little-endian writing and reading of the record's fields at their places.
class TRecordBytes
{
public:
    // Keeps a reference, so the array must outlive this object. Places are not checked against the
    // length, so the array must have its full size beforehand.
    explicit TRecordBytes(QByteArray& Bytes) : FBytes(Bytes) {}
    void U8(int At, uint8_t V) { FBytes[At] = char(V); }
    // The low byte goes first: 0x1234 is written as 0x34 and then 0x12.
    void U16(int At, uint16_t V)
    {
        U8(At, uint8_t(V));
        U8(At + 1, uint8_t(V >> 8));
    }
    void Raw(int At, const void* V, int Size)
    {
        // Little endian like the record (the build refuses other machines).
        std::memcpy(FBytes.data() + At, V, size_t(Size));
    }
    // A size takes nine bytes, eight for the number and one for the unit; a width at place 1 is
    // therefore followed by the next field at 10.
    void Size(int At, const TMapSize& S)
    {
        Raw(At, &S.Size, 8);
        U8(At + 8, uint8_t(S.Units));
    }
    uint8_t GetU8(int At) const { return uint8_t(FBytes[At]); }
    uint16_t GetU16(int At) const { return uint16_t(GetU8(At) | (GetU8(At + 1) << 8)); }
    float GetF32(int At) const
    {
        float v = 0;
        std::memcpy(&v, FBytes.constData() + At, 4);
        return v;
    }
    TMapSize GetSize(int At) const
    {
        TMapSize s;
        std::memcpy(&s.Size, FBytes.constData() + At, 8);
        const uint8_t u = GetU8(At + 8);
        // An unknown unit becomes muMeter while the number is kept, so the enum never holds a
        // value outside its range.
        s.Units = u < MapUnitCount ? TMapUnit(u) : muMeter;
        return s;
    }

private:
    QByteArray& FBytes;
};

// Serves both the byte record and the dialog's storage, so a number beyond the enum ends as a
// solid line on either way in.
TMCDashStyle DashStyleOf(uint8_t V)
{
    return V < DashStyleCount ? TMCDashStyle(V) : dsSolid;
}

TMCHatchStyle HatchStyleOf(uint8_t V)
{
    return V < HatchStyleCount ? TMCHatchStyle(V) : hsSolid;
}

// Limits and does not wrap: 300 becomes 255 and -5 becomes 0.
TOpacity OpacityOf(int V)
{
    return TOpacity(std::clamp(V, 0, 255));
}

// The places of the 44-byte record and of the 37-byte older one.
struct TPlaces
{
    // A place of -1 marks a field that the record does not have.
    int LineStyle, LineWidth, LineColor, LineOpacity, FillingUse, FillingStyle, FillingSize, FillingAngle,
        FillingFgColor, FillingFgOpacity, FillingBgColor, FillingBgOpacity, TextZoom, TextColor, TextOpacity;
};
constexpr TPlaces Places2{0, 1, 10, 12, 13, 14, 15, 24, 28, 30, 32, 34, 36, 40, 42};
// The older record has no angle, so the filling colour starts 4 places earlier, at 24 and not 28.
// It also lacks the unused bytes that follow the two filling opacities at 31 and 35, so the
// background colour is 5 places earlier and the text fields are 6.
constexpr TPlaces Places1{0, 1, 10, 12, 13, 14, 15, -1, 24, 26, 27, 29, 30, 34, 36};

TPileAttr DecodeRecord(const QByteArray& Bytes, const TPlaces& P)
{
    // TRecordBytes also writes and so takes only a non-const array; decoding therefore works on a
    // copy.
    QByteArray copy = Bytes;
    const TRecordBytes r(copy);
    TPileAttr a;
    a.LineStyle = DashStyleOf(r.GetU8(P.LineStyle));
    a.LineWidth = r.GetSize(P.LineWidth);
    a.LineColor = r.GetU16(P.LineColor);
    a.LineOpacity = r.GetU8(P.LineOpacity);
    a.FillingUse = r.GetU8(P.FillingUse) != 0;
    a.FillingStyle = HatchStyleOf(r.GetU8(P.FillingStyle));
    a.FillingSize = r.GetSize(P.FillingSize);
    // The older record yields an angle of 0, not the caller's default.
    a.FillingAngle = P.FillingAngle >= 0 ? r.GetF32(P.FillingAngle) : 0.0f;
    a.FillingFgColor = r.GetU16(P.FillingFgColor);
    a.FillingFgOpacity = r.GetU8(P.FillingFgOpacity);
    a.FillingBgColor = r.GetU16(P.FillingBgColor);
    a.FillingBgOpacity = r.GetU8(P.FillingBgOpacity);
    a.TextZoom = r.GetF32(P.TextZoom);
    a.TextColor = r.GetU16(P.TextColor);
    a.TextOpacity = r.GetU8(P.TextOpacity);
    return a;
}

// One field as the universal page keeps it in a storage: written from and
// read into a record.
struct TFieldIO
{
    std::function<void(const IMapCfgStoragePtr&, const QString&, const TPileAttr&)> Write;
    std::function<void(const IMapCfgStoragePtr&, const QString&, TPileAttr&)> Read;
};

// F is the member and Of turns the number read back into a valid value of its type. The member's
// present value is passed as the default of the read, so whatever the record held before decides
// what a missing key gives.
#define KARBO_PILE_BYTE_FIELD(F, Of)                                                                            \
    TFieldIO                                                                                                    \
    {                                                                                                           \
        [](const IMapCfgStoragePtr& C, const QString& N, const TPileAttr& A) { C->WriteByte(QString(), N, uint8_t(A.F)); }, \
            [](const IMapCfgStoragePtr& C, const QString& N, TPileAttr& A) { A.F = Of(C->ReadByte(QString(), N, uint8_t(A.F))); } \
    }
// Colours and opacities pass through a full integer, so a number that is too large reaches Of
// whole and is limited there. Cut to a byte first, an opacity of 300 would turn into 44.
#define KARBO_PILE_INT_FIELD(F, Of)                                                                             \
    TFieldIO                                                                                                    \
    {                                                                                                           \
        [](const IMapCfgStoragePtr& C, const QString& N, const TPileAttr& A) { C->WriteInteger(QString(), N, int(A.F)); }, \
            [](const IMapCfgStoragePtr& C, const QString& N, TPileAttr& A) { A.F = Of(C->ReadInteger(QString(), N, int(A.F))); } \
    }
#define KARBO_PILE_SIZE_FIELD(F)                                                                                \
    TFieldIO                                                                                                    \
    {                                                                                                           \
        [](const IMapCfgStoragePtr& C, const QString& N, const TPileAttr& A) { C->WriteMapSize(QString(), N, A.F); }, \
            [](const IMapCfgStoragePtr& C, const QString& N, TPileAttr& A) { A.F = C->ReadMapSize(QString(), N, A.F); } \
    }
#define KARBO_PILE_FLOAT_FIELD(F)                                                                               \
    TFieldIO                                                                                                    \
    {                                                                                                           \
        [](const IMapCfgStoragePtr& C, const QString& N, const TPileAttr& A) { C->WriteFloat(QString(), N, A.F); }, \
            [](const IMapCfgStoragePtr& C, const QString& N, TPileAttr& A) { A.F = float(C->ReadFloat(QString(), N, A.F)); } \
    }

// Palette colours are stored in 16 bits, so 70000 is limited to 65535 and a negative number to 0.
TPaletteColor ColorOf(int V)
{
    return TPaletteColor(std::clamp(V, 0, 65535));
}

// The table is built on the first call and shared afterwards. Its entries follow
// PileAttrFieldNames, with FillingUse at index 4 in both; an entry moved in one list alone would
// be stored under another field's name.
const std::array<TFieldIO, PileAttrFieldCount>& FieldIO()
{
    static const std::array<TFieldIO, PileAttrFieldCount> io = {
        KARBO_PILE_BYTE_FIELD(LineStyle, DashStyleOf),
        KARBO_PILE_SIZE_FIELD(LineWidth),
        KARBO_PILE_INT_FIELD(LineColor, ColorOf),
        KARBO_PILE_INT_FIELD(LineOpacity, OpacityOf),
        TFieldIO{[](const IMapCfgStoragePtr& C, const QString& N, const TPileAttr& A) {
                     C->WriteBoolean(QString(), N, A.FillingUse);
                 },
                 [](const IMapCfgStoragePtr& C, const QString& N, TPileAttr& A) {
                     A.FillingUse = C->ReadBoolean(QString(), N, A.FillingUse);
                 }},
        KARBO_PILE_BYTE_FIELD(FillingStyle, HatchStyleOf),
        KARBO_PILE_SIZE_FIELD(FillingSize),
        KARBO_PILE_FLOAT_FIELD(FillingAngle),
        KARBO_PILE_INT_FIELD(FillingFgColor, ColorOf),
        KARBO_PILE_INT_FIELD(FillingFgOpacity, OpacityOf),
        KARBO_PILE_INT_FIELD(FillingBgColor, ColorOf),
        KARBO_PILE_INT_FIELD(FillingBgOpacity, OpacityOf),
        KARBO_PILE_FLOAT_FIELD(TextZoom),
        KARBO_PILE_INT_FIELD(TextColor, ColorOf),
        KARBO_PILE_INT_FIELD(TextOpacity, OpacityOf),
    };
    return io;
}

#undef KARBO_PILE_BYTE_FIELD
#undef KARBO_PILE_INT_FIELD
#undef KARBO_PILE_SIZE_FIELD
#undef KARBO_PILE_FLOAT_FIELD

// Forwards to the free functions and the dialog and holds no state. The leading :: is needed:
// without it the names would find these methods themselves and the calls would never end.
class TPileAttrServices : public IPileAttrServices
{
public:
    void ReadPileAttrFromCfg(const IMapCfgStoragePtr& Cfg, const QString& Section, const QString& Name,
                             TPileAttr& Attr, const TPileAttr& Default) override
    {
        ::ReadPileAttrFromCfg(Cfg, Section, Name, Attr, Default);
    }
    void WritePileAttrToCfg(const IMapCfgStoragePtr& Cfg, const QString& Section, const QString& Name,
                            const TPileAttr& Attr) override
    {
        ::WritePileAttrToCfg(Cfg, Section, Name, Attr);
    }
    bool ExecutePileAttrDlg(const QString& Description, TPileAttr& Attr, TXPileAttr& XAttr, const TPalette& Palette,
                            const TPileTypes& Types, const TPileAttr& Default) override
    {
        return TPileAttrDlg::Execute(Description, Attr, XAttr, Palette, Types, Default);
    }
};

} // namespace

// ---------------------------------------------------------------- the stored value

QByteArray PileAttrToBytes(const TPileAttr& A)
{
    // The value is one byte with the form, 2, followed by the record. The record starts out as
    // zeros, so the places no field uses have a fixed content and equal attributes give equal
    // bytes.
    QByteArray bytes(1 + PileAttrRecordSize, '\0');
    bytes[0] = 2;
    QByteArray record(PileAttrRecordSize, '\0');
    TRecordBytes w(record);
    const TPlaces& p = Places2;
    w.U8(p.LineStyle, uint8_t(A.LineStyle));
    w.Size(p.LineWidth, A.LineWidth);
    w.U16(p.LineColor, A.LineColor);
    w.U8(p.LineOpacity, A.LineOpacity);
    w.U8(p.FillingUse, A.FillingUse ? 1 : 0);
    w.U8(p.FillingStyle, uint8_t(A.FillingStyle));
    w.Size(p.FillingSize, A.FillingSize);
    w.Raw(p.FillingAngle, &A.FillingAngle, 4);
    w.U16(p.FillingFgColor, A.FillingFgColor);
    w.U8(p.FillingFgOpacity, A.FillingFgOpacity);
    w.U16(p.FillingBgColor, A.FillingBgColor);
    w.U8(p.FillingBgOpacity, A.FillingBgOpacity);
    w.Raw(p.TextZoom, &A.TextZoom, 4);
    w.U16(p.TextColor, A.TextColor);
    w.U8(p.TextOpacity, A.TextOpacity);
    bytes.replace(1, PileAttrRecordSize, record);
    return bytes;
}

void PileAttrFromBytes(const QByteArray& Value, TPileAttr& Attr, const TPileAttr& Default)
{
    // The cast keeps a byte above 127 from turning negative where char is signed. An empty value
    // counts as form 0 and gives the default.
    const int form = Value.isEmpty() ? 0 : uint8_t(Value[0]);
    switch (form) {
    case 0:
        Attr = Default;
        return;
    case 1: {
        // A longer value is cut and a shorter one is filled up with zeros, so that decoding cannot
        // read past the end. Fields lost from a short value thus come out as zero and not as the
        // default. The older record is widened to the newer size as well, though Places1 reads no
        // further than place 36.
        QByteArray record = Value.mid(1, PileAttrRecord1Size);
        record.resize(PileAttrRecordSize, '\0');
        Attr = DecodeRecord(record, Places1);
        return;
    }
    case 2: {
        QByteArray record = Value.mid(1, PileAttrRecordSize);
        record.resize(PileAttrRecordSize, '\0');
        Attr = DecodeRecord(record, Places2);
        return;
    }
    default:
        // Attr is not touched here, so the caller keeps what it passed in and does not get
        // Default.
        WriteLogLine(mtErr, QStringLiteral("ReadPileAttrFromCfg: Unkonwn version LevelStyle (%1)").arg(form));
    }
}

void ReadPileAttrFromCfg(const IMapCfgStoragePtr& Cfg, const QString& Section, const QString& Name, TPileAttr& Attr,
                         const TPileAttr& Default)
{
    // Without a Cfg the stream stays empty, which PileAttrFromBytes takes as form 0, so Attr
    // becomes Default.
    const auto stream = std::make_shared<TMemoryIStream>();
    if (Cfg)
        Cfg->ReadStream(Section, Name, stream);
    PileAttrFromBytes(stream->Data(), Attr, Default);
}

void WritePileAttrToCfg(const IMapCfgStoragePtr& Cfg, const QString& Section, const QString& Name,
                        const TPileAttr& Attr)
{
    if (!Cfg)
        return;
    const auto stream = std::make_shared<TMemoryIStream>(PileAttrToBytes(Attr));
    // Back to the start, so that reading from the current position yields the whole value with its
    // form byte.
    stream->Seek(0, IStream::STREAM_SEEK_SET);
    Cfg->WriteStream(Section, Name, stream);
}

// ---------------------------------------------------------------- the dialog

TPileAttrDlg::TPileAttrDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("TPileAttrDlg"));
    setWindowTitle(QStringLiteral("Nastavení"));
    Frame = TxFrame::Create<TCfgUniFrm>(this);
    Frame->setObjectName(QStringLiteral("Frame"));
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    OKBtn = new QPushButton(QStringLiteral("OK"), Panel2);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), Panel2);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // 1 equals QDialog::Accepted. The 2 of the other button is not zero either, so the dialog's
    // result cannot be taken as a plain yes or no.
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(1); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(2); });
    resize(TCfgUniFrm::DesignWidth, FixedHeight);
}

TPileAttrDlg::~TPileAttrDlg() = default;

void TPileAttrDlg::resizeEvent(QResizeEvent* e)
{
    TxForm::resizeEvent(e);
    const int w = width();
    const int h = height();
    // No layout is used, so the children are placed by hand. The page gets what the buttons leave,
    // and never a negative height. At a width of 300 the cancel button spans 215 to 290 and OK 135
    // to 210.
    Frame->setGeometry(0, 0, w, std::max(0, h - ButtonsHeight));
    Panel2->setGeometry(0, std::max(0, h - ButtonsHeight), w, ButtonsHeight);
    CancelBtn->setGeometry(w - 85, 4, 75, 25);
    OKBtn->setGeometry(w - 165, 4, 75, 25);
}

void TPileAttrDlg::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    // The height follows the rows shown, whatever placement was kept.
    resize(width(), FRows * RowHeight + FixedHeight);
}

void TPileAttrDlg::FormShown()
{
    if (OnShownForTest)
        OnShownForTest(*this);
}

void TPileAttrDlg::Prepare(const QString& Description, const TPileAttr& Attr, const TXPileAttr& XAttr)
{
    // A fresh storage for each run. Only fields whose flag is set are written, so a missing key is
    // what marks a field as not set, here as in Collect.
    FCfg = TMapCfgStorage::Create();
    for (int i = 0; i < PileAttrFieldCount; ++i)
        if (XAttr[i])
            FieldIO()[i].Write(FCfg, PileAttrFieldNames[i], Attr);
    setWindowTitle(Description);
    // The section is empty because FieldIO reads and writes its keys with an empty section too.
    Frame->SetSection(QString());
    Frame->SetDescription(QString());
    Frame->SetCaption(Description);
    // The callback must be in place before Activate, and the rows must exist before Load can fill
    // them. BuildItems reads FTypes, FPalette and FDefault, so these have to be set before Prepare
    // is called.
    Frame->SetOnActivate([this](ICfgFrame&) { BuildItems(); });
    Frame->Activate();
    Frame->Load(FCfg);
}

void TPileAttrDlg::Collect(TPileAttr& Attr, TXPileAttr& XAttr)
{
    // The keys written by Prepare must go first; left in place, they would make a field the user
    // has just unset look as if it were saved.
    FCfg->Clear();
    Frame->Save(FCfg);
    for (int i = 0; i < PileAttrFieldCount; ++i) {
        // The flag depends on the saved key alone, so a field that was set before comes back unset
        // if the page did not save it.
        XAttr[i] = FCfg->KeyExists(QString(), PileAttrFieldNames[i]);
        // A key the page did not save reads as the default's field.
        TPileAttr value = FDefault;
        FieldIO()[i].Read(FCfg, PileAttrFieldNames[i], value);
        // Only flag i is on, because the other fields of value still hold the defaults and must
        // not replace what was already collected in Attr.
        ApplyPileAttrFields(Attr, value, [i] {
            TXPileAttr one{};
            one[i] = true;
            return one;
        }());
    }
}

void TPileAttrDlg::BuildItems()
{
    const QString none;
    // r is the first row of the next group. With just ptText, its rows start at 0.
    int r = 0;
    if (FTypes.Contains(ptDraw)) {
        Frame->DashStyle(0, 0, QStringLiteral("LineStyle"), QStringLiteral("Styl obrysu"), none, FDefault.LineStyle);
        Frame->MapSize(1, 0, QStringLiteral("LineWidth"), QStringLiteral("Šířka obrysu"), none, msrZeroPositive,
                       FDefault.LineWidth);
        // A colour and its opacity share one row, in columns 0 and 1, so the two do not count as
        // two rows.
        Frame->PaletteColor(2, 0, QStringLiteral("LineColor"), QStringLiteral("Barva obrysu"), none, FPalette,
                            FDefault.LineColor);
        Frame->Opacity(2, 1, QStringLiteral("LineOpacity"), QStringLiteral("Krytí obrysu"), none, FDefault.LineOpacity);
        r = 4;
    }
    if (FTypes.Contains(ptFill)) {
        Frame->Check(r, 0, QStringLiteral("FillingUse"), QStringLiteral("Vyplňovat"), none, FDefault.FillingUse);
        Frame->HatchStyle(r + 1, 0, QStringLiteral("FillingStyle"), QStringLiteral("Styl vzorku"), none,
                          FDefault.FillingStyle);
        Frame->MapSize(r + 2, 0, QStringLiteral("FillingSize"), QStringLiteral("Šířka vzorku"), none, msrPositive,
                       FDefault.FillingSize);
        Frame->MapAngle(r + 3, 0, QStringLiteral("FillingAngle"), QStringLiteral("Natočení vzorku"), none,
                        FDefault.FillingAngle);
        Frame->PaletteColor(r + 4, 0, QStringLiteral("FillingFgColor"), QStringLiteral("Barva vzorku"), none, FPalette,
                            FDefault.FillingFgColor);
        Frame->Opacity(r + 4, 1, QStringLiteral("FillingFgOpacity"), QStringLiteral("Krytí vzorku"), none,
                       FDefault.FillingFgOpacity);
        Frame->PaletteColor(r + 5, 0, QStringLiteral("FillingBgColor"), QStringLiteral("Barva pozadí"), none, FPalette,
                            FDefault.FillingBgColor);
        Frame->Opacity(r + 5, 1, QStringLiteral("FillingBgOpacity"), QStringLiteral("Krytí pozadí"), none,
                       FDefault.FillingBgOpacity);
        // The group fills six rows and the seventh stays empty as a gap, like the last row of the
        // other two groups.
        r += 7;
    }
    if (FTypes.Contains(ptText)) {
        Frame->Float(r, 0, QStringLiteral("TextZoom"), QStringLiteral("Zvětšení textů"), none, 0.01, 100, 0.1, 2, 100,
                     QStringLiteral("x"), FDefault.TextZoom);
        Frame->PaletteColor(r + 1, 0, QStringLiteral("TextColor"), QStringLiteral("Barva textů"), none, FPalette,
                            FDefault.TextColor);
        Frame->Opacity(r + 1, 1, QStringLiteral("TextOpacity"), QStringLiteral("Krytí textů"), none,
                       FDefault.TextOpacity);
        r += 3;
    }
    // With all three types the groups take 4, 7 and 3 rows, 14 in all, and the height is 14 * 24 +
    // 65 = 401. FRows is kept because showEvent sets the same height again.
    FRows = r;
    resize(width(), r * RowHeight + FixedHeight);
}

bool TPileAttrDlg::Execute(const QString& Descrtiption, TPileAttr& Atributes, TXPileAttr& XAtributers,
                           const TPalette& Palette, const TPileTypes& Types, const TPileAttr& Default)
{
    // Freed on every way out; an exception reaches the caller.
    const std::unique_ptr<TPileAttrDlg> dialog(new TPileAttrDlg());
    // These three must be set before Prepare, which builds the rows from them.
    dialog->FPalette = Palette;
    dialog->FTypes = Types;
    dialog->FDefault = Default;
    dialog->Prepare(Descrtiption, Atributes, XAtributers);
    // Prepare only reads the caller's values and Collect alone writes them, so after a cancelled
    // dialog both are as they were.
    if (!dialog->DoExecute())
        return false;
    dialog->Collect(Atributes, XAtributers);
    return true;
}

void InstallPileAttrServices()
{
    // Calling this again just puts a new object in place; whoever still holds the old one can go
    // on using it.
    PileAttrServices = std::make_shared<TPileAttrServices>();
}
