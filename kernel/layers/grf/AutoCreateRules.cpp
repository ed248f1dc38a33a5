/*
 * Holds the rules, stations and marks of an automatic creation as three flat lists and carries out
 * the edits the table asks for. A mark names its rule and its station by index, so inserting or
 * deleting in either list also renumbers the marks. DataToForm loads the rules and starts the
 * stations from the length of FLine, so the line has to be there first. The edits follow, then
 * OkRefusal tells whether the result can be accepted and BuildRules writes it all into one
 * document. FormToData writes the rules alone.
 */
#include "kernel/layers/grf/AutoCreateRules.h"

#include "kernel/base/Format.h"
#include "kernel/base/Polyline.h"

#include <algorithm>
#include <cmath>

namespace {

QString u(const char* Text) { return QString::fromUtf8(Text); }

double Round3(double Value) { return std::round(Value * 1000.0) / 1000.0; }

bool SameText(const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) == 0; }

} // namespace

const QStringList& TAutoCreateRules::KindNames()
{
    // The position in the list is the numeric Kind of a rule, so the order must not change. Entry
    // 0 also serves as the text for unknown kinds.
    static const QStringList names{u("???"),  u("Bod"),  u("Linie"),   u("Plocha"),  u("Text"),
                                   u("Elipsa"), u("Kóta"), u("Obrázek"), u("Skupina"), u("Oblouk")};
    return names;
}

const QStringList& TAutoCreateRules::PlacementNames()
{
    // The order has to match TPlacement: SetPlacementText casts the position found here straight
    // to the enum, and NextItem and FormToData index the list with it.
    static const QStringList names{u("doprostřed"), u("vlevo"), u("vpravo"), u("vpravo i vlevo")};
    return names;
}

QString TAutoCreateRules::KindName(int Kind)
{
    return Kind >= 0 && Kind < KindNames().size() ? KindNames()[Kind] : KindNames()[0];
}

TAutoCreateRules::TAutoCreateRules(TAutoCreateLevels Levels) : FLevels(std::move(Levels)) {}

QString TAutoCreateRules::LevelText(uint16_t Level) const
{
    // The number comes first and is followed by a space because SetLevelText reads the level back
    // from the text before the first space. The name is only for the reader.
    const QString name = FLevels.ShortName ? FLevels.ShortName(Level) : QString();
    return QString::number(Level) + QLatin1Char(' ') + (name.isEmpty() ? u("???") : name);
}

QStringList TAutoCreateRules::LevelItems() const
{
    QStringList items;
    if (FLevels.Permitted)
        for (uint16_t level : FLevels.Permitted())
            items << LevelText(level);
    return items;
}

QStringList TAutoCreateRules::KindItems(int Rule) const
{
    QStringList items;
    if (Rule < 0 || Rule >= FRule.size())
        return items;
    // Rules can be switched only among kinds 1 to 3, though KindNames knows more. Without an
    // AllowsKind callback all three are offered.
    for (uint8_t kind = 1; kind <= 3; ++kind)
        if (!FLevels.AllowsKind || FLevels.AllowsKind(FRule[Rule].Level, kind))
            items << KindName(kind);
    return items;
}

// ---- marks and stations ---------------------------------------------------------------------------

bool TAutoCreateRules::HasSign(int Rule, int Stat, TSignType Type) const
{
    return std::any_of(FSign.begin(), FSign.end(), [&](const TAutoCreateSign& s) {
        return s.RuleIndex == Rule && s.StatIndex == Stat && s.SignType == Type;
    });
}

// Setting a mark that exists or clearing one that doesn't changes nothing, so callers needn't test
// first and a mark is not stored twice.
void TAutoCreateRules::SetSign(int Rule, int Stat, TSignType Type, bool Value)
{
    for (int k = 0; k < FSign.size(); ++k)
        if (FSign[k].RuleIndex == Rule && FSign[k].StatIndex == Stat && FSign[k].SignType == Type) {
            if (!Value) {
                // The last mark fills the gap, so the order of FSign carries no meaning and
                // indexes into it don't survive a removal.
                FSign[k] = FSign.last();
                FSign.removeLast();
            }
            return;
        }
    if (Value)
        FSign.append({Rule, Stat, Type});
}

// Puts a station strictly between the two ends, in ascending order. False means that nothing
// changed: the rounded value lies on or outside an end, or is already present.
bool TAutoCreateRules::AddStation(double Value)
{
    Value = Round3(Value);
    // The negated comparisons also turn away NaN, for which every comparison is false.
    if (!(Value > FStatStart) || !(Value < FStatStop) || FStat.contains(Value))
        return false;
    int at = int(FStat.size());
    for (int i = 0; i < FStat.size(); ++i)
        if (FStat[i] > Value) {
            at = i;
            break;
        }
    FStat.insert(at, Value);
    // Marks from the insertion point on move up with their stations. With stations 0 and 100 and a
    // range over both, adding 40 at index 1 moves the stop mark from 1 to 2, so the range still
    // ends at 100.
    for (TAutoCreateSign& s : FSign)
        if (s.StatIndex >= at)
            ++s.StatIndex;
    return true;
}

void TAutoCreateRules::DeleteStation(int Index)
{
    // The first and last station bound the whole line and can't be deleted.
    if (Index < 1 || Index >= FStat.size() - 1)
        return;
    // The marks are moved while the old indexes still hold; the renumbering and the removal come
    // after. A lone start goes to the previous station and a lone stop to the next, so a range
    // grows rather than losing one of its ends.
    for (int r = 0; r < FRule.size(); ++r) {
        const bool start = HasSign(r, Index, stStart), stop = HasSign(r, Index, stStop);
        if (start && !stop) {
            SetSign(r, Index, stStart, false);
            SetSign(r, Index - 1, stStart, true);
        } else if (start && stop) {
            // The two ranges meeting here become one.
            SetSign(r, Index, stStart, false);
            SetSign(r, Index, stStop, false);
        } else if (stop) {
            SetSign(r, Index, stStop, false);
            SetSign(r, Index + 1, stStop, true);
        }
    }
    // No mark is left on Index itself by now, so only the later ones need to move down.
    for (TAutoCreateSign& s : FSign)
        if (s.StatIndex > Index)
            --s.StatIndex;
    FStat.removeAt(Index);
}

// Edits the ranges of one rule so that each start is paired with a stop further along. Kind 1 has
// no ranges: its start mark alone is switched on and off, whichever half of the cell was used.
void TAutoCreateRules::CellAction(int Rule, int Stat, bool Stop)
{
    if (Rule < 0 || Rule >= FRule.size() || Stat < 0 || Stat >= FStat.size())
        return;
    const int last = int(FStat.size()) - 1;
    if (FRule[Rule].Kind == 1) {
        SetSign(Rule, Stat, stStart, !HasSign(Rule, Stat, stStart));
        return;
    }
    if (!Stop) {
        // A range can't begin at the last station, just as it can't end at the first one below.
        if (Stat == last)
            return;
        if (HasSign(Rule, Stat, stStart)) {
            // Removing a start takes its stop along. The stop at j is cleared before the start
            // there is tested, because where two ranges touch, that stop belongs to this range and
            // the start to the next.
            for (int j = Stat + 1; j <= last; ++j) {
                SetSign(Rule, j, stStop, false);
                if (HasSign(Rule, j, stStart))
                    break;
            }
            SetSign(Rule, Stat, stStart, false);
            return;
        }
        // Looks back for the nearest mark: a start means the station lies within a range, a stop
        // means it lies behind one. The search begins at Stat itself, so a range ending right here
        // doesn't count.
        bool inside = false;
        for (int k = Stat; k >= 0; --k) {
            if (HasSign(Rule, k, stStart)) {
                inside = true;
                break;
            }
            if (HasSign(Rule, k, stStop))
                break;
        }
        if (inside) {
            // Splits the range in two. One from station 0 to 4, clicked at 2, becomes 0 to 2 and 2
            // to 4.
            SetSign(Rule, Stat, stStart, true);
            SetSign(Rule, Stat, stStop, true);
            return;
        }
        // Outside any range a new one runs to the next start, or to the last station if there is
        // none, so it can't overlap its neighbour.
        int end = last;
        for (int j = Stat + 1; j <= last; ++j)
            if (HasSign(Rule, j, stStart)) {
                end = j;
                break;
            }
        SetSign(Rule, Stat, stStart, true);
        SetSign(Rule, end, stStop, true);
        return;
    }
    if (Stat == 0)
        return;
    if (HasSign(Rule, Stat, stStop)) {
        // The mirror of removing a start: going back, the start at j is cleared first, then a stop
        // there ends the search, since it closes the range before.
        for (int j = Stat - 1; j >= 0; --j) {
            SetSign(Rule, j, stStart, false);
            if (HasSign(Rule, j, stStop))
                break;
        }
        SetSign(Rule, Stat, stStop, false);
        return;
    }
    // Moves the stop of the nearest range that starts before Stat. A range from 1 to 4 becomes 1
    // to 2 when clicked at 2, or 1 to 5 when clicked at 5. Without an earlier start nothing
    // happens.
    for (int k = Stat - 1; k >= 0; --k)
        if (HasSign(Rule, k, stStart)) {
            for (int j = k + 1; j <= last; ++j)
                if (HasSign(Rule, j, stStop)) {
                    SetSign(Rule, j, stStop, false);
                    SetSign(Rule, Stat, stStop, true);
                    break;
                }
            return;
        }
}

// ---- rules ------------------------------------------------------------------------------------------

void TAutoCreateRules::SetKindForLevel(TAutoCreateRule& Rule) const
{
    // A kind the level permits is kept, so changing the level doesn't disturb it needlessly.
    if (!FLevels.AllowsKind || FLevels.AllowsKind(Rule.Level, Rule.Kind))
        return;
    // Tries the highest kind first, unlike the default rules in DataToForm, which take the lowest.
    // If the level permits none of the three, the old kind stays.
    for (uint8_t kind = 3; kind >= 1; --kind)
        if (FLevels.AllowsKind(Rule.Level, kind)) {
            Rule.Kind = kind;
            return;
        }
}

void TAutoCreateRules::SetLevelText(int Rule, const QString& Text)
{
    if (Rule < 0 || Rule >= FRule.size())
        return;
    bool ok = false;
    const uint level = Text.section(QLatin1Char(' '), 0, 0).toUInt(&ok);
    // Text without a leading number, or with one above 65535, gives level 0, which OkRefusal
    // reports as missing. The kind is adjusted afterwards because it depends on the new level.
    FRule[Rule].Level = ok && level <= 0xFFFF ? uint16_t(level) : 0;
    SetKindForLevel(FRule[Rule]);
}

void TAutoCreateRules::SetKindText(int Rule, const QString& Text)
{
    if (Rule < 0 || Rule >= FRule.size())
        return;
    // Text that matches none of the three names leaves the kind as it was.
    for (uint8_t kind = 1; kind <= 3; ++kind)
        if (SameText(KindName(kind), Text))
            FRule[Rule].Kind = kind;
}

void TAutoCreateRules::SetPlacementText(int Rule, const QString& Text)
{
    if (Rule < 0 || Rule >= FRule.size())
        return;
    for (int p = 0; p < PlacementNames().size(); ++p)
        if (SameText(PlacementNames()[p], Text))
            FRule[Rule].Placement = TPlacement(p);
}

void TAutoCreateRules::NextItem(int Rule, int Row)
{
    if (Rule < 0 || Rule >= FRule.size())
        return;
    const auto next = [](const QStringList& Items, const QString& Current) {
        if (Items.isEmpty())
            return QString();
        // A current text that isn't in the list gives -1, so the step lands on item 0; from the
        // last item the remainder wraps around to the first.
        const int at = int(Items.indexOf(Current));
        return Items[(at + 1) % Items.size()];
    };
    const TAutoCreateRule& r = FRule[Rule];
    // Rows 0 to 2 are level, kind and placement. The other rows hold numbers and have no next
    // item.
    if (Row == 0) {
        const QString item = next(LevelItems(), LevelText(r.Level));
        if (!item.isEmpty())
            SetLevelText(Rule, item);
    } else if (Row == 1) {
        const QString item = next(KindItems(Rule), KindName(r.Kind));
        if (!item.isEmpty())
            SetKindText(Rule, item);
    } else if (Row == 2) {
        SetPlacementText(Rule, next(PlacementNames(), PlacementNames()[r.Placement]));
    }
}

void TAutoCreateRules::RuleInsert(int Before)
{
    // A position outside the list is moved to its nearest end; the marks of the rules pushed aside
    // follow them.
    Before = std::clamp(Before, 0, int(FRule.size()));
    FRule.insert(Before, TAutoCreateRule());
    for (TAutoCreateSign& s : FSign)
        if (s.RuleIndex >= Before)
            ++s.RuleIndex;
}

void TAutoCreateRules::RuleAdd() { FRule.append(TAutoCreateRule()); }

void TAutoCreateRules::RuleDelete(int Rule)
{
    if (Rule < 0 || Rule >= FRule.size())
        return;
    // The rule's own marks must go before the renumbering, otherwise they would mix with those of
    // the following rule, which takes over this index.
    FSign.removeIf([Rule](const TAutoCreateSign& s) { return s.RuleIndex == Rule; });
    for (TAutoCreateSign& s : FSign)
        if (s.RuleIndex > Rule)
            --s.RuleIndex;
    FRule.removeAt(Rule);
}

void TAutoCreateRules::RuleClear()
{
    FRule.clear();
    FSign.clear();
}

// Marks every section as a range of its own. With three stations the starts go to 0 and 1 and the
// stops to 1 and 2. For kind 1 each station, the last included, gets a start mark. With Select
// false the same marks are removed.
void TAutoCreateRules::SignSelectRule(int Rule, bool Select)
{
    if (Rule < 0 || Rule >= FRule.size())
        return;
    const int last = int(FStat.size()) - 1;
    const bool point = FRule[Rule].Kind == 1;
    for (int i = 0; i <= last; ++i) {
        if (point || i < last)
            SetSign(Rule, i, stStart, Select);
        if (!point && i > 0)
            SetSign(Rule, i, stStop, Select);
    }
}

// Adds one station, or with a positive Repeat a series up to the end of the line. On false,
// Warning holds the text for the user.
bool TAutoCreateRules::StanInsert(double Stat, double Repeat, QString& Warning)
{
    Warning.clear();
    if (Repeat > 0) {
        // From 10 with a step of 25 and an end at 100, n is 3 and the stations are 10, 35, 60 and
        // 85. A first station beyond the end makes n negative, which adds nothing and isn't an
        // error.
        const double n = std::floor((FStatStop - Stat) / Repeat);
        if (n < 0)
            return true;
        // The count is tested as a double, before the conversion to int, which a tiny Repeat could
        // overflow. The limit applies to one series, not to the total.
        if (n + 1 > AutoCreateMaxStations) {
            Warning = u("Staničení nelze přidat!");
            return false;
        }
        // Each position is computed from Stat, so rounding errors don't add up along the series.
        // Values AddStation refuses, such as existing ones, are skipped without a warning.
        for (int k = 0; k <= int(n); ++k)
            AddStation(Stat + k * Repeat);
        return true;
    }
    if (!AddStation(Stat)) {
        Warning = u("Staničení nelze přidat!");
        return false;
    }
    return true;
}

// Adds a station at the vertices of the guiding line. Distances along the line are scaled to the
// current station range: with segments of 30 and 70 and a range from 0 to 200, the middle vertex
// gets 60.
void TAutoCreateRules::StanInsertLine()
{
    const double length = PolylineLength(FLine);
    // A line without length would lead to a division by zero below.
    if (!(length > 0))
        return;
    double along = 0;
    for (int i = 1; i < FLine.size(); ++i) {
        const double d = std::hypot(FLine[i].Y - FLine[i - 1].Y, FLine[i].X - FLine[i - 1].X);
        // Segments shorter than 0.0001 count as zero, so their vertices fall on one station, which
        // AddStation accepts only once.
        along += d < 1e-4 ? 0 : d;
        AddStation(FStatStart + along / length * (FStatStop - FStatStart));
    }
}

void TAutoCreateRules::StanDeleteEmpty()
{
    // Goes from the back, so that a deletion doesn't shift the stations still to be visited. The
    // two ends stay even when unmarked.
    for (int i = int(FStat.size()) - 2; i >= 1; --i) {
        const bool used = std::any_of(FSign.begin(), FSign.end(), [i](const TAutoCreateSign& s) { return s.StatIndex == i; });
        if (!used)
            DeleteStation(i);
    }
}

void TAutoCreateRules::StanClear()
{
    if (FStat.size() <= 2)
        return;
    const int last = int(FStat.size()) - 1;
    // Only the marks at the two ends survive. Those of the last station are renumbered to 1, its
    // index once the inner stations are gone.
    FSign.removeIf([last](const TAutoCreateSign& s) { return s.StatIndex != 0 && s.StatIndex != last; });
    for (TAutoCreateSign& s : FSign)
        if (s.StatIndex == last)
            s.StatIndex = 1;
    FStat = {FStat.first(), FStat.last()};
    // A range whose stop stood on an inner station would now be open, and one that began there
    // would leave a stop without a start. The stop at the end is therefore set exactly when the
    // rule has a start at 0, and removed otherwise.
    for (int r = 0; r < FRule.size(); ++r)
        SetSign(r, 1, stStop, FRule[r].Kind != 1 && HasSign(r, 0, stStart));
}

// Changes the values of the two ends. The inner stations are either rescaled in proportion or left
// as they are; Ask lets the user choose where both are possible, and a missing Ask means leaving
// them.
bool TAutoCreateRules::StanDim(double Start, double End, const std::function<bool()>& Ask, QString& Warning)
{
    Warning.clear();
    if (!(End > Start)) {
        Warning = u("Počáteční staničení nesmí být za koncovým!");
        return false;
    }
    const double O1 = FStatStart, O2 = FStatStop;
    const bool few = FStat.size() <= 2;
    const QList<double> inner = FStat.mid(1, std::max<qsizetype>(0, FStat.size() - 2));
    bool rescale = false;
    if (Start > O1) {
        // An inner station that would fall outside the new range forces rescaling without a
        // question. With only the two ends there is nothing to ask about either.
        if (few)
            rescale = true;
        else if (std::any_of(inner.begin(), inner.end(), [Start](double v) { return v < Start; }))
            rescale = true;
        else
            rescale = Ask && Ask();
    } else if (Start < O1 && !few) {
        rescale = Ask && Ask();
    }
    // The end is examined only if the start didn't already decide on rescaling, so a user who
    // declined for the start may be asked again for the end.
    if (!rescale) {
        if (End < O2) {
            if (few)
                rescale = true;
            else if (std::any_of(inner.begin(), inner.end(), [End](double v) { return v > End; }))
                rescale = true;
            else
                rescale = Ask && Ask();
        } else if (End > O2 && !few) {
            rescale = Ask && Ask();
        }
    }
    // Maps the old range linearly onto the new one. Going from 0 to 100 over to 100 to 300, a
    // station at 50 becomes 100 + 0.5 * 200 = 200.
    const auto map = [&](double v) { return Round3(Start + (v - O1) / (O2 - O1) * (End - Start)); };
    if (rescale) {
        for (double& v : FStat)
            v = map(v);
    } else if (!FStat.isEmpty()) {
        FStat.first() = map(FStat.first());
        FStat.last() = map(FStat.last());
    }
    // Must come after the mapping, although map works with the copies O1 and O2: the two members
    // are the limits AddStation checks from now on.
    FStatStart = Start;
    FStatStop = End;
    return true;
}

// ---- documents ------------------------------------------------------------------------------------

void TAutoCreateRules::DataToForm(const QString& Data)
{
    FRule.clear();
    const IXmlDocumentPtr doc = TXmlDocument::CreateFromXml(Data);
    if (const IXmlNodePtr root = doc ? doc->DocumentElement() : nullptr)
        for (int i = 0, n = root->NameCount(QStringLiteral("Rule")); i < n; ++i) {
            const IXmlNodePtr r = root->Find(QStringLiteral("Rule"), i);
            TAutoCreateRule rule;
            rule.Level = uint16_t(r->ReadInteger(QStringLiteral("Level"), 0, 0));
            rule.Kind = uint8_t(r->ReadInteger(QStringLiteral("Kind"), 0, 0));
            const qint64 placement = r->ReadInteger(QStringLiteral("Placement"), 0, 0);
            // A number outside the enum becomes plCenter, because the placement later serves as an
            // index into PlacementNames.
            rule.Placement = placement >= plCenter && placement <= plBoth ? TPlacement(placement) : plCenter;
            rule.Distance = r->ReadFloat(QStringLiteral("Distance"), 0, 0);
            rule.Width = r->ReadFloat(QStringLiteral("Width"), 0, 0);
            FRule << rule;
        }
    // Empty or unreadable data yields a default set: one rule for each permitted level, with the
    // lowest kind it allows. A level that allows none of the three gets no rule.
    if (FRule.isEmpty() && FLevels.Permitted)
        for (uint16_t level : FLevels.Permitted())
            for (uint8_t kind = 1; kind <= 3; ++kind)
                if (!FLevels.AllowsKind || FLevels.AllowsKind(level, kind)) {
                    TAutoCreateRule rule;
                    rule.Level = level;
                    rule.Kind = kind;
                    FRule << rule;
                    break;
                }
    // Stations and marks aren't part of the template, so loading one discards those the user has
    // set and begins again with the two ends.
    const double length = Round3(PolylineLength(FLine));
    FStat = {0, length};
    FStatStart = 0;
    FStatStop = length;
    FSign.clear();
}

QString TAutoCreateRules::FormToData() const
{
    auto doc = TXmlDocument::Create(QStringLiteral("AutoCreate"));
    const IXmlNodePtr root = doc->DocumentElement();
    for (int i = 0; i < FRule.size(); ++i) {
        const TAutoCreateRule& r = FRule[i];
        // The captions count rules from 1 for the reader; the order of the nodes is what gives a
        // rule its index when loaded.
        const IXmlNodePtr n = root->Write(QStringLiteral("Rule"), QString(), u("Předpis č. ") + QString::number(i + 1));
        const QString name = FLevels.ShortName ? FLevels.ShortName(r.Level) : QString();
        n->WriteInteger(QStringLiteral("Level"), r.Level, u("Vrstva"), name.isEmpty() ? u("???") : name);
        n->WriteInteger(QStringLiteral("Kind"), r.Kind, u("Druh"), KindName(r.Kind));
        n->WriteInteger(QStringLiteral("Placement"), r.Placement, u("Umístění"), PlacementNames()[r.Placement]);
        n->WriteFloat(QStringLiteral("Distance"), r.Distance, u("Odskok"));
        n->WriteFloat(QStringLiteral("Width"), r.Width, u("Šířka"));
    }
    return doc->Text();
}

IXmlDocumentPtr TAutoCreateRules::BuildRules() const
{
    // Starts from the template text, so the rules have the same form in both documents, and adds
    // the stations and marks to it.
    const IXmlDocumentPtr doc = TXmlDocument::CreateFromXml(FormToData());
    const IXmlNodePtr root = doc->DocumentElement();
    root->WriteFloat(QStringLiteral("StatStart"), FStatStart, u("Korekce výchozího staničení"));
    root->WriteFloat(QStringLiteral("StatStop"), FStatStop, u("Korekce koncového staničení"));
    for (int i = 0; i < FStat.size(); ++i)
        root->WriteFloat(QStringLiteral("Stat"), FStat[i], u("Staničení č. ") + QString::number(i + 1));
    for (int i = 0; i < FSign.size(); ++i) {
        const IXmlNodePtr s = root->Write(QStringLiteral("Sign"), QString(), u("Značka č. ") + QString::number(i + 1));
        s->WriteInteger(QStringLiteral("RuleIndex"), FSign[i].RuleIndex);
        // Both indexes are zero-based and refer to the order of the Rule and Stat nodes, while the
        // captions count from 1.
        s->WriteInteger(QStringLiteral("StatIndex"), FSign[i].StatIndex);
        s->WriteInteger(QStringLiteral("SignType"), FSign[i].SignType);
    }
    return doc;
}

// Returns the reason why the rules can't be accepted, or an empty string. Row and Column name the
// table cell to correct and stay -1 if there is no such cell. Only the first problem is reported.
QString TAutoCreateRules::OkRefusal(int& Row, int& Column) const
{
    Row = -1;
    Column = -1;
    if (FRule.isEmpty())
        return u("Nejsou zadané žádné předpisy");
    for (int i = 0; i < FRule.size(); ++i) {
        if (FRule[i].Level == 0) {
            Row = 0;
            // Column 0 of the table isn't a rule, so the rule at index 2 is in column 3, the
            // number the message shows as well.
            Column = i + 1;
            return u("U předpisu č. ") + QString::number(i + 1) + u(" není zadaná vrstva");
        }
        // Only kind 3 needs a width; for the others zero is accepted.
        if (FRule[i].Kind == 3 && !(FRule[i].Width > 0)) {
            Row = 4;
            Column = i + 1;
            return u("U předpisu č. ") + QString::number(i + 1) + u(" není zadaná šířka");
        }
    }
    if (FSign.isEmpty()) {
        // Row 5 is the first station, right after the five fixed rows, and column 1 the first
        // rule.
        Row = 5;
        Column = 1;
        return u("Nejsou vybrány žádné staničení");
    }
    return QString();
}
