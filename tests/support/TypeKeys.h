#pragma once
// Typing as a person types: key by key into the widget that has the focus.
#include <QString>
#include <QTest>
#include <QWidget>

namespace karbo::test {

// Types Text key by key; a letter outside ASCII (Czech diacritics) comes as
// the key event of a keyboard that has it.
inline void TypeKeys(QWidget* Widget, const QString& Text)
{
    for (const QChar c : Text)
        if (c.unicode() < 0x80)
            QTest::keyClick(Widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, Widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace karbo::test
