#pragma once
// A hint that begins with a keyword ("%LOGTEXT:reason\...\hint", "%VIEW:n",
// "%GRFSAMPLE:id", ...) is the program's own markup: its hint window and its
// status bar compose what they show from it. It is never the text a person
// or a screen reader is given. An action or a widget keeps the markup beside
// its tips, and its tool tip (an action's status tip too) carries the
// readable text.
#include <QString>

class QObject;

// Cuts a log text ("head\...\body") into its first part and its last.
void SplitLogText(const QString& Text, QString& Head, QString& Body);
// The readable text of a hint: "%LOGTEXT:reason\...\hint" reads
// "hint (reason)" on one line, the reason alone without a hint and the
// hint alone without a reason; a text without a keyword is itself.
QString ReadableHint(const QString& Markup);
// Gives Target (an action or a widget) the hint Markup: kept beside its
// tips, which get Readable, or ReadableHint(Markup) when Readable is empty.
void SetHintMarkup(QObject& Target, const QString& Markup, const QString& Readable = QString());
// The markup of Target's hint: the one SetHintMarkup kept while the tip is
// still the one that came with it, else the tip itself (an action's status
// tip, a widget's tool tip).
QString HintMarkup(const QObject& Target);
// Gives To (an entry standing for From) From's hint and tips.
void CopyHint(const QObject& From, QObject& To);
