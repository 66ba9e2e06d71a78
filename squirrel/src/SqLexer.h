// The tokenizer: bytes in, tokens out; string literals keep their bytes as they are.
#pragma once

#include "squirrel/include/squirrel.h"

#include <string>

namespace Squirrel {

enum SqToken {
    TK_EOF = 0,
    // single characters use their own code (below 256)
    TK_IDENTIFIER = 256,
    TK_STRING_LITERAL,
    TK_INTEGER,
    TK_FLOAT,
    TK_EQ,
    TK_NE,
    TK_LE,
    TK_GE,
    TK_AND,
    TK_OR,
    TK_NEWSLOT,
    TK_PLUSPLUS,
    TK_MINUSMINUS,
    TK_PLUSEQ,
    TK_MINUSEQ,
    TK_MULEQ,
    TK_DIVEQ,
    TK_MODEQ,
    TK_SHIFTL,
    TK_SHIFTR,
    TK_USHIFTR,
    TK_DOUBLE_COLON,
    TK_VARPARAMS,
    TK_3WAYSCMP,
    TK_ATTR_OPEN,
    TK_ATTR_CLOSE,
    // keywords
    TK_BREAK,
    TK_CASE,
    TK_CATCH,
    TK_CLASS,
    TK_CLONE,
    TK_CONST,
    TK_CONSTRUCTOR,
    TK_CONTINUE,
    TK_DEFAULT,
    TK_DELEGATE,
    TK_DELETE,
    TK_DO,
    TK_ELSE,
    TK_ENUM,
    TK_EXTENDS,
    TK_FALSE,
    TK_FOR,
    TK_FOREACH,
    TK_FUNCTION,
    TK_IF,
    TK_IN,
    TK_INSTANCEOF,
    TK_LOCAL,
    TK_NULL,
    TK_RESUME,
    TK_RETURN,
    TK_STATIC,
    TK_SWITCH,
    TK_THIS,
    TK_THROW,
    TK_TRUE,
    TK_TRY,
    TK_TYPEOF,
    TK_VARGC,
    TK_VARGV,
    TK_WHILE,
    TK_YIELD,
};

class CSqLexer {
public:
    CSqLexer(SQLEXREADFUNC read, SQUserPointer up);
    // Reads the next token; false on a lexical error (the message is in m_error).
    bool Lex();
    static const char* TokenText(SQInteger tok);

    SQInteger m_token = 0;
    bool m_newlineBefore = false; // a line feed came between the previous token and this one
    std::string m_string;         // identifier or string literal bytes
    SQInteger m_integer = 0;
    SQFloat m_float = 0;
    SQInteger m_line = 1;
    SQInteger m_column = 0;
    SQInteger m_tokenLine = 1;
    std::string m_error;

    // Where an error is reported: how far the lexer has read. The count runs from the top of the text and
    // restarts only at a newline between tokens, one higher from then on, as authors know it from the log.
    SQInteger ErrorColumn() const { return m_columnRestarted ? m_column : m_column - 1; }

private:
    void _Next();
    bool _Fail(const char* msg);
    bool _ReadString(int delim, bool verbatim);
    bool _ReadNumber();
    void _ReadIdentifier();
    bool _SkipBlockComment();
    void _SkipLineComment();

    SQLEXREADFUNC m_read;
    SQUserPointer m_up;
    int m_ch = 0;
    bool m_columnRestarted = false;
};

} // namespace Squirrel
