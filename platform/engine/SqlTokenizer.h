#pragma once
// Splits SQL text into tokens. String literals, quoted identifiers and
// comments are recognised as whole tokens, so that nothing inside them is
// ever mistaken for a keyword, an operator or a statement separator.
#include "kernel/base/Exceptions.h"

#include <QList>
#include <QString>

// Raised for SQL text that the dialect translator cannot accept: unterminated
// literals or comments, unbalanced parentheses, more than one statement, a
// malformed date literal.
KARBO_DECLARE_EXCEPTION(ESqlDialect, Exception)

enum class TSqlTokenKind {
    Space,       // blanks and line breaks
    Comment,     // -- to the end of the line, or /* ... */
    Ident,       // a bare word: keyword, name, function (may hold # and $)
    QuotedIdent, // "name" with "" standing for one double quote
    String,      // 'text' with '' standing for one apostrophe
    Number,      // 12, 1.5, .5, 1e3
    Symbol       // operators and punctuation: ( ) , ; . + - * / = <> <= >= != || and others
};

struct TSqlToken
{
    TSqlTokenKind Kind = TSqlTokenKind::Space;
    QString Text;  // the token exactly as written
    int Pos = 0;   // offset of its first character in the source text

    // The word of an Ident compared without regard to case.
    bool IsWord(QLatin1StringView word) const
    {
        return Kind == TSqlTokenKind::Ident && Text.compare(word, Qt::CaseInsensitive) == 0;
    }
    bool IsSymbol(QLatin1StringView sym) const { return Kind == TSqlTokenKind::Symbol && Text == sym; }
    // The value of a String token or the name of a QuotedIdent, unescaped.
    QString Unquoted() const;
};

// All tokens of the text, blanks and comments included, in order; the texts
// joined give the source back. Raises ESqlDialect for an unterminated string,
// quoted identifier or block comment.
QList<TSqlToken> SqlTokenize(const QString& sql);
