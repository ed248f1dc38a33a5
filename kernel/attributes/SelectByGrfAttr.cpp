/*
 * Turns the attribute values chosen in the frame into a selection of the objects that carry them.
 * FormShow prepares the frame from the active graphic file, and sbtOKClick takes the changed
 * values out of it, reads the objects of the kinds concerned and passes each one to a
 * TGrfAttrMatcher. The matcher asks GrfAttrValueMatches about one attribute at a time, which picks
 * the comparison by the attribute: pattern, map size, angle, number or plain equality. The
 * identifiers found are gathered in memory and reach the new set only after a complete read;
 * SelectResultStep then combines that set with the current selection.
 */
#include "kernel/attributes/SelectByGrfAttr.h"

#include "kernel/attributes/SelectCombine.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/objects/GrfObject.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QScopeGuard>

#include <cmath>
#include <limits>

namespace {

const QString ReadCaption = QStringLiteral("Výběr objektů podle atributů");
// Numbers that differ by less than this share of their size are the same
// value: a value set in degrees or another unit comes back converted.
constexpr double RelativeTolerance = 1e-9;
constexpr double FullTurn = 2 * M_PI;

// The floor of 1.0 makes the tolerance absolute for small numbers: 0 and 5e-10 agree, while at
// 1000000 a difference of up to 0.001 passes. Without it, zero would agree with nothing but an
// exact zero.
bool NearlyEqual(double A, double B)
{
    return std::fabs(A - B) <= RelativeTolerance * std::max({std::fabs(A), std::fabs(B), 1.0});
}

// fmod keeps the sign of the angle, so a negative remainder is raised by one turn: -π/2 becomes
// 3π/2.
double Direction(double Angle)
{
    const double r = std::fmod(Angle, FullTurn);
    return r < 0 ? r + FullTurn : r;
}

// Lets numbers of different variant types be compared by value. A type not listed, such as bool or
// a string, goes on to plain variant equality.
bool IsNumber(const QVariant& V)
{
    switch (V.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool IsPatternAttr(TGrfAttrKind Kind)
{
    return Kind == akTextDescription || Kind == akPictureSrcFileName || Kind == akLabelText;
}

// A map size as text: its number and unit; false for a text without both.
bool SplitSize(const QVariant& V, double& Size, QString& Unit)
{
    // "2.5 mm" gives 2.5 and "mm". The conversion expects a decimal point, so "2,5 mm" returns
    // false and the caller compares the whole texts instead.
    const QString text = V.toString().trimmed();
    const qsizetype blank = text.indexOf(u' ');
    if (blank <= 0)
        return false;
    bool ok = false;
    Size = text.left(blank).toDouble(&ok);
    Unit = text.mid(blank + 1).trimmed();
    return ok;
}

} // namespace

bool WildcardMatch(const QString& Pattern, const QString& Text)
{
    const QString p = Pattern.toUpper();
    const QString t = Text.toUpper();
    // Greedy matching with one back-track point: the last star.
    qsizetype pi = 0, ti = 0, star = -1, mark = 0;
    while (ti < t.size()) {
        // The star is kept out of the literal comparison, so that a "*" in the pattern stays a
        // wildcard even where the text has a "*" too.
        if (pi < p.size() && (p[pi] == u'?' || (p[pi] != u'*' && p[pi] == t[ti]))) {
            ++pi;
            ++ti;
        } else if (pi < p.size() && p[pi] == u'*') {
            // The star takes no characters at first; its place and the text position are kept for
            // a later retry.
            star = pi++;
            mark = ti;
        } else if (star >= 0) {
            // After a mismatch the last star swallows one more character and matching resumes
            // behind it. With "A*B" and "AXB", X fails against B, the star takes X, and B then
            // matches.
            pi = star + 1;
            ti = ++mark;
        } else {
            return false;
        }
    }
    // The text is used up here, and only stars can stand for nothing: "AB*" matches "AB", "AB?"
    // does not.
    while (pi < p.size() && p[pi] == u'*')
        ++pi;
    return pi == p.size();
}

bool GrfAttrValueMatches(TGrfAttrKind Kind, const QVariant& Set, const QVariant& Value)
{
    if (IsPatternAttr(Kind)) {
        const QString pattern = Set.toString();
        const QString text = Value.toString();
        return pattern.isEmpty() ? text.isEmpty() : WildcardMatch(pattern, text);
    }
    const TGrfAttrType type = GrfAttrDef(Kind).AttrType;
    // Units are compared as text and never converted, so "10 mm" and "1 cm" differ.
    if (type == atMapSize || type == atOwnPenSize) {
        double a = 0, b = 0;
        QString ua, ub;
        if (SplitSize(Set, a, ua) && SplitSize(Value, b, ub))
            return ua == ub && NearlyEqual(a, b);
        return Set.toString() == Value.toString();
    }
    if (IsNumber(Set) && IsNumber(Value)) {
        const double a = Set.toDouble();
        const double b = Value.toDouble();
        // The difference is taken the shorter way round, so directions on both sides of zero can
        // agree: 0 and 2π - 1e-9 are 1e-9 apart, within the tolerance of about 6.3e-9.
        if (type == atMapAngle) {
            const double d = std::fabs(Direction(a) - Direction(b));
            return std::min(d, FullTurn - d) <= RelativeTolerance * FullTurn;
        }
        return NearlyEqual(a, b);
    }
    return Set == Value;
}

bool TGrfAttrMatcher::Matches(IGrfObject& Obj)
{
    const int kind = Obj.GetIdt().Kind;
    // Also keeps the index inside the arrays of ten entries below.
    if (kind < 1 || kind > 9)
        return false;
    const TChangeGrfAttrs& attrs = FAttrs[kind];
    // Done once for each kind, at its first object. The values go into a duplicate, not into the
    // object read, and all of them are set before the first is read back.
    if (!FPrepared[size_t(kind)]) {
        FPrepared[size_t(kind)] = true;
        QList<QVariant>& stored = FStored[size_t(kind)];
        const IGrfObjectPtr probe = Obj.DuplicateGrf();
        for (const TChangeGrfAttr& a : attrs)
            if (probe && a.State == asChanged)
                probe->SetAttributeByKind(a.Kind, a.Value);
        // An attribute without a stored form gets an invalid variant, so that the positions in
        // this list stay those of attrs, which the loop below relies on.
        for (const TChangeGrfAttr& a : attrs)
            stored << (probe && a.State == asChanged ? probe->GetAttributeByKind(a.Kind) : QVariant());
    }
    const QList<QVariant>& stored = FStored[size_t(kind)];
    for (int i = 0; i < attrs.size(); ++i) {
        const TChangeGrfAttr& a = attrs[i];
        if (a.State != asChanged)
            continue;
        const QVariant value = Obj.GetAttributeByKind(a.Kind);
        // Either form may agree. An angle set as 1.1 and kept in single precision comes back as
        // about 1.10000002, too far from 1.1 for the tolerance, but equal to the stored form.
        // Patterns are tested only as typed.
        if (!GrfAttrValueMatches(a.Kind, a.Value, value) &&
            (IsPatternAttr(a.Kind) || !stored.value(i).isValid() ||
             !GrfAttrValueMatches(a.Kind, stored.value(i), value)))
            return false;
    }
    return true;
}

TfrmSelectByGrfAttr::TfrmSelectByGrfAttr(QWidget* Owner)
    : TGrfAttributesForm(Owner, QStringLiteral("frmSelectByGrfAttr"),
                         QStringLiteral("Výběr objektů podle grafických atributů"))
{
    stbAttributes->setObjectName(QStringLiteral("stbSelectByGrfAttr"));
    NewSelectCombineRadios(this, QStringLiteral("pnlOperation"), QStringLiteral("rbt"), QString(), pnlOperation, rbtNew,
                           rbtDisjunction, rbtConjunction);
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertWidget(0, pnlOperation);
    sbtOK = ActionButton(QStringLiteral("sbtOK"), QStringLiteral("OK"), [this] { sbtOKClick(); });
    FormStorage.Section = QStringLiteral("TfrmSelectByGrfAttr");
}

TfrmSelectByGrfAttr::~TfrmSelectByGrfAttr() = default;

bool TfrmSelectByGrfAttr::Execute()
{
    const ILayerGRFPtr layer = GrfLayer();
    if (!layer || !layer->ActiveFile(true))
        return false;
    return TxForm::Execute<TfrmSelectByGrfAttr>();
}

void TfrmSelectByGrfAttr::FormShow()
{
    // Lets waiting events, such as painting the new window, run before the frame is loaded.
    QApplication::processEvents();
    TScreenCursorScope cursor(crHourGlass);
    TGrfAttributesFrame* frame = GrfAttributesFrame;
    const ILayerGRFPtr layer = GrfLayer();
    if (!layer)
        return;
    frame->SetDatabaseName(layer->ActiveDatabaseName());
    frame->SetTableName(layer->ActiveTableName());
    frame->SetPassword(layer->ActivePassword());
    frame->SetStyleDefinition(false);
    const IGrfFilePtr file = layer->ActiveFile(false);
    const IGrfSystemInfoPtr info = file ? file->GetSystemInfo() : nullptr;
    TDroKinds kinds = info ? info->GetIncludedKinds() : TDroKinds();
    // Pictures and groups carry no attribute of their own to select by.
    kinds.Exclude(7);
    kinds.Exclude(8);
    frame->SetEditKinds(kinds);
    frame->SetMultiEditing(true);
    frame->LoadDefaultAttr();
    UpdateStatus();
}

void TfrmSelectByGrfAttr::sbtOKClick()
{
    // Cleared first, so that the early returns below leave the dialog open without an accepted
    // result.
    setResult(0);
    TObjChangeGrfAttrs attrs;
    GrfAttributesFrame->SaveAttrToAttrArray(attrs);
    const TDroKinds changed = GrfAttributesFrame->ChangedKinds();
    QStringList kinds;
    for (int k = 1; k <= 9; ++k)
        if (changed.Contains(uint8_t(k)))
            kinds << QString::number(k);
    // Without this stop the condition would read "Kind in ()".
    if (kinds.isEmpty()) {
        MessageWarningFmt(QStringLiteral("Není zvolen žádný atribut pro výběr"), {});
        return;
    }
    const ILayerGRFPtr layer = GrfLayer();
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!layer || !ida)
        return;
    const IGrfFilePtr file = layer->ActiveFile(true);
    if (!file)
        return;
    const TSelectFilePtr set = TSelectFile::Create();
    set->Assign(ida->GetDefaultSession(), layer->ActiveDatabaseName(), layer->ActiveTableName(),
                layer->ActivePassword(), true);
    constexpr int32_t low = std::numeric_limits<int32_t>::min();
    constexpr int32_t high = std::numeric_limits<int32_t>::max();
    TGrfAttrMatcher matcher(attrs);
    // The objects found go into the new set in one write.
    TGrfIdts found;
    // The two identifiers span the whole range, so the condition alone narrows the read, for
    // example "Kind in (1,3)". It must leave out kinds without a changed attribute, because the
    // matcher finds nothing to refuse in them and would accept all their objects.
    const TReadResult r = file->ReadObjects(
        pmProgress, ReadCaption, TGrfIdt::Make(0, 0, low, low), TGrfIdt::Make(255, 65535, high, high),
        QStringLiteral("Kind in (") + kinds.join(u',') + u')', TGrfReadProc([&](const IGrfObjectPtr& Obj) {
            if (Obj && matcher.Matches(*Obj))
                found << Obj->GetIdt();
        }));
    // Nothing has been written to the set yet, so an abort or an error simply drops what was
    // found.
    if (r == lrAbort) {
        MessageInfo(QStringLiteral("Výběr přerušen uživatelem."));
        return;
    }
    if (r == lrError) {
        MessageError(QStringLiteral("Chyba při vykonávání výběru objektů!"));
        return;
    }
    set->Make(found);
    // With srKeepOpen the dialog stays, and the user can change the values and try again.
    if (SelectResultStep(*layer, set, SelectCombineOf(rbtDisjunction, rbtConjunction)) != srKeepOpen)
        accept();
}

void TfrmSelectByGrfAttr::Register()
{
    RegisterClassCreator(QStringLiteral("TfrmSelectByGrfAttr"), [](QVariantMap&) { return Execute(); });
}
