// The tokenizer. Bytes above 0x7F pass through string literals unchanged, one by one.
#include "squirrel/src/SqLexer.h"

#include <cstdlib>
#include <cstring>

namespace Squirrel {

namespace {

struct Keyword {
    const char* m_text;
    SqToken m_token;
};

const Keyword kKeywords[] = {
    {"break", TK_BREAK},
    {"case", TK_CASE},
    {"catch", TK_CATCH},
    {"class", TK_CLASS},
    {"clone", TK_CLONE},
    {"const", TK_CONST},
    {"constructor", TK_CONSTRUCTOR},
    {"continue", TK_CONTINUE},
    {"default", TK_DEFAULT},
    {"delegate", TK_DELEGATE},
    {"delete", TK_DELETE},
    {"do", TK_DO},
    {"else", TK_ELSE},
    {"enum", TK_ENUM},
    {"extends", TK_EXTENDS},
    {"false", TK_FALSE},
    {"for", TK_FOR},
    {"foreach", TK_FOREACH},
    {"function", TK_FUNCTION},
    {"if", TK_IF},
    {"in", TK_IN},
    {"instanceof", TK_INSTANCEOF},
    {"local", TK_LOCAL},
    {"null", TK_NULL},
    {"resume", TK_RESUME},
    {"return", TK_RETURN},
    {"static", TK_STATIC},
    {"switch", TK_SWITCH},
    {"this", TK_THIS},
    {"throw", TK_THROW},
    {"true", TK_TRUE},
    {"try", TK_TRY},
    {"typeof", TK_TYPEOF},
    {"vargc", TK_VARGC},
    {"vargv", TK_VARGV},
    {"while", TK_WHILE},
    {"yield", TK_YIELD},
};

bool IsIdentStart(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}
bool IsHex(int c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int HexValue(int c) {
    return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}

} // namespace

CSqLexer::CSqLexer(SQLEXREADFUNC read, SQUserPointer up) : m_read(read), m_up(up) {
    _Next();
}

void CSqLexer::_Next() {
    SQInteger c = m_read(m_up);
    m_ch = c <= 0 ? 0 : static_cast<int>(c & 0xFF);
    ++m_column;
}

bool CSqLexer::_Fail(const char* msg) {
    m_error = msg;
    return false;
}

const char* CSqLexer::TokenText(SQInteger tok) {
    for (const Keyword& k : kKeywords) {
        if (k.m_token == tok)
            return k.m_text;
    }
    switch (tok) {
    case TK_EOF:
        return "end of file";
    case TK_IDENTIFIER:
        return "IDENTIFIER";
    case TK_STRING_LITERAL:
        return "STRING_LITERAL";
    case TK_INTEGER:
        return "INTEGER";
    case TK_FLOAT:
        return "FLOAT";
    default:
        return nullptr;
    }
}

void CSqLexer::_SkipLineComment() {
    while (m_ch != '\n' && m_ch != 0)
        _Next();
}

bool CSqLexer::_SkipBlockComment() {
    for (;;) {
        if (m_ch == 0)
            return _Fail("missing \"*/\" in comment");
        if (m_ch == '*') {
            _Next();
            if (m_ch == '/') {
                _Next();
                return true;
            }
            continue;
        }
        if (m_ch == '\n') {
            ++m_line;
            m_newlineBefore = true;
        }
        _Next();
    }
}

bool CSqLexer::Lex() {
    m_newlineBefore = false;
    for (;;) {
        m_tokenLine = m_line;
        switch (m_ch) {
        case 0:
            m_token = TK_EOF;
            return true;
        case '\n':
            ++m_line;
            m_column = 0;
            m_columnRestarted = true;
            m_newlineBefore = true;
            _Next();
            continue;
        case ' ':
        case '\t':
        case '\r':
        case '\f':
        case '\v':
            _Next();
            continue;
        case '#':
            _SkipLineComment();
            continue;
        case '/':
            _Next();
            if (m_ch == '*') {
                _Next();
                if (!_SkipBlockComment())
                    return false;
                continue;
            }
            if (m_ch == '/') {
                _SkipLineComment();
                continue;
            }
            if (m_ch == '=') {
                _Next();
                m_token = TK_DIVEQ;
            } else if (m_ch == '>') {
                _Next();
                m_token = TK_ATTR_CLOSE;
            } else {
                m_token = '/';
            }
            return true;
        case '=':
            _Next();
            if (m_ch == '=') {
                _Next();
                m_token = TK_EQ;
            } else {
                m_token = '=';
            }
            return true;
        case '<':
            _Next();
            if (m_ch == '=') {
                _Next();
                if (m_ch == '>') {
                    _Next();
                    m_token = TK_3WAYSCMP;
                } else {
                    m_token = TK_LE;
                }
            } else if (m_ch == '-') {
                _Next();
                m_token = TK_NEWSLOT;
            } else if (m_ch == '<') {
                _Next();
                m_token = TK_SHIFTL;
            } else if (m_ch == '/') {
                _Next();
                m_token = TK_ATTR_OPEN;
            } else {
                m_token = '<';
            }
            return true;
        case '>':
            _Next();
            if (m_ch == '=') {
                _Next();
                m_token = TK_GE;
            } else if (m_ch == '>') {
                _Next();
                if (m_ch == '>') {
                    _Next();
                    m_token = TK_USHIFTR;
                } else {
                    m_token = TK_SHIFTR;
                }
            } else {
                m_token = '>';
            }
            return true;
        case '!':
            _Next();
            if (m_ch == '=') {
                _Next();
                m_token = TK_NE;
            } else {
                m_token = '!';
            }
            return true;
        case '@':
            _Next();
            if (m_ch != '"')
                return _Fail("string expected");
            return _ReadString('"', true);
        case '"':
        case '\'':
            return _ReadString(m_ch, false);
        case '{':
        case '}':
        case '(':
        case ')':
        case '[':
        case ']':
        case ';':
        case ',':
        case '?':
        case '^':
        case '~':
            m_token = m_ch;
            _Next();
            return true;
        case '.':
            _Next();
            if (m_ch != '.') {
                m_token = '.';
                return true;
            }
            _Next();
            if (m_ch != '.')
                return _Fail("invalid token '..'");
            _Next();
            m_token = TK_VARPARAMS;
            return true;
        case '&':
            _Next();
            if (m_ch == '&') {
                _Next();
                m_token = TK_AND;
            } else {
                m_token = '&';
            }
            return true;
        case '|':
            _Next();
            if (m_ch == '|') {
                _Next();
                m_token = TK_OR;
            } else {
                m_token = '|';
            }
            return true;
        case ':':
            _Next();
            if (m_ch == ':') {
                _Next();
                m_token = TK_DOUBLE_COLON;
            } else {
                m_token = ':';
            }
            return true;
        case '*':
            _Next();
            if (m_ch == '=') {
                _Next();
                m_token = TK_MULEQ;
            } else {
                m_token = '*';
            }
            return true;
        case '%':
            _Next();
            if (m_ch == '=') {
                _Next();
                m_token = TK_MODEQ;
            } else {
                m_token = '%';
            }
            return true;
        case '-':
            _Next();
            if (m_ch == '=') {
                _Next();
                m_token = TK_MINUSEQ;
            } else if (m_ch == '-') {
                _Next();
                m_token = TK_MINUSMINUS;
            } else {
                m_token = '-';
            }
            return true;
        case '+':
            _Next();
            if (m_ch == '=') {
                _Next();
                m_token = TK_PLUSEQ;
            } else if (m_ch == '+') {
                _Next();
                m_token = TK_PLUSPLUS;
            } else {
                m_token = '+';
            }
            return true;
        default:
            if (IsDigit(m_ch))
                return _ReadNumber();
            if (IsIdentStart(m_ch)) {
                _ReadIdentifier();
                return true;
            }
            return _Fail("unexpected character");
        }
    }
}

void CSqLexer::_ReadIdentifier() {
    m_string.clear();
    while (IsIdentStart(m_ch) || IsDigit(m_ch)) {
        m_string.push_back(static_cast<char>(m_ch));
        _Next();
    }
    for (const Keyword& k : kKeywords) {
        if (m_string == k.m_text) {
            m_token = k.m_token;
            return;
        }
    }
    m_token = TK_IDENTIFIER;
}

bool CSqLexer::_ReadNumber() {
    std::string text;
    if (m_ch == '0') {
        text.push_back('0');
        _Next();
        if (m_ch == 'x' || m_ch == 'X') {
            _Next();
            // "0x" alone is 0, as old scripts have it.
            uint32_t value = 0;
            int digits = 0;
            while (IsHex(m_ch)) {
                value = value * 16 + static_cast<uint32_t>(HexValue(m_ch));
                ++digits;
                _Next();
            }
            if (digits > 8)
                return _Fail("too many digits for an Hex number");
            m_integer = static_cast<SQInteger>(value);
            m_token = TK_INTEGER;
            return true;
        }
        if (m_ch >= '0' && m_ch <= '7') {
            // A leading zero makes an octal number, wrapping to 32 bits like the decimal ones; "08" and "09"
            // are read as decimal.
            uint32_t value = 0;
            while (m_ch >= '0' && m_ch <= '7') {
                value = value * 8 + static_cast<uint32_t>(m_ch - '0');
                _Next();
            }
            if (IsDigit(m_ch) || m_ch == '.' || m_ch == 'e' || m_ch == 'E')
                return _Fail("invalid octal number");
            m_integer = static_cast<SQInteger>(value);
            m_token = TK_INTEGER;
            return true;
        }
    }
    // One run of digits, dots and exponents is one literal; a float's value is its longest valid prefix
    // ("1.2.3" is 1.2).
    while (IsDigit(m_ch) || m_ch == '.' || m_ch == 'e' || m_ch == 'E') {
        bool exponent = m_ch == 'e' || m_ch == 'E';
        text.push_back(exponent ? 'e' : static_cast<char>(m_ch));
        _Next();
        if (!exponent)
            continue;
        if (m_ch == '+' || m_ch == '-') {
            text.push_back(static_cast<char>(m_ch));
            _Next();
        }
        if (!IsDigit(m_ch))
            return _Fail("exponent expected");
    }
    if (text.find_first_of(".e") != std::string::npos) {
        m_float = static_cast<SQFloat>(strtod(text.c_str(), nullptr));
        m_token = TK_FLOAT;
    } else {
        uint32_t value = 0;
        for (char c : text)
            value = value * 10 + static_cast<uint32_t>(c - '0');
        m_integer = static_cast<SQInteger>(value);
        m_token = TK_INTEGER;
    }
    return true;
}

bool CSqLexer::_ReadString(int delim, bool verbatim) {
    _Next();
    m_string.clear();
    for (;;) {
        if (m_ch == 0)
            return _Fail("unfinished string");
        if (m_ch == delim) {
            _Next();
            if (verbatim && m_ch == delim) {
                m_string.push_back(static_cast<char>(delim));
                _Next();
                continue;
            }
            break;
        }
        if (m_ch == '\n') {
            if (!verbatim)
                return _Fail("newline in a constant");
            ++m_line;
            m_string.push_back('\n');
            _Next();
            continue;
        }
        if (m_ch == '\\' && !verbatim) {
            _Next();
            switch (m_ch) {
            case 'x': {
                _Next();
                if (!IsHex(m_ch))
                    return _Fail("hexadecimal number expected");
                int value = 0;
                for (int i = 0; i < 2 && IsHex(m_ch); ++i) {
                    value = value * 16 + HexValue(m_ch);
                    _Next();
                }
                m_string.push_back(static_cast<char>(value));
                continue;
            }
            case 't':
                m_string.push_back('\t');
                break;
            case 'a':
                m_string.push_back('\a');
                break;
            case 'b':
                m_string.push_back('\b');
                break;
            case 'n':
                m_string.push_back('\n');
                break;
            case 'r':
                m_string.push_back('\r');
                break;
            case 'v':
                m_string.push_back('\v');
                break;
            case 'f':
                m_string.push_back('\f');
                break;
            case '0':
                m_string.push_back('\0');
                break;
            case '\\':
            case '"':
            case '\'':
                m_string.push_back(static_cast<char>(m_ch));
                break;
            default:
                return _Fail("unrecognised escaper char");
            }
            _Next();
            continue;
        }
        m_string.push_back(static_cast<char>(m_ch));
        _Next();
    }
    if (delim == '\'') {
        if (m_string.empty())
            return _Fail("empty constant");
        if (m_string.size() > 1)
            return _Fail("constant too long");
        m_integer = static_cast<unsigned char>(m_string[0]);
        m_token = TK_INTEGER;
        return true;
    }
    m_token = TK_STRING_LITERAL;
    return true;
}

} // namespace Squirrel
