// The program's sources against the rule that data is never a format: a
// text-only message routine shows its text as it is, so a literal of it
// never doubles a percent sign; a formatting routine takes a fixed format
// (literals, a named text) and its data as arguments, never a format built
// of data or a text handed over with an empty argument list.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace messagetextstest {

namespace {

const QString cTree = QStringLiteral(KARBO_SOURCE_TREE);

const QStringList cTextOnly = {QStringLiteral("MessageError"), QStringLiteral("MessageWarning"),
                               QStringLiteral("MessageInfo"), QStringLiteral("MessageQuestion"),
                               QStringLiteral("RaiseMsg")};
const QStringList cFormatting = {QStringLiteral("MessageErrorFmt"),    QStringLiteral("MessageWarningFmt"),
                                 QStringLiteral("MessageInfoFmt"),     QStringLiteral("MessageQuestionFmt"),
                                 QStringLiteral("RaiseMsgFmt"),        QStringLiteral("WriteLogLineFmt")};

// The arguments of the call whose "(" stands at Open, split at the commas
// of its own level; strings and characters are skipped whole.
QStringList CallArguments(const QString& S, qsizetype Open)
{
    QStringList out;
    QString cur;
    int depth = 0;
    for (qsizetype j = Open; j < S.size(); ++j) {
        const QChar c = S.at(j);
        if (c == u'"' || c == u'\'') {
            qsizetype k = j + 1;
            while (k < S.size() && S.at(k) != c)
                k += S.at(k) == u'\\' ? 2 : 1;
            cur += S.mid(j, k - j + 1);
            j = k;
            continue;
        }
        if (c == u'(' || c == u'[' || c == u'{') {
            if (++depth == 1)
                continue;
        } else if (c == u')' || c == u']' || c == u'}') {
            if (--depth == 0) {
                out << cur.trimmed();
                return out;
            }
        } else if (c == u',' && depth == 1) {
            out << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    return {};
}

// Literals joined by "+", each plain, wrapped as QStringLiteral, u(...),
// QString::fromUtf8 or QLatin1String, or a choice between two of them.
bool OnlyLiterals(const QString& Arg)
{
    static const QString str = QStringLiteral(R"((?:(?:u8|u)?"(?:[^"\\]|\\.)*"\s*)+)");
    static const QString lit = QStringLiteral(R"((?:QStringLiteral\(\s*%1\)|QString::fromUtf8\(\s*%1\)|)"
                                              R"(QLatin1String\(\s*%1\)|u\(\s*%1\)|%1))")
                                   .arg(str);
    static const QRegularExpression whole(
        QStringLiteral(R"(^\s*(?:%1|\(?[A-Za-z_0-9!.>() -]*\?\s*%1\s*:\s*%1\)?)\s*(?:\+\s*(?:%1)\s*)*$)").arg(lit));
    return whole.match(Arg).hasMatch();
}

bool NamedText(const QString& Arg)
{
    static const QRegularExpression name(
        QStringLiteral(R"(^[A-Za-z_][A-Za-z_0-9]*(?:::[A-Za-z_][A-Za-z_0-9]*)*(?:\.[A-Za-z_][A-Za-z_0-9]*)?$)"));
    return name.match(Arg).hasMatch();
}

struct TFinding
{
    QString Where;
    QString What;
};

// Every call of the message routines in the program's own sources that
// breaks the rule; Calls counts the calls read.
QList<TFinding> Findings(int& Calls)
{
    Calls = 0;
    QStringList names = cTextOnly + cFormatting;
    const QRegularExpression call(QStringLiteral(R"((?<![A-Za-z_0-9.>:])(?:::)?(%1)\s*\()").arg(names.join(u'|')));
    const QRegularExpression declaration(QStringLiteral(R"((void|bool|\]\])\s*$)"));
    QList<TFinding> found;
    for (const char* top : {"kernel", "accidents", "app", "platform"}) {
        QDirIterator it(cTree + u'/' + QString::fromLatin1(top), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString s = QString::fromUtf8(f.readAll());
            for (auto m = call.globalMatch(s); m.hasNext();) {
                const QRegularExpressionMatch hit = m.next();
                if (declaration.match(s.mid(qMax<qsizetype>(0, hit.capturedStart() - 30), 30)).hasMatch())
                    continue;
                const QString routine = hit.captured(1);
                const QStringList args = CallArguments(s, hit.capturedEnd() - 1);
                if (args.isEmpty() || args.first().startsWith(QStringLiteral("const QString&")))
                    continue;
                ++Calls;
                const QString where = QDir(cTree).relativeFilePath(path) + u':' +
                                      QString::number(s.left(hit.capturedStart()).count(u'\n') + 1);
                if (cTextOnly.contains(routine)) {
                    if (args.size() == 1 && OnlyLiterals(args.first()) && args.first().contains(QStringLiteral("%%")))
                        found << TFinding{where, QStringLiteral("a doubled %% shown as it is")};
                    continue;
                }
                const qsizetype at = routine == QStringLiteral("WriteLogLineFmt") ? 1 : 0;
                if (args.size() <= at)
                    continue;
                const QString format = args.at(at);
                const bool noArguments = args.size() > at + 1 &&
                                         (args.at(at + 1) == QStringLiteral("{}") ||
                                          args.at(at + 1) == QStringLiteral("TVarRecs()"));
                if (OnlyLiterals(format) || (NamedText(format) && !noArguments))
                    continue;
                found << TFinding{where, QStringLiteral("format: ") + format.left(80)};
            }
        }
    }
    return found;
}

} // namespace

TEST(MessageTexts, TheScanReadsTheSourcesAndKnowsAFormatBuiltOfData)
{
    // The scan finds the calls it is about: the tree is there and its
    // patterns tell a fixed format from one that is not.
    ASSERT_TRUE(QFile::exists(cTree + QStringLiteral("/kernel/base/Messages.h")));
    EXPECT_TRUE(OnlyLiterals(QStringLiteral(R"(QStringLiteral("Soubor %s" "nelze") + u"číst")")));
    EXPECT_TRUE(OnlyLiterals(QStringLiteral(R"(Quoted ? QStringLiteral("\"%s\"") : QStringLiteral("%s"))")));
    EXPECT_FALSE(OnlyLiterals(QStringLiteral(R"(QStringLiteral("Téma ") + FullName + QStringLiteral(" již"))")));
    EXPECT_FALSE(OnlyLiterals(QStringLiteral("refusal")));
    EXPECT_TRUE(NamedText(QStringLiteral("TImportRun::MsgCommitFailed")));
    EXPECT_FALSE(NamedText(QStringLiteral("AppEntry + QStringLiteral(\": %s\")")));
    EXPECT_EQ(CallArguments(QStringLiteral(R"(f(a, "x, y", {b, c}))"), 1),
              (QStringList{QStringLiteral("a"), QStringLiteral("\"x, y\""), QStringLiteral("{b, c}")}));
}

TEST(MessageTexts, NoFormatIsBuiltOfDataAndNoTextOnlyLiteralDoublesAPercentSign)
{
    int calls = 0;
    const QList<TFinding> found = Findings(calls);
    // The program calls its message routines some thousand times.
    EXPECT_GT(calls, 1000);
    for (const TFinding& f : found)
        ADD_FAILURE() << f.Where.toStdString() << ": " << f.What.toStdString();
    EXPECT_TRUE(found.isEmpty());
}

} // namespace messagetextstest
