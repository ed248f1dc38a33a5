/*
 * Checks that ExceptionText returns the full Unicode message of the program's own exceptions and
 * decodes what() as UTF-8 for standard ones. The texts contain Czech letters so that a wrong
 * decoding shows up.
 */
#include "kernel/base/Exceptions.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace exceptionstest {

namespace {

KARBO_DECLARE_EXCEPTION(ETestFailure, Exception)

TEST(ExceptionTextTest, OursGiveTheirMessageWithDiacritics)
{
    const QString text = QString::fromUtf8("Soubor „nehody.grf“ nelze otevřít");
    EXPECT_EQ(ExceptionText(ETestFailure(text)), text);
    EXPECT_EQ(ExceptionText(Exception(text)), text);
}

TEST(ExceptionTextTest, OursKeepAMessageChangedAfterTheThrow)
{
    // The message is replaced after construction, so a text cached by the constructor would give
    // "first" here.
    ETestFailure e(QStringLiteral("first"));
    e.SetMessage(QString::fromUtf8("druhá zpráva"));
    EXPECT_EQ(ExceptionText(e), QString::fromUtf8("druhá zpráva"));
}

TEST(ExceptionTextTest, OursKeepTextPastAnEmbeddedNul)
{
    // what() stops at the first NUL; the message itself does not.
    const QString text = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    EXPECT_EQ(ExceptionText(Exception(text)), text);
    // The C string ends at the embedded NUL, so text taken from what() would lose the "b".
    EXPECT_EQ(QString::fromUtf8(Exception(text).what()), QStringLiteral("a"));
}

TEST(ExceptionTextTest, OthersGiveWhatDecodedAsUtf8)
{
    EXPECT_EQ(ExceptionText(std::runtime_error("Chyba čtení")), QString::fromUtf8("Chyba čtení"));
    EXPECT_EQ(ExceptionText(std::out_of_range("index")), QStringLiteral("index"));
}

TEST(ExceptionTextTest, WorksThroughABaseReference)
{
    try {
        // The handler sees just a std::exception reference, and the message must still arrive
        // whole.
        throw EConvertError(QString::fromUtf8("'x' není číslo"));
    } catch (const std::exception& e) {
        EXPECT_EQ(ExceptionText(e), QString::fromUtf8("'x' není číslo"));
    }
}

} // namespace

} // namespace exceptionstest
