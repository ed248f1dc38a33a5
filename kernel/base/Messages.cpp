/*
 * Turns program events into user dialogs and log lines. Errors, warnings and informations pass
 * through showAndLog, while questions go to PresentMessage directly; both paths end at the
 * installed presenter, or at the standard error output when none is set. QuietMode is tested
 * before PresentMessage is reached, not inside it, so a direct caller of PresentMessage is not
 * silenced. EMsg carries finished text to whoever catches it, and ShowUnhandledException turns a
 * stored exception into an error message.
 */
#include "kernel/base/Messages.h"

#include <QCoreApplication>
#include <QVariant>
#include <QMutex>
#include <cstdio>

thread_local bool QuietMode = false;

namespace {

QMutex& presenterLock()
{
    static QMutex m;
    return m;
}

TMessagePresenter& presenter()
{
    static TMessagePresenter p;
    return p;
}

// CaptionSuffix is decoded as UTF-8 because some suffixes hold Czech letters. The log line is
// written once the presenter has returned.
void showAndLog(TAniDialogType Kind, const char* CaptionSuffix, TMsgType Level, const QString& text,
                int CountDown)
{
    if (!QuietMode) {
        bool checked = false;
        PresentMessage(Kind, maLeft, ApplicationTitle() + QString::fromUtf8(CaptionSuffix), text, CountDown,
                       false, false, checked);
    }
    WriteLogLine(Level, text);
}

void logQuietQuestion(const QString& Text)
{
    WriteLogLine(mtErr, QStringLiteral("Použití dotazu v tichém režimu. Dotaz:\"") + Text + QLatin1Char('"'));
}

QString questionCaption()
{
    return ApplicationTitle() + QStringLiteral(" - Potvrzení");
}

} // namespace

TMessagePresenter SetMessagePresenter(TMessagePresenter Presenter)
{
    QMutexLocker lock(&presenterLock());
    TMessagePresenter previous = std::move(presenter());
    presenter() = std::move(Presenter);
    return previous;
}

bool PresentMessage(TAniDialogType Kind, TMsgAlign Align, const QString& Caption, const QString& Msg,
                    int CountDown, bool ShowCheckBox, bool DisableNoWhenChecked, bool& Checked)
{
    TMessagePresenter p;
    {
        // The presenter is copied under the lock and called after its release. The mutex is not
        // recursive, so a presenter that shows another message or installs a presenter would
        // otherwise deadlock.
        QMutexLocker lock(&presenterLock());
        p = presenter();
    }
    if (p)
        return p(Kind, Align, Caption, Msg, CountDown, ShowCheckBox, DisableNoWhenChecked, Checked);
    // No dialog in this process (a tool without a user interface).
    std::fprintf(stderr, "%s: %s\n", Caption.toLocal8Bit().constData(), Msg.toLocal8Bit().constData());
    Checked = false;
    return false;
}

QString ApplicationTitle()
{
    // The display name is a property of the graphical application, read by
    // name so that the base stays free of the GUI library; a process without a
    // user interface shows its plain name.
    if (const QCoreApplication* app = QCoreApplication::instance()) {
        // property() gives an invalid QVariant for a name the object lacks, which leads to the
        // plain name below.
        const QVariant shown = app->property("applicationDisplayName");
        if (shown.isValid())
            return shown.toString();
    }
    return QCoreApplication::applicationName();
}

void MessageError(const QString& Text)
{
    showAndLog(dtERR, " - Chyba", mtErr, Text, 0);
}

void MessageErrorFmt(const QString& Fmt, const TVarRecs& Args, int CountDown)
{
    showAndLog(dtERR, " - Chyba", mtErr, Format(Fmt, Args), CountDown);
}

void MessageWarning(const QString& Text)
{
    showAndLog(dtWRN, " - Varování", mtWrn, Text, 0);
}

void MessageWarningFmt(const QString& Fmt, const TVarRecs& Args, int CountDown)
{
    showAndLog(dtWRN, " - Varování", mtWrn, Format(Fmt, Args), CountDown);
}

void MessageInfo(const QString& Text)
{
    showAndLog(dtINF, " - Informace", mtInf, Text, 0);
}

void MessageInfoFmt(const QString& Fmt, const TVarRecs& Args, int CountDown)
{
    showAndLog(dtINF, " - Informace", mtInf, Format(Fmt, Args), CountDown);
}

bool MessageQuestion(const QString& text)
{
    if (QuietMode) {
        logQuietQuestion(text);
        return false;
    }
    // No check box is shown, so this flag is discarded and the return value alone is the answer.
    bool checked = false;
    return PresentMessage(dtQST, maLeft, questionCaption(), text, 0, false, false, checked);
}

bool MessageQuestionFmt(const QString& Fmt, const TVarRecs& Args)
{
    return MessageQuestion(Format(Fmt, Args));
}

bool MessageQuestionCancel(const QString& Text, bool& Yes)
{
    if (QuietMode) {
        logQuietQuestion(Text);
        return false;
    }
    return PresentMessage(dtTSQ, maLeft, questionCaption(), Text, 0, false, false, Yes);
}

void MessageOpenError(const QString& What, const QString& Database, const QString& FileName,
                      const TIdaError& Error)
{
    MessageErrorFmt(QStringLiteral("<B>Nepodařilo se otevřít %s ...</B><BR>Databáze: <I>%s</I><BR>"
                                   "Soubor: <I>%s</I><BR>Popis chyby: <I>%s</I>"),
                    {What, Database, QString(QStringLiteral("<PlainText>") + FileName + QStringLiteral("</PlainText>")),
                     IdaErrorToStr(Error)},
                    0);
}

void MessageOpenTableError(const QString& Database, const QString& Table, const TIdaError& Error)
{
    MessageErrorFmt(QStringLiteral("<B>Nepodařilo se otevřít soubor</B><BR>Databáze: <I>%s</I><BR>"
                                   "Tabulka: <I>%s</I><BR>Popis chyby: <I>%s</I>"),
                    {Database, Table, IdaErrorToStr(Error)}, 0);
}

void MessageOpenTableError(const TIdaFullName& Name, const TIdaError& Error)
{
    MessageOpenTableError(Name.DatabaseName, Name.TableName, Error);
}

EMsg::EMsg(const QString& Fmt, const TVarRecs& Args) : Exception(Format(Fmt, Args))
{
    FMsg = Message();
}

EMsg::EMsg(const QString& Text) : Exception(Text), FMsg(Text) {}

void EMsg::Show() const
{
    MessageError(FMsg);
}

void RaiseMsgFmt(const QString& Fmt, const TVarRecs& Args)
{
    throw EMsg(Fmt, Args);
}

void RaiseMsg(const QString& Text)
{
    throw EMsg(Text);
}

void ShowUnhandledException(std::exception_ptr E)
{
    // Rethrowing a null exception_ptr is undefined behaviour, so it is turned away first.
    if (!E)
        return;
    QString text;
    try {
        // Handlers are tried in order, so EAbort must stand before the broader ones to end
        // silently.
        std::rethrow_exception(E);
    } catch (const EAbort&) {
        return;
    } catch (const std::exception& e) {
        text = ExceptionText(e);
    } catch (...) {
        text = QStringLiteral("neznámá výjimka");
    }
    // The text is escaped so that a '<' in it shows as a character, and passed as an argument so
    // that a '%' in it is not read as a format.
    MessageErrorFmt(QStringLiteral("<B>Neočekávaná chyba!</B><BR>Zpráva : %s"), {text.toHtmlEscaped()});
}

QString MessageToSingleLine(const QString& Text)
{
    QString s = Text;
    s.replace(QChar(13), QStringLiteral("; "));
    // Break tags must be replaced before the loop below, which would delete them and join the
    // words on either side.
    s.replace(QStringLiteral("<br>"), QStringLiteral("; "), Qt::CaseInsensitive);
    s.replace(QStringLiteral("<br/>"), QStringLiteral("; "), Qt::CaseInsensitive);
    while (s.contains(QLatin1Char('<'))) {
        const qsizetype l = s.indexOf(QLatin1Char('<'));
        const qsizetype r = s.indexOf(QLatin1Char('>'));
        // When the first '>' is missing or stands before the '<', the computed length is not
        // positive and nothing would be removed; without this break the loop would never end.
        if (r < 0 || l >= r)
            break;
        // With '<' at 1 and '>' at 4 this removes 4 characters from 1, both brackets included.
        s.remove(l, r - l + 1);
    }
    return s;
}

void TrapShow()
{
    MessageWarning(QStringLiteral("Není zkompilováno s direktivou TRAP"));
}

void TrapClear()
{
}
