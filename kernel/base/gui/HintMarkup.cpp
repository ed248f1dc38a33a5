#include "kernel/base/gui/HintMarkup.h"

#include "kernel/base/Messages.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

namespace {

const QString cLogText = QStringLiteral("%LOGTEXT:");
// The markup and the readable text it came with.
const char* const cMarkupProperty = "karboHintMarkup";

} // namespace

void SplitLogText(const QString& Text, QString& Head, QString& Body)
{
    const qsizetype first = Text.indexOf(QLatin1Char('\\'));
    const qsizetype last = Text.lastIndexOf(QLatin1Char('\\'));
    Head = first >= 0 ? Text.left(first) : Text;
    Body = last >= 0 ? Text.mid(last + 1) : Text;
}

QString ReadableHint(const QString& Markup)
{
    if (!Markup.startsWith(cLogText))
        return Markup;
    QString head, body;
    SplitLogText(Markup.mid(cLogText.size()), head, body);
    head = head.trimmed();
    body = body.trimmed();
    QString text = body;
    if (!head.isEmpty() && head != body)
        text = body.isEmpty() ? head : body + QStringLiteral(" (") + head + QLatin1Char(')');
    return MessageToSingleLine(text);
}

void SetHintMarkup(QObject& Target, const QString& Markup, const QString& Readable)
{
    const QString readable = Readable.isEmpty() ? ReadableHint(Markup) : Readable;
    Target.setProperty(cMarkupProperty, QStringList{Markup, readable});
    Target.setProperty("toolTip", readable);
    // A widget's status tip is its own; an action's goes with its tool tip.
    if (!Target.isWidgetType())
        Target.setProperty("statusTip", readable);
}

QString HintMarkup(const QObject& Target)
{
    // An action's tool tip falls back on its caption; its status tip is the
    // hint of its own.
    const QString tip = Target.property(Target.isWidgetType() ? "toolTip" : "statusTip").toString();
    const QStringList kept = Target.property(cMarkupProperty).toStringList();
    return kept.size() == 2 && kept.at(1) == tip ? kept.at(0) : tip;
}

void CopyHint(const QObject& From, QObject& To)
{
    To.setProperty(cMarkupProperty, From.property(cMarkupProperty));
    To.setProperty("toolTip", From.property("toolTip"));
    To.setProperty("statusTip", From.property("statusTip"));
}
